// Reading a session command's words: numbers, and the names of message box answers.
#ifndef FOLIOSET_HOST_SESSION_WORDS_H_
#define FOLIOSET_HOST_SESSION_WORDS_H_

#include <cstdlib>
#include <string>

#include "win32/windows.h"

namespace folio::host {

// Succeeds only when the text is not empty and strtol reads all of it: "12" gives true, while
// "12x" gives false with *value already set to 12. Leading blanks are skipped, but trailing ones
// fail.
inline bool ParseInt(const std::string& text, long* value) {
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end != nullptr && *end == '\0';
}

// Uses the same test as ParseInt, with strtod, so "1.5" passes and "1.5pt" fails.
inline bool ParseDouble(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0';
}

// Only the four standard answers get names. Any other ID comes back as its decimal number.
inline std::string AnswerName(int answer) {
  switch (answer) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    default:
      return std::to_string(answer);
  }
}

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_WORDS_H_
