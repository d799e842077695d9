// Hyphenation, line breaking and the spacing of set text.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "host/render/box_layout.h"
#include "host/render/render.h"
#include "host/text/hyphenation.h"
#include "host/text/layout.h"
#include "host/text/pango_text.h"
#include "host/text/paragraph_setting.h"
#include "host/text/spacing_report.h"
#include "sdk/fixed.h"

namespace folio::host::text {
namespace {

using host::Box;
using host::Document;
using host::HostCaches;
using host::LayoutOfBox;

FolioBoxRecord Column(double width, double depth = 2000, int columns = 1, double gutter = 0) {
  FolioBoxRecord r{};
  r.right = Fixed::fromPoints(width), r.bottom = Fixed::fromPoints(depth);
  r.shape = kShapeRectangle, r.content = kContentText, r.columns = columns;
  r.gutter = Fixed::fromPoints(gutter);
  return r;
}

// Body text as the demo sets it: Times 9.5 on 11, justified.
Story Body(const std::string& text, int alignment = 3) {
  Story story;
  CharAttrs a;
  a.font = "Times New Roman", a.size = 9.5;
  story.replace(0, 0, text, a);
  for (int32_t p = 0; p < story.paragraphCount(); ++p)
    story.paragraph(p).alignment = alignment, story.paragraph(p).leading = 11;
  return story;
}

const char* const kHarbour =
    "The harbour board won approval yesterday for the largest expansion of the port in half a century, "
    "after container traffic through the city doubled in five years. The state planning commission voted 7 "
    "to 2 for two deep-water berths on the east quay, a 2.4-kilometre rail spur to the freight yard at "
    "Millbrook and the dredging of the outer channel to 16 metres. Residents of the Eastbank district, who "
    "opposed the scheme at every hearing, said they would consider an appeal. Their association fears "
    "heavier lorry traffic on Harbour Road and noise from night working.";

// The issue of a paragraph whose last line, at its natural width, runs 5 points past a body column.
const char* const kLateBoats =
    "The late boats were cut last spring when the company lost two crews to the new wind farm service. It "
    "has since trained eleven deckhands and hired a second captain, and the city has agreed to pay for the "
    "evening shift for two years.";

constexpr double kBodyColumn = 99.115;  // the demo pages' column, points

// Texts of a file with one paragraph a line and a blank line between texts, each paragraph ended with
// '\r' as a story holds it.
std::vector<std::string> ReadTexts(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> texts(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) {
      if (!texts.back().empty()) texts.emplace_back();
      continue;
    }
    if (!texts.back().empty()) texts.back() += '\r';
    texts.back() += line;
  }
  if (texts.back().empty()) texts.pop_back();
  return texts;
}

std::string LineText(const Story& story, const LaidLine& line) {
  return story.chars().substr(line.start, line.end - line.start);
}

// A page drawn at 4 pixels a point, to look at its ink.
class DrawnPage {
 public:
  static constexpr double kScale = 4;
  DrawnPage(const Document& doc, HostCaches& caches) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                          static_cast<int>(Fixed::toPoints(doc.pageWidth()) * kScale),
                                          static_cast<int>(Fixed::toPoints(doc.pageHeight()) * kScale));
    cairo_t* cr = cairo_create(surface_);
    cairo_scale(cr, kScale, kScale);
    render::DrawPage(cr, doc, 1, caches);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  ~DrawnPage() { cairo_surface_destroy(surface_); }
  bool Dark(int x, int y) const {
    const unsigned char* p =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_) + x * 4;
    return p[3] > 128 && p[0] < 100 && p[1] < 100 && p[2] < 100;
  }
  // Dark pixels in a rectangle of points.
  int Inked(double x0, double x1, double y0, double y1) const {
    int dark = 0;
    for (int y = static_cast<int>(y0 * kScale); y < y1 * kScale; ++y)
      for (int x = static_cast<int>(x0 * kScale); x < x1 * kScale; ++x) dark += Dark(x, y);
    return dark;
  }
  // The rightmost ink between x0 and x1 in the band [y0, y1), points; x0 when there is none.
  double RightmostInk(double x0, double x1, double y0, double y1) const {
    for (int x = static_cast<int>(x1 * kScale); x >= x0 * kScale; --x)
      for (int y = static_cast<int>(y0 * kScale); y < y1 * kScale; ++y)
        if (Dark(x, y)) return (x + 1) / kScale;
    return x0;
  }

 private:
  cairo_surface_t* surface_;
};

