/*
 * Prefixes each line with the local time (yyyy-mm-dd hh:mm:ss) and two blanks, writes it to the
 * stream given at construction, and appends it to a log file when one is named.
 */
#include "companions/common/desk_log.h"

#include <ctime>

#include "plugin/base/shared_routines.h"

namespace folio::companion {

namespace {
std::string Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  // The stamp is 19 characters plus its terminator, so the 32-byte buffer always holds it.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
}  // namespace

bool DeskLog::Line(const std::string& text, const std::string& logFile) {
  const std::string line = Now() + "  " + text + "\n";
  if (out_ != nullptr) {
    std::fputs(line.c_str(), out_);
    // Flushed per line, so each line is out before any later step.
    std::fflush(out_);
  }
  if (logFile.empty()) return true;
  CreateFolders(logFile.substr(0, logFile.rfind('\\')));
  return WriteTextFile(logFile, line, "a");
}

}  // namespace folio::companion
