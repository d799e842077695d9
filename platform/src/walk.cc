// Paths walked folder by folder for the operations that write, replace or delete: a link planted at
// a folder of the path between the moment a caller checked it and the moment of the write is never
// followed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal.h"

namespace folio::platform::internal {

namespace {

bool IsLinkAt(int dir, const std::string& name) {
  struct stat st;
  return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

WalkedPath::~WalkedPath() {
  if (dir_ >= 0) close(dir_);
}

DWORD WalkedPath::Open(const std::string& windowsPath) {
  auto mapped = MapWindowsPathParts(windowsPath);
  if (!mapped) return ERROR_INVALID_NAME;
  linuxPath_ = mapped->Joined();
  // The walk starts at the outermost anchored folder holding the path, else at the drive's or
  // share's folder: both are configured by whoever set up the workstation and may themselves be links
  // (a share mounted elsewhere); below the start nothing is followed.
  std::string start = mapped->base;
  size_t first = 0;
  for (size_t i = 0; i + 1 < mapped->names.size(); ++i) {
    std::string folder = start + "/" + mapped->names[i];
    if (IsAnchor(folder)) {
      start = folder;
      first = i + 1;
      break;
    }
    start = std::move(folder);
  }
  if (first == 0) start = mapped->base;
  int dir = open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, start);
  for (size_t i = first; i + 1 < mapped->names.size(); ++i) {
    const std::string& folder = mapped->names[i];
    int next = openat(dir, folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      const int err = errno;
      const bool link = err == ELOOP || IsLinkAt(dir, folder);
      close(dir);
      if (link) return ERROR_ACCESS_DENIED;
      return err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err, linuxPath_);
    }
    close(dir);
    dir = next;
  }
  if (dir_ >= 0) close(dir_);
  dir_ = dir;
  name_ = mapped->names.empty() ? std::string() : mapped->names.back();
  return ERROR_SUCCESS;
}

bool WalkedPath::Stat(struct stat* st) const {
  if (name_.empty()) return fstat(dir_, st) == 0;
  return fstatat(dir_, name_.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

DWORD WalkedPath::Error(int err) const {
  if (err == ELOOP || (err == ENOTDIR && !name_.empty() && IsLinkAt(dir_, name_))) return ERROR_ACCESS_DENIED;
  if (err == ENOENT) return ERROR_FILE_NOT_FOUND;
  return ErrorFromErrno(err, linuxPath_);
}

}  // namespace folio::platform::internal