int LongestHyphenRun(const TextLayout& layout) {
  SpacingTally tally;
  tally.add(layout);
  return tally.longestRun;
}

TEST(Hyphenation, DictionaryPointsDependOnTheLanguage) {
  const struct {
    const char* word;
    const char* language;
    std::vector<int> points;
  } cases[] = {
      {"knowledge", "en-US", {5}},      {"knowledge", "en-GB", {4}},      {"progress", "en-US", {}},
      {"progress", "en_GB", {3}},       {"hyphenation", "", {2, 6}},      {"hyphenation", "en-gb", {2, 6, 7}},
      {"Hyphenation", "en-US", {2, 6}}, {"hyphenation", "xx-YY", {2, 6}},  // no such dictionary: English
  };
  for (const auto& c : cases)
    EXPECT_EQ(HyphenPoints(c.word, c.language, 2, 3), c.points) << c.word << " " << c.language;
  // The fewest letters before and after a break.
  EXPECT_EQ(HyphenPoints("hyphenation", "en-US", 3, 3), std::vector<int>{6});
  EXPECT_EQ(HyphenPoints("hyphenation", "en-US", 2, 6), std::vector<int>{2});
  EXPECT_TRUE(HyphenPoints("hyphenation", "en-US", 6, 6).empty());
}

// The rules of a paragraph: no hyphens where it says none, none in capitalised words unless asked,
// at most N lines in a row ending with one, a caption's last line never a word's tail; each for ragged
// (first fit) and justified (total fit) text.
TEST(Hyphenation, ParagraphRulesHold) {
  const std::string longWords =
      "international telecommunications infrastructure representatives internationally "
      "characterised intercontinental communication administration responsibilities "
      "understandably disproportionate unquestionably incomprehensible establishment";
  Colours colours;
  for (int alignment : {0, 3}) {
    SCOPED_TRACE(alignment == 0 ? "ragged" : "justified");
    Story free = Body(longWords, alignment);
    free.paragraph(0).hyphensInRow = 0;
    ASSERT_GE(LongestHyphenRun(LayOut(free, Column(60), {}, colours)), 3)
        << "the fixture must need the limit";
    for (int limit : {1, 2}) {
      Story story = Body(longWords, alignment);
      story.paragraph(0).hyphensInRow = limit;
      EXPECT_LE(LongestHyphenRun(LayOut(story, Column(60), {}, colours)), limit) << limit;
    }
    Story none = Body(longWords, alignment);
    none.paragraph(0).hyphenation = 0;  // a headline's style sheet
    EXPECT_EQ(LongestHyphenRun(LayOut(none, Column(60), {}, colours)), 0);

    // Capitalised words whole, unless asked; justified text hyphenates them where the alternative is a
    // loose line, as here, unless the house says not.
    Story capitals = Body("Internationally Telecommunications Infrastructure Representatives", alignment);
    EXPECT_EQ(LongestHyphenRun(LayOut(capitals, Column(60), {}, colours)) > 0, alignment == 3);
    capitals.paragraph(0).hyphenateCapitalsIfLoose = false;
    EXPECT_EQ(LongestHyphenRun(LayOut(capitals, Column(60), {}, colours)), 0);
    capitals.paragraph(0).hyphenateCapitals = true;
    EXPECT_GT(LongestHyphenRun(LayOut(capitals, Column(60), {}, colours)), 0);
    // Where the paragraph can be set within the limits, its capitalised words stay whole.
    Story names = Body(kHarbour, alignment);
    for (const LaidLine& line : LayOut(names, Column(kBodyColumn), {}, colours).lines) {
      if (!line.hyphenated) continue;
      const std::string text = LineText(names, line);
      const size_t word = text.find_last_of(' ', text.size() - 2);
      EXPECT_FALSE(std::isupper(static_cast<unsigned char>(text[word == std::string::npos ? 0 : word + 1])))
          << text;
    }

    // "...establish-" / "ment" would leave the caption's last line a word's tail.
    Story caption = Body("the harbour before the establishment", alignment);
    TextLayout plain = LayOut(caption, Column(112), {}, colours);
    caption.paragraph(0).hyphenation = 2;
    TextLayout captionLayout = LayOut(caption, Column(112), {}, colours);
    ASSERT_GE(plain.lines.size(), 2u);
    EXPECT_TRUE(plain.lines[plain.lines.size() - 2].hyphenated) << "the fixture must hyphenate there";
    ASSERT_GE(captionLayout.lines.size(), 2u);
    EXPECT_FALSE(captionLayout.lines[captionLayout.lines.size() - 2].hyphenated);
  }
}

