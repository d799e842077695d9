#include <gtest/gtest.h>

#include "host/text/cp1252.h"
#include "host/text/layout.h"
#include "host/text/story.h"
#include "sdk/fixed.h"

namespace folio::host::text {
namespace {

FolioBoxRecord TextBox(double top, double left, double bottom, double right, int columns = 1,
                       double gutter = 0) {
  FolioBoxRecord r{};
  r.top = Fixed::fromPoints(top), r.left = Fixed::fromPoints(left);
  r.bottom = Fixed::fromPoints(bottom), r.right = Fixed::fromPoints(right);
  r.shape = kShapeRectangle, r.content = kContentText, r.columns = columns,
  r.gutter = Fixed::fromPoints(gutter);
  return r;
}

Story Words(int count, const std::string& word = "word ") {
  Story story;
  std::string text;
  for (int i = 0; i < count; ++i) text += word;
  story.replace(0, 0, text, CharAttrs{});  // Arial 12
  return story;
}

// Lines cover the shown text without gaps, in order, inside their column.
void ExpectWellFormed(const TextLayout& layout, double left, double columnWidth, double gutter) {
  int32_t next = 0;
  double lastBaseline = -1e9;
  int32_t lastColumn = 0;
  for (const LaidLine& line : layout.lines) {
    EXPECT_EQ(line.start, next);
    EXPECT_GT(line.end, line.start);
    next = line.end;
    if (line.column == lastColumn) {
      EXPECT_GT(line.baseline, lastBaseline);
    }
    lastBaseline = line.baseline, lastColumn = line.column;
    double colLeft = left + line.column * (columnWidth + gutter);
    EXPECT_GE(line.x, colLeft - 0.01);
    EXPECT_LE(line.x + line.width, colLeft + columnWidth + 4);  // a trailing blank hangs outside
  }
  EXPECT_EQ(layout.visibleEnd, next);
}

TEST(TextLayout, KnownTextInArialBreaksIntoKnownLines) {
  Colours colours;
  Story story = Words(60);  // 300 characters of "word "
  TextLayout tall = LayOut(story, TextBox(0, 0, 1000, 144), {}, colours);
  ExpectWellFormed(tall, 0, 144, 0);
  // "word " is 29.3 points in 12 pt Liberation Sans: five words to a 144-point line (the last blank
  // hangs), 12 lines.
  EXPECT_EQ(tall.lines.size(), 12u);
  EXPECT_EQ(tall.lines[0].end, 25);
  EXPECT_FALSE(tall.overflow);
  EXPECT_EQ(tall.visibleEnd, story.size());
  EXPECT_NEAR(tall.lines[1].baseline - tall.lines[0].baseline, 13.4, 0.05);  // ascent + descent

  TextLayout shortBox = LayOut(story, TextBox(0, 0, 50, 144), {}, colours);
  EXPECT_TRUE(shortBox.overflow);
  EXPECT_EQ(shortBox.lines.size(), 3u);
  EXPECT_EQ(shortBox.visibleEnd, shortBox.lines.back().end);
  EXPECT_LT(shortBox.visibleEnd, story.size());
}

TEST(TextLayout, ColumnsFillInTurnAndOverflowAfterTheLast) {
  Colours colours;
  Story story = Words(60);
  TextLayout two = LayOut(story, TextBox(0, 0, 110, 300, 2, 12), {}, colours);
  double columnWidth = (300 - 12) / 2.0;
  ExpectWellFormed(two, 0, columnWidth, 12);
  ASSERT_FALSE(two.lines.empty());
  EXPECT_EQ(two.lines.back().column, 1);
  int inFirst = 0;
  for (const LaidLine& l : two.lines) inFirst += l.column == 0;
  EXPECT_EQ(inFirst, 8);  // 110 points hold eight lines of 13.4
  EXPECT_NEAR(two.lines[inFirst].top, 0, 0.01);
  EXPECT_FALSE(two.overflow);

  TextLayout cramped = LayOut(story, TextBox(0, 0, 40, 300, 2, 12), {}, colours);
  EXPECT_TRUE(cramped.overflow);
  EXPECT_EQ(cramped.lines.size(), 4u);
}

TEST(TextLayout, InsetsAndFirstBaselineMoveTheText) {
  Colours colours;
  Story story = Words(4);
  FolioBoxRecord r = TextBox(100, 50, 300, 250);
  r.insetTop = r.insetLeft = Fixed::fromPoints(10);
  r.firstBaseline = Fixed::fromPoints(30);
  TextLayout layout = LayOut(story, r, {}, colours);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_NEAR(layout.lines[0].baseline, 140, 0.01);
  EXPECT_NEAR(layout.lines[0].x, 60, 0.01);
}

// A byline under a set leading, its mark lowered: the lowered mark deepens the line, which must not
// lift the byline's letters above the top of the box (a box above would cover them).
TEST(TextLayout, ALoweredMarkDoesNotLiftTheFirstLineOutOfTheBox) {
  Colours colours;
  CharAttrs byline;
  byline.font = "Arial", byline.bold = true, byline.size = 8;
  CharAttrs mark = byline;
  mark.size = 7, mark.baselineShift = -1;
  Story story;
  story.replace(0, 0, "By Anna Berg\rPORTSIDE", byline);
  story.replace(0, 0, ">  ", mark);
  story.paragraph(0).leading = 10;
  TextLayout layout = LayOut(story, TextBox(100, 0, 200, 150), {}, colours);
  ASSERT_GE(layout.lines.size(), 2u);
  EXPECT_GE(layout.lines[0].baseline - 100, 5.4);  // the capitals of 8-point Arial bold reach 5.5
  EXPECT_GT(layout.lines[1].baseline, layout.lines[0].baseline + 9.99);  // the leading kept below it
}

// Characters set in a dingbat font are shown as the symbols that font has at their codes (the crosser
// bullet "n" is a black square), in a font that has them; other text keeps code page 1252.
TEST(TextLayout, DingbatCharactersShowAsTheirSymbols) {
  const std::pair<unsigned char, char32_t> cases[] = {
      {'n', 0x25A0},  {'l', 0x25CF},  {'H', 0x2605},  {'!', 0x2701},  {'~', 0x275E},  {' ', 0x20},
      {0xA8, 0x2663}, {0xAC, 0x2460}, {0xD4, 0x2794}, {0xD5, 0x2192}, {0xFE, 0x27BE}, {0xF0, 0xF0}};
  for (const auto& [c, expected] : cases) EXPECT_EQ(DingbatToCodePoint(c), expected) << int(c);

  Utf8Text text = ToUtf8("nn", [](size_t i) { return i == 0; });
  EXPECT_EQ(text.utf8, "\xE2\x96\xA0n");
  EXPECT_EQ(text.charAt[3], 1);
  bool known = false;
  EXPECT_EQ(MapFontFamily("ZapfDingbats", &known), "DejaVu Sans");
  EXPECT_TRUE(known);
  EXPECT_FALSE(IsDingbatFont("Arial"));
}

// Justified text: lines with blanks between words fill the column; a line that holds one long word
// stays flush left instead of having its letters spaced out.
TEST(TextLayout, JustifiedLinesOfOneWordStayFlushLeft) {
  Colours colours;
  Story story;
  story.replace(0, 0, "the health inspectorate criticised two years ago the cramped rooms", CharAttrs{});
  story.paragraph(0).alignment = 3;
  story.paragraph(0).hyphenation = 0;
  TextLayout layout = LayOut(story, TextBox(0, 0, 400, 100), {}, colours);
  ASSERT_GE(layout.lines.size(), 4u);
  int oneWord = 0, filled = 0;
  for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
    const LaidLine& line = layout.lines[i];
    std::string text = story.chars().substr(line.start, line.end - line.start);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.find(' ') == std::string::npos) {
      ++oneWord;
      EXPECT_LT(line.width, 99) << text;
      EXPECT_NEAR(line.x, 0, 0.01) << text;
    } else {
      ++filled;
      EXPECT_NEAR(line.width, 100, 0.5) << text;
    }
  }
  EXPECT_GE(oneWord, 1);
  EXPECT_GE(filled, 1);
}

