// The page backup timer: every 150 s the open page goes to the server location.
#include <cstdio>
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/server_paths.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {
// A page that never reaches the server must not go unnoticed: the failed copy is named on the
// error stream and in "pagebackuplog.txt" in the page log folder.
void ReportFailedCopy(const std::string& source, const std::string& target, DWORD error) {
  std::string line = "page backup: " + source + " was not copied to " + target + " (Windows error " +
                     std::to_string(error) + ")";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  AppendLogLine(settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\pagebackuplog.txt",
                std::string(stamp) + "\t" + line);
}
}  // namespace

void PageBackupTimer() {
  LoadPageState();
  const PagesOpened& f = State().pages;
  const CurrentPage& page = State().page;
  if (!(f.pageOpen || f.openPages >= 1)) return;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) return;
  std::string name, path;
  GetDocumentPath(&name, &path);
  if (name.empty()) return;
  const StartupSettings& s = State().startup;
  std::string source = PageFileIn(s.pageLocation, page.dateFolder, name);
  std::string target = PageFileIn(s.pageLocationServer, page.dateFolder, name);
  // The page's record names a date folder that would leave the page locations: nothing is made.
  if (source.empty() || target.empty()) {
    ReportFailedCopy(page.dateFolder + "\\" + name, s.pageLocationServer, ERROR_INVALID_NAME);
    return;
  }
  // Both locations end in "\". The server location itself may not exist yet on a fresh server
  // drive: it is made first, then the dated folder inside it (an existing folder is no error).
  std::string root = s.pageLocationServer;
  if (!root.empty() && root.back() == '\\') root.pop_back();
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA(PathUnder(root, {page.dateFolder}).c_str(), nullptr);
  // A page kept on the server itself is its own backup.
  if (SamePath(source, target)) return;
  // Only the workstation that holds the page writes its server copy (asked now, not remembered):
  // the backup of a page given back would overwrite the work of its next holder.
  PageRef ref;
  if (!PageInFront(&ref)) return;
  bool copied = false;
  DWORD error = 0;
  {
    HoldDuringCopy hold(ref);  // a take by another workstation waits for the copy
    if (hold.holding() != Holding::kHeld) return;
    copied = CopyFileA(source.c_str(), target.c_str(), FALSE);
    if (!copied) error = GetLastError();
  }
  if (!copied) ReportFailedCopy(source, target, error);
}

}  // namespace folio