// A soft hyphen (0xAD) is the only break point of its word and shows a hyphen there; a hard hyphen
// breaks after itself and adds none.
TEST(Hyphenation, SoftAndHardHyphens) {
  Colours colours;
  const struct {
    std::string text;
    std::string firstLine;  // as the story holds it
    std::string shown;      // the first line's drawn text
  } cases[] = {
      {"the water\xAD"
       "front developments",
       "the water\xAD", "the water-"},
      {"the deep-water developments", "the deep-", "the deep-"},
  };
  for (const auto& c : cases) {
    Story story = Body(c.text, 0);
    TextLayout layout = LayOut(story, Column(50), {}, colours);
    ASSERT_GE(layout.lines.size(), 2u) << c.text;
    EXPECT_EQ(LineText(story, layout.lines[0]), c.firstLine);
    EXPECT_EQ(pango_layout_get_text(layout.lines[0].layout.get()), c.shown);
  }
}

// Total fit spaces a justified paragraph more evenly than filling each line in turn: the breaks
// differ and the widest word space is narrower.
TEST(LineBreaking, TotalFitBreaksDifferFromFirstFit) {
  Colours colours;
  Story story = Body(kHarbour);
  BreakFirstFitOnly(true);
  TextLayout firstFit = LayOut(story, Column(99), {}, colours);
  BreakFirstFitOnly(false);
  story.touch();
  TextLayout totalFit = LayOut(story, Column(99), {}, colours);
  auto breaks = [](const TextLayout& l) {
    std::vector<int32_t> ends;
    for (const LaidLine& line : l.lines) ends.push_back(line.end);
    return ends;
  };
  EXPECT_NE(breaks(firstFit), breaks(totalFit));
  SpacingTally before, after;
  before.add(firstFit), after.add(totalFit);
  EXPECT_LT(after.widest, before.widest);
  EXPECT_LT(after.loose, before.loose);
  // Justified lines fill the column exactly; the last line is set flush left at its own width.
  for (size_t i = 0; i + 1 < totalFit.lines.size(); ++i)
    if (totalFit.lines[i].justified) {
      EXPECT_NEAR(totalFit.lines[i].width, 99, 0.05) << i;
    }
  EXPECT_FALSE(totalFit.lines.back().justified);
  EXPECT_LT(totalFit.lines.back().width, 99);
}

BreakItem Penalty(double cost, bool hyphen = false) {
  BreakItem p;
  p.kind = BreakItem::kPenalty, p.penalty = cost, p.hyphen = hyphen;
  return p;
}

