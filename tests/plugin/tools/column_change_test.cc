// Column change: widths of N columns on the grid, the headline style sheet by N, a story group
// re-widthed with its rules drawn again, and the refusals.
#include "plugin/tools/column_change.h"

#include "plugin/settings/settings.h"
#include "plugin/tools/fitting.h"
#include "plugin/tools/operations.h"
#include "tests/plugin/tools/tools_fixture.h"

namespace folio::testing {
namespace {

// The expected values follow columns × 1.673 in plus (columns − 1) gutters of 0.141 in, in points:
// for 2 columns, 3.346 + 0.141 = 3.487 in × 72 = 251.064 pt, and 251.064 × 65536 = 16453730.3,
// truncated to 16453730; half a column adds half a gutter, so 1.5 gives 2.58 in, or 185.76 pt.
TEST(ColumnsWidthTest, WidthsOfTheDefaultGridTruncateToSixteenSixteen) {
  struct Case {
    double columns;
    int32_t fixed;  // worked by hand: points × 65536, truncated
  } cases[] = {
      {1, 7894204},     // 120.456 pt
      {1.5, 12173967},  // 185.76 pt
      {2, 16453730},    // 251.064 pt
      {3, 25013256},    // 381.672 pt
      {8, 67810885},    // 1034.712 pt
  };
  for (const Case& c : cases) EXPECT_EQ(tools::ColumnsWidth(c.columns, 1.673, 0.141), c.fixed) << c.columns;
}

// Within a tenth of 1.5 picks the one-and-a-half sheet (1.45 does); otherwise 2.5 and 3.5 fall to
// the whole-column key below them, and every count from 4.5 up, 8 included, shares the four-column
// key.
TEST(HeadlineStyleKeyTest, OneAndAHalfWithinATenthAndWholeColumnsAbove) {
  struct Case {
    double columns;
    const char* key;
  } cases[] = {{1, "Single Column"},         {1.45, "One And Half Column"},
               {1.5, "One And Half Column"}, {2, "Double Column"},
               {2.5, "Double Column"},       {3.5, "Triple Column"},
               {4.5, "Four Column"},         {8, "Four Column"}};
  for (const Case& c : cases) EXPECT_STREQ(tools::HeadlineStyleKey(c.columns).key, c.key) << c.columns;
}

class ColumnChangeTest : public ToolsTest {};

// The box's left edge is at 72 pt, so its new right edge is that plus the 2.5-column width; its
// text columns come out as 2, the whole part of 2.5, while the plug-in state remembers 2.5 itself.
TEST_F(ColumnChangeTest, ASingleBoxTakesTheWidthAndTheTextColumns) {
  BoxHandle box = Text(100, 72, 200, 200);
  ASSERT_EQ(ChangeColumn(2.5), 1);
  const FolioBoxRecord& r = RecordOf(box);
  EXPECT_EQ(r.right, Pt(72) + tools::ColumnsWidth(2.5, 1.673, 0.141));
  EXPECT_EQ(r.columns, 2);
  EXPECT_EQ(r.gutter, Fixed::fromInches(0.141));
  EXPECT_EQ(r.bottom, Pt(200)) << "no fit without Shift";
  EXPECT_DOUBLE_EQ(State().tools.currentColumns, 2.5);
  // Any other box only changes its width.
  BoxHandle picture = Make(kContentPicture, 300, 72, 400, 100);
  ChangeColumn(1);
  EXPECT_EQ(RecordOf(picture).right, Pt(72) + 7894204);
  EXPECT_EQ(RecordOf(picture).columns, 1);
}

TEST_F(ColumnChangeTest, AStoryGroupIsReWidthedStackedAndItsRulesDrawnAgain) {
  // The settings name "Head Two" as the two-column headline sheet; it is defined at 18 points so
  // that the headline's size after the change shows which sheet was applied.
  WriteSettings("[HEADLINE STYLESHEETS]\nDouble Column=Head Two\n");
  host::text::CharAttrs big;
  big.size = 18;
  document_->styles().define("Head Two", big, host::text::ParagraphAttrs{});
  BoxHandle headline = Text(100, 72, 130, 200, "Headline1");
  SetText(headline, "Harbour vote");
  BoxHandle subhead = Text(130, 72, 150, 200, "Headline2");
  BoxHandle body = Text(150, 72, 300, 200, "BODYTEXT");
  BoxHandle story = Group({headline, subhead, body});
  // The rules are drawn 0.08 in beyond the story; the bottom rule goes on whichever box the host
  // holds current once the top rule is made, and the check below confirms both exist before the
  // change.
  CreateTopLine(story, 0.5, 0.08, false);
  CreateBottomLine(host_.GetCurrentBox(), 0.5, 0.08, false);
  ASSERT_EQ(Tagged("TopLine").size() + Tagged("BottomLine").size(), 2u);

  ASSERT_EQ(ChangeColumn(2), 1);
  const int32_t right = Pt(72) + 16453730;
  EXPECT_EQ(RecordOf(body).right, right);
  EXPECT_EQ(RecordOf(body).columns, 2);
  EXPECT_EQ(RecordOf(headline).right, right);
  EXPECT_EQ(document_->find(headline)->story.attrsAt(0).size, 18) << "the two-column headline style";
  // The headline was fitted in headline mode: one line of 18 points.
  EXPECT_EQ(RecordOf(headline).bottom, Pt(100) + Pt(tools::HeadlineHeight(1, 18)));
  EXPECT_EQ(RecordOf(subhead).top, RecordOf(headline).bottom);
  // Stacked directly under the refitted headline, the subhead keeps a depth of 0.276 in.
  EXPECT_EQ(RecordOf(subhead).bottom, RecordOf(subhead).top + Fixed::fromInches(0.276));
  EXPECT_EQ(RecordOf(subhead).right, right);
  // The rules stand around the new width, in one group with the story.
  ASSERT_EQ(Tagged("TopLine").size(), 1u);
  ASSERT_EQ(Tagged("BottomLine").size(), 1u);
  EXPECT_EQ(RecordOf(OneTagged("TopLine")).right, right + Fixed::fromInches(0.08));
  EXPECT_EQ(GroupCount(), 1u);
  // Three story boxes plus the top and bottom rules drawn again make five members; the old rules
  // are replaced rather than added to, since each tag is still found only once.
  EXPECT_EQ(document_->find(document_->find(body)->group)->members.size(), 5u);
}

// A group holding a box tagged as a cabinet picture is refused with a message and keeps its width.
TEST_F(ColumnChangeTest, CabinetPicturesAndLargeGroupsAreLeftAlone) {
  BoxHandle picture = Make(kContentPicture, 100, 72, 200, 200, "Cabinet Picture", kScopeBox);
  BoxHandle caption = Text(200, 72, 230, 200, "Cabinet Picture Caption");
  Group({picture, caption});
  EXPECT_EQ(ChangeColumn(3), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "FolioSet Ver(2.0)|Changing Column is Not Allowed in Cabinet Picture.");
  EXPECT_EQ(RecordOf(picture).right, Pt(200));

  std::vector<BoxHandle> five;
  for (const char* e : {"Headline1", "Headline2", "Headline3", "ShoulderHead", "BODYTEXT"})
    five.push_back(Text(300, 72, 320, 200, e));
  // Five boxes carrying all of these tags form a group the change leaves alone: each right edge
  // stays at 200 pt.
  Group(five);
  EXPECT_EQ(ChangeColumn(3), 0);
  for (BoxHandle b : five) EXPECT_EQ(RecordOf(b).right, Pt(200));
}

TEST_F(ColumnChangeTest, NoSelectionOrAnotherPageChangesNothing) {
  EXPECT_EQ(ChangeColumn(2), 0);
  BoxHandle box = Text(100, 72, 200, 200);
  document_->find(box)->page = 2;
  EXPECT_EQ(ChangeColumn(2), 0);
  EXPECT_EQ(RecordOf(box).right, Pt(200));
  // Across both refusals only one message is recorded, and it is shown under the "Message" title.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].substr(0, 8), "Message|");
}

// Unlike ChangeColumn, AdjustColumn leaves the right edge at 300 pt and changes only the column
// count.
TEST_F(ColumnChangeTest, AdjustColumnSetsTheTextColumnsOnly) {
  BoxHandle box = Text(100, 72, 200, 300);
  ASSERT_EQ(AdjustColumn(3), 1);
  EXPECT_EQ(RecordOf(box).columns, 3);
  EXPECT_EQ(RecordOf(box).right, Pt(300));
}

}  // namespace
}  // namespace folio::testing
