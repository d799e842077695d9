// The story file readers over file texts: each edge of the positional reader, the simpler reader,
// the headline text and the dummy story.
#include "plugin/stories/story_file.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

using story_text::TagValue;

// A story in the full form, as the editorial system writes it.
const std::string kStory =
    "%StoryInfo\n\\Storyhead{NAT-0101}\n\\Version{2}\n"
    "%Storyformat\n\\ColumnTemplate{Normal}\n\\ColumnWidth{1.799213\"}\n\\Gutter{0.133858\"}\n\\Columns{5}\n"
    "\\Textinset{0.0}\n\\Headlines{2}\n\\Slugs{1}\n\\LinesPerColumn{14}\n\\Words{348}\n\\Chars{2034}\n"
    "%Headline1\n\\ScriptFont{Arial}\n\\ScriptSize{18.0}\n\\RomanFont{Courier}\n\\Hscale{1}\n"
    "\\Allignment{centered}\n\\FirstLineIndent{0.25\"}\n\\NColumn{5}\n\\Matter{\\S\\BCity}EndOfMatter\n"
    "%Headline2\n\\Leading{21.5}\n\\Matter{Second}EndOfMatter\n"
    "%Bodytext\n\\Matter{Body}EndOfMatter\n";

TEST(StoryFileTest, TagValues) {
  static const struct {
    const char* file;
    const char* section;
    const char* tag;
    bool found;
    const char* value;
  } kCases[] = {
      // The inch tags end at the inch mark and the brace.
      {"x%Storyformat\n\\ColumnWidth{1.799213\"}\n", "%Storyformat", "\\ColumnWidth{", true, "1.799213"},
      {"x%Storyformat\n\\Columns{5}\n", "%Storyformat", "\\Columns{", true, "5"},
      // Values are cut to 20 characters.
      {"x%S\n\\T{123456789012345678901234}\n", "%S", "\\T{", true, "12345678901234567890"},
      // No terminator: empty.
      {"x%S\n\\T{abc\n", "%S", "\\T{", true, ""},
      // An inch tag whose value has no inch mark reads on to a later inch mark.
      {"x%S\n\\Gutter{0.1}\n\\ColumnWidth{2\"}\n", "%S", "\\Gutter{", true, "0.1}\n\\ColumnWidth{2"},
      // The tag search runs on past the section's end.
      {"x%A\n%B\n\\T{later}\n", "%A", "\\T{", true, "later"},
      // A section at the very start of the file is not found.
      {"%S\n\\T{1}\n", "%S", "\\T{", false, ""},
      {"x%S\n\\t{1}\n", "%S", "\\T{", false, ""},  // tag names are case-sensitive
      {"x%S\n", "%Other", "\\T{", false, ""},
      {"", "%S", "\\T{", false, ""},
  };
  for (const auto& c : kCases) {
    std::string value = "untouched";
    EXPECT_EQ(TagValue(c.file, c.section, c.tag, &value), c.found) << c.file;
    EXPECT_EQ(value, c.found ? c.value : "untouched") << c.file;
  }
}

TEST(StoryFileTest, FormatAndStyle) {
  StoryFormat f;
  f.textInset = 9;
  story_text::ReadFormat(kStory, &f);
  EXPECT_DOUBLE_EQ(f.columnWidth, 1.799213);
  EXPECT_DOUBLE_EQ(f.gutter, 0.133858);
  EXPECT_EQ(f.columns, 5);
  EXPECT_EQ(f.headlines, 2);
  EXPECT_EQ(f.slugs, 1);
  EXPECT_DOUBLE_EQ(f.textInset, 0.0);

  ElementStyle h;
  h.startColumn = 7;  // missing: kept
  story_text::ReadStyle(kStory, "%Headline1", &h);
  EXPECT_EQ(h.scriptFont, "Arial");
  EXPECT_DOUBLE_EQ(h.scriptSize, 18.0);
  EXPECT_EQ(h.romanFont, "Courier");
  EXPECT_DOUBLE_EQ(h.horizontalScale, 1);
  EXPECT_EQ(h.alignment, "centered");
  EXPECT_DOUBLE_EQ(h.firstLineIndent, 0.25);
  EXPECT_EQ(h.columns, 5);
  EXPECT_EQ(h.startColumn, 7);
  // The first headline has no leading: the second headline's is taken.
  EXPECT_DOUBLE_EQ(h.leading, 21.5);

  ElementStyle missing;
  missing.leading = 3;
  story_text::ReadStyle(kStory, "%Slug1", &missing);
  EXPECT_DOUBLE_EQ(missing.leading, 3);

  ElementStyle open;
  story_text::ReadStyle("x%S\n\\NColumn{4\n", "%S", &open);
  EXPECT_EQ(open.columns, 2);
}

TEST(StoryFileTest, SizeAndHeadlineTexts) {
  EXPECT_EQ(story_text::SizeText(kStory), "14*5*348");
  EXPECT_EQ(story_text::SizeText("x%StoryInfo\n"), "0*0");
  EXPECT_EQ(story_text::PlainTagValue(kStory, "%Storyformat", "\\LinesPerColumn"), "14");

  static const struct {
    std::string file;
    size_t buffer;
    std::string headline;
  } kCases[] = {
      {kStory, 150, "City"},
      {"", 150, kPlaceholderHeadline},
      {"x%Headline2\n\\Matter{A}EndOfMatter\n", 150, ""},
      // A brace not followed by E is text; backslash pairs are dropped, "\\" among them.
      {"x%Headline1\n\\Matter{a}b\\\\c\\<d}EndOfMatter", 150, "a}bcd"},
      {"x%Headline1\n\\Matter{abcdef}EndOfMatter", 4, "abc"},
      {"x%Headline1\n\\Matter{no end", 150, "no end"},
  };
  for (const auto& c : kCases) EXPECT_EQ(story_text::HeadlineText(c.file, c.buffer), c.headline) << c.file;
}

