/*
 * Makes uniquely named empty files under /tmp and removes each when its owner goes.
 */
#include "web/server/desk/scratch_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace folio::desk {

ScratchFile::ScratchFile(const std::string& ending) {
  std::string name = "/tmp/folio-desk-XXXXXX" + ending;
  // mkstemps fills in the six X's and keeps the last ending.size() bytes as the ending; on failure
  // path_ stays empty and the destructor removes nothing.
  const int fd = mkstemps(name.data(), static_cast<int>(ending.size()));
  if (fd >= 0) {
    close(fd);
    path_ = name;
  }
}

ScratchFile::~ScratchFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *bytes = all.str();
  return true;
}

}  // namespace folio::desk
