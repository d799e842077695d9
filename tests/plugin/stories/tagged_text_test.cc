// Matter to tagged text, as pairs of matter and the text written for the host's import.
#include "plugin/stories/tagged_text.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

std::string Convert(const std::string& matter, bool keep = false) {
  MatterFonts fonts;
  fonts.scriptFont = "Arial";
  fonts.romanSize = "10.3";
  fonts.romanFont = "Times";
  fonts.keepLineBreaks = keep;
  return ConvertMatterText("x%Bodytext\n\\Matter{" + matter, "%Bodytext", fonts);
}

TEST(ConvertMatterTest, Pairs) {
  static const struct {
    const char* matter;
    const char* tagged;
  } kCases[] = {
      {"Plain text}EndOfMatter\n", "Plain text"},
      {"\\S\\BHead\\B}EndOfMatter", "<f\"Arial\"><B>Head<B>"},
      {"a \\Iword\\I, \\Rroman}EndOfMatter", "a <I>word<I>, <z10.3f\"Times\">roman"},
      {"E=mc\\=2\\= H\\*2\\*O}EndOfMatter", "E=mc<+>2<+> H<->2<->O"},
      // Literals.
      {"a < b > c @ d}EndOfMatter", "a <\\<> b >> c <\\@> d"},
      {"back\\\\slash}EndOfMatter", "back<\\\\>slash"},
      {"less \\< than}EndOfMatter", "less <\\<> than"},
      // A literal backslash is not the start of the next sequence.
      {"\\\\B and \\\\}EndOfMatter", "<\\\\>B and <\\\\>"},
      {"\\cCentred\\l\\r}EndOfMatter", "Centred"},
      {"a\\xb}EndOfMatter", "a/xb"},
      // A brace not followed by E is text.
      {"set {a} b}EndOfMatter", "set {a} b"},
      {"}leading}EndOfMatter", "}leading"},
      // A leading "/" is dropped; a leading "<" is escaped like any other.
      {"/slash}EndOfMatter", "slash"},
      {"<tag}EndOfMatter", "<\\<>tag"},
      // Soft line breaks go; a paragraph end (CR) stays.
      {"one\ntwo\r\nthree}EndOfMatter", "onetwo\rthree"},
      // No end of matter: up to the end of the file.
      {"runs on", "runs on"},
      {"runs on}", "runs on}"},
      {"", ""},
      {"8-bit \xE3\xF0\x55}EndOfMatter", "8-bit \xE3\xF0\x55"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Convert(c.matter), c.tagged) << c.matter;
}

TEST(ConvertMatterTest, KeptLineBreaksAndMissingParts) {
  EXPECT_EQ(Convert("one\ntwo}EndOfMatter", true), "one\ntwo");
  MatterFonts fonts;
  EXPECT_EQ(ConvertMatterText("x%Headline1\n\\Matter{a}EndOfMatter", "%Bodytext", fonts), "");
  EXPECT_EQ(ConvertMatterText("x%Bodytext\n\\Leading{2}\n", "%Bodytext", fonts), "");
  // Only the named section's matter.
  EXPECT_EQ(ConvertMatterText("x%Headline1\n\\Matter{H}EndOfMatter\n%Bodytext\n\\Matter{B}EndOfMatter",
                              "%Bodytext", fonts),
            "B");
  // A font name cannot end its tag early.
  fonts.scriptFont = "Bad\">Name";
  EXPECT_EQ(ConvertMatterText("x%B\n\\Matter{\\Sx}EndOfMatter", "%B", fonts), "<f\"BadName\">x");
}

}  // namespace
}  // namespace folio
