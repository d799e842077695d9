// INI text: line scanner, parser and validator.
#include "ini_lines.h"
#include "internal.h"
#include "platform/ini.h"

namespace folio::platform {
namespace internal {

// Only spaces and tabs are blanks; an all-blank string gives an empty result.
std::string TrimBlanks(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::vector<IniLine> ScanIni(const std::string& text) {
  std::vector<IniLine> lines;
  // A UTF-8 byte-order mark at the start is skipped.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    IniLine line;
    line.begin = pos;
    size_t lf = text.find('\n', pos);
    // The last line may have no LF; it then ends at the end of the text.
    line.next = lf == std::string::npos ? text.size() : lf + 1;
    line.end = lf == std::string::npos ? text.size() : lf;
    // Only a CR just before the LF is dropped; a CR anywhere else stays in the text.
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    std::string content = text.substr(line.begin, line.end - line.begin);
    std::string trimmed = TrimBlanks(content);
    if (trimmed.empty()) {
      line.kind = IniLine::kBlank;
    } else if (trimmed[0] == ';' || trimmed[0] == '#') {
      line.kind = IniLine::kComment;
    } else if (trimmed[0] == '[') {
      size_t close = trimmed.find(']');
      line.kind = close == std::string::npos ? IniLine::kOpenSection : IniLine::kSection;
      // Text after ']' is ignored: "[ Main ] x" names "Main". Without ']', everything after '[' is
      // the name.
      line.name = TrimBlanks(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else {
      // The split is at the first '=' of the untrimmed text, so offsets stay exact: a line
      // starting at byte 10 with "k = v" has '=' at 2 and valueBegin 13. "a=b=c" is key "a" with
      // value "b=c".
      size_t eq = content.find('=');
      if (eq == std::string::npos) {
        line.kind = IniLine::kBareKey;
        line.name = trimmed;
      } else {
        line.kind = IniLine::kKey;
        line.name = TrimBlanks(content.substr(0, eq));
        line.valueBegin = line.begin + eq + 1;
        line.rawValue = content.substr(eq + 1);
      }
    }
    lines.push_back(std::move(line));
    pos = lines.back().next;
  }
  return lines;
}

}  // namespace internal

std::string CleanProfileValue(const std::string& raw) {
  std::string value = internal::TrimBlanks(raw);
  // One matching pair of quotes is stripped after trimming: "  \"x y\"  " gives "x y". Mismatched
  // quotes or a lone quote are kept.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Keys before the first section are dropped. Repeated sections are kept as separate entries, and
// lookups see only the first.
IniFile IniFile::FromString(const std::string& text) {
  IniFile ini;
  Section* open = nullptr;
  for (const internal::IniLine& line : internal::ScanIni(text)) {
    switch (line.kind) {
      case internal::IniLine::kSection:
      case internal::IniLine::kOpenSection:
        // Windows reads "[name" without its bracket as the section "name".
        ini.sections_.push_back(Section{line.name, {}});
        // Taken after each push_back, because the push can move the vector's elements.
        open = &ini.sections_.back();
        break;
      case internal::IniLine::kKey:
        if (open != nullptr) open->entries.push_back(Entry{line.name, CleanProfileValue(line.rawValue)});
        break;
      case internal::IniLine::kBareKey:
        if (open != nullptr) open->entries.push_back(Entry{line.name, std::string()});
        break;
      case internal::IniLine::kBlank:
      case internal::IniLine::kComment:
        break;
    }
  }
  return ini;
}

const IniFile::Section* IniFile::FindSection(const std::string& section) const {
  for (const Section& s : sections_) {
    if (internal::EqualsIgnoreCase(s.name, section)) return &s;
  }
  return nullptr;
}

// The first matching key in the first matching section wins. A key present with an empty value
// gives "", not std::nullopt.
std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  for (const Entry& e : s->entries) {
    if (internal::EqualsIgnoreCase(e.key, key)) return e.value;
  }
  return std::nullopt;
}

// Stops at the first bad line, putting its 1-based number and reason in the outputs that are
// given. On success the number is 0 and the message is cleared. Repeated keys or sections are not
// reported.
bool ValidateIni(const std::string& text, int* lineNo, std::string* message) {
  int number = 0;
  bool inSection = false;
  auto fail = [&](const char* why) {
    if (lineNo != nullptr) *lineNo = number;
    if (message != nullptr) *message = why;
    return false;
  };
  std::vector<internal::IniLine> lines = internal::ScanIni(text);
  for (const internal::IniLine& line : lines) {
    ++number;
    // The first NUL at or after the line's start fails the check only when it falls before the
    // line's end.
    if (text.find('\0', line.begin) < line.end) return fail("NUL character");
    switch (line.kind) {
      case internal::IniLine::kBlank:
      case internal::IniLine::kComment:
        break;
      case internal::IniLine::kOpenSection:
        return fail("section header without ']'");
      case internal::IniLine::kSection:
        if (line.name.empty()) return fail("empty section name");
        inSection = true;
        break;
      case internal::IniLine::kBareKey:
        return fail("line without '='");
      case internal::IniLine::kKey:
        if (line.name.empty()) return fail("empty key name");
        if (!inSection) return fail("key before any section");
        break;
    }
  }
  if (lineNo != nullptr) *lineNo = 0;
  if (message != nullptr) message->clear();
  return true;
}

}  // namespace folio::platform
