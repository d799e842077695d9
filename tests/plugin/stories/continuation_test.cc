// A continued story's pieces that need no host: the overflow matter from styled text and back, the
// continuation headline, and the continuation's story file.
#include <gtest/gtest.h>

#include "plugin/stories/continuation_file.h"
#include "plugin/stories/overflow_matter.h"
#include "plugin/stories/story_file.h"
#include "plugin/stories/tagged_text.h"
#include "host/text/tagged_import.h"

namespace folio {
namespace {

// Styles written one character each: '.' none, 'b' bold, 'i' italic, 'u' underline, 'B' bold and
// italic, 'U' italic and underline, 'A' all three, digits their own bits.
std::vector<uint8_t> Styles(std::string_view marks) {
  std::vector<uint8_t> out;
  for (char m : marks) {
    switch (m) {
      case 'b':
        out.push_back(1);
        break;
      case 'i':
        out.push_back(2);
        break;
      case 'u':
        out.push_back(4);
        break;
      case 'B':
        out.push_back(3);
        break;
      case 'U':
        out.push_back(6);
        break;
      case 'A':
        out.push_back(7);
        break;
      default:
        out.push_back(m >= '0' && m <= '9' ? static_cast<uint8_t>(m - '0') : 0);
    }
  }
  return out;
}

TEST(OverflowMatterTest, StyleRunsToSequences) {
  static const struct {
    const char* text;
    const char* styles;
    const char* matter;
  } kCases[] = {
      {"", "", "\\S"},
      {"plain", ".....", "\\Splain"},
      // A run that differs from the one before: the old sequence again (off), then the new one.
      {"ab", "b.", "\\S\\Ba\\Bb"},
      {"a bold word", "..bbbb.....", "\\Sa \\Bbold\\B word"},
      {"xy", "bB", "\\S\\Bx\\B\\B\\Iy"},
      {"xyz", "iuA", "\\S\\Ix\\I\\Uy\\U\\B\\I\\Uz"},
      // Each of the eight sets, after plain text.
      {".1", ".1", "\\S.\\B1"},
      {".2", ".2", "\\S.\\I2"},
      {".3", ".3", "\\S.\\B\\I3"},
      {".4", ".4", "\\S.\\U4"},
      {".5", ".5", "\\S.\\B\\U5"},
      {".6", ".6", "\\S.\\I\\U6"},
      {".7", ".7", "\\S.\\B\\I\\U7"},
      // The last run is not closed; a paragraph end goes through as it is.
      {"end\rnext", "....bbbb", "\\Send\r\\Bnext"},
      // A backslash of the text comes back as itself.
      {"C:\\maps", ".......", "\\SC:\\\\maps"},
      // Styles the host did not report count as plain; bits above underline are not styles.
      {"abc", "b", "\\S\\Ba\\Bbc"},
      {"ab", "8b", "\\Sa\\Bb"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(BuildOverflowMatter(c.text, Styles(c.styles)), c.matter) << c.text << " / " << c.styles;
  }
}

TEST(OverflowMatterTest, ReadsBackTheStyledText) {
  static const struct {
    const char* text;
    const char* styles;
  } kCases[] = {
      {"plain text", ".........."},
      {"a bold and italic word", "..bbbbBBBBBBBBBBBii..."},
      {"C:\\dir\\ and \\B not a toggle", "..........AAAAAAAAAAAAAAAAA"},
      {"para one\rpara two", "uuuuuuuu.UUUUUUUU"},
  };
  for (const auto& c : kCases) {
    std::vector<uint8_t> styles = Styles(c.styles);
    std::string back;
    std::vector<uint8_t> backStyles;
    for (const StyledRun& run : ReadOverflowMatter(BuildOverflowMatter(c.text, styles))) {
      back += run.text;
      backStyles.insert(backStyles.end(), run.text.size(), run.bits);
    }
    EXPECT_EQ(back, c.text);
    EXPECT_EQ(backStyles, styles) << c.text;
  }
}

TEST(OverflowMatterTest, UnderlineReachesTheTaggedText) {
  std::string file = "x%Bodytext\n\\Matter{\\Sa \\Uline\\U}EndOfMatter\n";
  MatterFonts fonts;
  fonts.scriptFont = "Times";
  EXPECT_EQ(ConvertMatterText(file, "%Bodytext", fonts), "<f\"Times\">a <U>line<U>");
}

TEST(OverflowMatterTest, NoteKeepsLineAndMatter) {
  std::string line, matter;
  EXPECT_TRUE(ReadContinuationNote(ContinuationNote(" n 12 n", "\\Stext\rmore"), &line, &matter));
  EXPECT_EQ(line, " n 12 n");
  EXPECT_EQ(matter, "\\Stext\rmore");
  // A fresh body's note holds no continuation.
  EXPECT_FALSE(ReadContinuationNote("", &line, &matter));
  EXPECT_FALSE(ReadContinuationNote(" ", &line, &matter));
}

TEST(ContinuationFileTest, Headline) {
  static const struct {
    const char* text;
    const char* headline;
  } kCases[] = {
      {"Port expansion cleared as container trade doubles", "Port expansion cleared..."},
      {"One two three four five", "One two three..."},
      {"  Three  words   here  ", "Three  words   here..."},
      {"Two words", "Two words..."},
      {"Line\rbreak and more", "Line break and..."},
      {"Back\\slash in head", "Back\\\\slash in head..."},
      // No text: the back-reference to the page the story starts on.
      {"",
       "(\xC2\xEB\x44\x20"
       "4\xB7\xA4\xE6\x20\xE0\xE6\xF0\xE1\x29"},
      {" \r ",
       "(\xC2\xEB\x44\x20"
       "4\xB7\xA4\xE6\x20\xE0\xE6\xF0\xE1\x29"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ContinuationHeadline(c.text, 4), c.headline) << c.text;
}

const std::string kStory =
    "%StoryInfo\n\\Storyhead{NAT-0101}\n\\Version{2}\n"
    "%Storyformat\n\\ColumnWidth{1.799213\"}\n\\Columns{5}\n\\Headlines{2}\n\\Slugs{1}\n\\LinesPerColumn{14}"
    "\n"
    "%Headline1\n\\ScriptFont{Arial}\n\\Matter{\\S\\BCity news}EndOfMatter\n"
    "%Headline2\n\\Matter{Second}EndOfMatter\n"
    "%Slug1\n\\Matter{Slug}EndOfMatter\n"
    "%Bodytext\n\\ScriptFont{Times}\n\\Leading{11.0}\n\\Matter{\\SWhole body}EndOfMatter\n";

TEST(ContinuationFileTest, OneHeadlineTheChosenColumnsAndTheOverflow) {
  std::string file = BuildContinuationFile(kStory, "3", "City news...", "\\Sthe rest");
  EXPECT_EQ(file,
            "%StoryInfo\n\\Storyhead{NAT-0101}\n\\Version{2}\n"
            "%defaults{}\n\\continue{0}\n\\continued{1}\n"
            "%Storyformat\n\\ColumnWidth{1.799213\"}\n\\Columns{3}\n\\Headlines{1}\n\\Slugs{0}\n"
            "\\LinesPerColumn{14}\n"
            "%Headline1\n\\ScriptFont{Arial}\n\\Matter{City news...}EndOfMatter\n"
            "%Bodytext\n\\ScriptFont{Times}\n\\Leading{11.0}\n\\Matter{\\Sthe rest}EndOfMatter");
  // The flow reads it like any story file.
  StoryFormat format;
  story_text::ReadFormat(file, &format);
  EXPECT_EQ(format.columns, 3);
  EXPECT_EQ(format.headlines, 1);
  EXPECT_EQ(format.slugs, 0);
  EXPECT_EQ(SectionMatter(file, "%Bodytext"), "\\Sthe rest");
  EXPECT_EQ(story_text::HeadlineText(file, 150), "City news...");
  EXPECT_TRUE(IsContinuationPart(file));
  EXPECT_FALSE(IsContinuationPart(kStory));
  // A story whose file has its defaults section is marked there.
  std::string withDefaults = "%StoryInfo\n%defaults{}\n\\continue{0}\n\\continued{0}\n" + kStory.substr(11);
  EXPECT_FALSE(IsContinuationPart(withDefaults));
  std::string marked = BuildContinuationFile(withDefaults, "2", "h", "m");
  // Marked in place: the story's defaults section, not a second one.
  EXPECT_EQ(marked.find("\\continued{1}"), withDefaults.find("\\continued{0}"));
  EXPECT_EQ(marked.find("%defaults{}", marked.find("%defaults{}") + 1), std::string::npos);
  EXPECT_TRUE(IsContinuationPart(marked));
}

// The text a continuation gives away comes back exactly, whatever it holds: from the part's file
// (as discontinuing takes it back) and through the tagged text the part is flown from. A "}" before
// an "E" would end the part's matter there; the matter's own sequences, tags of the tagged text and
// a leading "/" are text like any other.
TEST(ContinuationFileTest, TextGivenAwayComesBackExactly) {
  static const struct {
    const char* text;
    const char* styles;  // as in Styles(); shorter than the text: the rest plain
  } kCases[] = {
      {"Ends }Early and }}Even more", ""},
      {"}End at the start", ""},
      {"bold }", "....b"},
      {"}E", "bb"},
      {"}E across runs", "b."},
      {"a}\rEnd of paragraph", ""},
      {"\\B not bold \\I, \\S \\R \\= \\* \\c \\\\ \\}E", ""},
      {"<B>tag<\\<> >> <f\"X\"> @Style: text", ""},
      {"/slash first, } and E}", ""},
      {"trailing brace}", ""},
  };
  for (const auto& c : kCases) {
    const std::string text = c.text;
    std::vector<uint8_t> styles = Styles(c.styles);
    styles.resize(text.size(), 0);
    const std::string matter = BuildOverflowMatter(text, styles);
    const std::string file = BuildContinuationFile(kStory, "2", ContinuationHeadline(text, 1), matter);
    ASSERT_EQ(SectionMatter(file, "%Bodytext"), matter) << text;
    std::string back;
    std::vector<uint8_t> backStyles;
    for (const StyledRun& run : ReadOverflowMatter(SectionMatter(file, "%Bodytext"))) {
      back += run.text;
      backStyles.insert(backStyles.end(), run.text.size(), run.bits);
    }
    EXPECT_EQ(back, text);
    EXPECT_EQ(backStyles, styles) << text;
    MatterFonts fonts;
    fonts.scriptFont = "Times";
    host::text::ParsedTaggedText flown = host::text::ParseTaggedText(
        ConvertMatterText(file, "%Bodytext", fonts), {}, host::text::StyleSheets{}, host::text::Colours{});
    EXPECT_EQ(flown.chars, text);
    EXPECT_TRUE(flown.problems.empty()) << text;
  }
  // The part's headline keeps its brace before an "E" too.
  const std::string file = BuildContinuationFile(kStory, "2", ContinuationHeadline("Plan }Ends here today", 1), "m");
  EXPECT_EQ(story_text::HeadlineText(file, 150), "Plan }Ends here...");
  EXPECT_EQ(SectionMatter(file, "%Bodytext"), "m");
}

TEST(ContinuationFileTest, FilesThatAreNoStoryFile) {
  EXPECT_EQ(BuildContinuationFile("", "2", "h", "m"), "");
  EXPECT_EQ(BuildContinuationFile("x%Storyformat\n\\Columns{2}\n", "2", "h", "m"), "");
  EXPECT_EQ(BuildContinuationFile("x%Storyformat\n%Bodytext\n\\Matter{b}EndOfMatter", "2", "h", "m"), "");
  // Without a headline section the continuation gets a bare one.
  EXPECT_EQ(
      BuildContinuationFile("x%Storyformat\n\\Columns{2}\n%Bodytext\n\\Matter{b}EndOfMatter", "4", "h", "m"),
      "x%defaults{}\n\\continue{0}\n\\continued{1}\n%Storyformat\n\\Columns{4}\n%Headline1\n"
      "\\Matter{h}EndOfMatter\n%Bodytext\n\\Matter{m}EndOfMatter");
}

}  // namespace
}  // namespace folio