// The algorithm alone, on items: filling the first line leaves the next word alone on a line with
// nothing to stretch; total fit takes a word down and sets two moderately loose lines.
TEST(LineBreaking, TotalFitOnItems) {
  auto box = [](double w) { return BreakItem{BreakItem::kBox, w}; };
  const BreakItem glue{BreakItem::kGlue, 10, 5, 3};
  const BreakItem never = Penalty(BreakItem::kNever);
  const BreakItem fill{BreakItem::kGlue, 0, 1e6};
  const BreakItem forced = Penalty(BreakItem::kForced);
  //                                   0         1     2         3     4         5     6         7     8
  const std::vector<BreakItem> items = {box(30), glue, box(30), glue,  box(20), glue,
                                        box(60), glue, box(40), never, fill,    forced};
  BreakRules rules;
  rules.glyphStretch = rules.glyphShrink = 0;  // word spaces alone
  auto ends = [](const std::vector<LineBreak>& breaks) {
    std::vector<size_t> out;
    for (const LineBreak& b : breaks) out.push_back(b.end);
    return out;
  };
  EXPECT_EQ(ends(FirstFit(items, 100, rules)), (std::vector<size_t>{5, 7, 11}));
  std::vector<LineBreak> best = TotalFit(items, 100, rules);
  EXPECT_EQ(ends(best), (std::vector<size_t>{3, 7, 11}));
  EXPECT_NEAR(best[0].ratio, 6, 1e-9);  // 30 points over one space's 5 of stretch
  EXPECT_NEAR(best[1].ratio, 2, 1e-9);
}

// Before a line may go beyond the limits, every setting within them is tried: here a costly hyphen
// rather than a first line stretched past its most, which the least demerits alone would take.
TEST(LineBreaking, WithinTheLimitsBeforeBeyondThem) {
  auto box = [](double w) { return BreakItem{BreakItem::kBox, w}; };
  const BreakItem glue{BreakItem::kGlue, 10, 5, 3};
  const BreakItem costlyHyphen = Penalty(3500, true);
  const BreakItem never = Penalty(BreakItem::kNever);
  const BreakItem fill{BreakItem::kGlue, 0, 1e6};
  const BreakItem forced = Penalty(BreakItem::kForced);
  //                                   0        1     2        3     4       5             6        7
  const std::vector<BreakItem> items = {box(40), glue, box(42), glue,  box(3), costlyHyphen,
                                        box(20), glue, box(10), never, fill,   forced};
  BreakRules rules;
  rules.glyphStretch = rules.glyphShrink = 0;  // word spaces alone
  std::vector<LineBreak> within = TotalFit(items, 100, rules);
  ASSERT_EQ(within.size(), 2u);
  EXPECT_EQ(within[0].end, 5u);  // "40 42 3-": tight, within the spaces' shrink
  EXPECT_NEAR(within[0].ratio, -5.0 / 6, 1e-9);
  rules.tolerance = BreakItem::kNever;  // one pass over every line that is not too wide
  std::vector<LineBreak> anyLine = TotalFit(items, 100, rules);
  ASSERT_EQ(anyLine.size(), 2u);
  EXPECT_EQ(anyLine[0].end, 3u);  // "40 42": 8 points over one space's 5 of stretch
  EXPECT_NEAR(anyLine[0].ratio, 1.6, 1e-9);
}

// One setting serves every use: the lines of a long paragraph in a short box, in columns and in the
// box made as deep as its text needs are the lines of the whole paragraph laid out at once.
TEST(LineBreaking, LinesAreTheSameWhereverTheParagraphIsCut) {
  Colours colours;
  std::string text;
  for (int i = 0; i < 12; ++i) text += std::string(kHarbour) + " ";
  Story story = Body(text);
  TextLayout whole = LayOut(story, Column(99), {}, colours, true);
  ASSERT_GT(whole.lines.size(), 150u);
  auto same = [&](const TextLayout& part, const char* what) {
    ASSERT_FALSE(part.lines.empty()) << what;
    for (size_t i = 0; i < part.lines.size(); ++i) {
      ASSERT_EQ(part.lines[i].start, whole.lines[i].start) << what << " line " << i;
      ASSERT_EQ(part.lines[i].end, whole.lines[i].end) << what << " line " << i;
    }
  };
  for (double depth : {50.0, 333.0, 1000.0}) {
    TextLayout cut = LayOut(story, Column(99, depth), {}, colours);
    EXPECT_TRUE(cut.overflow);
    same(cut, "short box");
  }
  TextLayout columns = LayOut(story, Column(99 * 3 + 20, 400, 3, 10), {}, colours);
  same(columns, "three columns");
  FolioBoxRecord fitted = Column(99, 10);
  fitted.bottom = Fixed::fromPoints(TextHeightNeeded(story, fitted, {}, colours));
  TextLayout fit = LayOut(story, fitted, {}, colours);
  EXPECT_FALSE(fit.overflow);
  EXPECT_EQ(fit.lines.size(), whole.lines.size());
  same(fit, "fitted box");
}

