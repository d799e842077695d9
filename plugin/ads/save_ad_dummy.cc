// Saving the ads of a page as its ad dummy file: every picture box that carries a plug-in record
// is an ad. The file is built whole and then replaces the old one, so a failure at any step leaves
// the old plan as it was.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "plugin/ads/ad_dummy_file.h"
#include "plugin/ads/ad_groups.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/page_coordinates.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kSaveError = "Error in Saving the Ad Dummy File Try Again.";
constexpr const char* kRuleError = "Error in Saving the Ad Dummy Rules Save Again.";
constexpr const char* kCopyError =
    "Error in Copying the Ads. Update The Images As Few Ads May Be Missing & Save Again.";
constexpr const char* kOtherPlanWon =
    "The ad dummy was saved from another workstation at the same time: the file now holds that "
    "plan, not this one. Save Again to keep this plan.";
constexpr size_t kPicturePathLength = 255;

using Fields = std::array<std::string, ad_dummy::kFieldCount>;

std::string Number(int32_t fixed) {
  char text[100] = {};
  Host().FormatNumber(Fixed::toPoints(fixed), text, sizeof text);
  return text;
}

// A value kept as text in a plug-in record, written back when it is a number.
std::string KeptNumber(const std::string& text) { return IsDecimalNumber(text) ? text : "0"; }

bool IsPictureBox(BoxHandle box) {
  FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
  if (record == nullptr) return false;
  bool picture = record->content == kContentPicture && record->shape != kShapeLine;
  Host().ReleaseBoxRecord(record, 0);
  return picture && !Host().IsBoxGrouped(box);
}

bool CarriesRecord(BoxHandle box) {
  for (int32_t scope : {kScopeBox, kScopeContent}) {
    FolioHandle handle = Host().GetPluginData(box, scope, FOLIO_DATA_KEY);
    Host().EndPluginDataAccess();
    if (handle != nullptr) {
      Host().DisposeHandle(handle);
      return true;
    }
  }
  return false;
}

// Windows names a file without regard to case, with either slash.
bool SameWindowsPath(std::string a, std::string b) {
  for (std::string* text : {&a, &b}) {
    for (char& c : *text)
      c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return a == b;
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The ad's picture name; its file is copied into the ad image folder. False when the copy fails.
bool AdPicture(BoxHandle box, std::string* name) {
  char buffer[1024] = {};
  if (!Host().GetPicturePath(box, buffer, sizeof buffer) || buffer[0] == '\0') {
    *name = ad_dummy::kMissedPicture;
    return true;
  }
  std::string path = std::string(buffer).substr(0, kPicturePathLength);
  *name = FileNameOf(path);
  std::string target = PathUnder(settings::Read(settings::kAdDummySettingsImagePath), {*name});
  if (target.empty()) return false;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (SameWindowsPath(path, target)) return true;
  return CopyFileA(path.c_str(), target.c_str(), FALSE) != 0;
}

// The five values of the ad's rule on one side, "0|0|0|0|0" when it has none.
bool RuleFields(const std::vector<BoxHandle>& companions, const char* elementName, const PageOrigin& origin,
                Fields* fields, size_t first) {
  for (size_t i = first; i < first + 5; ++i) (*fields)[i] = "0";
  for (BoxHandle member : companions) {
    if (!IsRuleLine(member, elementName)) continue;
    FolioBoxRecord* record = Host().GetBoxRecord(0, member, 0);
    if (record == nullptr) return false;
    FolioBoxRecord r = *record;
    Host().ReleaseBoxRecord(record, 0);
    DocumentToPage(origin, &r);
    BoxTag tag;
    ReadBoxTagValues(member, kScopeBox, &tag);
    (*fields)[first] = KeptNumber(tag.note);
    (*fields)[first + 1] = Number(r.left);
    (*fields)[first + 2] = Number(r.top);
    (*fields)[first + 3] = Number(r.right);
    (*fields)[first + 4] = Number(r.bottom);
    return true;
  }
  return true;
}

}  // namespace

int32_t SaveAdDummy(const std::string& path, const std::string& pageNo) {
  std::string text =
      std::string(1, ad_dummy::kSectionMark) + pageNo + std::string(1, ad_dummy::kSectionMark) + "\n";
  const PageOrigin origin = FirstPageOrigin();
  for (BoxHandle box = Host().FirstBox(1, 1); box != 0; box = Host().NextBox(box, 1)) {
    if (!IsPictureBox(box) || !CarriesRecord(box)) continue;
    FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
    if (record == nullptr) {
      ShowMessage(kSaveError, "Message");
      return 0;
    }
    FolioBoxRecord r = *record;
    Host().ReleaseBoxRecord(record, 0);
    DocumentToPage(origin, &r);

    Fields fields;
    if (!AdPicture(box, &fields[0])) {
      ShowMessage(kCopyError, "Copy Message");
      return 0;
    }
    // Picture value 5 travels in the ad's own record (the host's picture record has no slot for it).
    AdTag tag;
    fields[1] = ReadAdTag(box, &tag) ? KeptNumber(tag.field2) : "0";
    fields[2] = Number(r.bottom - r.top);
    fields[3] = Number(r.right - r.left);
    fields[4] = Number(r.top);
    fields[5] = Number(r.left);
    fields[6] = Number(r.pictureScaleX);
    fields[7] = Number(r.pictureScaleY);
    fields[8] = Number(r.pictureOffsetX);
    fields[9] = Number(r.pictureOffsetY);
    std::vector<BoxHandle> companions = AdCompanions(box);
    if (!RuleFields(companions, element::kTopLine, origin, &fields, 10) ||
        !RuleFields(companions, element::kLeftLine, origin, &fields, 15)) {
      ShowMessage(kRuleError, "Message");
      return 0;
    }
    text += ad_dummy::FormatRecord(fields);
  }
  if (!ReplaceFileWhole(path, text)) {
    ShowMessage(kSaveError, "Message");
    return 0;
  }
  // Two workstations saving one plan at once: each replaces the file whole, and the one whose
  // rename came last holds it. Read back, the file tells this save whether it is the one kept.
  std::string kept;
  if (!ReadTextFile(path, &kept) || kept != text) {
    ShowMessage(kOtherPlanWon, "Message");
    return 0;
  }
  return 1;
}

}  // namespace folio
