// A placeholder for a booked ad, drawn by the advertisement department: a tagged picture box with
// its optional rules, and beside it an information box with the ad's size and client.
#include "plugin/ads/ad_placeholder.h"

#include <string>

#include "plugin/ads/ad_groups.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/page_coordinates.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/operations.h"
#include "sdk/fixed.h"

namespace folio {

namespace {

constexpr double kPlaceholderTop = 100, kPlaceholderLeft = 100;
constexpr double kInfoTop = 110, kInfoBottom = 150;
constexpr double kRuleWidth = 0.3;
constexpr const char* kInfoFile = "c:\\folioset\\foliosetR2\\TempAd.txt";

// A box of the given kind at page coordinates, tagged as an ad placeholder. The titles name the
// box in the messages.
BoxHandle TaggedBox(int32_t content, const FolioBoxRecord& bounds, int32_t frameWidth, const char* error,
                    const char* boxTitle) {
  FolioBoxRecord* record = Host().NewBoxRecord(kShapeRectangle, content, 0);
  BoxHandle box = 0;
  if (record != nullptr) {
    record->top = bounds.top, record->left = bounds.left;
    record->bottom = bounds.bottom, record->right = bounds.right;
    record->frameWidth = frameWidth;
    PageToDocument(FirstPageOrigin(), record);
    box = Host().CreateBox(record, 0, 0, 1);
    Host().ReleaseBoxRecord(record, 1);
  }
  if (box == 0) {
    ShowMessage(error, boxTitle);
    return 0;
  }
  AdTag tag;
  tag.adName = "1";
  tag.field2 = "1";
  if (!WriteAdTag(box, tag)) {
    ShowMessage(error, "Slug Message");
    Host().DeleteBox(box, 0);
    return 0;
  }
  return box;
}

void SelectWithGroup(BoxHandle box) {
  BoxHandle outer = OutermostGroupOf(box);
  Host().SelectBox(outer != 0 ? outer : box);
}

std::string Number(double value) {
  char text[100] = {};
  Host().FormatNumber(value, text, sizeof text);
  return text;
}

}  // namespace

namespace ad_placeholder {

int32_t ColumnsWidth(double columns, double columnWidthInches, double gutterInches) {
  return Fixed::fromPoints(columns * columnWidthInches * 72 + columns * gutterInches * 72);
}

int32_t Extent(double size, bool inMillimetres) {
  return inMillimetres ? Fixed::fromPoints(size * kPointsPerMillimetre) : static_cast<int32_t>(size);
}

}  // namespace ad_placeholder

int32_t CreateAdPlaceholder(double height, double width, bool inMillimetres, const std::string& clientName,
                            bool topRule, bool leftRule, bool cornerAd) {
  using ad_placeholder::Extent;
  FolioBoxRecord bounds{};
  bounds.top = Fixed::fromPoints(kPlaceholderTop);
  bounds.left = Fixed::fromPoints(kPlaceholderLeft);
  bounds.bottom = bounds.top + Extent(height, true);
  bounds.right = bounds.left + Extent(width, inMillimetres);
  int32_t frame =
      Fixed::fromPoints(settings::ToInteger(settings::Read(settings::kAdDummySettingsPictureBoxWidth)));
  BoxHandle ad = TaggedBox(kContentPicture, bounds, frame, "Error in creating the Ad Box. Create It Again.",
                           "Box Message");
  if (ad == 0) return 0;
  Host().SelectBox(ad);

  // Each rule tool works on the selection: the ad with what is grouped with it so far.
  double distance = settings::ReadNumber(settings::kPageSettingsGutterWidth) / 2;
  if (topRule) {
    SelectWithGroup(ad);
    CreateTopLine(ad, kRuleWidth, distance, !cornerAd);
  }
  if (leftRule) {
    SelectWithGroup(ad);
    CreateLeftLine(ad, kRuleWidth, distance, !cornerAd);
  }

  FolioBoxRecord infoBounds = bounds;
  infoBounds.top = Fixed::fromPoints(kInfoTop);
  infoBounds.bottom = Fixed::fromPoints(kInfoBottom);
  BoxHandle info = TaggedBox(kContentText, infoBounds, 0,
                             "Error in creating the Ad Info Box. Create It Manually.", "Ad Info Message");
  if (info == 0) return 0;
  // The width is shown as given: millimetres, or points when it was given in columns.
  std::string widthText = Number(inMillimetres ? width : Fixed::toPoints(static_cast<int32_t>(width)));
  std::string infoText = "<Bf\"Arial\"z20>" + Number(height) + "X" + widthText + "\n" + clientName;
  if (WriteTextFile(kInfoFile, infoText, "w")) Host().ImportTextFile(info, kInfoFile);

  // The information box joins the ad's group (a new one when the ad stands alone).
  SelectWithGroup(ad);
  if (Host().IsGroupMember(ad)) {
    Host().AddToGroup(info, 0);
  } else {
    BoxHandle pair[2] = {ad, info};
    Host().GroupBoxes(pair, 2);
  }
  return 1;
}

}  // namespace folio