// A palette row that would read blank or "0*0" says why: each fault the columns' readers meet.
TEST(StoryFileTest, PaletteFaultsNameWhatTheColumnsCannotRead) {
  static const struct {
    std::string file;
    std::string faults;
  } kCases[] = {
      {kStory, ""},
      {"", "an empty story file"},
      // A section at the very start is not found by the readers.
      {"%Storyformat\\Columns{2}\n%Headline1\n\\Matter{Sound}EndOfMatter", "no %Storyformat section"},
      {"x%Storyformat\\Columns{2}\n%Headline2\n\\Matter{A}EndOfMatter", "no %Headline1 section"},
      {"x%Headline1\n\\Matter{" + std::string("\0\xff", 2) + "cut}EndOfMatter",
       "no %Storyformat section; control characters in its headline"},
      // Line ends and tabs become spaces in the row: they are no fault.
      {"x%Storyformat\\Columns{2}\n%Headline1\n\\Matter{two\r\nlines\tx}EndOfMatter", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(story_text::PaletteFaults(c.file, 150), c.faults) << c.file;
}

// The palette reads only the beginning of a story file when PaletteReadEnd says that beginning
// settles the headline and the size text: then every cut at or past it reads as the whole file,
// and a cut before it is told apart (npos), however the file is laid out.
TEST(StoryFileTest, ABeginningSettlesThePaletteColumnsOnlyWhereItSaysSo) {
  const std::string kFiles[] = {
      kStory,
      // The headline before the format, an escaped brace before its end, tags from a later section.
      "x%Headline1\n\\Matter{a\\}Eb}c}EndOfMatter\n%Storyformat\n\\Columns{3}\n%Bodytext\n"
      "\\LinesPerColumn{9}\\Words{12}",
      // A headline longer than the buffer: it ends the read before its matter does.
      "x%Storyformat\\LinesPerColumn{1}\\Columns{2}\\Words{3}%Headline1\\Matter{" + std::string(300, 'h') +
          "}EndOfMatter",
      // A tag without its closing brace, and no headline: only the whole file tells.
      "x%Storyformat\\LinesPerColumn{1}\\Columns{2}\\Words{3",
      "x%Storyformat\\LinesPerColumn{1}\\Columns{2}\\Words{3}",
  };
  for (const std::string& file : kFiles) {
    const size_t end = story_text::PaletteReadEnd(file, 150);
    const std::string size = story_text::SizeText(file), headline = story_text::HeadlineText(file, 150);
    for (size_t cut = 0; cut <= file.size(); ++cut) {
      const std::string beginning = file.substr(0, cut);
      const size_t settled = story_text::PaletteReadEnd(beginning, 150);
      EXPECT_EQ(settled != std::string::npos, end != std::string::npos && cut >= end) << cut << " " << file;
      if (settled == std::string::npos) continue;
      EXPECT_EQ(story_text::SizeText(beginning), size) << cut << " " << file;
      EXPECT_EQ(story_text::HeadlineText(beginning, 150), headline) << cut << " " << file;
    }
  }
  EXPECT_NE(story_text::PaletteReadEnd(kStory, 150), std::string::npos);
  EXPECT_LT(story_text::PaletteReadEnd(kStory, 150), kStory.find("%Headline2"));
}

TEST(StoryFileTest, DummyStory) {
  std::string plain = story_text::DummyStory(5, 1, false, false, false, false);
  EXPECT_EQ(story_text::SizeText(plain), "14*5*348");
  StoryFormat f;
  story_text::ReadFormat(plain, &f);
  EXPECT_EQ(f.headlines, 1);
  EXPECT_EQ(f.slugs, 0);
  EXPECT_EQ(story_text::FindSection(plain, "%Slug1"), 0u);
  EXPECT_EQ(story_text::FindSection(plain, "%Headline2"), 0u);
  EXPECT_NE(plain.find("\\Matter{\\S\\B" + std::string(kPlaceholderWord) + "}EndOfMatter\n"),
            std::string::npos);

  std::string full = story_text::DummyStory(3, 2, true, true, true, true);
  story_text::ReadFormat(full, &f);
  EXPECT_EQ(f.headlines, 2);
  EXPECT_EQ(f.slugs, 1);
  EXPECT_EQ(f.columns, 3);
  const std::string w = kPlaceholderWord;
  EXPECT_NE(full.find("\\Matter{\\S\\B" + w + "\n" + w + "}EndOfMatter"), std::string::npos);
  EXPECT_NE(full.find("%Headline2\n\\Matter{\\S" + w + " " + w + " " + w + "\n\\S" + w + " }EndOfMatter"),
            std::string::npos);
  EXPECT_NE(full.find("%Bodytext\n\\Matter{" + w + "\n " + w + "}EndOfMatter\n"), std::string::npos);
  // The element section's frame thickness is written without its blank and is not read.
  ElementStyle h;
  h.frameThickness = 5;
  story_text::ReadStyle(full, "%Headline1", &h);
  EXPECT_DOUBLE_EQ(h.frameThickness, 5);
}

TEST(StoryFileTest, LineEnds) {
  EXPECT_EQ(ToDiskLineEnds("a\nb\r\n"), "a\r\nb\r\r\n");
  EXPECT_EQ(FromDiskLineEnds("a\r\nb\r\r\nc\r"), "a\nb\r\nc\r");
}

}  // namespace
}  // namespace folio
