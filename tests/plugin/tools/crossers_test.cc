// Crossers, subheads and shoulder heads, and the colour-scheme ring.
#include "plugin/tools/colour_schemes.h"
#include "plugin/tools/operations.h"
#include "tests/plugin/tools/tools_fixture.h"

namespace folio::testing {
namespace {

using tools::BuildSchemeRing;
using tools::ColourScheme;
using tools::SplitColourList;

// Entries are trimmed of spaces and empty ones are dropped, so a trailing or doubled comma adds
// nothing and an empty list gives no names.
TEST(ColourSchemeTest, ListsSplitAtCommasAndShortListsRepeat) {
  EXPECT_EQ(SplitColourList("Blue,"), (std::vector<std::string>{"Blue"}));
  EXPECT_EQ(SplitColourList(" Blue , Red,,Green"), (std::vector<std::string>{"Blue", "Red", "Green"}));
  EXPECT_TRUE(SplitColourList("").empty());

  // One list of two colours, the others of one: two schemes, the one-colour lists alike in both.
  std::array<std::vector<int32_t>, tools::kColourSlots> lists;
  for (auto& list : lists) list = {5};
  lists[tools::kSubheadBox] = {3, 4};
  lists[tools::kCrosserRules] = {};
  std::vector<ColourScheme> ring = BuildSchemeRing(lists);
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0][tools::kSubheadBox], 3);
  EXPECT_EQ(ring[1][tools::kSubheadBox], 4);
  EXPECT_EQ(ring[0][tools::kShoulderHeadBox], ring[1][tools::kShoulderHeadBox]);
  EXPECT_EQ(ring[1][tools::kCrosserRules], 0) << "an empty list gives no colour";

  // More schemes: the ring runs first, last built, ..., second.
  lists[tools::kSubheadBox] = {10, 11, 12, 13};
  ring = BuildSchemeRing(lists);
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_EQ(ring[0][tools::kSubheadBox], 10);
  EXPECT_EQ(ring[1][tools::kSubheadBox], 13);
  EXPECT_EQ(ring[2][tools::kSubheadBox], 12);
  EXPECT_EQ(ring[3][tools::kSubheadBox], 11);
}

class CrosserTest : public ToolsTest {};

// The settings give two subhead background colours, one rule colour and a shoulder colour the host
// does not know, so the subhead ring has two schemes.
TEST_F(CrosserTest, SubheadSchemeStepsColourTheSubheadGroup) {
  WriteSettings(
      "[SUBHEAD COLOR OPTIONS]\nSubHeadColors=Blue,Red,\nSubHeadRuleColors=Green,\n"
      "SubHeadShoulderColors=Nonesuch,\n");
  BoxHandle subhead = Text(100, 72, 120, 200, "Headline2");
  BoxHandle shoulder = Text(80, 72, 100, 200, "ShoulderHead");
  BoxHandle rule = Make(kContentNone, 100, 70, 120, 70, "SubHeadLeftRule", kScopeBox);
  BoxHandle body = Text(120, 72, 300, 200, "BODYTEXT");
  Group({subhead, shoulder, rule, body});
  const int32_t blue = host_.FindColour(0, "Blue", 1), red = host_.FindColour(0, "Red", 1),
                green = host_.FindColour(0, "Green", 1);
  // Both low flag bits start set so the test can see which one a background colour clears.
  document_->find(subhead)->record.flags = 0x03;

  EXPECT_EQ(ApplyColourScheme(1), 3);  // the ring's next after the first: the second list entry
  EXPECT_EQ(RecordOf(subhead).backgroundColour, red);
  EXPECT_EQ(RecordOf(subhead).flags, 0x02) << "setting a background clears the lowest flag bit";
  EXPECT_EQ(RecordOf(rule).frameColour, green);
  EXPECT_EQ(RecordOf(shoulder).backgroundColour, 0) << "a colour the host does not have is none";
  EXPECT_EQ(RecordOf(body).backgroundColour, 0) << "the body is not part of the subhead scheme";
  // A second step wraps the two-scheme ring round to its first scheme, so the subhead returns to
  // blue.
  ApplyColourScheme(1);
  EXPECT_EQ(RecordOf(subhead).backgroundColour, blue);
  ApplyColourScheme(3);  // box-news body
  EXPECT_EQ(RecordOf(body).backgroundColour, host_.FindColour(0, "Green", 1));
}

