// Keeping a page's ads as planned: the idle check flows them again when an ad box is gone or the
// plan changed, and a new flow first takes the previous flow's boxes away.
#include <algorithm>
#include <string>
#include <vector>

#include "plugin/ads/ad_files.h"
#include "plugin/ads/ad_groups.h"
#include "plugin/ads/operations.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/pages/page_tag.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

// Deletes an ad box with the rules grouped with it.
void DeleteAd(BoxHandle box) {
  std::vector<BoxHandle> rules;
  for (BoxHandle m : AdCompanions(box)) {
    if (m != box && IsRuleLine(m)) rules.push_back(m);
  }
  for (BoxHandle rule : rules) Host().DeleteBox(rule, 0);
  Host().DeleteBox(box, 0);
}

// Deletes the recorded ad boxes that are still on the page; the record then lists none.
void DeleteRecordedAds(PageTag* page) {
  int32_t count = std::min<int32_t>(page->adBoxCount, static_cast<int32_t>(page->adBoxes.size()));
  int32_t mode = Host().GetToolMode();
  Host().SetToolMode(0);
  for (int32_t i = 0; i < count; ++i) {
    if (BoxHandle box = Host().BoxFromStoredId(page->adBoxes[static_cast<size_t>(i)])) DeleteAd(box);
  }
  Host().SetToolMode(mode);
  page->adBoxes.fill(0);
  page->adBoxCount = 0;
}

bool AnyAdBoxGone(const PageTag& page) {
  int32_t count = std::min<int32_t>(page.adBoxCount, static_cast<int32_t>(page.adBoxes.size()));
  for (int32_t i = 0; i < count; ++i) {
    if (Host().BoxFromStoredId(page.adBoxes[static_cast<size_t>(i)]) == 0) return true;
  }
  return false;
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
  // The ads still standing go first, so that the flow does not put a second box over them.
  DeleteRecordedAds(&page);
  WritePageTag(page);
  uint32_t edition = static_cast<uint32_t>(settings::ToInteger(page.editionCode));
  FlowAdsQuiet(page.adDummyPath, static_cast<int32_t>(db::LogicalPageNumber(edition, page.pageNo)));
}

void RunAdDummyCheck() { RefreshAds(); }

int32_t RemovePreviousAdBoxes() {
  PageTag page;
  if (!ReadPageTag(&page) || page.adDummyPath.empty() || !FileExists(page.adDummyPath)) return 0;
  DeleteRecordedAds(&page);
  WritePageTag(page);
  return 1;
}

}  // namespace folio
