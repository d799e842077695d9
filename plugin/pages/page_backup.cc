// The page backup timer: every 150 s the open page goes to the server location.
#include <string>

#include "platform/control.h"
#include "plugin/base/binding.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_paths.h"
#include "win32/windows.h"

namespace folio {

void PageBackupTimer() {
  db::CommandScope command;
  LoadPageState();
  const SharedFlags& f = State().flags;
  const CurrentPage& page = State().page;
  if (!(f.pageOpen || f.openPages >= 1)) return;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) return;
  std::string name, path;
  GetDocumentPath(&name, &path);
  if (name.empty()) return;
  // Both locations end in "\". The server location itself may not exist yet on a fresh server
  // drive: it is made first, then the dated folder inside it (an existing folder is no error).
  const StartupSettings& s = State().startup;
  std::string source = PageFileIn(s.pageLocation, page.dateFolder, name);
  std::string root = s.pageLocationServer;
  if (!root.empty() && root.back() == '\\') root.pop_back();
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA((root + "\\" + page.dateFolder).c_str(), nullptr);
  CopyFileA(source.c_str(), PageFileIn(s.pageLocationServer, page.dateFolder, name).c_str(), FALSE);
}

}  // namespace folio
