// Every section and key of the settings file the plug-in reads, with its default and the longest
// value kept (the reading buffer less one). Where reading sites differ in default or length, each
// variant is its own entry: V2, V3 follow the first.
#ifndef FOLIOSET_PLUGIN_SETTINGS_SETTINGS_TABLE_H_
#define FOLIOSET_PLUGIN_SETTINGS_SETTINGS_TABLE_H_

#include <cstddef>

namespace folio::settings {

// One record for each place a setting is read. The section and key find a line in the settings
// file. The length and default tell the reading site how much text to keep and what to use when
// the line is absent. Every field is a pointer or an int, so each entry can be built by aggregate
// initialisation.
struct SettingKey {
  // Section name as it appears between brackets in the settings file. The profile functions,
  // GetPrivateProfileIntA among them, look up the key only inside this section.
  const char* section;
  // Key name within the section. Two entries with the same section and key read the same line of
  // the file, whatever their constant names.
  const char* key;
  // Held as text for every entry. GetPrivateProfileIntA takes its default as an int, so for
  // whole-number entries this text has to become a number before the call.
  const char* defaultValue;
  // A reading site's buffer needs this length plus one character for the terminating null. For
  // example, an entry with length 63 is read into a 64-character buffer.
  int length;  // longest value kept; 0 for the whole numbers read with GetPrivateProfileIntA
};

// Each entry is declared extern. A const object at namespace scope would otherwise have internal
// linkage, and every file including this header would need its own definition instead of sharing
// one.
extern const SettingKey kAdDummySettingsGaptoadd;
extern const SettingKey kAdDummySettingsImagePath;
// ImagePath and ImagePathV2 read one key, so a value set in the file reaches both sites. When the
// key is missing, each site falls back to its own default.
extern const SettingKey kAdDummySettingsImagePathV2;
extern const SettingKey kAdDummySettingsPictureBoxWidth;
extern const SettingKey kAdDummySettingsPrintingCenter;
extern const SettingKey kAdDummySettingsReferenceFileLocation;
extern const SettingKey kAdDummySettingsReferenceFileLocationV2;
extern const SettingKey kAdDummySettingsRuleWidth;
extern const SettingKey kBoldfontsFontName;
extern const SettingKey kBoxNewsSettingsFrameWidth;
extern const SettingKey kBoxNewsSettingsRuleWidth;
extern const SettingKey kBoxNewsSettingsTextInset;
extern const SettingKey kBoxNewsColorOptionsStoryBoxColors;
extern const SettingKey kBoxNewsColorOptionsStoryBoxFrameColors;
extern const SettingKey kBoxNewsColorOptionsStoryBoxTopRuleColors;
extern const SettingKey kCabinetBoxBottomRunaround;
extern const SettingKey kCabinetBoxCabinetColor;
// The BW entry is a key of its own beside CabinetColor. Each colour is looked up and defaulted
// separately, and setting one in the file leaves the other unchanged.
extern const SettingKey kCabinetBoxCabinetColorBW;
extern const SettingKey kCabinetBoxCabinetDistance;
extern const SettingKey kCabinetBoxCabinetHeadHeight;
extern const SettingKey kCabinetBoxCabinetHeadStyleSheet;
extern const SettingKey kCabinetBoxCabinetWidth;
extern const SettingKey kCabinetBoxCaptionStylesheet;
extern const SettingKey kCabinetBoxRuleWidth;
extern const SettingKey kCabinetPhotoCabinetDistance;
extern const SettingKey kCabinetPhotoCabinetWidth;
extern const SettingKey kCabinetPhotoCaptionStylesheet;
// This variant shares its section and key with CaptionStylesheet. Changing the default here
// affects only the sites that read through this entry.
extern const SettingKey kCabinetPhotoCaptionStylesheetV2;
extern const SettingKey kCollectForOutputFolderName;
extern const SettingKey kContinueStorySheshLineEndString;
extern const SettingKey kContinueStorySheshLineFontSize;
extern const SettingKey kContinueStorySheshLineFont;
extern const SettingKey kContinueStorySheshLineStartString;
extern const SettingKey kCopyPageSettingsLayoutpagelog;
extern const SettingKey kCopyPageSettingsCenterPageLocation;
extern const SettingKey kCrosserColorOptionsCrosserBoxColors;
extern const SettingKey kCrosserColorOptionsCrosserHeadColors;
extern const SettingKey kCrosserColorOptionsCrosserRuleColors;
extern const SettingKey kCrosserSettingsBackColorOfCrosserBW;
extern const SettingKey kCrosserSettingsBoxWidth;
// BoxWidthV2 reads the same line as BoxWidth. Its default or length can differ, so the two sites
// agree only when the file supplies the value.
extern const SettingKey kCrosserSettingsBoxWidthV2;
extern const SettingKey kCrosserSettingsCaptionStyleSheet;
extern const SettingKey kCrosserSettingsCrosserBulletCharacter;
extern const SettingKey kCrosserSettingsCrosserBulletColor;
extern const SettingKey kCrosserSettingsCrosserBulletColorBW;
extern const SettingKey kCrosserSettingsCrosserBulletFontName;
extern const SettingKey kCrosserSettingsCrosserBulletFontSize;
extern const SettingKey kCrosserSettingsCrosserHeadBoxHeight;
extern const SettingKey kCrosserSettingsCrosserHeadStyleSheet;
extern const SettingKey kCrosserSettingsRuleDistance;
extern const SettingKey kCrosserSettingsRunarroundBottom;
extern const SettingKey kCrosserSettingsRunarroundLeft;
extern const SettingKey kCrosserSettingsRunarroundRight;
extern const SettingKey kCrosserSettingsRunarroundTop;
extern const SettingKey kCrosserSettingsScreenColor;
extern const SettingKey kCrosserSettingsScreenColorBW;
extern const SettingKey kCrosserSettingsScreenColorCrosserHeadBAndW;
extern const SettingKey kCrosserSettingsScreenColorCrosserHead;
extern const SettingKey kCrosserSettingsStyleSheet;
extern const SettingKey kCrosserSettingsStyleSheetV2;
extern const SettingKey kCrosserSettingsStyleSheetV3;
// The style sheet key has four entries, one per kind of reading site. Editing one entry's default
// leaves what the other three sites read untouched.
extern const SettingKey kCrosserSettingsStyleSheetV4;  // the start-up read's
extern const SettingKey kDatabaseConnectionASave;
extern const SettingKey kDatabaseConnectionAutoimport;
extern const SettingKey kDatabaseConnectionAutoimportV2;
extern const SettingKey kDatabaseConnectionCentercode;
extern const SettingKey kDatabaseConnectionCheckinout;
extern const SettingKey kDatabaseConnectionDatefolderinpath;
extern const SettingKey kDatabaseConnectionDsn;
extern const SettingKey kDatabaseConnectionEpaperpath;
extern const SettingKey kDatabaseConnectionFitpic;
extern const SettingKey kDatabaseConnectionPubtype;
extern const SettingKey kDatabaseConnectionPwd;
extern const SettingKey kDatabaseConnectionReleasexnt;
// Releasexnt and Releasexnt1 are distinct keys. Each is looked up and defaulted on its own.
extern const SettingKey kDatabaseConnectionReleasexnt1;
extern const SettingKey kDatabaseConnectionServerip;
extern const SettingKey kDatabaseConnectionServername;
extern const SettingKey kDatabaseConnectionShowimageunscaned;
extern const SettingKey kDatabaseConnectionShowsize;
extern const SettingKey kDatabaseConnectionSortonedition;
extern const SettingKey kDatabaseConnectionUid;
extern const SettingKey kDatabaseDatabaseName;
extern const SettingKey kDateFontFontName;
// The entries ending in 1 are separate keys from FontName and FontSize. Each font setting can be
// absent or present independently of the other pair.
extern const SettingKey kDateFontFontName1;
extern const SettingKey kDateFontFontSize;
extern const SettingKey kDateFontFontSize1;
// One key per weekday. A missing day falls back only to its own default, not to a neighbouring
// day's value.
extern const SettingKey kDayFriday;
extern const SettingKey kDayMonday;
extern const SettingKey kDaySaturday;
extern const SettingKey kDaySunday;
extern const SettingKey kDayThursday;
extern const SettingKey kDayTuesday;
extern const SettingKey kDayWednesday;
// The maximum and minimum lengths are independent keys. Nothing in this table keeps the minimum at
// or below the maximum.
extern const SettingKey kDuplicacyCheckMaximumLength;
extern const SettingKey kDuplicacyCheckMinimunLength;
// "Y": search with one statement per piece instead of the index of stored matter.
extern const SettingKey kDuplicacyCheckLiteralSearch;
// Import and Import1 are different keys, and each has its own variants. A V suffix marks a variant
// of the entry it follows, never a different key.
extern const SettingKey kExeQueryPathImport;
extern const SettingKey kExeQueryPathImportV2;
extern const SettingKey kExeQueryPathImportV3;
extern const SettingKey kExeQueryPathImport1;
extern const SettingKey kExeQueryPathImport1V2;
extern const SettingKey kGeneralBaseStyleSheet;
extern const SettingKey kHeadlineFlowRuleApplyRules;
extern const SettingKey kHeadlineStylesheetsDoubleColumn;
extern const SettingKey kHeadlineStylesheetsFourColumn;
extern const SettingKey kHeadlineStylesheetsOneAndHalfColumn;
extern const SettingKey kHeadlineStylesheetsSingleColumn;
extern const SettingKey kHeadlineStylesheetsTripleColumn;
// Twelve month entries. In kAllSettings they sit in key-name order, not calendar order, so a month
// number cannot index them there.
extern const SettingKey kMonthApril;
extern const SettingKey kMonthAugust;
extern const SettingKey kMonthDecember;
extern const SettingKey kMonthFebruary;
extern const SettingKey kMonthJanuary;
extern const SettingKey kMonthJuly;
extern const SettingKey kMonthJune;
extern const SettingKey kMonthMarch;
extern const SettingKey kMonthMay;
extern const SettingKey kMonthNovember;
extern const SettingKey kMonthOctober;
extern const SettingKey kMonthSeptember;
// The entries ending in 1 and 2 are separate keys. This table ties no Edition entry to the
// EditionName or Page entry of the same number.
extern const SettingKey kMultiplePageEdition1;
extern const SettingKey kMultiplePageEdition2;
extern const SettingKey kMultiplePageEditionName1;
extern const SettingKey kMultiplePageEditionName2;
extern const SettingKey kMultiplePageMultiplePage;
extern const SettingKey kMultiplePagePage1;
extern const SettingKey kMultiplePagePage2;
extern const SettingKey kPageImagesKeepDays;
extern const SettingKey kPageImagesPreviewLocation;
extern const SettingKey kPageMenuSettingsLayoutMenuSetting;
extern const SettingKey kPageSettingsBottomMargin;
extern const SettingKey kPageSettingsColumnWidth;
extern const SettingKey kPageSettingsGutterWidth;
extern const SettingKey kPageSettingsLeftMargin;
extern const SettingKey kPageSettingsRightMargin;
extern const SettingKey kPageSettingsTopMargin;
// Units is its own key. The table holds no unit for the margin and width entries above.
extern const SettingKey kPageSettingsUnits;
extern const SettingKey kPdfSettingEpsFolderPath;
extern const SettingKey kRomanSettingFontName;
extern const SettingKey kRomanSettingFontSize;
extern const SettingKey kRomefontsFontName;
extern const SettingKey kStoryRuleAdrule;
extern const SettingKey kStoryRuleRuleDistance;
extern const SettingKey kStoryRuleRuleWidth;
extern const SettingKey kStorySettingsBylineSpecialChar;
extern const SettingKey kStorySettingsBylineStyleSheet;
extern const SettingKey kStorySettingsDateLine;
extern const SettingKey kStorySettingsDatelineStyleSheet;
extern const SettingKey kStorySettingsFirstBaseline;
extern const SettingKey kStorySettingsSpecialCharFont;
extern const SettingKey kStorySettingsSpecialCharKey;
extern const SettingKey kStorySettingsSpecialCharSize;
extern const SettingKey kStorySettingsStoryStyleSheet;
extern const SettingKey kStorySettingsStoryStyleSheetV2;
extern const SettingKey kSubheadColorOptionsSubHeadColors;
extern const SettingKey kSubheadColorOptionsSubHeadRuleColors;
extern const SettingKey kSubheadColorOptionsSubHeadShoulderColors;
extern const SettingKey kSubheadSettingsSubHeadBoxHeight;
// BoxHeightV2 shares its line in the file with SubHeadBoxHeight. When the line is absent, the two
// sites can end up with different heights.
extern const SettingKey kSubheadSettingsSubHeadBoxHeightV2;
extern const SettingKey kSubheadSettingsSubHeadColor;
extern const SettingKey kSubheadSettingsSubHeadColorBW;
extern const SettingKey kSubheadSettingsSubHeadShade;
extern const SettingKey kSubheadSettingsSubHeadStyleSheet1Col;
extern const SettingKey kSubheadSettingsSubHeadStyleSheet2Col;
extern const SettingKey kSubheadSettingsSubHeadStyleSheet3Col;
extern const SettingKey kSubheadSettingsSubHeadStyleSheet4Col;
// Each location entry names a separate key, so one path can be set in the file while the others
// keep their defaults.
extern const SettingKey kTemplateLocationCfopath;
extern const SettingKey kTemplateLocationLibraryPath;
extern const SettingKey kTemplateLocationScribaPath;
extern const SettingKey kTemplateLocationPageImageFilePath;
extern const SettingKey kTemplateLocationPageLocation;
extern const SettingKey kTemplateLocationPageLocationServer;
extern const SettingKey kTemplateLocationPath;
// Path has three reading sites. A change to this variant's default or length does not reach the
// sites that use Path or PathV2.
extern const SettingKey kTemplateLocationPathV2;
extern const SettingKey kTemplateLocationPathV3;
extern const SettingKey kTemplateLocationLayoutFolderPath;
extern const SettingKey kTemplateLocationServerPageImageFilePath1;
extern const SettingKey kTimerSettingsImageCopyPath;
extern const SettingKey kTimerSettingsLineaccountpath;
extern const SettingKey kTimerSettingsPagepreviewsave;
// Pagepreviewsave and Pagepreviewsaver differ by one letter and are distinct keys, so each must be
// set by its own name.
extern const SettingKey kTimerSettingsPagepreviewsaver;
// Seconds a page's holder must have given no sign of life before the page may be taken over.
extern const SettingKey kTimerSettingsTakeOverAfter;

// All entries above, in section and key order.
extern const SettingKey* const kAllSettings[];
// Number of pointers in kAllSettings. The array is declared without a bound, so sizeof cannot
// measure it outside its defining file, and loops over it must stop at this count. The count has
// to change whenever an entry is added or removed.
extern const size_t kAllSettingsCount;

}  // namespace folio::settings

#endif  // FOLIOSET_PLUGIN_SETTINGS_SETTINGS_TABLE_H_
