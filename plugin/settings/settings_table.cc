/*
 * Declares the settings file keys as SettingKey constants of section, key name, default text and
 * length, and lists pointers to them in kAllSettings. A reader passes one of these constants to
 * Read or ReadFrom. The default comes back when the file lacks the key, and the value is cut to
 * the length, with 0 read as 255. Several constants name the same section and key with a different
 * default or length, so what a missing or long value reads as depends on which constant the caller
 * passes. Nothing here touches the file; the table is data only.
 */
#include "plugin/settings/settings_table.h"

namespace folio::settings {

// One key a line, so that the table can be read and searched by section and name.
// clang-format off
const SettingKey kAdDummySettingsGaptoadd = {"AD DUMMY SETTINGS", "GAPTOADD", "1", 255};
// Same section and key as kAdDummySettingsImagePathV2, but with default "?" and length 255. A
// missing key reads as "?" through this constant and as "c:" through the other.
const SettingKey kAdDummySettingsImagePath = {"AD DUMMY SETTINGS", "Image Path", "?", 255};
// ReadStartupSettings reads this one into imagePath, so values longer than 499 characters are cut
// to 499 there.
const SettingKey kAdDummySettingsImagePathV2 = {"AD DUMMY SETTINGS", "Image Path", "c:", 499};
// Reads are capped at 99 characters, and the default "0" reads as 0 through ReadNumber or
// ReadInteger.
const SettingKey kAdDummySettingsPictureBoxWidth = {"AD DUMMY SETTINGS", "PictureBoxWidth", "0", 99};
// With length 4, ReadStartupSettings keeps at most four characters in printingCenter, so a
// five-character code is cut to its first four.
const SettingKey kAdDummySettingsPrintingCenter = {"AD DUMMY SETTINGS", "Printing Center", "BPL", 4};
// Differs from the V2 entry below only in default and length. ReadStartupSettings uses V2 and
// appends a backslash to it.
const SettingKey kAdDummySettingsReferenceFileLocation = {"AD DUMMY SETTINGS", "Reference File Location", "?", 255};
// With the key missing, ReadStartupSettings makes referenceFileLocation the default c: followed by
// one backslash.
const SettingKey kAdDummySettingsReferenceFileLocationV2 = {"AD DUMMY SETTINGS", "Reference File Location", "c:", 499};
const SettingKey kAdDummySettingsRuleWidth = {"AD DUMMY SETTINGS", "Rule Width", "1", 255};
// The key name font_name also appears under ROMEFONTS with the same default and length, so only
// the section tells the two apart.
const SettingKey kBoldfontsFontName = {"BOLDFONTS", "font_name", "YES", 199};
const SettingKey kBoxNewsSettingsFrameWidth = {"BOX NEWS SETTINGS", "Frame Width", "0.5", 255};
const SettingKey kBoxNewsSettingsRuleWidth = {"BOX NEWS SETTINGS", "Rule Width", "2", 255};
const SettingKey kBoxNewsSettingsTextInset = {"BOX NEWS SETTINGS", "TextInset", "5", 255};
// Length 999 leaves room for a long comma-separated colour list; the default itself ends with a
// comma.
const SettingKey kBoxNewsColorOptionsStoryBoxColors = {"BoxNews Color Options", "StoryBoxColors", "Green,", 999};
const SettingKey kBoxNewsColorOptionsStoryBoxFrameColors = {"BoxNews Color Options", "StoryBoxFrameColors", "Green,", 999};
const SettingKey kBoxNewsColorOptionsStoryBoxTopRuleColors = {"BoxNews Color Options", "StoryBoxTopRuleColors", "Green,", 999};
const SettingKey kCabinetBoxBottomRunaround = {"CABINET BOX", "BottomRunaround", "4", 255};
const SettingKey kCabinetBoxCabinetColor = {"CABINET BOX", "Cabinet Color", "BLACK", 255};
// The B&W colour is a separate key in the same section with the same default, BLACK, so each is
// read on its own.
const SettingKey kCabinetBoxCabinetColorBW = {"CABINET BOX", "Cabinet Color(B&W)", "BLACK", 255};
const SettingKey kCabinetBoxCabinetDistance = {"CABINET BOX", "Cabinet Distance", "0.2", 255};
const SettingKey kCabinetBoxCabinetHeadHeight = {"CABINET BOX", "Cabinet Head Height", "1", 255};
const SettingKey kCabinetBoxCabinetHeadStyleSheet = {"CABINET BOX", "Cabinet Head Style Sheet", "Caption", 255};
const SettingKey kCabinetBoxCabinetWidth = {"CABINET BOX", "Cabinet Width", "0.5", 255};
const SettingKey kCabinetBoxCaptionStylesheet = {"CABINET BOX", "Caption Stylesheet", "Caption", 255};
// Cut at 99 characters here, where the BOX NEWS Rule Width key allows 255.
const SettingKey kCabinetBoxRuleWidth = {"CABINET BOX", "Rule Width", "2", 99};
const SettingKey kCabinetPhotoCabinetDistance = {"CABINET PHOTO", "Cabinet Distance", "0.2", 255};
const SettingKey kCabinetPhotoCabinetWidth = {"CABINET PHOTO", "Cabinet Width", "0.5", 255};
const SettingKey kCabinetPhotoCaptionStylesheet = {"CABINET PHOTO", "Caption Stylesheet", "Caption", 255};
// Same key as the entry above; only the default differs, "?" instead of "Caption".
const SettingKey kCabinetPhotoCaptionStylesheetV2 = {"CABINET PHOTO", "Caption Stylesheet", "?", 255};
// The default is a network path. The doubled escapes in the literal give two leading backslashes
// and one between each folder.
const SettingKey kCollectForOutputFolderName = {"Collect For Output", "Folder Name", "\\\\server\\folioset\\output", 255};
const SettingKey kContinueStorySheshLineEndString = {"Continue Story", "Shesh Line End String", "n", 255};
const SettingKey kContinueStorySheshLineFontSize = {"Continue Story", "Shesh Line Font Size", "6", 255};
const SettingKey kContinueStorySheshLineFont = {"Continue Story", "Shesh Line Font", "YES", 255};
const SettingKey kContinueStorySheshLineStartString = {"Continue Story", "Shesh Line Start String", "n", 255};
const SettingKey kCopyPageSettingsLayoutpagelog = {"COPY PAGE SETTINGS", "Layoutpagelog", "c:", 499};
// Where the pages other centres upload lie: "&Copy Center Page" copies page files from inside it only.
const SettingKey kCopyPageSettingsCenterPageLocation = {"COPY PAGE SETTINGS", "CenterPageLocation",
                                                        "c:\\folioset\\upload", 499};
const SettingKey kCrosserColorOptionsCrosserBoxColors = {"CROSSER COLOR OPTIONS", "CrosserBoxColors", "Blue,", 999};
const SettingKey kCrosserColorOptionsCrosserHeadColors = {"CROSSER COLOR OPTIONS", "CrosserHeadColors", "Blue,", 999};
const SettingKey kCrosserColorOptionsCrosserRuleColors = {"CROSSER COLOR OPTIONS", "CrosserRuleColors", "Red,", 999};
// ReadStartupSettings passes this text to host->FindColour to set crosserBackColour.
const SettingKey kCrosserSettingsBackColorOfCrosserBW = {"CROSSER SETTINGS", "BackColor of Crosser(B&W)", "crosser", 255};
// Same key as V2 below, with default 1.67 and length 19. ReadStartupSettings reads V2, so a
// missing key gives crosserBoxWidth 2 there.
const SettingKey kCrosserSettingsBoxWidth = {"CROSSER SETTINGS", "Box Width", "1.67", 19};
const SettingKey kCrosserSettingsBoxWidthV2 = {"CROSSER SETTINGS", "Box Width", "2", 255};
const SettingKey kCrosserSettingsCaptionStyleSheet = {"CROSSER SETTINGS", "Caption Style Sheet", "photo capton", 255};
const SettingKey kCrosserSettingsCrosserBulletCharacter = {"CROSSER SETTINGS", "Crosser Bullet Character", "n", 255};
const SettingKey kCrosserSettingsCrosserBulletColor = {"CROSSER SETTINGS", "Crosser Bullet Color", "black", 255};
const SettingKey kCrosserSettingsCrosserBulletColorBW = {"CROSSER SETTINGS", "Crosser Bullet Color(B&W)", "black", 255};
const SettingKey kCrosserSettingsCrosserBulletFontName = {"CROSSER SETTINGS", "Crosser Bullet Font Name", "ZapfDingbats", 255};
const SettingKey kCrosserSettingsCrosserBulletFontSize = {"CROSSER SETTINGS", "Crosser Bullet Font Size", "7", 255};
const SettingKey kCrosserSettingsCrosserHeadBoxHeight = {"CROSSER SETTINGS", "Crosser Head Box Height", "1", 255};
const SettingKey kCrosserSettingsCrosserHeadStyleSheet = {"CROSSER SETTINGS", "Crosser Head StyleSheet", "chead", 255};
const SettingKey kCrosserSettingsRuleDistance = {"CROSSER SETTINGS", "Rule Distance", "0.1", 255};
const SettingKey kCrosserSettingsRunarroundBottom = {"CROSSER SETTINGS", "Runarround(Bottom)", "3", 255};
const SettingKey kCrosserSettingsRunarroundLeft = {"CROSSER SETTINGS", "Runarround(Left)", "3", 255};
const SettingKey kCrosserSettingsRunarroundRight = {"CROSSER SETTINGS", "Runarround(Right)", "3", 255};
const SettingKey kCrosserSettingsRunarroundTop = {"CROSSER SETTINGS", "Runarround(Top)", "3", 255};
const SettingKey kCrosserSettingsScreenColor = {"CROSSER SETTINGS", "Screen Color", "red", 255};
const SettingKey kCrosserSettingsScreenColorBW = {"CROSSER SETTINGS", "Screen Color(B&W)", "black", 255};
const SettingKey kCrosserSettingsScreenColorCrosserHeadBAndW = {"CROSSER SETTINGS", "Screen Color(Crosser Head B&W)", "black", 255};
const SettingKey kCrosserSettingsScreenColorCrosserHead = {"CROSSER SETTINGS", "Screen Color(Crosser Head)", "red", 255};
// Shares its key and default with V4 below; only the length differs, 255 here against 49 there.
const SettingKey kCrosserSettingsStyleSheet = {"CROSSER SETTINGS", "Style Sheet", "Crosser", 255};
const SettingKey kCrosserSettingsStyleSheetV2 = {"CROSSER SETTINGS", "Style Sheet", "?", 49};
const SettingKey kCrosserSettingsStyleSheetV3 = {"CROSSER SETTINGS", "Style Sheet", "intro", 49};
// Four constants share this Style Sheet key. ReadStartupSettings reads this one into
// crosserStyleSheet, so a missing key gives Crosser and a long value is cut to 49 characters.
const SettingKey kCrosserSettingsStyleSheetV4 = {"CROSSER SETTINGS", "Style Sheet", "Crosser", 49};
const SettingKey kDatabaseConnectionASave = {"Database Connection", "ASave", "Y", 255};
// Same key as the V2 entry; this constant cuts the value at 5 characters, the other at 255.
const SettingKey kDatabaseConnectionAutoimport = {"Database Connection", "AUTOIMPORT", "N", 5};
const SettingKey kDatabaseConnectionAutoimportV2 = {"Database Connection", "AUTOIMPORT", "N", 255};
// Holds one code or codes separated by commas. TransferCentres turns each piece into a number, so
// the default gives a list of one code.
const SettingKey kDatabaseConnectionCentercode = {"Database Connection", "CENTERCODE", "0", 255};
// ReadStartupSettings compares the value with "Y" exactly. The default N, and any other text
// including a lower-case y, leave pageLocation on the local path.
const SettingKey kDatabaseConnectionCheckinout = {"Database Connection", "Checkinout", "N", 255};
const SettingKey kDatabaseConnectionDatefolderinpath = {"Database Connection", "DATEFOLDERINPATH", "N", 255};
// DSN, UID and PWD are each cut at 19 characters, and a missing key leaves "?" in startup.
const SettingKey kDatabaseConnectionDsn = {"Database Connection", "DSN", "?", 19};
const SettingKey kDatabaseConnectionEpaperpath = {"Database Connection", "Epaperpath", "c:\\", 255};
const SettingKey kDatabaseConnectionFitpic = {"Database Connection", "FITPIC", "0", 255};
// Read into pubType, cut at 499 characters.
const SettingKey kDatabaseConnectionPubtype = {"Database Connection", "Pubtype", "Morning", 499};
const SettingKey kDatabaseConnectionPwd = {"Database Connection", "PWD", "?", 19};
const SettingKey kDatabaseConnectionReleasexnt = {"Database Connection", "RELEASEXNT", "N", 4};
const SettingKey kDatabaseConnectionReleasexnt1 = {"Database Connection", "RELEASEXNT1", "N", 4};
const SettingKey kDatabaseConnectionServerip = {"Database Connection", "SERVERIP", "c:\\", 59};
// Read into serverName, cut at 19 characters.
const SettingKey kDatabaseConnectionServername = {"Database Connection", "SERVERNAME", "newsroom", 19};
const SettingKey kDatabaseConnectionShowimageunscaned = {"Database Connection", "SHOWIMAGEUNSCANED", "1", 255};
const SettingKey kDatabaseConnectionShowsize = {"Database Connection", "SHOWSIZE", "1", 255};
const SettingKey kDatabaseConnectionSortonedition = {"Database Connection", "sortonedition", "N", 255};
const SettingKey kDatabaseConnectionUid = {"Database Connection", "UID", "?", 19};
// Any value other than ORACLE, SQL or MYSQL, in exactly that case, leaves the dialect at kNone,
// and the statement builders then return empty text.
const SettingKey kDatabaseDatabaseName = {"DATABASE", "Database Name", "", 255};
const SettingKey kDateFontFontName = {"Date Font", "Font Name", "Arial", 19};
const SettingKey kDateFontFontName1 = {"Date Font", "Font Name1", "Arial", 19};
const SettingKey kDateFontFontSize = {"Date Font", "Font Size", "9", 19};
const SettingKey kDateFontFontSize1 = {"Date Font", "Font Size1", "12", 19};
// Each DAY key is cut at 49 characters and, except Saturday, defaults to its own name.
const SettingKey kDayFriday = {"DAY", "Friday", "Friday", 49};
const SettingKey kDayMonday = {"DAY", "Monday", "Monday", 49};
const SettingKey kDaySaturday = {"DAY", "Saturday", " Saturday", 49};
const SettingKey kDaySunday = {"DAY", "Sunday", "Sunday", 49};
const SettingKey kDayThursday = {"DAY", "Thursday", "Thursday", 49};
const SettingKey kDayTuesday = {"DAY", "Tuesday", "Tuesday", 49};
const SettingKey kDayWednesday = {"DAY", "Wednesday", "Wednesday", 49};
// Length 0 is read as 255 by ReadFrom. The defaults 50 here and 10 below convert to those numbers
// through ReadInteger.
const SettingKey kDuplicacyCheckMaximumLength = {"Duplicacy Check", "Maximum Length", "50", 0};
// Looked up under the key name exactly as spelt here. The profile calls ignore case in key names
// but not spelling.
const SettingKey kDuplicacyCheckMinimunLength = {"Duplicacy Check", "Minimun Length", "10", 0};
const SettingKey kDuplicacyCheckLiteralSearch = {"Duplicacy Check", "Literal Search", "N", 4};
// Three constants share PathImport, each with a different default. Each default is a quoted
// program path followed by a space.
const SettingKey kExeQueryPathImport = {"ExeQuery", "PathImport", "\"c:\\Folioset\\layoutcopypage.exe\" ", 255};
const SettingKey kExeQueryPathImportV2 = {"ExeQuery", "PathImport", "\"c:\\Folioset\\prjlayoutimportpage.exe\" ", 255};
const SettingKey kExeQueryPathImportV3 = {"ExeQuery", "PathImport", "\"c:\\folioset\\foliosetR2\\prjlayoutimportpage.exe\" ", 255};
// The PathImport1 defaults are quoted folder paths ending in a backslash, followed by a space.
const SettingKey kExeQueryPathImport1 = {"ExeQuery", "PathImport1", "\"c:\\Folioset\\\" ", 255};
const SettingKey kExeQueryPathImport1V2 = {"ExeQuery", "PathImport1", "\"c:\\folioset\\foliosetR2\\\" ", 255};
// ReadStartupSettings looks this name up with host->FindStyleSheet; a long name is cut to 49
// characters first.
const SettingKey kGeneralBaseStyleSheet = {"GENERAL", "Base Style Sheet", "0bodylaser", 49};
// Compared with Yes regardless of case, so yes or YES turns the rules on and the default No leaves
// them off.
const SettingKey kHeadlineFlowRuleApplyRules = {"HEADLINE FLOW RULE", "Apply Rules", "No", 255};
// Four of the five headline keys default to One Column Headline; only One And Half Column has a
// default of its own.
const SettingKey kHeadlineStylesheetsDoubleColumn = {"HEADLINE STYLESHEETS", "Double Column", "One Column Headline", 255};
const SettingKey kHeadlineStylesheetsFourColumn = {"HEADLINE STYLESHEETS", "Four Column", "One Column Headline", 255};
const SettingKey kHeadlineStylesheetsOneAndHalfColumn = {"HEADLINE STYLESHEETS", "One And Half Column", "One&Half Column Headline", 255};
const SettingKey kHeadlineStylesheetsSingleColumn = {"HEADLINE STYLESHEETS", "Single Column", "One Column Headline", 255};
const SettingKey kHeadlineStylesheetsTripleColumn = {"HEADLINE STYLESHEETS", "Triple Column", "One Column Headline", 255};
// Each Month key defaults to its own name and is cut at 49 characters.
const SettingKey kMonthApril = {"Month", "April", "April", 49};
const SettingKey kMonthAugust = {"Month", "August", "August", 49};
const SettingKey kMonthDecember = {"Month", "December", "December", 49};
const SettingKey kMonthFebruary = {"Month", "February", "February", 49};
const SettingKey kMonthJanuary = {"Month", "January", "January", 49};
const SettingKey kMonthJuly = {"Month", "July", "July", 49};
const SettingKey kMonthJune = {"Month", "June", "June", 49};
const SettingKey kMonthMarch = {"Month", "March", "March", 49};
const SettingKey kMonthMay = {"Month", "May", "May", 49};
const SettingKey kMonthNovember = {"Month", "November", "November", 49};
const SettingKey kMonthOctober = {"Month", "October", "October", 49};
const SettingKey kMonthSeptember = {"Month", "September", "September", 49};
// In the Multiple Page section, edition and page keys are cut at 9 characters, edition names at 49
// and MultiplePage at 255. All of them default to "?", which is what a read gives until a value is
// written.
const SettingKey kMultiplePageEdition1 = {"Multiple Page", "Edition1", "?", 9};
const SettingKey kMultiplePageEdition2 = {"Multiple Page", "Edition2", "?", 9};
const SettingKey kMultiplePageEditionName1 = {"Multiple Page", "EditionName1", "?", 49};
const SettingKey kMultiplePageEditionName2 = {"Multiple Page", "EditionName2", "?", 49};
const SettingKey kMultiplePageMultiplePage = {"Multiple Page", "MultiplePage", "?", 255};
const SettingKey kMultiplePagePage1 = {"Multiple Page", "Page1", "?", 9};
const SettingKey kMultiplePagePage2 = {"Multiple Page", "Page2", "?", 9};
// How many days before the day at hand the web previews and the duplicate check's results are kept
// (0: every day).
const SettingKey kPageImagesKeepDays = {"PAGE IMAGES", "KeepDays", "14", 0};
// The web previews' folder; empty: "Previews" beside the server page location.
const SettingKey kPageImagesPreviewLocation = {"PAGE IMAGES", "PreviewLocation", "", 499};
// Read into layoutMenuSetting as text, with 0 when missing.
const SettingKey kPageMenuSettingsLayoutMenuSetting = {"PAGE MENU SETTINGS", "Layout Menu Setting", "0", 255};
const SettingKey kPageSettingsBottomMargin = {"PAGE SETTINGS", "Bottom Margin", "0", 255};
const SettingKey kPageSettingsColumnWidth = {"PAGE SETTINGS", "Column Width", "1.673", 255};
const SettingKey kPageSettingsGutterWidth = {"PAGE SETTINGS", "Gutter Width", "0.141", 255};
const SettingKey kPageSettingsLeftMargin = {"PAGE SETTINGS", "Left Margin", "0", 255};
const SettingKey kPageSettingsRightMargin = {"PAGE SETTINGS", "Right Margin", "0", 255};
const SettingKey kPageSettingsTopMargin = {"PAGE SETTINGS", "Top Margin", "0", 255};
// The unit the browser workstation's rulers and measures show lengths in: "Points" or "Inches".
const SettingKey kPageSettingsUnits = {"PAGE SETTINGS", "Units", "Points", 255};
// The default is a network path, written with doubled escapes like the Collect For Output folder.
const SettingKey kPdfSettingEpsFolderPath = {"PDF Setting", "EPS Folder Path", "\\\\server\\folioset\\eps", 255};
const SettingKey kRomanSettingFontName = {"ROMAN SETTING", "Font Name", "Arial", 19};
// The size is a decimal text, so ReadNumber keeps 10.3 where ReadInteger would give 10.
const SettingKey kRomanSettingFontSize = {"ROMAN SETTING", "Font Size", "10.3", 19};
const SettingKey kRomefontsFontName = {"ROMEFONTS", "font_name", "YES", 199};
// The default is a lower-case no.
const SettingKey kStoryRuleAdrule = {"Story Rule", "adrule", "no", 255};
const SettingKey kStoryRuleRuleDistance = {"Story Rule", "RuleDistance", "0.08", 255};
const SettingKey kStoryRuleRuleWidth = {"Story Rule", "RuleWidth", "0.5", 255};
const SettingKey kStorySettingsBylineSpecialChar = {"STORY SETTINGS", "Byline Special Char", "Yes", 255};
const SettingKey kStorySettingsBylineStyleSheet = {"STORY SETTINGS", "Byline Style Sheet", "Byline", 255};
const SettingKey kStorySettingsDateLine = {"STORY SETTINGS", "Date Line", "No", 255};
const SettingKey kStorySettingsDatelineStyleSheet = {"STORY SETTINGS", "Dateline Style Sheet", "0Dateline", 255};
// Cut at 9 characters, with default 0.
const SettingKey kStorySettingsFirstBaseline = {"STORY SETTINGS", "First Baseline", "0", 9};
const SettingKey kStorySettingsSpecialCharFont = {"STORY SETTINGS", "Special Char Font", "?", 255};
const SettingKey kStorySettingsSpecialCharKey = {"STORY SETTINGS", "Special Char Key", "n", 255};
const SettingKey kStorySettingsSpecialCharSize = {"STORY SETTINGS", "Special Char Size", "7", 255};
const SettingKey kStorySettingsStoryStyleSheet = {"STORY SETTINGS", "Story Style Sheet", "Body Text", 255};
// Same key as the entry above, with Story Style Sheet instead of Body Text as the default.
const SettingKey kStorySettingsStoryStyleSheetV2 = {"STORY SETTINGS", "Story Style Sheet", "Story Style Sheet", 255};
const SettingKey kSubheadColorOptionsSubHeadColors = {"SUBHEAD COLOR OPTIONS", "SubHeadColors", "Blue,", 999};
const SettingKey kSubheadColorOptionsSubHeadRuleColors = {"SUBHEAD COLOR OPTIONS", "SubHeadRuleColors", "Red,", 999};
const SettingKey kSubheadColorOptionsSubHeadShoulderColors = {"SUBHEAD COLOR OPTIONS", "SubHeadShoulderColors", "Red,", 999};
const SettingKey kSubheadSettingsSubHeadBoxHeight = {"SUBHEAD SETTINGS", "SubHead Box Height", "0.25", 255};
// Same key as the entry above, with default 0.276 instead of 0.25.
const SettingKey kSubheadSettingsSubHeadBoxHeightV2 = {"SUBHEAD SETTINGS", "SubHead Box Height", "0.276", 255};
const SettingKey kSubheadSettingsSubHeadColor = {"SUBHEAD SETTINGS", "SubHead Color", "blue", 255};
const SettingKey kSubheadSettingsSubHeadColorBW = {"SUBHEAD SETTINGS", "SubHead Color(B&W)", "black", 255};
const SettingKey kSubheadSettingsSubHeadShade = {"SUBHEAD SETTINGS", "SubHead Shade", "20", 255};
// The defaults for the one to four column keys are the numbers 16, 18, 24 and 24, held as text.
const SettingKey kSubheadSettingsSubHeadStyleSheet1Col = {"SUBHEAD SETTINGS", "SubHead StyleSheet 1 col", "16", 255};
const SettingKey kSubheadSettingsSubHeadStyleSheet2Col = {"SUBHEAD SETTINGS", "SubHead StyleSheet 2 col", "18", 255};
const SettingKey kSubheadSettingsSubHeadStyleSheet3Col = {"SUBHEAD SETTINGS", "SubHead StyleSheet 3 col", "24", 255};
const SettingKey kSubheadSettingsSubHeadStyleSheet4Col = {"SUBHEAD SETTINGS", "SubHead StyleSheet 4 col", "24", 255};
// ReadStartupSettings reads this into cfoPath without adding a backslash, unlike the page
// locations.
const SettingKey kTemplateLocationCfopath = {"TEMPLATE LOCATION", "cfopath", "c:", 499};
const SettingKey kTemplateLocationLibraryPath = {"TEMPLATE LOCATION", "LibraryPath", "?", 499};
const SettingKey kTemplateLocationScribaPath = {"TEMPLATE LOCATION", "ScribaPath", "c:\\folioset\\foliosetR2\\TqScriba.exe", 499};
const SettingKey kTemplateLocationPageImageFilePath = {"TEMPLATE LOCATION", "PageImageFilePath", "c:", 499};
const SettingKey kTemplateLocationPageLocation = {"TEMPLATE LOCATION", "PageLocation", "c:\\Layoutpages", 499};
// Read into pageLocationServer with a backslash appended, and it takes the place of pageLocation
// when Checkinout is Y.
const SettingKey kTemplateLocationPageLocationServer = {"TEMPLATE LOCATION", "PageLocationServer", "c:\\Layuotpages", 499};
// Three constants share the Path key, with lengths 999, 255 and 499 and the same default "?".
const SettingKey kTemplateLocationPath = {"TEMPLATE LOCATION", "Path", "?", 999};
const SettingKey kTemplateLocationPathV2 = {"TEMPLATE LOCATION", "Path", "?", 255};
const SettingKey kTemplateLocationPathV3 = {"TEMPLATE LOCATION", "Path", "?", 499};
// Read into layoutFolderPath as it stands, with no backslash added.
const SettingKey kTemplateLocationLayoutFolderPath = {"TEMPLATE LOCATION", "LayoutFolderPath", "c:", 499};
const SettingKey kTemplateLocationServerPageImageFilePath1 = {"TEMPLATE LOCATION", "ServerPageImageFilePath1", "c:", 499};
const SettingKey kTimerSettingsImageCopyPath = {"TIMER SETTINGS", "Image Copy Path", "C:\\Folioset\\", 255};
const SettingKey kTimerSettingsLineaccountpath = {"TIMER SETTINGS", "Lineaccountpath", "c:\\Folioset\\", 255};
const SettingKey kTimerSettingsPagepreviewsave = {"TIMER SETTINGS", "Pagepreviewsave", "3", 255};
const SettingKey kTimerSettingsPagepreviewsaver = {"TIMER SETTINGS", "Pagepreviewsaver", "3", 255};
// The default 300 converts to 300 through either number reader.
const SettingKey kTimerSettingsTakeOverAfter = {"TIMER SETTINGS", "TakeOverAfter", "300", 255};

// Holds pointers, in declaration order, to the constants above. kAllSettingsCount is taken from
// the array's size, so a constant added above but not listed here is missing from the count and
// from any walk over the table.
const SettingKey* const kAllSettings[] = {
    &kAdDummySettingsGaptoadd,
    &kAdDummySettingsImagePath,
    &kAdDummySettingsImagePathV2,
    &kAdDummySettingsPictureBoxWidth,
    &kAdDummySettingsPrintingCenter,
    &kAdDummySettingsReferenceFileLocation,
    &kAdDummySettingsReferenceFileLocationV2,
    &kAdDummySettingsRuleWidth,
    &kBoldfontsFontName,
    &kBoxNewsSettingsFrameWidth,
    &kBoxNewsSettingsRuleWidth,
    &kBoxNewsSettingsTextInset,
    &kBoxNewsColorOptionsStoryBoxColors,
    &kBoxNewsColorOptionsStoryBoxFrameColors,
    &kBoxNewsColorOptionsStoryBoxTopRuleColors,
    &kCabinetBoxBottomRunaround,
    &kCabinetBoxCabinetColor,
    &kCabinetBoxCabinetColorBW,
    &kCabinetBoxCabinetDistance,
    &kCabinetBoxCabinetHeadHeight,
    &kCabinetBoxCabinetHeadStyleSheet,
    &kCabinetBoxCabinetWidth,
    &kCabinetBoxCaptionStylesheet,
    &kCabinetBoxRuleWidth,
    &kCabinetPhotoCabinetDistance,
    &kCabinetPhotoCabinetWidth,
    &kCabinetPhotoCaptionStylesheet,
    &kCabinetPhotoCaptionStylesheetV2,
    &kCollectForOutputFolderName,
    &kContinueStorySheshLineEndString,
    &kContinueStorySheshLineFontSize,
    &kContinueStorySheshLineFont,
    &kContinueStorySheshLineStartString,
    &kCopyPageSettingsLayoutpagelog,
    &kCopyPageSettingsCenterPageLocation,
    &kCrosserColorOptionsCrosserBoxColors,
    &kCrosserColorOptionsCrosserHeadColors,
    &kCrosserColorOptionsCrosserRuleColors,
    &kCrosserSettingsBackColorOfCrosserBW,
    &kCrosserSettingsBoxWidth,
    &kCrosserSettingsBoxWidthV2,
    &kCrosserSettingsCaptionStyleSheet,
    &kCrosserSettingsCrosserBulletCharacter,
    &kCrosserSettingsCrosserBulletColor,
    &kCrosserSettingsCrosserBulletColorBW,
    &kCrosserSettingsCrosserBulletFontName,
    &kCrosserSettingsCrosserBulletFontSize,
    &kCrosserSettingsCrosserHeadBoxHeight,
    &kCrosserSettingsCrosserHeadStyleSheet,
    &kCrosserSettingsRuleDistance,
    &kCrosserSettingsRunarroundBottom,
    &kCrosserSettingsRunarroundLeft,
    &kCrosserSettingsRunarroundRight,
    &kCrosserSettingsRunarroundTop,
    &kCrosserSettingsScreenColor,
    &kCrosserSettingsScreenColorBW,
    &kCrosserSettingsScreenColorCrosserHeadBAndW,
    &kCrosserSettingsScreenColorCrosserHead,
    &kCrosserSettingsStyleSheet,
    &kCrosserSettingsStyleSheetV2,
    &kCrosserSettingsStyleSheetV3,
    &kCrosserSettingsStyleSheetV4,
    &kDatabaseConnectionASave,
    &kDatabaseConnectionAutoimport,
    &kDatabaseConnectionAutoimportV2,
    &kDatabaseConnectionCentercode,
    &kDatabaseConnectionCheckinout,
    &kDatabaseConnectionDatefolderinpath,
    &kDatabaseConnectionDsn,
    &kDatabaseConnectionEpaperpath,
    &kDatabaseConnectionFitpic,
    &kDatabaseConnectionPubtype,
    &kDatabaseConnectionPwd,
    &kDatabaseConnectionReleasexnt,
    &kDatabaseConnectionReleasexnt1,
    &kDatabaseConnectionServerip,
    &kDatabaseConnectionServername,
    &kDatabaseConnectionShowimageunscaned,
    &kDatabaseConnectionShowsize,
    &kDatabaseConnectionSortonedition,
    &kDatabaseConnectionUid,
    &kDatabaseDatabaseName,
    &kDateFontFontName,
    &kDateFontFontName1,
    &kDateFontFontSize,
    &kDateFontFontSize1,
    &kDayFriday,
    &kDayMonday,
    &kDaySaturday,
    &kDaySunday,
    &kDayThursday,
    &kDayTuesday,
    &kDayWednesday,
    &kDuplicacyCheckMaximumLength,
    &kDuplicacyCheckMinimunLength,
    &kDuplicacyCheckLiteralSearch,
    &kExeQueryPathImport,
    &kExeQueryPathImportV2,
    &kExeQueryPathImportV3,
    &kExeQueryPathImport1,
    &kExeQueryPathImport1V2,
    &kGeneralBaseStyleSheet,
    &kHeadlineFlowRuleApplyRules,
    &kHeadlineStylesheetsDoubleColumn,
    &kHeadlineStylesheetsFourColumn,
    &kHeadlineStylesheetsOneAndHalfColumn,
    &kHeadlineStylesheetsSingleColumn,
    &kHeadlineStylesheetsTripleColumn,
    &kMonthApril,
    &kMonthAugust,
    &kMonthDecember,
    &kMonthFebruary,
    &kMonthJanuary,
    &kMonthJuly,
    &kMonthJune,
    &kMonthMarch,
    &kMonthMay,
    &kMonthNovember,
    &kMonthOctober,
    &kMonthSeptember,
    &kMultiplePageEdition1,
    &kMultiplePageEdition2,
    &kMultiplePageEditionName1,
    &kMultiplePageEditionName2,
    &kMultiplePageMultiplePage,
    &kMultiplePagePage1,
    &kMultiplePagePage2,
    &kPageImagesKeepDays,
    &kPageImagesPreviewLocation,
    &kPageMenuSettingsLayoutMenuSetting,
    &kPageSettingsBottomMargin,
    &kPageSettingsColumnWidth,
    &kPageSettingsGutterWidth,
    &kPageSettingsLeftMargin,
    &kPageSettingsRightMargin,
    &kPageSettingsTopMargin,
    &kPageSettingsUnits,
    &kPdfSettingEpsFolderPath,
    &kRomanSettingFontName,
    &kRomanSettingFontSize,
    &kRomefontsFontName,
    &kStoryRuleAdrule,
    &kStoryRuleRuleDistance,
    &kStoryRuleRuleWidth,
    &kStorySettingsBylineSpecialChar,
    &kStorySettingsBylineStyleSheet,
    &kStorySettingsDateLine,
    &kStorySettingsDatelineStyleSheet,
    &kStorySettingsFirstBaseline,
    &kStorySettingsSpecialCharFont,
    &kStorySettingsSpecialCharKey,
    &kStorySettingsSpecialCharSize,
    &kStorySettingsStoryStyleSheet,
    &kStorySettingsStoryStyleSheetV2,
    &kSubheadColorOptionsSubHeadColors,
    &kSubheadColorOptionsSubHeadRuleColors,
    &kSubheadColorOptionsSubHeadShoulderColors,
    &kSubheadSettingsSubHeadBoxHeight,
    &kSubheadSettingsSubHeadBoxHeightV2,
    &kSubheadSettingsSubHeadColor,
    &kSubheadSettingsSubHeadColorBW,
    &kSubheadSettingsSubHeadShade,
    &kSubheadSettingsSubHeadStyleSheet1Col,
    &kSubheadSettingsSubHeadStyleSheet2Col,
    &kSubheadSettingsSubHeadStyleSheet3Col,
    &kSubheadSettingsSubHeadStyleSheet4Col,
    &kTemplateLocationCfopath,
    &kTemplateLocationLibraryPath,
    &kTemplateLocationScribaPath,
    &kTemplateLocationPageImageFilePath,
    &kTemplateLocationPageLocation,
    &kTemplateLocationPageLocationServer,
    &kTemplateLocationPath,
    &kTemplateLocationPathV2,
    &kTemplateLocationPathV3,
    &kTemplateLocationLayoutFolderPath,
    &kTemplateLocationServerPageImageFilePath1,
    &kTimerSettingsImageCopyPath,
    &kTimerSettingsLineaccountpath,
    &kTimerSettingsPagepreviewsave,
    &kTimerSettingsPagepreviewsaver,
    &kTimerSettingsTakeOverAfter,
};
// clang-format on
const size_t kAllSettingsCount = sizeof kAllSettings / sizeof kAllSettings[0];

}  // namespace folio::settings
