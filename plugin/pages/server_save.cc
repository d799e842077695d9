#include "plugin/pages/server_save.h"

#include <cstdio>
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/server_paths.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kPageImageProgram = "\"c:\\folioset\\foliosetR2\\pageimages.exe\" ";
constexpr const char* kSaveFailTitle = "Save Fail Alert";
constexpr double kSmallImageScale = 0.1;
constexpr double kLargeImageScale = 1.5;

// The front document is the current page and lies in the page location.
bool PageGuard() {
  LoadPageState();
  const CurrentPage& page = State().page;
  return IsValidPage(page.editionCode, page.pageId) && IsInPageLocation();
}

bool PageOpened() { return State().pages.pageOpen || State().pages.openPages >= 1; }

std::string FrontName() {
  std::string name, path;
  GetDocumentPath(&name, &path);
  return name;
}

std::string FrontPath() {
  std::string name, path;
  GetDocumentPath(&name, &path);
  return path;
}

PageFilePaths PathsFor(const std::string& name) {
  const StartupSettings& s = State().startup;
  bool ownFolder = settings::Read(settings::kDatabaseConnectionDatefolderinpath) == "Y";
  return BuildPageFilePaths(s.pageLocation, s.pageLocationServer, State().page.dateFolder, name, ownFolder);
}

// Every save and tick counts; past the threshold the images are made and the counter starts again.
void PageImagesWhenDue(const settings::SettingKey& threshold) {
  PageSaveState& saving = State().pageSaving;
  if (saving.saveCounter > settings::ToInteger(settings::Read(threshold)) && PageGuard()) {
    Sleep(1000);
    MakePageImages();
    Sleep(1000);
    saving.saveCounter = 0;
    StartProgram(kPageImageProgram);
  }
  ++saving.saveCounter;
}

long FileSize(const std::string& windowsPath) {
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(windowsPath.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "Can't open %s\n", windowsPath.c_str());
    return -1;
  }
  FindClose(find);
  return static_cast<long>(found.nFileSizeLow);
}

}  // namespace

bool CopyPageToServer(const std::string& source, const std::string& target, const std::string& serverFolder) {
  // No path: the page's record names a date folder (or the host a name) that would leave the page
  // locations.
  if (source.empty() || target.empty()) {
    ShowWarning(UnsafePathMessage("The page's copy on the server", State().page.dateFolder), kSaveFailTitle);
    return false;
  }
  // The server location itself may be missing on a fresh server drive: it is made as well.
  CreateFolders(serverFolder);
  if (CopyFileA(source.c_str(), target.c_str(), FALSE)) return true;
  DWORD error = GetLastError();
  ShowWarning("The page was not saved on the server: " + source + " could not be copied to " + target +
                  " (error " + std::to_string(error) + "). The server keeps its earlier copy.",
              kSaveFailTitle);
  return false;
}

bool CopyFrontPageToServer() {
  if (!PageGuard()) return false;
  std::string name = FrontName();
  if (name.empty() || IsHostWorkFile(name)) return false;
  PageFilePaths paths = PathsFor(name);
  return CopyPageToServer(FrontPath(), paths.server, paths.serverFolder);
}

void SavePageToServer() {
  if (settings::Read(settings::kDatabaseConnectionReleasexnt) == "Y") return;
  if (!PageGuard()) return;
  std::string name = FrontName();
  if (name.empty() || name == "FALSE" || IsHostWorkFile(name)) return;
  PageFilePaths paths = PathsFor(name);
  CopyPageToServer(FrontPath(), paths.server, paths.serverFolder);
  PageImagesWhenDue(settings::kTimerSettingsPagepreviewsave);
}