TEST(TextLayout, TextRunsAroundBoxesOnTop) {
  Colours colours;
  Story story = Words(80);
  // An obstacle over the right half of rows 30..90 points.
  std::vector<Rect> obstacles = {{30, 100, 90, 250}};
  TextLayout layout = LayOut(story, TextBox(0, 0, 400, 200), obstacles, colours);
  ExpectWellFormed(layout, 0, 200, 0);
  int shortened = 0;
  for (const LaidLine& l : layout.lines) {
    bool beside = l.top < 90 && l.top + l.height > 30;
    if (beside) {
      ++shortened;
      EXPECT_LE(l.x + l.width, 100.5);
    }
  }
  EXPECT_GE(shortened, 4);
  // An obstacle over the left side pushes lines to its right.
  TextLayout right = LayOut(story, TextBox(0, 0, 400, 200), {{0, -10, 60, 80}}, colours);
  EXPECT_GE(right.lines[0].x, 80);
}

TEST(TextLayout, OffsetsCountEightBitCharactersAndParagraphEndsStayOnTheirLine) {
  Colours colours;
  Story story;
  std::string text = "Caf\xE9 \x93quoted\x94 \x80 10\rsecond \xFF\xFE paragraph\r\rlast";
  story.replace(0, 0, text, CharAttrs{});
  TextLayout layout = LayOut(story, TextBox(0, 0, 500, 400), {}, colours);
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_EQ(layout.lines[0].end, static_cast<int32_t>(text.find('\r')) + 1);
  EXPECT_EQ(layout.lines[2].start, layout.lines[2].end - 1);  // the empty paragraph
  EXPECT_EQ(layout.lines[3].end, story.size());
}

