// The host's tagged-text import format (described in TAGGED_TEXT.md): 8-bit text with in-line tags in
// angle brackets for character attributes and "@Name:" for a paragraph's style sheet.
#ifndef FOLIOSET_HOST_TEXT_TAGGED_IMPORT_H_
#define FOLIOSET_HOST_TEXT_TAGGED_IMPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/text/story.h"
#include "host/text/styles.h"

namespace folio::host::text {

// Something in the input the importer could not read; the text of it was imported as it stands.
struct TaggedProblem {
  int32_t line = 0;  // 1-based line of the input
  std::string message;
};

struct ParsedTaggedText {
  std::string chars;                   // 8-bit text, paragraphs ended by '\r'
  std::vector<CharAttrs> attrs;        // one per character
  // Style sheets set by "@Name:", by paragraph of the parsed text (0-based), in order.
  std::vector<std::pair<int32_t, int32_t>> paragraphStyles;
  std::vector<TaggedProblem> problems;
};

// Reads tagged text; attributes start from `start`. Never fails: what it cannot read it keeps as text
// and reports.
ParsedTaggedText ParseTaggedText(std::string_view input, const CharAttrs& start, const StyleSheets& styles,
                                 const Colours& colours);

struct TaggedImport {
  int32_t inserted = 0;  // characters put into the story
  std::vector<TaggedProblem> problems;
};

// Imports tagged text at the story's insertion point, replacing the selection; afterwards the
// insertion point stands after the imported text.
TaggedImport ImportTaggedText(Story& story, const StyleSheets& styles, const Colours& colours,
                              std::string_view input);

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_TAGGED_IMPORT_H_
