// The plug-in's dialogs and palettes as the code addresses them: the slot N of each (its handler is
// registered at PluginBaseId + N and the host builds it from the template with that slot), its
// resource id, and the control ids of the items the code reads or fills. The templates in
// plugin/resources/dialogs are the other half; tests/resources/dialog_ids_test.cc checks every
// number here against them, so a template and the code cannot drift apart.
#ifndef FOLIOSET_PLUGIN_BASE_DIALOG_IDS_H_
#define FOLIOSET_PLUGIN_BASE_DIALOG_IDS_H_

#include <cstdint>

namespace folio::dialogs {

// Slots (PluginBaseId + N).
enum Slot : int32_t {
  kLoginSlot = 0,
  kStoryPaletteListSlot = 1,
  kOpenPageSlot = 3,
  kStoryPaletteSlot = 4,
  kSaveTemplateSlot = 5,
  kModifyTemplateSlot = 6,
  kCopyPageSlot = 7,
  kBoxNewsSlot = 8,
  kFlowDummySlot = 9,
  kContinueStorySlot = 10,
  kCreateAdDummySlot = 12,
  kSaveAdDummySlot = 13,
  kPagePassSlot = 14,
  kDuplicateCheckSlot = 16,
  kDuplicateCancelSlot = 17,
  kImportPageSlot = 18,
  kPageTransferSlot = 19,
  kCopyCenterPageSlot = 20,
};

// Win32's ids of the OK and Cancel buttons, which every dialog uses for its own.
inline constexpr int32_t kOkItem = 1;
inline constexpr int32_t kCancelItem = 2;

// The login dialog ("Login").
namespace login {
inline constexpr int32_t kResource = 30000;
inline constexpr int32_t kUserNameItem = 10;
inline constexpr int32_t kPasswordItem = 20;
}  // namespace login

// The page dialog ("Page Template").
namespace open_page {
inline constexpr int32_t kResource = 26000;
inline constexpr int32_t kPageNumberList = 3;  // hidden, parallel to the page titles
inline constexpr int32_t kEditionList = 4;
inline constexpr int32_t kEditionCodeList = 5;  // hidden, parallel to the editions
inline constexpr int32_t kPageTitleList = 6;
inline constexpr int32_t kLogicalPageItem = 7;
inline constexpr int32_t kPreviousPageCheck = 8;
inline constexpr int32_t kPreviousDateItem = 9;
inline constexpr int32_t kMultiplePageCheck = 10;
inline constexpr int32_t kDayList = 11;
inline constexpr int32_t kMonthList = 12;
inline constexpr int32_t kYearList = 15;
inline constexpr int32_t kBackDateCheck = 16;
inline constexpr int32_t kUpdateAdsCheck = 19;
}  // namespace open_page

// The story palette ("Story Palette").
namespace story_palette {
inline constexpr int32_t kResource = 32000;
inline constexpr int32_t kCountItem = 2;
inline constexpr int32_t kRefreshButton = 5;
inline constexpr int32_t kSearchCheck = 6;
inline constexpr int32_t kStoryList = 11;
inline constexpr int32_t kTransferButton = 98;
inline constexpr int32_t kTransferPageItem = 99;
}  // namespace story_palette

// Continue Story ("Continue Story").
namespace continue_story {
inline constexpr int32_t kResource = 31100;
inline constexpr int32_t kPageList = 1;  // hidden: the page numbers beside the logical ones
inline constexpr int32_t kColumnsList = 2;
inline constexpr int32_t kOkButton = 3;
inline constexpr int32_t kCancelButton = 4;
inline constexpr int32_t kLogicalPageList = 5;
}  // namespace continue_story

// The News Dummy dialog of "&Flow Dummy".
namespace news_dummy {
inline constexpr int32_t kResource = 31000;
inline constexpr int32_t kColumnsCombo = 10;
inline constexpr int32_t kOneLineRadio = 11;
inline constexpr int32_t kTwoLinesRadio = 12;
inline constexpr int32_t kHeadlineCheck = 13;
inline constexpr int32_t kStoryCheck = 14;
inline constexpr int32_t kSubHeadCheck = 15;
inline constexpr int32_t kIntroBoxCheck = 16;
inline constexpr int32_t kSecondHeadlineCheck = 17;
inline constexpr int32_t kSecondLineCheck = 18;
inline constexpr int32_t kBodySecondLineCheck = 19;
inline constexpr int32_t kStoryPictureCheck = 20;
inline constexpr int32_t kCaptionPictureCheck = 21;
inline constexpr int32_t kAdPictureCheck = 22;
inline constexpr int32_t kPictureHeightItem = 23;
inline constexpr int32_t kPictureWidthItem = 24;
}  // namespace news_dummy
// The Ad Dummy dialog ("Ad Dummy"): a booked ad's placeholder.
namespace ad_dummy {
inline constexpr int32_t kResource = 31200;
inline constexpr int32_t kHeightItem = 3;  // millimetres
inline constexpr int32_t kWidthItem = 4;   // columns, or millimetres with kMillimetresCheck
inline constexpr int32_t kMillimetresCheck = 5;
inline constexpr int32_t kClientItem = 6;
inline constexpr int32_t kTopRuleCheck = 7;
inline constexpr int32_t kLeftRuleCheck = 8;
inline constexpr int32_t kCornerAdCheck = 9;  // hidden
}  // namespace ad_dummy

// The Save Ad Dummy dialog ("Save Ad Dummy").
namespace save_ad_dummy {
inline constexpr int32_t kResource = 31300;
inline constexpr int32_t kEditionList = 3;
inline constexpr int32_t kPageList = 4;
}  // namespace save_ad_dummy

// The Center Dialog: a page uploaded by another centre, chosen by date and centre.
namespace center_page {
inline constexpr int32_t kResource = 6000;
inline constexpr int32_t kCentreList = 6001;      // "code<TAB>description" rows
inline constexpr int32_t kPageList = 6002;        // page names
inline constexpr int32_t kEditionList = 6003;     // hidden: destination edition, "code<TAB>name"
inline constexpr int32_t kPageNumberList = 6004;  // hidden: destination page number
inline constexpr int32_t kPagePathList = 6009;    // hidden, parallel to the page names
inline constexpr int32_t kCopyButton = 6011;      // hidden
inline constexpr int32_t kOpenButton = 6017;
inline constexpr int32_t kDayList = 6018;
inline constexpr int32_t kMonthList = 6019;
inline constexpr int32_t kYearList = 6020;
}  // namespace center_page

// The Transfer Page dialog: the page sent to other centres.
namespace transfer_page {
inline constexpr int32_t kResource = 32028;
inline constexpr int32_t kCentreList = 1;
inline constexpr int32_t kCentreCodeList = 2;  // hidden, parallel to the centres
inline constexpr int32_t kOkButton = 4;
inline constexpr int32_t kCancelButton = 5;
inline constexpr int32_t kCfoCheck = 6;  // hidden: copy the page to the server first
inline constexpr int32_t kAllCentresCheck = 7;
}  // namespace transfer_page

// The Copy Page and Import Page dialogs, shown while their companion program runs.
namespace companion {
inline constexpr int32_t kCopyPageResource = 17000;
inline constexpr int32_t kImportPageResource = 32002;
inline constexpr int32_t kCloseButton = 2;
}  // namespace companion

// The Save Dummy dialog ("Save Dummy"): a page template saved from the front document.
namespace save_template {
inline constexpr int32_t kResource = 19000;
inline constexpr int32_t kEditionList = 19011;
inline constexpr int32_t kPageSetList = 19012;  // number of pages of each page set
inline constexpr int32_t kPageList = 19013;
inline constexpr int32_t kEditionCodeList = 19014;  // hidden, parallel to the editions
inline constexpr int32_t kPageCodeList = 19015;     // hidden, parallel to the page sets
inline constexpr int32_t kOkButton = 19021;
inline constexpr int32_t kCancelButton = 19022;
inline constexpr int32_t kSaveAllButton = 19023;
inline constexpr int32_t kLeftMarginItem = 19051;
inline constexpr int32_t kRightMarginItem = 19052;
inline constexpr int32_t kTopMarginItem = 19053;
inline constexpr int32_t kBottomMarginItem = 19054;
inline constexpr int32_t kPageHeightItem = 19055;
inline constexpr int32_t kPageWidthItem = 19056;
inline constexpr int32_t kColumnsItem = 19057;
inline constexpr int32_t kGutterItem = 19058;
inline constexpr int32_t kPageTitleItem = 19059;
inline constexpr int32_t kReleaseHoursItem = 19060;
inline constexpr int32_t kReleaseMinutesItem = 19061;
}  // namespace save_template

// The Modify Page dialog ("Modify Page"): a page template opened to be changed.
namespace modify_template {
inline constexpr int32_t kResource = 18000;
inline constexpr int32_t kEditionList = 18011;
inline constexpr int32_t kPageSetList = 18012;
inline constexpr int32_t kPageList = 18013;
inline constexpr int32_t kEditionCodeList = 18014;
inline constexpr int32_t kPageCodeList = 18015;
}  // namespace modify_template

}  // namespace folio::dialogs

#endif  // FOLIOSET_PLUGIN_BASE_DIALOG_IDS_H_
