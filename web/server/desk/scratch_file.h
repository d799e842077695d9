// The desk's scratch files: an upload or a converter's output kept on disk for a moment, under a name
// of its own in /tmp, removed when it goes out of scope.
#ifndef FOLIOSET_WEB_SERVER_DESK_SCRATCH_FILE_H_
#define FOLIOSET_WEB_SERVER_DESK_SCRATCH_FILE_H_

#include <string>

namespace folio::desk {

class ScratchFile {
 public:
  // A new empty file whose name ends in `ending` (".docx": a converter tells a format by it); its
  // path is empty when none could be made.
  explicit ScratchFile(const std::string& ending = "");
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The whole of a file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_SCRATCH_FILE_H_