// The body spans 100–400 pt across and 100–200 pt down, and the slug and head start far from it,
// so every coordinate checked below comes from the tool.
TEST_F(CrosserTest, SlugSitsRuleDistanceInsideTheBodyAndCentredOnIt) {
  BoxHandle body = Text(100, 100, 200, 400, "BODYTEXT");
  SetText(body, "Line one\rLine two");
  BoxHandle slug = Text(10, 10, 30, 40, "Slug1");     // 20 high, 30 wide
  BoxHandle head = Text(0, 10, 12, 40, "Slug1Head");  // 12 high
  Group({body, slug, head});
  State().tools.flowing = true;  // no fit of the body: its bounds stay as given
  ASSERT_EQ(SetCrosserPosition(), 1);
  const int32_t g = Fixed::fromInches(0.1);  // 7.2 points
  // The slug's right edge stands 0.1 in (7.2 pt) inside the body's right edge, at 392.8 pt, and
  // its 30-point width puts its left edge at 362.8 pt.
  EXPECT_EQ(RecordOf(slug).right, Pt(400) - g);
  EXPECT_EQ(RecordOf(slug).left, Pt(400) - g - Pt(30));
  EXPECT_NEAR(Fixed::toPoints(RecordOf(slug).right), 392.8, 1e-4);
  EXPECT_NEAR(Fixed::toPoints(RecordOf(slug).left), 362.8, 1e-4);
  // Vertically the 20-point slug is centred on the body: the body's middle is 150 pt, so the slug
  // runs from 140 to 160.
  EXPECT_EQ(RecordOf(slug).top, Pt(140));
  EXPECT_EQ(RecordOf(slug).bottom, Pt(160));
  EXPECT_EQ(RecordOf(slug).runaroundBottom, Pt(3));
  // The 12-point head sits directly on the slug, from 128 to 140, aligned on its left edge and
  // with no runaround below it.
  EXPECT_EQ(RecordOf(head).bottom, Pt(140));
  EXPECT_EQ(RecordOf(head).top, Pt(128));
  EXPECT_EQ(RecordOf(head).left, RecordOf(slug).left);
  EXPECT_EQ(RecordOf(head).runaroundBottom, 0);
  EXPECT_EQ(GroupCount(), 1u);

  // The slug's width by column widths.
  ASSERT_EQ(SetSlugWidth(0, 1.25), 1);
  EXPECT_EQ(RecordOf(slug).right, RecordOf(slug).left + Fixed::fromPoints(1.25 * 1.673 * 72));
  EXPECT_EQ(RecordOf(head).right, RecordOf(slug).right);
}

// A group with a body but no slug is refused, and the other box is not moved.
TEST_F(CrosserTest, CrosserGroupsWithoutSlugOrBodyAreLeftAlone) {
  BoxHandle body = Text(100, 100, 200, 400, "BODYTEXT");
  BoxHandle other = Text(10, 10, 30, 40, "Headline1");
  Group({body, other});
  EXPECT_EQ(SetCrosserPosition(), 0);
  EXPECT_EQ(RecordOf(other).left, Pt(10));
}

TEST_F(CrosserTest, ShoulderDownMovesTheBoxesOnceAndMarksTheShoulder) {
  BoxHandle shoulder = Text(80, 72, 100, 200, "ShoulderHead");
  BoxHandle subhead = Text(100, 72, 120, 200, "Headline2");
  BoxHandle headline = Text(120, 72, 160, 200, "Headline1");
  Group({shoulder, subhead, headline});
  // The first call moves the shoulder and subhead below the headline, moves the headline up into
  // their place, and writes a shoulder-down mark into the shoulder's content tag.
  ASSERT_EQ(ShoulderDown(), 1);
  EXPECT_EQ(RecordOf(shoulder).top, Pt(80 + 41));  // h1 = 40, plus one point
  EXPECT_EQ(RecordOf(subhead).top, Pt(100 + 41));
  EXPECT_EQ(RecordOf(headline).top, Pt(120 - 20));  // up by h2 = 20
  BoxTag tag;
  ASSERT_TRUE(ReadBoxTagValues(shoulder, kScopeContent, &tag));
  EXPECT_EQ(tag.shoulderDown, 1);
  EXPECT_EQ(tag.storyCode, "S1") << "the rest of the record is kept";
  // With the mark set, a second call is refused and the shoulder stays at 121 pt, so the move
  // never applies twice.
  EXPECT_EQ(ShoulderDown(), 0);
  EXPECT_EQ(RecordOf(shoulder).top, Pt(121));
  EXPECT_EQ(GroupCount(), 1u);
}

