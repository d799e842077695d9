#include "plugin/pages/server_save.h"

#include <cstdio>
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_hooks.h"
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

PageFilePaths PagePathsFor(const std::string& name) {
  const StartupSettings& s = State().startup;
  bool ownFolder = settings::Read(settings::kDatabaseConnectionDatefolderinpath) == "Y";
  return BuildPageFilePaths(s.pageLocation, s.pageLocationServer, State().page.dateFolder, name, ownFolder);
}

namespace {

// No path: the page's record names a date folder (or the host a name) that would leave the page
// locations. Said, and nothing is copied.
bool RefusedPath(const std::string& source, const std::string& target) {
  if (!source.empty() && !target.empty()) return false;
  ShowWarning(UnsafePathMessage("The page's copy on the server", State().page.dateFolder), kSaveFailTitle);
  return true;
}

// The copy alone; false with the Windows error when it failed.
bool CopyQuietly(const std::string& source, const std::string& target, const std::string& serverFolder,
                 DWORD* error) {
  // The server location itself may be missing on a fresh server drive: it is made as well.
  CreateFolders(serverFolder);
  if (CopyFileA(source.c_str(), target.c_str(), FALSE)) return true;
  *error = GetLastError();
  return false;
}

void ReportFailedCopy(const std::string& source, const std::string& target, DWORD error) {
  ShowWarning("The page was not saved on the server: " + source + " could not be copied to " + target +
                  " (error " + std::to_string(error) +
                  "). The server keeps its earlier copy, and the page stays held by this workstation.",
              kSaveFailTitle);
}

}  // namespace

bool CopyPageToServer(const std::string& source, const std::string& target, const std::string& serverFolder) {
  if (RefusedPath(source, target)) return false;
  DWORD error = 0;
  if (CopyQuietly(source, target, serverFolder, &error)) return true;
  ReportFailedCopy(source, target, error);
  return false;
}

namespace {

// Said once per page: every save after it would say the same. A save nobody asked for (the
// palette's timed save) says nothing: a message box popping up by itself half a minute after the
// page was given back tells the user nothing they did; the next save they ask for tells it.
void TellNotHeldOnce(const PageRef& ref, Holding holding, const std::string& holder) {
  if (db::InBackgroundCommand()) return;
  std::string& told = State().pageSaving.notHeldToldFor;
  if (told == ref.Key()) return;
  told = ref.Key();
  const std::string page = ref.Label();
  std::string why;
  switch (holding) {
    case Holding::kElsewhere:
      why = " is held by " + holder + " now";
      break;
    case Holding::kFree:
      why = " has been given back and is not held by this workstation";
      break;
    default:
      why = " could not be checked in the newsroom database";
      break;
  }
  ShowMessage(page + why +
                  ". It is saved on this workstation only; the server copy is left as it is. "
                  "Open the page again to go on with it on the server.",
              "Page Save Alert");
}

}  // namespace

ServerCopy CopyHeldPageToServer(const PageRef& ref, const std::string& source, const PageFilePaths& paths) {
  if (RefusedPath(source, paths.server)) return ServerCopy::kFailed;
  Holding holding = Holding::kUnknown;
  std::string holder;
  bool copied = false;
  DWORD error = 0;
  {
    // The row stays locked until the copy is done: another workstation taking the page meanwhile
    // waits for it, and then opens the copy whole. Nothing is shown while the row is locked.
    HoldDuringCopy hold(ref);
    holding = hold.holding();
    holder = hold.holder();
    // The page file is the server copy (both locations on the server): it is there already.
    if (holding == Holding::kHeld) {
      copied =
          SamePath(source, paths.server) || CopyQuietly(source, paths.server, paths.serverFolder, &error);
    }
  }
  if (holding != Holding::kHeld) {
    TellNotHeldOnce(ref, holding, holder);
    return ServerCopy::kNotHeld;
  }
  State().pageSaving.notHeldToldFor.clear();
  if (copied) return ServerCopy::kCopied;
  ReportFailedCopy(source, paths.server, error);
  return ServerCopy::kFailed;
}