TEST(TextLayout, CacheLaysOutAgainOnlyWhenSomethingChanged) {
  Colours colours;
  LayoutCache cache;
  Story story = Words(10);
  FolioBoxRecord r = TextBox(0, 0, 200, 200);
  auto first = cache.get(7, story, r, {}, colours);
  EXPECT_EQ(cache.get(7, story, r, {}, colours), first);
  EXPECT_EQ(cache.layoutsMade(), 1u);
  story.replace(0, 0, "new ");
  cache.get(7, story, r, {}, colours);
  r.right = Fixed::fromPoints(150);
  cache.get(7, story, r, {}, colours);
  cache.get(7, story, r, {{0, 0, 10, 10}}, colours);
  EXPECT_EQ(cache.layoutsMade(), 4u);
}

// Twelve lines of 13.4 points in a 144-point column: a box with room says how many more lines of that
// leading it holds, below the last line and in the columns the text does not reach; none when text is
// left over.
TEST(TextLayout, LinesShortOfTheBoxAreCountedAtTheLastLeading) {
  Colours colours;
  const struct {
    const char* label;
    int words;
    FolioBoxRecord box;
    int32_t room;
  } cases[] = {
      {"a deep box", 60, TextBox(0, 0, 1000, 144), 62},
      {"the second column partly filled", 60, TextBox(0, 0, 110, 300, 2, 12), 4},
      {"two columns not reached", 10, TextBox(0, 0, 110, 456, 3, 12), 6 + 2 * 8},
      {"text left over", 60, TextBox(0, 0, 50, 144), 0},
  };
  for (const auto& c : cases) {
    Story story = Words(c.words);
    EXPECT_EQ(LinesOfRoom(c.box, LayOut(story, c.box, {}, colours), 12), c.room) << c.label;
    LayoutCache cache;
    EXPECT_EQ(cache.linesShort(3, story, c.box, {}, colours), c.room) << c.label;
  }
  LayoutCache cache;
  Story story = Words(60);
  const FolioBoxRecord box = TextBox(0, 0, 1000, 144);
  story.replace(story.size(), story.size(), "word word word word word ");  // one line more
  EXPECT_EQ(cache.linesShort(3, story, box, {}, colours), 61);
}

TEST(TextLayout, TextHeightIsTheLeastHeightWithoutOverflow) {
  Colours colours;
  Story story = Words(60);
  for (int columns : {1, 3}) {
    FolioBoxRecord r = TextBox(0, 0, 20, 300, columns, 10);
    r.insetTop = r.insetBottom = Fixed::fromPoints(4);
    double h = TextHeightNeeded(story, r, {}, colours);
    r.bottom = Fixed::fromPoints(h + 0.02);
    EXPECT_FALSE(LayOut(story, r, {}, colours).overflow) << columns;
    r.bottom = Fixed::fromPoints(h - 1);
    EXPECT_TRUE(LayOut(story, r, {}, colours).overflow) << columns;
  }
}