// The body is moved up to the headline's bottom at 140 pt and keeps its 100-point depth, so it
// ends at 240 pt.
TEST_F(CrosserTest, CloseUpMovesTheBodyUnderTheHeadlineAndLeavesAnUpShoulderBlock) {
  BoxHandle headline = Text(100, 72, 140, 200, "Headline1");
  BoxHandle subhead = Text(150, 72, 170, 200, "Headline2");
  BoxHandle body = Text(200, 72, 300, 200, "BODYTEXT");
  Group({headline, subhead, body});
  ASSERT_EQ(CloseUpUnderHeadline(), 1);
  EXPECT_EQ(RecordOf(body).top, Pt(140));
  EXPECT_EQ(RecordOf(body).bottom, Pt(240));
  EXPECT_EQ(RecordOf(subhead).top, Pt(150)) << "no shoulder moved down: the subhead stays";
  EXPECT_EQ(GroupCount(), 1u);
}

// The subhead is formatted for five columns and takes the sheet named for four columns; that sheet
// is defined at 21 points so the check can tell it was applied.
TEST_F(CrosserTest, SubheadTakesItsColourShadeAndTheFourColumnSheetFromFiveColumns) {
  WriteSettings(
      "[SUBHEAD SETTINGS]\nSubHead Color(B&W)=Cyan\nSubHead Shade=30\n"
      "SubHead StyleSheet 4 col=Sub Four\n");
  host::text::CharAttrs attrs;
  attrs.size = 21;
  document_->styles().define("Sub Four", attrs, host::text::ParagraphAttrs{});
  BoxHandle subhead = Text(100, 72, 200, 300, "Headline2");
  SetText(subhead, "Quay plans");
  // The shoulder-text flag and a leftover shoulder string are set beforehand so the test can see
  // the formatting clear both.
  State().tools.shoulderText = true;
  std::string shoulder = "left over";
  ASSERT_EQ(FormatSubhead(subhead, 5, &shoulder), 1);
  EXPECT_EQ(RecordOf(subhead).backgroundColour, host_.FindColour(0, "Cyan", 1));
  EXPECT_EQ(RecordOf(subhead).backgroundShade, 30);
  EXPECT_EQ(document_->find(subhead)->story.attrsAt(0).size, 21);
  EXPECT_TRUE(shoulder.empty());
  EXPECT_FALSE(State().tools.shoulderText);
  EXPECT_NE(host_.GetLastLineMarker(subhead), kLinesOverflow) << "fitted to its text";
}

// The bullet character comes from the settings and goes before each paragraph but not after the
// final return: in "*First point\r*Second point\r" the second bullet is character 13, just after
// the first paragraph's return at 12, and it carries the 7-point ZapfDingbats setting checked
// here.
TEST_F(CrosserTest, CrosserGetsBulletsBeforeEachParagraph) {
  WriteSettings(
      "[CROSSER SETTINGS]\nCrosser Bullet Character=*\nCrosser Bullet Font Size=7\n"
      "Screen Color(B&W)=Yellow\n");
  BoxHandle crosser = Text(100, 72, 110, 300, "BODYTEXT");
  SetText(crosser, "First point\rSecond point\r");
  ASSERT_EQ(FormatCrosser(crosser), 1);
  EXPECT_EQ(document_->find(crosser)->story.chars(), "*First point\r*Second point\r");
  EXPECT_EQ(document_->find(crosser)->story.attrsAt(13).size, 7);
  EXPECT_EQ(document_->find(crosser)->story.attrsAt(13).font, "ZapfDingbats");
  EXPECT_EQ(RecordOf(crosser).backgroundColour, host_.FindColour(0, "Yellow", 1));
  EXPECT_NE(host_.GetLastLineMarker(crosser), kLinesOverflow);
}

}  // namespace
}  // namespace folio::testing
