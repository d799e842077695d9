// The line structure of INI text, shared by the parser (ini.cc) and the writer (profile.cc).
#ifndef FOLIOSET_PLATFORM_SRC_INI_LINES_H_
#define FOLIOSET_PLATFORM_SRC_INI_LINES_H_

#include <string>
#include <vector>

namespace folio::platform::internal {

struct IniLine {
  enum Kind { kBlank, kComment, kSection, kKey, kBareKey, kOpenSection };
  Kind kind = kBlank;
  size_t begin = 0;     // first byte of the line
  size_t end = 0;       // end of the line's text (before CR LF / LF)
  size_t next = 0;      // first byte of the next line
  std::string name;     // section or key name, trimmed
  size_t valueBegin = 0;  // kKey: first byte after '='
  std::string rawValue;   // kKey: the text after '=' up to the line end, untrimmed
};

// Splits `text` into lines (LF or CR LF; a leading UTF-8 byte-order mark belongs to no line).
std::vector<IniLine> ScanIni(const std::string& text);
std::string TrimBlanks(const std::string& s);

}  // namespace folio::platform::internal

#endif  // FOLIOSET_PLATFORM_SRC_INI_LINES_H_
