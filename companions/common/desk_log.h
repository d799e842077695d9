// What a companion program did, in lines a desk can read: each line goes to standard output with the
// time, and, when a log file is named, is appended to it as well (the page log folder's files, which
// the plug-in appends to the same way).
#ifndef FOLIOSET_COMPANIONS_COMMON_DESK_LOG_H_
#define FOLIOSET_COMPANIONS_COMMON_DESK_LOG_H_

#include <cstdio>
#include <string>

namespace folio::companion {

class DeskLog {
 public:
  explicit DeskLog(std::FILE* out) : out_(out) {}
  // Writes the line; appends it to logFile (a Windows path, its folder made) too when it is not empty. False
  // when the log file could not be written (the line is still on standard output).
  bool Line(const std::string& text, const std::string& logFile = std::string());

 private:
  std::FILE* out_;
};

}  // namespace folio::companion

#endif  // FOLIOSET_COMPANIONS_COMMON_DESK_LOG_H_
