// INI text as the Windows profile calls read it, parsed from a string so that callers can check
// settings without a disk. GetPrivateProfileStringA and friends use this same parser.
#ifndef FOLIOSET_PLATFORM_INI_H_
#define FOLIOSET_PLATFORM_INI_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/control.h"

namespace folio::platform {

class FOLIO_PLATFORM_API IniFile {
 public:
  struct Entry {
    std::string key;    // trimmed, as written
    std::string value;  // trimmed, a wholly enclosing pair of quotes removed
  };
  struct Section {
    std::string name;  // trimmed, as written
    std::vector<Entry> entries;
  };

  // Lines end in LF or CRLF; a UTF-8 byte-order mark is skipped. Lines starting with ';' or '#'
  // (after blanks) are comments. "[name]" opens a section (text after "]" is ignored); "key=value"
  // adds an entry to the open section; a line without "=" is a key without value. Lines before the
  // first section are ignored, as Windows cannot reach them.
  static IniFile FromString(const std::string& text);

  // First matching section, then first matching key, names compared ignoring case.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  const Section* FindSection(const std::string& section) const;
  const std::vector<Section>& sections() const { return sections_; }

 private:
  std::vector<Section> sections_;
};

// The value text as the profile calls return it: trimmed of blanks and tabs, then a pair of matching
// double or single quotes enclosing the whole value removed.
FOLIO_PLATFORM_API std::string CleanProfileValue(const std::string& raw);

// Checks that every line is blank, a comment (';' or '#'), a section header "[name]" with a
// non-empty name, or "key=value" with a non-empty key inside a section. On the first line that is not,
// returns false with its 1-based number and a short reason ("section header without ']'",
// "empty section name", "line without '='", "empty key name", "key before any section",
// "NUL character").
FOLIO_PLATFORM_API bool ValidateIni(const std::string& text, int* lineNo, std::string* message);

}  // namespace folio::platform

#endif  // FOLIOSET_PLATFORM_INI_H_
