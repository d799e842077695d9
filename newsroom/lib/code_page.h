// Windows code page 1252, the 8-bit text of the plug-in, the newsroom's tables and the host, to and
// from UTF-8, the text of JSON and the browser. One table; every program converts through here.
#ifndef FOLIOSET_NEWSROOM_LIB_CODE_PAGE_H_
#define FOLIOSET_NEWSROOM_LIB_CODE_PAGE_H_

#include <string>
#include <string_view>

namespace folio::newsroom {

// The character of an 8-bit byte: itself below 0x80 and from 0xA0, the code page's own characters in
// 0x80-0x9F (0x80 is the euro sign), and 0 for the five bytes it leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D).
char32_t Cp1252Character(unsigned char byte);

// The byte that stands for a character; false when the code page has none.
bool Cp1252Byte(char32_t character, unsigned char* byte);

// Appends a character (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string* out, char32_t character);

// UTF-8 of 8-bit text; an undefined byte becomes U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);

// 8-bit text of UTF-8, refusing what the code page cannot hold: false when the text is not
// well-formed UTF-8 (cut short, a stray continuation, over-long forms, surrogates, beyond U+10FFFF)
// or holds a character without a byte. *bad (when given) then names the character for the user, as
// UTF-8, or "(not UTF-8)". For what is kept, stored or compared, where a changed character would be
// a changed name.
bool Utf8ToCp1252Strict(std::string_view utf8, std::string* cp1252,
                                           std::string* bad = nullptr);

// 8-bit text of UTF-8, replacing what the code page cannot hold: '?' for a character without a
// byte and for each piece that is not well-formed UTF-8. The C1 controls U+0081, U+008D, U+008F,
// U+0090 and U+009D become the undefined bytes of their numbers, so that 8-bit text shown with them
// comes back as it was. For what a user types, as typing into an 8-bit program does.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

}  // namespace folio::newsroom

#endif  // FOLIOSET_NEWSROOM_LIB_CODE_PAGE_H_