// Twelve lines of 144 points: those a box does not show are counted at its column width, and the
// cache counts again when the text changes.
TEST(TextLayout, LinesLeftOverAreCountedAtTheColumnWidth) {
  Colours colours;
  const struct {
    const char* label;
    FolioBoxRecord box;
    int32_t over;
  } cases[] = {
      {"all of it shows", TextBox(0, 0, 1000, 144), 0},
      {"three lines show", TextBox(0, 0, 50, 144), 9},
      {"two columns of two lines", TextBox(0, 0, 30, 300, 2, 12), 8},
      {"no line fits", TextBox(0, 0, 5, 144), 12},
  };
  for (const auto& c : cases) {
    Story story = Words(60);
    const TextLayout shown = LayOut(story, c.box, {}, colours);
    EXPECT_EQ(LinesLeftOver(story, c.box, {}, colours, shown), c.over) << c.label;
    LayoutCache cache;
    EXPECT_EQ(cache.linesOver(3, story, c.box, {}, colours), c.over) << c.label;
    story.replace(story.size(), story.size(), "word word word word word ");  // one line more
    EXPECT_EQ(cache.linesOver(3, story, c.box, {}, colours), c.over == 0 ? 0 : c.over + 1) << c.label;
  }
}

TEST(Story, ReplaceKeepsParagraphsAndSelectionInStep) {
  Story story;
  story.replace(0, 0, "one\rtwo\rthree", CharAttrs{});
  story.paragraph(1).alignment = 2;
  EXPECT_EQ(story.paragraphCount(), 3);
  EXPECT_EQ(story.paragraphEnd(0), 4);
  EXPECT_EQ(story.paragraphEnd(2), story.size());
  story.select(8, 8);
  story.replace(2, 5, "X");  // joins paragraphs one and two
  EXPECT_EQ(story.chars(), "onXwo\rthree");
  EXPECT_EQ(story.paragraphCount(), 2);
  EXPECT_EQ(story.paragraph(0).alignment, 0);
  EXPECT_EQ(story.selectionStart, 6);
  uint64_t before = story.revision();
  story.editAttrs(0, 2, [](CharAttrs& a) { a.bold = true; });
  EXPECT_NE(story.revision(), before);
  EXPECT_TRUE(story.attrsAt(1).bold);
  EXPECT_FALSE(story.attrsAt(2).bold);
}

TEST(StyleSheets, NamesIgnoreCaseAndApplyingSetsParagraphAndCharacters) {
  StyleSheets sheets;
  ASSERT_NE(sheets.find("NORMAL"), nullptr);
  EXPECT_EQ(sheets.find("normal")->id, 1);
  CharAttrs big;
  big.size = 30;
  big.bold = true;
  ParagraphAttrs centred;
  centred.alignment = 1;
  int32_t id = sheets.define("Headline", big, centred);
  EXPECT_EQ(sheets.define("HEADLINE", big, centred), id);
  Story story;
  story.replace(0, 0, "aa\rbb\rcc", CharAttrs{});
  ApplyStyleSheet(story, sheets, sheets.byId(id), 4, 4);
  EXPECT_EQ(story.paragraph(1).styleSheet, id);
  EXPECT_EQ(story.paragraph(1).alignment, 1);
  EXPECT_TRUE(story.attrsAt(3).bold && story.attrsAt(5).bold);
  EXPECT_FALSE(story.attrsAt(2).bold || story.attrsAt(6).bold);
  Colours colours;
  EXPECT_EQ(colours.find("black")->id, 2);
  EXPECT_EQ(colours.find("None"), nullptr);
}

