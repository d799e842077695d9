#include "plugin/pages/collect_output.h"

#include <string>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/base/page_area.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/pages/page_tag.h"
#include "plugin/pages/server_paths.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kCollectTitle = "Collect For Output.";

// Deletes every file of a folder ("*.*" but "." and "..").
void EmptyFolder(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  for (const std::string& name : names) {
    SetFileAttributesA((folder + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA((folder + "\\" + name).c_str());
  }
}

void RemoveFolder(const std::string& folder) {
  EmptyFolder(folder);
  RemoveDirectoryA(folder.c_str());
}

// The last component of a Windows path.
std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string CollectFolder(const std::string& root, const std::string& dateFolder, const std::string& pageName,
                          bool checkInOut) {
  return checkInOut ? PathUnder(root, {dateFolder, PageBaseName(pageName)}) : PathUnder(root, {dateFolder});
}

int32_t CollectForOutput() {
  const bool checkInOut = settings::Read(settings::kDatabaseConnectionCheckinout) == "Y";
  std::string root = FolderPath(settings::Read(settings::kCollectForOutputFolderName));
  PageTag tag;
  std::string dateFolder =
      ReadPageTag(&tag) && !tag.dateFolder.empty() ? tag.dateFolder : State().paperDate.workDate;
  std::string name, path;
  GetDocumentPath(&name, &path);
  const std::string folder = CollectFolder(root, dateFolder, name, checkInOut);
  const std::string pageCopy = PathUnder(folder, {name});
  if (folder.empty() || pageCopy.empty()) {
    ShowInformation(UnsafePathMessage("The page's collection for output", dateFolder + "\\" + name),
                    kCollectTitle);
    return 0;
  }
  CreateFolders(PathUnder(root, {dateFolder}));
  // The page's own folder is emptied before it is filled again. Without "Checkinout" every page of
  // the day is collected into the one day folder: after a failure only the files this pass made
  // are taken back; a file that was there before (another page's picture of the same name, this
  // page's earlier collection) stays.
  std::vector<std::string> created;
  auto copyIn = [&](const std::string& source, const std::string& target) {
    const bool existed = GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) return false;
    if (!existed) created.push_back(target);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    return true;
  };
  auto undo = [&] {
    if (checkInOut) {
      RemoveFolder(folder);
      return;
    }
    for (const std::string& file : created) {
      SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(file.c_str());
    }
  };
  if (!CreateDirectoryA(folder.c_str(), nullptr) && checkInOut) EmptyFolder(folder);

  if (!copyIn(path, pageCopy)) {
    ShowInformation("Error in Copying The Page. \"Collect For Output\" & \"Page Pass\" is not Possible.",
                    kCollectTitle);
    undo();
    return 0;
  }

  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
    if (record == nullptr) continue;
    bool pictureBox = record->content == kContentPicture;
    Host().ReleaseBoxRecord(record, 0);
    char picture[MAX_PATH] = {};
    if (!pictureBox || Host().IsBoxGrouped(box) || Host().GetPicturePath(box, picture, sizeof picture) == 0)
      continue;
    // A picture put aside on the pasteboard is not printed: nothing to collect.
    if (PageOfBox(box) == 0) continue;
    if (Host().GetPictureStatus(box) == 1) {
      ShowMessage("Some Pictures are Missing \"Collect For Output\" & \"Page Pass\" is not Possible.",
                  kCollectTitle);
      continue;
    }
    const std::string target = PathUnder(folder, {FileNameOf(picture)});
    if (target.empty() || !copyIn(picture, target)) {
      ShowMessage("Error in Copying The Picture. \"Collect For Output\" & \"Page Pass\" is not Possible.",
                  target.empty() ? folder + "\\" + FileNameOf(picture) : target);
      undo();
      return 0;
    }
  }
  return 1;
}

bool ExportEps(int32_t whole, const std::string& path, double scale) {
  // The host's export takes a whole page; a box's area is not asked for by any caller yet.
  (void)whole;
  return Host().ExportPage(1, kExportEps, path.c_str(), scale) != 0;
}

}  // namespace folio
