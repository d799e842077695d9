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

// Where the walk of a mapped path starts, and the index of the first name below it: the outermost
// anchored folder among the first `folders` names, else the drive's or share's folder. Both are
// configured by whoever set up the workstation and may themselves be links (a share mounted
// elsewhere); below the start nothing is followed.
std::string StartOf(const MappedPath& mapped, size_t folders, size_t* first) {
  std::string folder = mapped.base;
  for (size_t i = 0; i < folders; ++i) {
    folder += "/" + mapped.names[i];
    if (IsAnchor(folder)) {
      *first = i + 1;
      return folder;
    }
  }
  *first = 0;
  return mapped.base;
}

// Opens `start` as given (following a link there) for the walk below it.
DWORD OpenStart(const std::string& start, int* dir) {
  *dir = open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (*dir >= 0) return ERROR_SUCCESS;
  return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, start);
}

// Makes the drive's or share's folder itself where the workstation's set-up names one that is not
// there yet: the configured path is taken as given, as its walks take it.
bool MakeConfiguredFolder(const std::string& folder) {
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string prefix = folder.substr(0, at);
    if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) return true;
  }
}

// Splits a relative Linux path into its names; false for "." or ".." or an absolute path (the walk
// stays below its start).
bool SplitRelative(const std::string& relative, std::vector<std::string>* names) {
  if (!relative.empty() && relative.front() == '/') return false;
  size_t from = 0;
  while (from <= relative.size()) {
    size_t to = relative.find('/', from);
    if (to == std::string::npos) to = relative.size();
    std::string name = relative.substr(from, to - from);
    if (name == "." || name == "..") return false;
    if (!name.empty()) names->push_back(std::move(name));
    from = to + 1;
  }
  return true;
}

}  // namespace

DWORD WalkFolders(int* dir, const std::vector<std::string>& names, size_t first, size_t end, bool make,
                  const std::string& linuxPath) {
  for (size_t i = first; i < end; ++i) {
    const std::string& folder = names[i];
    int next = openat(*dir, folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && make) {
      // Made with mkdirat in the walked folder: a link planted at the name meanwhile makes it fail.
      if (mkdirat(*dir, folder.c_str(), 0777) == 0 || errno == EEXIST)
        next = openat(*dir, folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      const int err = errno;
      const bool link = err == ELOOP || IsLinkAt(*dir, folder);
      if (link) return ERROR_ACCESS_DENIED;
      if (err == ENOTDIR && make) return ERROR_ALREADY_EXISTS;  // a file where a folder is to be
      return err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err, linuxPath);
    }
    close(*dir);
    *dir = next;
  }
  return ERROR_SUCCESS;
}

WalkedPath::~WalkedPath() {
  if (dir_ >= 0) close(dir_);
}

DWORD WalkedPath::Open(const std::string& windowsPath) {
  auto mapped = MapWindowsPathParts(windowsPath);
  if (!mapped) return ERROR_INVALID_NAME;
  linuxPath_ = mapped->Joined();
  size_t first = 0;
  const std::string start = StartOf(*mapped, mapped->names.empty() ? 0 : mapped->names.size() - 1, &first);
  return Walk(start, mapped->names, first);
}

DWORD WalkedPath::OpenBelow(const std::string& base, const std::string& relative) {
  std::vector<std::string> names;
  if (base.empty() || !SplitRelative(relative, &names)) return ERROR_INVALID_NAME;
  linuxPath_ = base;
  for (const std::string& name : names) linuxPath_ += "/" + name;
  return Walk(base, names, 0);
}

DWORD WalkedPath::Walk(const std::string& start, const std::vector<std::string>& names, size_t first) {
  int dir = -1;
  if (DWORD error = OpenStart(start, &dir); error != ERROR_SUCCESS) return error;
  const size_t folders = names.empty() ? 0 : names.size() - 1;
  if (DWORD error = WalkFolders(&dir, names, first, folders, false, linuxPath_); error != ERROR_SUCCESS) {
    close(dir);
    return error;
  }
  if (dir_ >= 0) close(dir_);
  dir_ = dir;
  name_ = names.empty() ? std::string() : names.back();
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

DWORD MakeFolders(const std::string& windowsPath) {
  auto mapped = MapWindowsPathParts(windowsPath);
  if (!mapped) return ERROR_INVALID_NAME;
  size_t first = 0;
  const std::string start = StartOf(*mapped, mapped->names.size(), &first);
  int dir = -1;
  DWORD error = OpenStart(start, &dir);
  if (error == ERROR_PATH_NOT_FOUND && first > 0) {
    // An anchored folder not made yet is made from the drive's or share's folder like the others.
    first = 0;
    error = OpenStart(mapped->base, &dir);
  }
  if (error == ERROR_PATH_NOT_FOUND && first == 0 && MakeConfiguredFolder(mapped->base))
    error = OpenStart(mapped->base, &dir);
  if (error != ERROR_SUCCESS) return error;
  error = WalkFolders(&dir, mapped->names, first, mapped->names.size(), true, mapped->Joined());
  close(dir);
  return error;
}

DWORD MakeFoldersBelow(const std::string& base, const std::string& relative) {
  std::vector<std::string> names;
  if (base.empty() || !SplitRelative(relative, &names)) return ERROR_INVALID_NAME;
  int dir = -1;
  if (DWORD error = OpenStart(base, &dir); error != ERROR_SUCCESS) return error;
  DWORD error = WalkFolders(&dir, names, 0, names.size(), true, base + "/" + relative);
  close(dir);
  return error;
}

}  // namespace folio::platform::internal