// A style sheet is the text's base: what the text sets itself (italic, subscript, a font) stays over
// it, also when "no style sheet" is applied first; what came from the former sheet gives way.
TEST(StyleSheets, LocalStylesStayOverTheSheet) {
  StyleSheets sheets;
  CharAttrs bodyChars;
  bodyChars.font = "Times";
  bodyChars.size = 9.5;
  CharAttrs bylineChars;
  bylineChars.font = "Sans";
  bylineChars.size = 8;
  bylineChars.bold = true;
  const int32_t body = sheets.define("Body", bodyChars, ParagraphAttrs{});
  const int32_t byline = sheets.define("Byline", bylineChars, ParagraphAttrs{});
  Story story;
  story.replace(0, 0, "By A\rHe said H2O", CharAttrs{});
  story.editAttrs(0, 2, [](CharAttrs& a) { a.italic = true; });               // "By" italic
  story.editAttrs(14, 15, [](CharAttrs& a) { a.baselineShift = -1; });        // the 2 below
  story.editAttrs(5, 7, [](CharAttrs& a) { a.font = "Roman"; a.size = 8.5; });  // "He" in the roman font
  ApplyStyleSheet(story, sheets, nullptr, 0, story.size());
  ApplyStyleSheet(story, sheets, sheets.byId(body), 0, story.size());
  EXPECT_TRUE(story.attrsAt(0).italic);
  EXPECT_EQ(story.attrsAt(0).font, "Times");
  EXPECT_EQ(story.attrsAt(14).baselineShift, -1);
  EXPECT_EQ(story.attrsAt(14).size, 9.5);
  EXPECT_EQ(story.attrsAt(5).font, "Roman");
  EXPECT_EQ(story.attrsAt(5).size, 8.5);
  EXPECT_EQ(story.attrsAt(9).font, "Times");
  EXPECT_EQ(story.paragraph(0).styleSheet, body);
  // The first paragraph becomes the byline: the body's font and size give way, the italic stays.
  ApplyStyleSheet(story, sheets, nullptr, 0, 0);
  EXPECT_EQ(story.paragraph(0).styleSheet, 0);
  ApplyStyleSheet(story, sheets, sheets.byId(byline), 0, 0);
  EXPECT_EQ(story.attrsAt(0).font, "Sans");
  EXPECT_EQ(story.attrsAt(0).size, 8);
  EXPECT_TRUE(story.attrsAt(0).bold && story.attrsAt(0).italic);
  EXPECT_EQ(story.attrsAt(9).font, "Times");
  // A size the whole paragraph has (a tool set it) is the paragraph's and gives way.
  story.editAttrs(5, 16, [](CharAttrs& a) { a.size = 30; });
  ApplyStyleSheet(story, sheets, sheets.byId(body), 5, 5);
  EXPECT_EQ(story.attrsAt(9).size, 9.5);
  EXPECT_EQ(story.attrsAt(14).baselineShift, -1);
}

}  // namespace
}  // namespace folio::host::text

namespace folio::host::text {
namespace {

// A long ragged paragraph without hyphenation is broken first fit: breaks fall after spaces only, and
// no line could have taken the next word.
TEST(TextLayoutWindows, SeamsGiveTheSameLinesAsOneLayout) {
  std::string text;
  for (int i = 0; text.size() < 5000; ++i)
    text += std::string(1 + (i * 7) % 11, static_cast<char>('a' + i % 26)) + " ";
  Story story;
  story.replace(0, 0, text, CharAttrs{});
  story.paragraph(0).hyphenation = 0;
  Colours colours;
  TextLayout layout = LayOut(story, TextBox(0, 0, 100, 150), {}, colours, true);
  ExpectWellFormed(layout, 0, 150, 0);
  ASSERT_EQ(layout.visibleEnd, story.size());
  ASSERT_GT(layout.lines.size(), 100u);
  for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
    const LaidLine& line = layout.lines[i];
    ASSERT_EQ(text[line.end - 1], ' ') << "line " << i << " ends inside a word";
    std::string next = text.substr(line.end, text.find(' ', line.end) - line.end);
    Story word;
    word.replace(0, 0, next, CharAttrs{});
    double nextWidth = LayOut(word, TextBox(0, 0, 100, 1000), {}, colours).lines.at(0).width;
    // The line's width leaves out its trailing blank (3.3 points).
    EXPECT_GT(line.width + nextWidth, 150 - 3.4) << "line " << i << " could have taken \"" << next << "\"";
  }
}

// One unbreakable word of even characters: every line but the last holds as many as the first.
TEST(TextLayoutWindows, LongWordLinesAreAllFull) {
  Story story;
  story.replace(0, 0, std::string(20000, 'm'), CharAttrs{});
  Colours colours;
  TextLayout layout = LayOut(story, TextBox(0, 0, 100, 144), {}, colours, true);
  ExpectWellFormed(layout, 0, 144, 0);
  ASSERT_EQ(layout.visibleEnd, story.size());
  int32_t full = layout.lines.at(0).end - layout.lines[0].start;
  for (size_t i = 0; i + 1 < layout.lines.size(); ++i)
    EXPECT_EQ(layout.lines[i].end - layout.lines[i].start, full) << "line " << i;
}

}  // namespace
}  // namespace folio::host::text
