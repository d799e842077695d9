// Fitting a text box to its text on the host's real layout (Pango, real fonts): the 3-point steps,
// the 9-point margin, the fitting modes and the headline table; fitting a picture box.
#include "plugin/tools/fitting.h"

#include <cmath>

#include "plugin/tools/operations.h"
#include "tests/plugin/tools/tools_fixture.h"

namespace folio::testing {
namespace {

// Three paragraphs, each ended by '\r' except the last, in the 10-point Times that SetText applies
// by default. The text is long enough that a 120-point-wide, 30-point-high box overflows, while a
// 500-point-high box has room to spare.
const char* const kStory =
    "The harbour board met on Tuesday to decide whether the old quay should be rebuilt in stone or left "
    "to the sea, and the meeting ran well into the evening.\r"
    "Fishermen spoke first. Their boats have tied up at the quay for three generations, and they asked "
    "the board to keep the berths open while the work goes on.\r"
    "The engineer's report puts the cost at four million, half of it from the state.";

// The rows sit at and between the table's breakpoints, so a maintainer can see which allowance
// each size gets. For example, 37 gets 11.5, between 36's 11 and 38's 12, while 34 gets 11
// although 28 gets 15. The size 8 gets the same 8 as 12.
TEST(HeadlineTableTest, AllowancesAndTheWorkedHeight) {
  struct Case {
    double size, t;
  } cases[] = {{12, 8},    {16, 9},  {18.5, 9}, {26, 15}, {28, 15}, {34, 11}, {36, 11},
               {37, 11.5}, {38, 12}, {39, 12},  {41, 12}, {42, 13}, {72, 13}, {8, 8}};
  // The size is streamed after each comparison so that a failing row names itself.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(tools::HeadlineAllowance(c.size), c.t) << c.size;
  EXPECT_NEAR(tools::HeadlineHeight(2, 36), 92.48, 1e-9);  // 12 + 2 × (30.24 + 11 − 1)
}

class FittingTest : public ToolsTest {
 protected:
  // Whether the text overflows with the box's bottom at a height (points) from its top; the box is
  // left as it was.
  bool OverflowsAt(BoxHandle box, int32_t height) {
    FolioBoxRecord& r = document_->find(box)->record;
    const int32_t saved = r.bottom;
    r.bottom = r.top + height;
    bool overflows = host_.GetLastLineMarker(box) == kLinesOverflow;
    r.bottom = saved;
    return overflows;
  }
  // Both the height and the result are in the record's 16.16 units, the same units as Pt and
  // tools::kFitStep.
  int32_t Height(BoxHandle box) { return RecordOf(box).bottom - RecordOf(box).top; }
};

// The box starts at 30 points high and overflowing. After fitting, its height must be 30 points
// plus a whole number of steps, and the smallest such height that shows all the text.
TEST_F(FittingTest, AnOverflowingBoxGrowsInThreePointStepsUntilTheTextShows) {
  BoxHandle box = Text(100, 72, 130, 192);
  SetText(box, kStory);
  ASSERT_EQ(host_.GetLastLineMarker(box), kLinesOverflow);
  ASSERT_EQ(FitBoxToText(box), 1);
  const int32_t h = Height(box);
  EXPECT_EQ((h - Pt(30)) % tools::kFitStep, 0);
  EXPECT_GT(h, Pt(30));
  EXPECT_FALSE(OverflowsAt(box, h));
  EXPECT_TRUE(OverflowsAt(box, h - tools::kFitStep)) << "one step less would not do";
  // Growth moves only the bottom, so the top stays at 100 points.
  EXPECT_EQ(RecordOf(box).top, Pt(100));
}

// The box starts 500 points high with space below the text. Subtracting the margin from the fitted
// height recovers the last shrinking step. That step must be 500 points minus whole steps, must
// overflow, and one step more must not.
TEST_F(FittingTest, ABoxWithRoomShrinksUntilTheTextOverflowsThenGrowsNinePoints) {
  BoxHandle box = Text(100, 72, 600, 192);
  SetText(box, kStory);
  ASSERT_EQ(host_.GetLastLineMarker(box), kLinesSpaceBelow);
  ASSERT_EQ(FitBoxToText(box), 1);
  const int32_t h = Height(box);
  const int32_t lastStep = h - tools::kFitMargin;  // where shrinking stopped
  EXPECT_EQ((Pt(500) - lastStep) % tools::kFitStep, 0);
  EXPECT_TRUE(OverflowsAt(box, lastStep));
  EXPECT_FALSE(OverflowsAt(box, lastStep + tools::kFitStep));
  EXPECT_FALSE(OverflowsAt(box, h));
}

// All three boxes are the same 120 points wide and hold the same text, so the plain fit is the
// reference for both modes.
TEST_F(FittingTest, ModesAdjustTheFittedHeight) {
  BoxHandle plain = Text(100, 72, 600, 192), crosser = Text(100, 250, 600, 370),
            caption = Text(100, 400, 600, 520);
  for (BoxHandle b : {plain, crosser, caption}) SetText(b, kStory);
  FitBoxToText(plain);
  LayoutTools& modes = State().tools;
  modes.crosserMode = true;
  FitBoxToText(crosser);
  // The mode flags live in the shared State. Crosser mode is switched off again so that it does
  // not also apply to the caption fits below.
  modes.crosserMode = false;
  EXPECT_EQ(Height(crosser), Height(plain) - 0x3B333);
  modes.captionMode = true;
  modes.currentColumns = 1.0;
  FitBoxToText(caption);
  EXPECT_EQ(Height(caption), Height(plain) + Pt(3));
  // The caption box already carries the first fit's 3 extra points. Its height must still come out
  // as the plain height plus 5, not plus 8.
  modes.currentColumns = 1.5;
  FitBoxToText(caption);  // fits from scratch, then the wider caption's 5 points
  EXPECT_EQ(Height(caption), Height(plain) + Pt(5));
}

// The headline height comes from the line count and the font size, not from the three-point
// search. Two 36-point lines give the 92.48 points worked out in HeadlineTableTest.
TEST_F(FittingTest, HeadlineModeUsesTheLinesAndTheFontSize) {
  BoxHandle headline = Text(100, 72, 110, 400);
  SetText(headline, "Storm closes\rthe harbour", "Times", 36);
  State().tools.headlineMode = true;
  ASSERT_EQ(FitBoxToText(headline), 1);
  EXPECT_EQ(host_.GetLineCount(headline), 2);
  EXPECT_EQ(Height(headline), Fixed::fromPoints(92.48));
}

// Each refusal returns 0 and leaves the box as it was. The group case must produce exactly one
// message, and the box on page 2 must produce a message whose first 13 characters are
// "FitBoxtoText|".
TEST_F(FittingTest, GroupsLinesPicturesAndOtherPagesAreLeftAlone) {
  BoxHandle a = Text(100, 72, 130, 192), b = Text(200, 72, 230, 192);
  SetText(a, kStory);
  BoxHandle group = Group({a, b});
  EXPECT_EQ(FitBoxToText(group), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Information|Selected Box is a Group Box, Please Select Individual Box");
  EXPECT_EQ(Height(a), Pt(30));

  BoxHandle picture = Make(kContentPicture, 300, 72, 400, 192);
  EXPECT_EQ(FitBoxToText(picture), 0);
  BoxHandle other = Text(100, 72, 130, 192);
  SetText(other, kStory);
  // The page is changed straight on the host's box, with no host call, just to put the box off the
  // first page.
  document_->find(other)->page = 2;
  EXPECT_EQ(FitBoxToText(other), 0);
  EXPECT_EQ(messages_.back().substr(0, 13), "FitBoxtoText|");
  EXPECT_EQ(Height(other), Pt(30));
}

// An empty 300-point-high box still shrinks: it must end up below 30 points but above the bare
// margin, and must not overflow.
TEST_F(FittingTest, TextThatCanNeverFitAndEmptyTextStop) {
  BoxHandle empty = Text(100, 72, 400, 192);
  EXPECT_EQ(FitBoxToText(empty), 1);  // down to its one empty line, plus the margin
  EXPECT_LT(Height(empty), Pt(30));
  EXPECT_GT(Height(empty), tools::kFitMargin);
  EXPECT_NE(host_.GetLastLineMarker(empty), kLinesOverflow);
  // A column narrower than a letter: growth ends at the page's height.
  BoxHandle narrow = Text(0, 72, 10, 72.5);
  SetText(narrow, kStory);
  EXPECT_EQ(FitBoxToText(narrow), 1);
  EXPECT_LE(Height(narrow), Pt(792) + tools::kFitStep);
}

}  // namespace
}  // namespace folio::testing