int32_t SavePageAndClose() {
  if (!PageGuard() || !PageOpened()) return 0;
  std::string name = FrontName();
  if (name.empty() || IsHostWorkFile(name)) return 0;
  PageFilePaths paths = PathsFor(name);
  if (!CopyPageToServer(paths.local, paths.server, paths.serverFolder)) return 0;
  PageRef ref;
  if (PageGuard() && PageInFront(&ref)) ReleasePageLock(ref);
  ShowMessage("Page successfully saved on server", "Page Save Alert");
  PagesOpened& pages = State().pages;
  pages.pageOpen = false;
  if (pages.openPages > 0) --pages.openPages;
  PaletteState& palette = State().palette;
  if (palette.open) {
    if (palette.dialog != 0 && Host().IsDialogOpen(palette.dialog)) Host().CloseDialog(palette.dialog, 0);
    palette.dialog = 0;
    palette.open = false;
  }
  return 1;
}

int32_t SavePageWithEps() {
  if (!PageGuard() || !PageOpened()) return 0;
  std::string name = FrontName();
  if (name.empty()) return 0;
  PageFilePaths paths = PathsFor(name);
  std::string epaper = FolderPath(settings::Read(settings::kDatabaseConnectionEpaperpath));
  CreateFolders(epaper + "\\in");
  std::string eps = EpaperEpsPath(epaper, name);
  if (eps.empty() || !Host().ExportPage(1, kExportEps, eps.c_str(), 1.0)) {
    ShowWarning("The EPS of the page could not be written: " + eps, kSaveFailTitle);
  }
  if (!CopyPageToServer(paths.local, paths.server, paths.serverFolder)) return 0;
  long local = FileSize(paths.local), server = FileSize(paths.server);
  if (local != server || local < 0) {
    ShowMessage("Page did not save on server, contact Systems Dept....", kSaveFailTitle);
    return 0;
  }
  ShowMessage("Complete", "Complete");
  return 1;
}

void AfterHostSave(int32_t result) {
  if (result <= 0) return;
  if (!PageGuard()) return;
  std::string name = FrontName();
  if (name.empty() || IsHostWorkFile(name)) return;
  // The plug-in's own saves (SaveWhileWorking) leave the page open and held.
  const bool stillWorking = State().saving.savedByPlugin;
  PagesOpened& pages = State().pages;
  if (!stillWorking && pages.openPages > 0) --pages.openPages;
  if (name == "FALSE") return;
  PageFilePaths paths = PathsFor(name);
  CopyPageToServer(FrontPath(), paths.server, paths.serverFolder);
  const CurrentPage& page = State().page;
  PageRef ref;
  if (!stillWorking && PageInFront(&ref)) ReleasePageLock(ref);
  const std::string logFolder =
      PathUnder(settings::Read(settings::kCopyPageSettingsLayoutpagelog), {page.dateFolder});
  if (!logFolder.empty()) {
    CreateFolders(logFolder);
    WriteTextFile(logFolder + "\\pagesaveaslog.txt",
                  State().identity.loginName + "\t" + State().opened.editionName + "\t" + name + "\t" +
                      WorkstationTime() + "\t" + WorkstationDate() + "\n",
                  "a");
  }
  PageImagesWhenDue(settings::kTimerSettingsPagepreviewsaver);
}

void PageImageTick() { PageImagesWhenDue(settings::kTimerSettingsPagepreviewsave); }

bool MakePageImages() {
  if (!PageGuard()) return false;
  std::string name = FrontName();
  std::string folder = FolderPath(settings::Read(settings::kTemplateLocationPageImageFilePath));
  CreateFolders(folder);
  bool all = true;
  for (bool large : {false, true}) {
    std::string path = PageImagePath(folder, name, large);
    if (!path.empty()) DeleteFileA(path.c_str());
    if (path.empty() ||
        !Host().ExportPage(1, kExportBmp8, path.c_str(), large ? kLargeImageScale : kSmallImageScale)) {
      ShowWarning("The page image could not be written: " + path, kSaveFailTitle);
      all = false;
    }
  }
  return all;
}

}  // namespace folio
