// Names the server compares without regard to case (host names, origins, file endings) are ASCII:
// their lower-case form, whatever the locale.
#ifndef FOLIOSET_WEB_SERVER_ASCII_LOWER_H_
#define FOLIOSET_WEB_SERVER_ASCII_LOWER_H_

#include <string>
#include <string_view>

namespace folio::web {

inline std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_ASCII_LOWER_H_
