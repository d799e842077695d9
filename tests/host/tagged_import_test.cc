/*
 * Tests tagged-text import. ParseTaggedText turns marked-up text into characters, one CharAttrs
 * per character, and a list of problems with their line numbers. Summary condenses that result
 * into runs so each case fits in one expected string. ImportTaggedText then puts parsed text into
 * a Story in place of its selection. The last test feeds every byte value and every truncation of
 * a tricky input, checking only that characters and attributes stay the same length.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "host/text/tagged_import.h"

namespace folio::host::text {
namespace {

// Runs of equal attributes as "[text|attrs]", attrs naming what differs from the default.
std::string Summary(const std::string& chars, const std::vector<CharAttrs>& attrs) {
  std::ostringstream out;
  CharAttrs plain;
  // Each pass takes the longest run from i whose attrs equal attrs[i]: "a<B>b<B>c" has attrs
  // plain, bold, plain and gives "[a|][b|B][c|]". attrs must be at least as long as chars.
  for (size_t i = 0; i < chars.size();) {
    size_t j = i + 1;
    while (j < chars.size() && attrs[j] == attrs[i]) ++j;
    const CharAttrs& a = attrs[i];
    out << '[' << chars.substr(i, j - i) << '|';
    if (a.bold) out << 'B';
    if (a.italic) out << 'I';
    if (a.underline) out << 'U';
    if (a.baselineShift > 0) out << '+';
    if (a.baselineShift < 0) out << '-';
    // Values are compared against a default CharAttrs, so only what differs from plain text is
    // printed.
    if (a.font != plain.font) out << " f" << a.font;
    if (a.size != plain.size) out << " z" << a.size;
    if (a.colour != plain.colour) out << " c" << a.colour;
    if (a.shade != plain.shade) out << " s" << a.shade;
    if (a.horizontalScale != plain.horizontalScale) out << " h" << a.horizontalScale;
    if (a.tracking != plain.tracking) out << " t" << a.tracking;
    out << ']';
    i = j;
  }
  std::string s = out.str();
  // Paragraph ends are shown as '/' so expected summaries stay readable on one line.
  for (char& c : s) {
    if (c == '\r') c = '/';
  }
  return s;
}

struct Case {
  const char* input;
  const char* summary;  // '\r' shown as '/'
  // Lines of the reported problems, in the order they are reported; empty when the input is well
  // formed.
  std::vector<int32_t> problemLines;
};

TEST(TaggedImport, ReadsTagsEscapesAndLineBreaks) {
  StyleSheets styles;
  CharAttrs head;
  head.size = 30;
  head.bold = true;
  styles.define("Head", head, ParagraphAttrs{});
  Colours colours;
  static const Case kCases[] = {
      {"plain text", "[plain text|]", {}},
      {"a<B>b<B>c", "[a|][b|B][c|]", {}},
      {"<I>x<B>y<P>z", "[x|I][y|BI][z|]", {}},
      {"E=mc<+>2<+> H<->2<->O", "[E=mc|][2|+][ H|][2|-][O|]", {}},
      {"<f\"Times\">t", "[t| fTimes]", {}},
      {"<z10.3>s", "[s| z10.3]", {}},
      {"<z10.3f\"Arial\">x", "[x| z10.3]", {}},
      {"<Bf\"Courier\"z20>x", "[x|B fCourier z20]", {}},
      {"<c\"Red\"s50h95t-5>x", "[x| c3 s50 h95 t-5]", {}},
      {"a<\\\\>b<\\<>c<\\@>d>>e", "[a\\b<c@d>e|]", {}},
      {"one\ntwo\r\nthree\rfour", "[one/two/three/four|]", {}},
      {"@Head:Title\rbody", "[Title/body|B z30]", {}},
      {"x@y", "[x@y|]", {}},
      {"a > b", "[a > b|]", {}},
      // Malformed: kept as text and reported by line.
      {"a<Q>b", "[a<Q>b|]", {1}},
      {"ok\n<z>x", "[ok/<z>x|]", {2}},
      {"<z5000>x", "[<z5000>x|]", {1}},
      {"<f\"Arial>x", "[<f\"Arial>x|]", {1}},
      {"<B", "[<B|]", {1}},
      {"<c\"Mauve\">x", "[<c\"Mauve\">x|]", {1}},
      {"<>", "[<>|]", {1}},
      {"@Missing:x\r@NoColon", "[x/@NoColon|]", {1, 2}},
      {"<B>b<Bz>c", "[b<Bz>c|B]", {1}},
  };
  for (const Case& c : kCases) {
    ParsedTaggedText parsed = ParseTaggedText(c.input, CharAttrs{}, styles, colours);
    EXPECT_EQ(Summary(parsed.chars, parsed.attrs), c.summary) << c.input;
    std::vector<int32_t> lines;
    for (const auto& p : parsed.problems) lines.push_back(p.line);
    EXPECT_EQ(lines, c.problemLines) << c.input;
  }
}

TEST(TaggedImport, GoesInAtTheInsertionPointReplacingTheSelection) {
  StyleSheets styles;
  Colours colours;
  Story story;
  story.replace(0, 0, "Hello world", CharAttrs{});
  // The selection covers "world" (6 to 11), so "there!" replaces it: 6 characters inserted, and
  // the insertion point ends after them at 12.
  story.select(6, 11);
  TaggedImport result = ImportTaggedText(story, styles, colours, "<B>there<B>!");
  EXPECT_EQ(result.inserted, 6);
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(story.chars(), "Hello there!");
  EXPECT_TRUE(story.attrsAt(6).bold);
  EXPECT_FALSE(story.attrsAt(11).bold);
  EXPECT_EQ(story.selectionStart, 12);
  // The leading "\n" becomes a paragraph end '\r', so "next" starts a second paragraph.
  ImportTaggedText(story, styles, colours, "\n@Normal:next");
  EXPECT_EQ(story.chars(), "Hello there!\rnext");
  EXPECT_EQ(story.paragraphCount(), 2);
}

TEST(TaggedImport, SurvivesEveryByteAndTruncation) {
  StyleSheets styles;
  Colours colours;
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Valid tags, a style sheet name "x" that is not defined, an escape, all 256 bytes, then an
  // unterminated colour tag; every prefix length from 0 to the whole is parsed.
  std::string input = "<z10.3f\"Arial\">@x:<\\<>" + all + "<c\"";
  for (size_t n = 0; n <= input.size(); ++n) {
    ParsedTaggedText parsed = ParseTaggedText(input.substr(0, n), CharAttrs{}, styles, colours);
    EXPECT_EQ(parsed.chars.size(), parsed.attrs.size());
  }
}

}  // namespace
}  // namespace folio::host::text
