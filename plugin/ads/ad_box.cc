// The ad picture box and the margin flags it leaves for the rule tools.
#include <array>

#include "plugin/ads/operations.h"
#include "plugin/ads/page_coordinates.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "sdk/fixed.h"

namespace folio {

namespace {

// A box within 4 points of a margin counts as standing at it.
constexpr double kMarginSlack = 4.0;

void SetMarginFlags(const FolioBoxRecord& r) {
  int32_t pageWidth = 0, pageHeight = 0;
  Host().GetPageSize(&pageWidth, &pageHeight);
  auto margin = [](const settings::SettingKey& key) {
    return Fixed::fromPoints(settings::ReadNumber(key) + kMarginSlack);
  };
  AdMarginFlags& flags = State().adMargins;
  flags.nearTop = r.top < margin(settings::kPageSettingsTopMargin);
  flags.nearLeft = r.left < margin(settings::kPageSettingsLeftMargin);
  flags.nearRight = r.right > pageWidth - margin(settings::kPageSettingsRightMargin);
  flags.nearBottom = r.bottom > pageHeight - margin(settings::kPageSettingsBottomMargin);
}

}  // namespace

BoxHandle CreateAdBox(int32_t top, int32_t left, int32_t height, int32_t width,
                      const std::array<int32_t, 5>& pictureValues) {
  FolioBoxRecord* record = Host().NewBoxRecord(kShapeRectangle, kContentPicture, 0);
  if (record == nullptr) return 0;
  record->top = top;
  record->left = left;
  record->bottom = top + height;
  record->right = left + width;
  // The picture values 1-4 are the picture's offsets across and down and its scales across and
  // down; value 5 has no slot in this host's record and stays with the ad's own record.
  record->pictureOffsetX = pictureValues[0];
  record->pictureOffsetY = pictureValues[1];
  record->pictureScaleX = pictureValues[2];
  record->pictureScaleY = pictureValues[3];
  SetMarginFlags(*record);
  PageToDocument(FirstPageOrigin(), record);
  BoxHandle box = Host().CreateBox(record, 0, 0, 1);
  Host().ReleaseBoxRecord(record, 1);
  return box;
}

}  // namespace folio
