// Keeping a page's ads as planned: the idle check flows them again when an ad box is gone or the
// plan changed.
#include <algorithm>
#include <string>

#include "plugin/ads/ad_files.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/page_ads.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/pages/page_tag.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

// A recorded ad box is gone, or fewer ads stand than the flow placed (the record lists only the
// first ones' boxes).
bool AnyAdBoxGone(const PageTag& page) {
  int32_t count = std::min<int32_t>(page.adBoxCount, static_cast<int32_t>(page.adBoxes.size()));
  for (int32_t i = 0; i < count; ++i) {
    if (Host().BoxFromStoredId(page.adBoxes[static_cast<size_t>(i)]) == 0) return true;
  }
  return static_cast<int32_t>(AdBoxesOnPage().size()) < page.adBoxCount;
}

bool PlanChanged(const PageTag& page) {
  uint32_t low = 0, high = 0;
  if (!FileWriteTime(page.adDummyPath, &low, &high)) return false;
  return low != page.adDummyTimeLow || high != page.adDummyTimeHigh;
}

}  // namespace

void RefreshAds() {
  PageTag page;
  // Without its plan the page keeps the ads it has: taking them away would bring none back.
  if (!ReadPageTag(&page) || page.adDummyPath.empty() || !FileExists(page.adDummyPath)) return;
  // A page whose plan holds no ads is flowed again only when the plan changes; flowing it on every
  // idle check would only rewrite the page.
  if (!AnyAdBoxGone(page) && !(page.adBoxCount == 0 && PlanChanged(page))) return;
  // The flow replaces the ads still standing, so that it does not put a second box over them.
  uint32_t edition = static_cast<uint32_t>(settings::ToInteger(page.editionCode));
  FlowAdsQuiet(page.adDummyPath, static_cast<int32_t>(db::LogicalPageNumber(edition, page.pageNo)));
}

void RunAdDummyCheck() { RefreshAds(); }

}  // namespace folio