// A long paragraph is measured and broken in windows: its lines are the lines total fit gives the whole
// paragraph at once, justified and ragged.
TEST(LineBreaking, WindowsOfALongParagraphGiveTheLinesOfTheWhole) {
  Colours colours;
  std::string text;
  while (text.size() < 4 * kMeasureWindow) text += std::string(kHarbour) + " ";
  for (int alignment : {3, 0}) {
    Story story = Body(text, alignment);
    MeasuredParagraph whole = MeasureParagraph(story, 0, colours, 0, INT32_MAX);
    ASSERT_FALSE(whole.cut);
    BreakRules rules;
    std::vector<LineBreak> breaks =
        alignment == 3 ? TotalFit(whole.items, 99, rules) : FirstFit(whole.items, 99, rules);
    TextLayout windowed = LayOut(story, Column(99), {}, colours, true);
    ASSERT_EQ(windowed.lines.size(), breaks.size()) << alignment;
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
      ASSERT_EQ(windowed.lines[i].end, whole.spans[breaks[i].end].second) << alignment << " line " << i;
  }
}

// The page shows the hyphen at a break: ink where the hyphen's glyph stands at the line's end.
TEST(Hyphenation, ExportShowsTheHyphenAtABreak) {
  Document doc(Fixed::fromPoints(200), Fixed::fromPoints(200), 1);  // folio::host
  FolioBoxRecord r = Column(110, 100);
  r.top = Fixed::fromPoints(10), r.left = Fixed::fromPoints(10), r.bottom = Fixed::fromPoints(100);
  r.right = Fixed::fromPoints(120);
  Box& box = doc.addBox(r);
  box.story = Body("the harbour before the establishment of the port", 0);
  HostCaches caches;
  auto layout = LayoutOfBox(caches, doc, box);
  auto hyphenated = std::find_if(layout->lines.begin(), layout->lines.end(),
                                 [](const LaidLine& l) { return l.hyphenated; });
  ASSERT_NE(hyphenated, layout->lines.end());
  DrawnPage drawn(doc, caches);
  const double hyphen = HyphenWidth(box.story.attrsAt(0));
  const double right = hyphenated->x + hyphenated->width, base = hyphenated->baseline;
  // A hyphen stands between the baseline and the x-height; nothing of it at the baseline itself.
  EXPECT_GT(drawn.Inked(right - hyphen, right, base - 4, base - 2), 0);
  EXPECT_EQ(drawn.Inked(right - hyphen * 0.8, right, base - 1, base + 1), 0);
}

// The settings this house had before it set narrow columns: no glyph scaling, letters spaced up to 5 %
// and never tightened, words of 6 letters and more hyphenated, 3 letters after a break.
void FormerSettings(Story& story) {
  for (int32_t p = 0; p < story.paragraphCount(); ++p) {
    ParagraphAttrs& a = story.paragraph(p);
    a.glyphScaleMin = a.glyphScaleMax = 100, a.letterSpaceMin = 0, a.letterSpaceMax = 5;
    a.hyphenMinWord = 6, a.hyphenMinAfter = 3;
  }
  story.touch();
}

