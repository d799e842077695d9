// Hyphenation, line breaking and the spacing of set text.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>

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

std::string LineText(const Story& story, const LaidLine& line) {
  return story.chars().substr(line.start, line.end - line.start);
}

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
      {"knowledge", "en-US", {5}},        {"knowledge", "en-GB", {4}},
      {"progress", "en-US", {}},          {"progress", "en_GB", {3}},
      {"hyphenation", "", {2, 6}},        {"hyphenation", "en-gb", {2, 6, 7}},
      {"Hyphenation", "en-US", {2, 6}},   {"hyphenation", "xx-YY", {2, 6}},  // no such dictionary: English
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
    ASSERT_GE(LongestHyphenRun(LayOut(free, Column(60), {}, colours)), 3) << "the fixture must need the limit";
    for (int limit : {1, 2}) {
      Story story = Body(longWords, alignment);
      story.paragraph(0).hyphensInRow = limit;
      EXPECT_LE(LongestHyphenRun(LayOut(story, Column(60), {}, colours)), limit) << limit;
    }
    Story none = Body(longWords, alignment);
    none.paragraph(0).hyphenation = 0;  // a headline's style sheet
    EXPECT_EQ(LongestHyphenRun(LayOut(none, Column(60), {}, colours)), 0);

    Story capitals = Body("Internationally Telecommunications Infrastructure Representatives", alignment);
    EXPECT_EQ(LongestHyphenRun(LayOut(capitals, Column(60), {}, colours)), 0);
    capitals.paragraph(0).hyphenateCapitals = true;
    EXPECT_GT(LongestHyphenRun(LayOut(capitals, Column(60), {}, colours)), 0);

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
      {"the water\xAD" "front developments", "the water\xAD", "the water-"},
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
    if (totalFit.lines[i].justified) EXPECT_NEAR(totalFit.lines[i].width, 99, 0.05) << i;
  EXPECT_FALSE(totalFit.lines.back().justified);
  EXPECT_LT(totalFit.lines.back().width, 99);
}

// The algorithm alone, on items: filling the first line leaves the next word alone on a line with
// nothing to stretch; total fit takes a word down and sets two moderately loose lines.
TEST(LineBreaking, TotalFitOnItems) {
  auto box = [](double w) { return BreakItem{BreakItem::kBox, w}; };
  const BreakItem glue{BreakItem::kGlue, 10, 5, 3};
  const BreakItem never{BreakItem::kPenalty, 0, 0, 0, BreakItem::kNever};
  const BreakItem fill{BreakItem::kGlue, 0, 1e6};
  const BreakItem forced{BreakItem::kPenalty, 0, 0, 0, BreakItem::kForced};
  //                                   0         1     2         3     4         5     6         7     8
  const std::vector<BreakItem> items = {box(30), glue, box(30), glue, box(20), glue, box(60), glue, box(40),
                                        never,   fill, forced};
  BreakRules rules;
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
  const double scale = 4;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200 * scale, 200 * scale);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  render::DrawPage(cr, doc, 1, caches);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  auto inked = [&](double x0, double x1, double y0, double y1) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int dark = 0;
    for (int y = static_cast<int>(y0 * scale); y < y1 * scale; ++y)
      for (int x = static_cast<int>(x0 * scale); x < x1 * scale; ++x) {
        const unsigned char* p = data + y * stride + x * 4;
        dark += p[3] > 128 && p[0] < 100 && p[1] < 100 && p[2] < 100;
      }
    return dark;
  };
  const double hyphen = HyphenWidth(box.story.attrsAt(0));
  const double right = hyphenated->x + hyphenated->width, base = hyphenated->baseline;
  // A hyphen stands between the baseline and the x-height; nothing of it at the baseline itself.
  EXPECT_GT(inked(right - hyphen, right, base - 4, base - 2), 0);
  EXPECT_EQ(inked(right - hyphen * 0.8, right, base - 1, base + 1), 0);
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace folio::host::text
