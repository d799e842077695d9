// Hyphenation points of words, from the hyphenation dictionaries installed with the system
// (/usr/share/hyphen, one per language, read with libhyphen).
#ifndef FOLIOSET_HOST_TEXT_HYPHENATION_H_
#define FOLIOSET_HOST_TEXT_HYPHENATION_H_

#include <string>
#include <string_view>
#include <vector>

namespace folio::host::text {

// Where a word (8-bit characters, code page 1252) may be broken with a hyphen: the offsets i inside it
// such that it breaks between characters i - 1 and i, with at least minBefore letters before and
// minAfter after. language is a tag such as "en-US", "en_GB" or "en" (English, US, when empty or
// when no dictionary has it). An unknown language with no English dictionary installed gives none.
std::vector<int> HyphenPoints(std::string_view word, const std::string& language, int minBefore,
                              int minAfter);

// The dictionary file a language is read from, or "" when none is installed.
std::string HyphenDictionaryPath(const std::string& language);

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_HYPHENATION_H_