// In a 22-character news column, lines that word spaces alone left loose (a capitalised name or a
// number next in line) are set within the limits with glyph scaling, letter spacing that also
// tightens and hyphenation for narrow measure; hyphens stay at most 2 in a row.
TEST(LineBreaking, NarrowColumnsAreSetWithoutLooseLines) {
  Colours colours;
  const std::string texts[] = {
      kHarbour,
      "The night ferry to the islands returns on Monday, ending a winter in which the last boat left the "
      "city at half past six and island workers on late shifts slept on friends' sofas or paid for rooms in "
      "town. The ferry company will run two late sailings, at 22:15 and 23:40, on weekdays and Saturdays.",
  };
  for (const std::string& text : texts) {
    Story former = Body(text);
    FormerSettings(former);
    SpacingTally before, after;
    before.add(LayOut(former, Column(99), {}, colours));
    ASSERT_GT(before.loose, 0) << "the fixture must have loose lines: " << text;
    after.add(LayOut(Body(text), Column(99), {}, colours));
    EXPECT_EQ(after.loose, 0) << text;
    EXPECT_LE(after.widest, SpacingTally::kLoose) << text;
    EXPECT_LE(after.longestRun, 2) << text;
  }
}

// A justified line gives first with its word spaces (80 to 133 %), then with its glyphs' scale (to 1 %)
// and its letter spacing (to 2 % of the size), then with each to its limit (97 to 103 %, -3 to +6 %);
// (a line may take up to 1 % of glyph scale towards its neighbours' with its word spaces alone); and
// the page draws the scaled glyphs, so that the line's ink reaches the column's edge.
TEST(LineBreaking, GlyphScaleAndLetterSpacingWithinLimitsAndDrawn) {
  Document doc(Fixed::fromPoints(400), Fixed::fromPoints(700), 1);
  FolioBoxRecord r = Column(99, 690);
  r.left = Fixed::fromPoints(10), r.right = Fixed::fromPoints(109), r.top = Fixed::fromPoints(10);
  Box& box = doc.addBox(r);
  std::string text;
  for (int i = 0; i < 3; ++i) text += std::string(kHarbour) + "\r";
  box.story = Body(text);
  HostCaches caches;
  auto layout = LayoutOfBox(caches, doc, box);
  const double eps = 1e-3;
  const LaidLine* widened = nullptr;
  const LaidLine* narrowed = nullptr;
  for (const LaidLine& line : layout->lines) {
    if (!line.justified) continue;
    SCOPED_TRACE(LineText(box.story, line));
    const double g = line.horizontalScale, spaces = line.wordSpace / g;
    EXPECT_GE(g, 0.97 - eps);
    EXPECT_LE(g, 1.03 + eps);
    if (g > 1.01 + eps) {
      EXPECT_NEAR(spaces, 1.33, 0.01) << "word spaces at their most before the glyphs widen beyond 1 %";
    }
    if (g < 0.99 - eps) {
      EXPECT_NEAR(spaces, 0.80, 0.01) << "word spaces at their least before the glyphs narrow beyond 1 %";
    }
    if (line.letterSpace > eps) {
      EXPECT_GE(g, 1.01 - eps) << "glyphs widened 1 % before letters are spaced";
      EXPECT_NEAR(spaces, 1.33, 0.01) << "word spaces at their most before letters are spaced";
    }
    if (line.letterSpace < -eps) {
      EXPECT_LE(g, 0.99 + eps) << "glyphs narrowed 1 % before letters tighten";
      EXPECT_NEAR(spaces, 0.80, 0.01) << "word spaces at their least before letters tighten";
    }
    if (g > 1.01 + eps) {
      EXPECT_GE(line.letterSpace, 0.02 - eps) << "letters spaced 2 % before glyphs widen further";
    }
    if (g < 0.99 - eps) {
      EXPECT_LE(line.letterSpace, -0.02 + eps) << "letters tightened 2 % before glyphs narrow further";
    }
    EXPECT_LE(line.letterSpace, 0.06 + eps);
    EXPECT_GE(line.letterSpace, -0.03 - eps);
    const char last = box.story.chars()[line.end - 1] == ' ' ? box.story.chars()[line.end - 2]
                                                             : box.story.chars()[line.end - 1];
    const bool letterLast = std::isalpha(static_cast<unsigned char>(last)) || line.hyphenated;
    if (letterLast && g > 1.005 && (!widened || g > widened->horizontalScale)) widened = &line;
    if (letterLast && g < 0.995 && (!narrowed || g < narrowed->horizontalScale)) narrowed = &line;
  }
  ASSERT_NE(widened, nullptr) << "the fixture must widen a line's glyphs";
  ASSERT_NE(narrowed, nullptr) << "the fixture must narrow a line's glyphs";
  DrawnPage drawn(doc, caches);
  for (const LaidLine* line : {widened, narrowed}) {
    SCOPED_TRACE(LineText(box.story, *line));
    EXPECT_NEAR(line->x + line->width, 109, 0.05);
    // Drawn at its natural width the ink would stop (or run on) about 3 points from the edge.
    EXPECT_NEAR(drawn.RightmostInk(100, 115, line->baseline - 5, line->baseline), 109, 0.8);
  }
}

