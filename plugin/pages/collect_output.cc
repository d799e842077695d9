#include "plugin/pages/collect_output.h"

#include <string>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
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
  std::string folder = root + "\\" + dateFolder;
  if (checkInOut) folder += "\\" + PageBaseName(pageName);
  return folder;
}

int32_t CollectForOutput() {
  const bool checkInOut = settings::Read(settings::kDatabaseConnectionCheckinout) == "Y";
  std::string root = FolderPath(settings::Read(settings::kCollectForOutputFolderName));
  PageTag tag;
  std::string dateFolder =
      ReadPageTag(&tag) && !tag.dateFolder.empty() ? tag.dateFolder : State().paperDate.workDate;
  std::string name, path;
  GetDocumentPath(&name, &path);
  CreateFolders(root + "\\" + dateFolder);
  const std::string folder = CollectFolder(root, dateFolder, name, checkInOut);
  // The page's own folder is emptied before it is filled again. Without "Checkinout" every page of
  // the day is collected into the one day folder: there only this page's copies are replaced (and
  // taken back after a failure), never the other pages'.
  std::vector<std::string> copied;
  auto undo = [&] {
    if (checkInOut) {
      RemoveFolder(folder);
      return;
    }
    for (const std::string& file : copied) {
      SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(file.c_str());
    }
  };
  if (!CreateDirectoryA(folder.c_str(), nullptr) && checkInOut) EmptyFolder(folder);

  const std::string pageCopy = folder + "\\" + name;
  if (name.empty() || !CopyFileA(path.c_str(), pageCopy.c_str(), FALSE)) {
    ShowInformation("Error in Copying The Page. \"Collect For Output\" & \"Page Pass\" is not Possible.",
                    kCollectTitle);
    undo();
    return 0;
  }
  copied.push_back(pageCopy);
  SetFileAttributesA(pageCopy.c_str(), FILE_ATTRIBUTE_NORMAL);

  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
    if (record == nullptr) continue;
    bool pictureBox = record->content == kContentPicture;
    Host().ReleaseBoxRecord(record, 0);
    char picture[MAX_PATH] = {};
    if (!pictureBox || Host().IsBoxGrouped(box) || Host().GetPicturePath(box, picture, sizeof picture) == 0)
      continue;
    if (Host().GetPictureStatus(box) == 1) {
      ShowMessage("Some Pictures are Missing \"Collect For Output\" & \"Page Pass\" is not Possible.",
                  kCollectTitle);
      continue;
    }
    const std::string target = folder + "\\" + FileNameOf(picture);
    if (!CopyFileA(picture, target.c_str(), FALSE)) {
      ShowMessage("Error in Copying The Picture. \"Collect For Output\" & \"Page Pass\" is not Possible.",
                  target);
      undo();
      return 0;
    }
    copied.push_back(target);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  return 1;
}

bool ExportEps(int32_t whole, const std::string& path, double scale) {
  // The host's export takes a whole page; a box's area is not asked for by any caller yet.
  (void)whole;
  return Host().ExportPage(1, kExportEps, path.c_str(), scale) != 0;
}

}  // namespace folio
