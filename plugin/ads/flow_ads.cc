// Flowing the ads of a page from its ad dummy file: one tagged picture box per ad at the planned
// place, with its picture and rules, in place of the ads that stood on the page; the page record
// remembers what was placed.
#include <string>
#include <vector>

#include "plugin/ads/ad_dummy_file.h"
#include "plugin/ads/ad_files.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/standing_ads.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_tag.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

// The ad rules are drawn 0.3 point wide.
constexpr int32_t kAdRuleWidth = 0x4CCC;

constexpr const char* kFormatError =
    "Error in Ad Dummy File Format. Ads Can Not Be Flown. Contact The System Administrator.";
constexpr const char* kBoxError =
    "Error in Creating Ad Dummy Picture Box. Ads Can Not Be Flown. Contact The System Administrator.";

void DrawRule(BoxHandle box, const ad_dummy::AdRule& rule, int32_t side) {
  if (!rule.present) return;
  using ad_dummy::ToFixed;
  DrawAdRule(box, kAdRuleWidth, ToFixed(rule.value), ToFixed(rule.left), ToFixed(rule.top),
             ToFixed(rule.right), ToFixed(rule.bottom), side);
}

void PlacePicture(BoxHandle box, const std::string& adName) {
  std::string folder = settings::Read(settings::kAdDummySettingsImagePath);
  std::string picture = FindAdPicture(folder, adName);
  if (picture.empty()) return;  // the box stays empty
  const std::string file = PathUnder(folder, {picture});
  if (!file.empty() && Host().ImportPicture(box, file.c_str())) Host().FitPictureToBox(box);
}

// Places one ad. Returns the box, 0 when the host could not make it.
BoxHandle PlaceAd(const ad_dummy::AdRecord& ad) {
  using ad_dummy::ToFixed;
  std::array<int32_t, 5> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = ToFixed(ad.pictureValues[i]);
  BoxHandle box =
      CreateAdBox(ToFixed(ad.top), ToFixed(ad.left), ToFixed(ad.height), ToFixed(ad.width), values);
  if (box == 0) return 0;
  DrawRule(box, ad.topRule, 0);
  DrawRule(box, ad.leftRule, 1);
  PlacePicture(box, ad.adName);
  AdTag tag;
  tag.adName = ad.fields[0];
  tag.field2 = ad.fields[1];
  tag.field3 = ad.fields[2];
  tag.field4 = ad.fields[3];
  WriteAdTag(box, tag);
  return box;
}

int32_t Flow(const std::string& path, int32_t logicalPageNo, bool quiet) {
  if (!FileExists(path)) {
    if (!quiet) ShowMessage("No Ads To Flow.", path);
    return 0;
  }
  PageTag page;
  const bool onPage = ReadPageTag(&page);
  if (onPage) {
    FileWriteTime(path, &page.adDummyTimeLow, &page.adDummyTimeHigh);
    page.adDummyPath = path;
    StampAdFlowTime(State().page.editionCode, State().page.pageId);
  }

  std::vector<int32_t> placed;
  size_t flowed = 0;
  std::string bytes;
  if (!ReadTextFile(path, &bytes)) {
    ShowMessage("Error in opening & Reading The Ad Dummy File.", path);
  } else {
    ad_dummy::PageSection section = ad_dummy::ReadPageSection(bytes, logicalPageNo);
    // The plan's ads replace the ones standing, so that flowing again never doubles an ad.
    StandingAdGroups standing = RemoveStandingAds();
    for (size_t i = 0; i < section.bodies.size(); ++i) {
      ad_dummy::AdRecord ad;
      std::string problem;
      if (!ad_dummy::ParseAdRecord(section.bodies[i], &ad, &problem)) {
        ShowMessage("Ad " + std::to_string(i + 1) + " of page " + std::to_string(logicalPageNo) +
                        " is not flown: " + problem + ".",
                    path);
        continue;
      }
      BoxHandle box = PlaceAd(ad);
      if (box == 0) {
        ShowMessage(kBoxError, path);
        return 0;
      }
      RejoinStandingGroup(box, &standing);
      ++flowed;
      if (placed.size() < ad_dummy::kMaxRememberedAds) placed.push_back(Host().StoredIdOfBox(box));
    }
    if (section.unterminated) {
      ShowMessage(kFormatError, path);
      return 0;
    }
  }
  if (onPage) {
    // The record lists the first ads' boxes; the count is of every ad flowed, so that the idle check
    // sees an ad gone beyond those too.
    page.adBoxes.fill(0);
    for (size_t i = 0; i < placed.size(); ++i) page.adBoxes[i] = placed[i];
    page.adBoxCount = static_cast<int32_t>(flowed);
    page.adDummyPath = path;
    WritePageTag(page);
  }
  return 1;
}

}  // namespace

int32_t FlowAds(const std::string& adDummyPath, int32_t logicalPageNo) {
  return Flow(adDummyPath, logicalPageNo, false);
}

int32_t FlowAdsQuiet(const std::string& adDummyPath, int32_t logicalPageNo) {
  return Flow(adDummyPath, logicalPageNo, true);
}

void FlowAdsOfOpenedPage(const std::string& adDummyPath) {
  const CurrentPage& page = State().page;
  FlowAds(adDummyPath,
          static_cast<int32_t>(db::LogicalPageNumber(page.editionCode, std::to_string(page.pageId))));
}

}  // namespace folio