// A paragraph's last line that the breaking took with its word spaces, glyphs and letters tightened
// is set so: it ends at the column's edge and the page shows all of it.
TEST(LineBreaking, LastLineIsSetWithTheShrinkItWasTakenWith) {
  Document doc(Fixed::fromPoints(200), Fixed::fromPoints(200), 1);
  FolioBoxRecord r = Column(kBodyColumn, 190);
  r.left = Fixed::fromPoints(36), r.right = Fixed::fromPoints(36 + kBodyColumn), r.top = Fixed::fromPoints(10);
  Box& box = doc.addBox(r);
  box.story = Body(kLateBoats);
  HostCaches caches;
  auto layout = LayoutOfBox(caches, doc, box);
  const double right = 36 + kBodyColumn;
  for (const LaidLine& line : layout->lines) EXPECT_LE(line.x + line.width, right + 0.01) << LineText(box.story, line);
  const LaidLine& last = layout->lines.back();
  ASSERT_EQ(LineText(box.story, last).substr(LineText(box.story, last).size() - 6), "years.");
  ASSERT_LT(last.wordSpace, 1) << "the fixture's last line must be wider than the column at its natural width";
  EXPECT_NEAR(last.x + last.width, right, 0.05);
  DrawnPage drawn(doc, caches);
  EXPECT_LE(drawn.RightmostInk(right - 20, right + 15, last.baseline - 7, last.baseline), right + 0.5);
}

// No line runs past its column in the demo newsroom's stories and in long prose, justified or ragged,
// in the body column, a narrower and a wider one; the typography report counts such a line.
TEST(LineBreaking, NoLineWiderThanItsColumn) {
  Colours colours;
  for (const char* file : {FOLIO_DEMO_STORIES, FOLIO_PROSE}) {
    const std::vector<std::string> texts = ReadTexts(file);
    ASSERT_GT(texts.size(), 5u) << file;
    for (double width : {72.0, kBodyColumn, 210.0}) {
      for (int alignment : {3, 0}) {
        int lines = 0, over = 0;
        std::string first;
        for (const std::string& text : texts) {
          Story story = Body(text, alignment);
          TextLayout layout = LayOut(story, Column(width), {}, colours, true);
          for (const LaidLine& line : layout.lines) {
            ++lines;
            if (line.x + line.width <= width + SpacingTally::kOverWide) continue;
            if (over++ == 0) first = LineText(story, line) + " " + std::to_string(line.x + line.width);
          }
        }
        EXPECT_EQ(over, 0) << file << " at " << width << " alignment " << alignment << " of " << lines
                           << " lines, first: " << first;
      }
    }
  }
  TextLayout twoLines;
  twoLines.lines.resize(2);
  for (LaidLine& line : twoLines.lines) line.x = 10, line.width = 99, line.slotRight = 109;
  twoLines.lines[1].width = 100;
  SpacingTally tally;
  tally.add(twoLines);
  EXPECT_EQ(tally.overWide, 1);
  EXPECT_NE(tally.describe().find(" over-wide 1"), std::string::npos) << tally.describe();
}

}  // namespace
}  // namespace folio::host::text
