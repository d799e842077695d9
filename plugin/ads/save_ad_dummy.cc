// Saving the ads of a page as its ad dummy file: every picture box that carries a plug-in record
// is an ad. The file is built whole and then replaces the old one, so a failure at any step leaves
// the old plan as it was.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "plugin/ads/ad_dummy_file.h"
#include "plugin/ads/ad_files.h"
#include "plugin/ads/ad_groups.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/page_ads.h"
#include "plugin/ads/page_coordinates.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "sdk/fixed.h"
#include "win32/crt.h"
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
constexpr const char* kPlanBusy =
    "The ad dummy is being saved from another workstation at this moment: this plan was not saved. Save "
    "Again to keep it.";
constexpr size_t kPicturePathLength = 255;

using Fields = std::array<std::string, ad_dummy::kFieldCount>;

std::string Number(int32_t fixed) {
  char text[100] = {};
  Host().FormatNumber(Fixed::toPoints(fixed), text, sizeof text);
  return text;
}

// A value kept as text in a plug-in record, written back when it is a number.
std::string KeptNumber(const std::string& text) { return IsDecimalNumber(text) ? text : "0"; }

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

// A picture name the plan can hold: the file's marks (0xF9 around a record, 0xB6 around a page
// number) and the field separator are legal in a file name, but written into the plan they would
// cut the record and lose the page's ads at the next flow.
bool FitsThePlan(const std::string& name) {
  return name.find_first_of(ad_dummy::kPlanMarks) == std::string::npos;
}

enum class Picture { kNamed, kUnfit, kNotCopied };

// The ad's picture name; its file is copied into the ad image folder.
Picture AdPicture(BoxHandle box, std::string* name) {
  char buffer[1024] = {};
  if (!Host().GetPicturePath(box, buffer, sizeof buffer) || buffer[0] == '\0') {
    *name = ad_dummy::kMissedPicture;
    return Picture::kNamed;
  }
  std::string path = std::string(buffer).substr(0, kPicturePathLength);
  *name = FileNameOf(path);
  if (!FitsThePlan(*name)) return Picture::kUnfit;
  std::string target = PathUnder(settings::Read(settings::kAdDummySettingsImagePath), {*name});
  if (target.empty()) return Picture::kNotCopied;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (SameWindowsPath(path, target)) return Picture::kNamed;
  return CopyFileA(path.c_str(), target.c_str(), FALSE) != 0 ? Picture::kNamed : Picture::kNotCopied;
}

// The five values of the ad's own rule on one side, "0|0|0|0|0" when it has none.
bool RuleFields(const std::vector<BoxHandle>& rules, const char* elementName, const PageOrigin& origin,
                Fields* fields, size_t first) {
  for (size_t i = first; i < first + 5; ++i) (*fields)[i] = "0";
  for (BoxHandle member : rules) {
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

// The records of the page's section in the plan being replaced that no flow could place (damaged):
// they stand on no page, so the page's boxes cannot give them back. Written again as they were,
// they stay in the plan for the advertisement department to mend.
std::string DamagedRecordsOf(const std::string& path, const std::string& header) {
  std::string old;
  if (!FileExists(path) || !ReadTextFile(path, &old)) return std::string();
  std::string kept;
  for (const std::string& body : ad_dummy::ReadSection(old, header).bodies) {
    ad_dummy::AdRecord record;
    std::string problem;
    if (!ad_dummy::ParseAdRecord(body, &record, &problem)) kept += ad_dummy::KeptRecord(body);
  }
  return kept;
}

}  // namespace

int32_t SaveAdDummy(const std::string& path, const std::string& pageNo) {
  const std::string header =
      std::string(1, ad_dummy::kSectionMark) + pageNo + std::string(1, ad_dummy::kSectionMark);
  std::string text = header + "\n";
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
    switch (AdPicture(box, &fields[0])) {
      case Picture::kNamed:
        break;
      case Picture::kUnfit:
        ShowMessage("The ad picture \"" + fields[0] +
                        "\" cannot be saved in the ad dummy: its name holds \xF9, \xB6 or |, which mark the "
                        "ad dummy file. Rename the picture and save again.",
                    "Message");
        return 0;
      case Picture::kNotCopied:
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
    std::vector<BoxHandle> rules = OwnRules(box);
    if (!RuleFields(rules, element::kTopLine, origin, &fields, 10) ||
        !RuleFields(rules, element::kLeftLine, origin, &fields, 15)) {
      ShowMessage(kRuleError, "Message");
      return 0;
    }
    text += ad_dummy::FormatRecord(fields);
  }
  // Two workstations saving one plan at once: the lock beside the plan lets one save at a time, and
  // the other is told its plan was not saved. (The plan itself is replaced by a rename, so it cannot
  // carry the lock.)
  struct PlanLock {
    explicit PlanLock(const std::string& plan) : token(LockWindowsFile((plan + ".lock").c_str())) {}
    ~PlanLock() { UnlockWindowsFile(token); }
    int token;
  } lock(path);
  if (lock.token < 0) {
    ShowMessage(GetLastError() == ERROR_LOCK_VIOLATION ? kPlanBusy : kSaveError, "Message");
    return 0;
  }
  text += DamagedRecordsOf(path, header);
  if (!ReplaceFileWhole(path, text)) {
    ShowMessage(kSaveError, "Message");
    return 0;
  }
  // A program that writes the plan without the lock: read back, the file tells this save whether it
  // is the one kept.
  std::string kept;
  if (!ReadTextFile(path, &kept) || kept != text) {
    ShowMessage(kOtherPlanWon, "Message");
    return 0;
  }
  return 1;
}

}  // namespace folio