bool CopyFrontPageToServer() {
  if (!PageGuard()) return false;
  std::string name = FrontName();
  if (name.empty() || IsHostWorkFile(name)) return false;
  PageRef ref;
  if (!PageInFront(&ref)) return false;
  return CopyHeldPageToServer(ref, FrontPath(), PagePathsFor(name)) == ServerCopy::kCopied;
}

void SavePageToServer() {
  if (settings::Read(settings::kDatabaseConnectionReleasexnt) == "Y") return;
  if (!PageGuard()) return;
  std::string name = FrontName();
  if (name.empty() || name == "FALSE" || IsHostWorkFile(name)) return;
  PageRef ref;
  if (PageInFront(&ref)) CopyHeldPageToServer(ref, FrontPath(), PagePathsFor(name));
  PageImagesWhenDue(settings::kTimerSettingsPagepreviewsave);
}

int32_t SavePageAndClose() {
  if (!PageGuard() || !PageOpened()) return 0;
  std::string name = FrontName();
  if (name.empty() || IsHostWorkFile(name)) return 0;
  PageRef ref;
  if (!PageInFront(&ref)) return 0;
  // The file the host saved is the one sent (with "DATEFOLDERINPATH" a page opened from the page
  // dialog lies in the date folder itself, not in a folder of its own).
  if (CopyHeldPageToServer(ref, FrontPath(), PagePathsFor(name)) != ServerCopy::kCopied) return 0;
  if (PageGuard()) ReleasePageLock(ref);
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
  PageRef ref;
  if (!PageInFront(&ref)) return 0;
  PageFilePaths paths = PagePathsFor(name);
  std::string epaper = FolderPath(settings::Read(settings::kDatabaseConnectionEpaperpath));
  CreateFolders(epaper + "\\in");
  std::string eps = EpaperEpsPath(epaper, name);
  if (eps.empty() || !Host().ExportPage(1, kExportEps, eps.c_str(), 1.0)) {
    ShowWarning("The EPS of the page could not be written: " + eps, kSaveFailTitle);
  }
  if (CopyHeldPageToServer(ref, FrontPath(), paths) != ServerCopy::kCopied) return 0;
  long local = FileSize(FrontPath()), server = FileSize(paths.server);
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
  State().pageSaving.serverCopyMade = false;
  PagesOpened& pages = State().pages;
  if (!stillWorking && pages.openPages > 0) --pages.openPages;
  if (name == "FALSE") return;
  PageRef ref;
  if (!PageInFront(&ref)) return;
  // Given back only once the server has the work: the copy other workstations open.
  if (CopyHeldPageToServer(ref, FrontPath(), PagePathsFor(name)) == ServerCopy::kCopied) {
    State().pageSaving.serverCopyMade = true;
    RunPageHook(PageAreaHooks().pageSaved);
    if (!stillWorking) ReleasePageLock(ref);
  }
  const CurrentPage& page = State().page;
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

void GiveBackOnClose(bool unsaved) {
  if (!PageGuard()) return;
  std::string name = FrontName();
  if (name.empty() || name == "FALSE" || IsHostWorkFile(name)) return;
  PageRef ref;
  if (!PageInFront(&ref) || HoldingOf(ref) != Holding::kHeld) return;
  if (unsaved) {
    // The file on disk is older than the page the user made: sending it, or giving the page back to
    // be opened from the server's copy, would pass the older page on as if nothing had happened.
    EndHoldAlive(ref);
    ShowWarning(
        ref.Label() +
            " closed with changes that could not be saved. It was not sent to the server "
            "and stays held by this workstation: open it here again to go on with it, or a user who may "
            "free held pages can take it over.",
        kSaveFailTitle);
    return;
  }
  if (CopyHeldPageToServer(ref, FrontPath(), PagePathsFor(name)) == ServerCopy::kCopied) ReleasePageLock(ref);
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
