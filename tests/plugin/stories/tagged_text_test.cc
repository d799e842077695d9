// Matter to tagged text, as pairs of matter and the text written for the host's import.
#include "plugin/stories/tagged_text.h"

#include <gtest/gtest.h>

#include "host/text/tagged_import.h"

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

// Fonts and sizes the settings or the story file leave empty or unreadable never make a tag the
// host's import cannot read: an empty font leaves the font alone, a bad size gives the default.
TEST(ConvertMatterTest, NoTagTheImportCannotRead) {
  static const struct {
    const char* scriptFont;
    const char* romanSize;
    const char* romanFont;
    const char* tagged;
  } kCases[] = {
      {"Arial", "12", "Times", "<f\"Arial\">s<z12f\"Times\">r"},
      {"", "12", "Times", "s<z12f\"Times\">r"},
      {"\"", "12", "Times", "s<z12f\"Times\">r"},
      {"Arial", "12", "", "<f\"Arial\">s<z12>r"},
      {"Arial", "10,3", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "0", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "2000", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "-5", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "1e3", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "8.", "Times", "<f\"Arial\">s<z10.3f\"Times\">r"},
      {"Arial", "1000", "Times", "<f\"Arial\">s<z1000f\"Times\">r"},
  };
  for (const auto& c : kCases) {
    MatterFonts fonts;
    fonts.scriptFont = c.scriptFont;
    fonts.romanSize = c.romanSize;
    fonts.romanFont = c.romanFont;
    const std::string tagged = ConvertMatterText("x%Bodytext\n\\Matter{\\Ss\\Rr}EndOfMatter", "%Bodytext", fonts);
    EXPECT_EQ(tagged, c.tagged) << c.scriptFont << " / " << c.romanSize << " / " << c.romanFont;
    host::text::ParsedTaggedText parsed =
        host::text::ParseTaggedText(tagged, {}, host::text::StyleSheets{}, host::text::Colours{});
    EXPECT_EQ(parsed.chars, "sr") << tagged;
    EXPECT_TRUE(parsed.problems.empty()) << tagged;
  }
}

}  // namespace
}  // namespace folio
