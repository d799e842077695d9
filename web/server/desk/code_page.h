// The newsroom's texts are Windows code page 1252 (latin1 tables); the browser speaks UTF-8.
#ifndef FOLIOSET_WEB_SERVER_DESK_CODE_PAGE_H_
#define FOLIOSET_WEB_SERVER_DESK_CODE_PAGE_H_

#include <string>
#include <string_view>

namespace folio::desk {

// UTF-8 of code page 1252 text (the five bytes the code page leaves undefined become U+FFFD).
std::string ToUtf8(std::string_view cp1252);

// Code page 1252 of UTF-8 text. False when the text is not well-formed UTF-8 or holds a character
// the code page has not; *bad then names that character (UTF-8) for the user.
bool FromUtf8(std::string_view utf8, std::string* cp1252, std::string* bad);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_CODE_PAGE_H_
