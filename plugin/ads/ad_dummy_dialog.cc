// The Ad Dummy dialog (resource 31200): the size, client and rules of a booked ad's placeholder.
#include <cstdio>
#include <string>

#include "plugin/ads/ad_dummy_file.h"
#include "plugin/ads/ad_placeholder.h"
#include "plugin/ads/handlers.h"
#include "plugin/ads/operations.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "sdk/fixed.h"

namespace folio {

namespace {

using dialogs::kCancelItem;
using dialogs::kOkItem;
using namespace dialogs::ad_dummy;

std::string ItemText(int32_t dialog, int32_t item, int32_t size) {
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  Host().GetItemText(dialog, item, buffer.data(), size + 1);
  return buffer.c_str();
}

bool IsSize(const std::string& text) { return IsDecimalNumber(text) && settings::ToNumber(text) > 0; }

std::string Millimetres(double points) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f mm", points / ad_placeholder::kPointsPerMillimetre);
  return text;
}

// A placeholder larger than the page is refused (the size as typed and the page's, told): it could
// never be placed, and its bounds would not fit the host's lengths.
bool FitsThePage(double heightPoints, double widthPoints, const std::string& heightText,
                 const std::string& widthText) {
  int32_t pageWidth = 0, pageHeight = 0;
  if (!Host().GetPageSize(&pageWidth, &pageHeight)) return true;  // no page: nothing is made
  if (heightPoints > Fixed::toPoints(pageHeight)) {
    ShowMessage("The Dummy Height (" + heightText + ") is more than the page's height (" +
                    Millimetres(Fixed::toPoints(pageHeight)) + ").",
                "Message");
    return false;
  }
  if (widthPoints > Fixed::toPoints(pageWidth)) {
    ShowMessage("The Dummy Width (" + widthText + ") is more than the page's width (" +
                    Millimetres(Fixed::toPoints(pageWidth)) + ").",
                "Message");
    return false;
  }
  return true;
}

void OnOk(int32_t dialog) {
  bool millimetres = Host().GetItemCheck(dialog, kMillimetresCheck) != 0;
  bool topRule = Host().GetItemCheck(dialog, kTopRuleCheck) != 0;
  bool leftRule = Host().GetItemCheck(dialog, kLeftRuleCheck) != 0;
  bool cornerAd = Host().GetItemCheck(dialog, kCornerAdCheck) != 0;
  std::string heightText = ItemText(dialog, kHeightItem, 1000);
  std::string widthText = ItemText(dialog, kWidthItem, 1000);
  // A size that is no number above 0 would make a box of no size: it counts as not entered.
  if (!IsSize(heightText)) {
    ShowMessage("Please Enter The Dummy Height", "Message");
    return;
  }
  if (!IsSize(widthText)) {
    ShowMessage("PLease Enter a Valid Picture width", "Picture Height");
    return;
  }
  double height = settings::ToNumber(heightText);
  double width = settings::ToNumber(widthText);
  const double columnWidth = settings::ReadNumber(settings::kPageSettingsColumnWidth);
  const double gutter = settings::ReadNumber(settings::kPageSettingsGutterWidth);
  const double widthPoints =
      millimetres ? width * ad_placeholder::kPointsPerMillimetre : width * (columnWidth + gutter) * 72;
  if (!FitsThePage(height * ad_placeholder::kPointsPerMillimetre, widthPoints, heightText + " mm",
                   widthText + (millimetres ? " mm" : " columns"))) {
    return;
  }
  if (!millimetres) width = ad_placeholder::ColumnsWidth(width, columnWidth, gutter);
  CreateAdPlaceholder(height, width, millimetres, ItemText(dialog, kClientItem, 1000), topRule, leftRule,
                      cornerAd);
  Host().CloseDialog(dialog, kOkItem);
}

}  // namespace

int32_t OnCreateAdDummyDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  if (record->kind != kDialogItemHit) return 0;
  if (record->item == kOkItem) OnOk(record->dialog);
  if (record->item == kCancelItem) Host().CloseDialog(record->dialog, kCancelItem);
  return 0;
}

}  // namespace folio
