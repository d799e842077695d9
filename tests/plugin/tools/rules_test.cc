// Rules along the sides of a box: the end points of each side, the settings they are drawn with, the
// tag and the group, and the refusals.
#include "plugin/tools/rules.h"

#include "plugin/tools/operations.h"
#include "tests/plugin/tools/tools_fixture.h"

namespace folio::testing {
namespace {

using tools::Bounds;
using tools::RuleBounds;
using tools::RuleSide;

// Bounds are {top, left, bottom, right} and the box is 50 points high by 100 wide. A top or bottom
// rule is a horizontal line at top − d or bottom + d. A left or right rule is a vertical line at
// left − d or right + d when extended. Extending pushes the line's ends d beyond the box at both
// ends.
TEST(RuleBoundsTest, EachSideStandsWhereTheTableSays) {
  const int32_t d = Fixed::fromInches(0.08);  // 377487: 5.76 points, truncated
  ASSERT_EQ(d, 377487);
  const int32_t hundred = 100 * 65536, fifty = 50 * 65536;
  // The box runs from 0 to 50 points down and from 0 to 100 points across, in 16.16 units.
  const Bounds box{0, 0, fifty, hundred};
  struct Case {
    RuleSide side;
    bool extended;
    Bounds expected;
  } cases[] = {
      {RuleSide::kTop, true, {-d, -d, -d, hundred + d}},
      {RuleSide::kTop, false, {-d, -d, -d, hundred + d}},  // the top rule is extended regardless
      {RuleSide::kBottom, true, {fifty + d, -d, fifty + d, hundred + d}},
      {RuleSide::kBottom, false, {fifty + d, 0, fifty + d, hundred}},
      {RuleSide::kLeft, true, {-d, -d, fifty + d, -d}},
      {RuleSide::kLeft, false, {0, 0, fifty, 0}},  // the distance is ignored: on the edge
      {RuleSide::kRight, true, {-d, hundred + d, fifty + d, hundred + d}},
      {RuleSide::kRight, false, {0, hundred, fifty, hundred}},
  };
  // The side is cast to int so that the message of a failing row can print it.
  for (const Case& c : cases) {
    EXPECT_EQ(RuleBounds(c.side, box, d, c.extended), c.expected)
        << static_cast<int>(c.side) << " extended " << c.extended;
  }
}

class RulesTest : public ToolsTest {};

// The settings file is read through ReadRuleSettings, so the "[Story Rule]" section and its keys
// are what the code looks up. "YES" must read as extended, and the distance 0.08 inch is the same
// 377487 as in RuleBoundsTest.
TEST_F(RulesTest, AdRuleSettingExtendsTheBottomRuleAndTheLineIsTaggedAndGrouped) {
  WriteSettings("[Story Rule]\nadrule=YES\nRuleWidth=0.5\nRuleDistance=0.08\n");
  tools::RuleSettings rule = tools::ReadRuleSettings();
  EXPECT_TRUE(rule.extended);
  BoxHandle box = Text(0, 0, 50, 100);
  ASSERT_EQ(CreateBottomLine(box, rule.width, rule.distance, rule.extended), 1);

  BoxHandle line = OneTagged("BottomLine");
  // 377487 is d in 16.16 units. The bottom rule lies d below the 50-point bottom and spans from d
  // left of 0 to d right of 100.
  EXPECT_EQ(BoundsOf(line), (Bounds{Pt(50) + 377487, -377487, Pt(50) + 377487, Pt(100) + 377487}));
  const FolioBoxRecord& r = RecordOf(line);
  EXPECT_EQ(r.shape, kShapeLine);
  EXPECT_EQ(r.frameWidth, Pt(0.5));
  // A shade of 100 is checked alongside the 0.5-point frame width that RuleWidth gave.
  EXPECT_EQ(r.frameShade, 100);
  BoxTag tag;
  EXPECT_TRUE(ReadBoxTagValues(line, kScopeBox, &tag)) << "rules are tagged on the box itself";
  // A new group of two, box first, selected.
  const host::Box* group = document_->find(document_->find(box)->group);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->members, (std::vector<BoxHandle>{box, line}));
  EXPECT_EQ(host_.GetCurrentBox(), group->handle);
}

// Lower-case "no" must turn extension off. A width that is not a number, and an empty distance,
// must both fall back to 0.5 and 0.08.
TEST_F(RulesTest, AdRuleNoKeepsTheBottomRuleToTheBoxWidthAndBadNumbersReadAsDefaults) {
  WriteSettings("[Story Rule]\nadrule=no\nRuleWidth=thick\nRuleDistance=\n");
  tools::RuleSettings rule = tools::ReadRuleSettings();
  EXPECT_FALSE(rule.extended);
  EXPECT_DOUBLE_EQ(rule.width, 0.5);
  EXPECT_DOUBLE_EQ(rule.distance, 0.08);
  BoxHandle box = Text(0, 0, 50, 100);
  CreateBottomLine(box, rule.width, rule.distance, rule.extended);
  // Unextended, the bottom rule still sits d below the box but keeps to the box's own 0 to 100
  // points across.
  EXPECT_EQ(BoundsOf(OneTagged("BottomLine")), (Bounds{Pt(50) + 377487, 0, Pt(50) + 377487, Pt(100)}));
}

// The group spans 100 to 300 points both down and across, so its right rule is a vertical line at
// 300 + d from 100 − d to 300 + d, with d being 0.1 inch. The line joins the existing group
// instead of starting a new one.
TEST_F(RulesTest, ARuleOnAGroupJoinsThatGroupAlongItsBounds) {
  BoxHandle a = Text(100, 100, 200, 300), b = Text(200, 100, 300, 300);
  BoxHandle group = Group({a, b});
  ASSERT_EQ(CreateRightLine(group, 1, 0.1, true), 1);
  BoxHandle line = OneTagged("RightLine");
  const int32_t d = Fixed::fromInches(0.1);
  EXPECT_EQ(BoundsOf(line), (Bounds{Pt(100) - d, Pt(300) + d, Pt(300) + d, Pt(300) + d}));
  EXPECT_EQ(GroupCount(), 1u) << "no new group is made";
  EXPECT_EQ(document_->find(line)->group, document_->find(a)->group);
  EXPECT_EQ(document_->find(document_->find(a)->group)->members.size(), 3u);
}

// The outer group holds the inner group and c. After the rule, one flat group must hold a, b, c
// and the line: 4 members.
TEST_F(RulesTest, NestedGroupsAreFlattenedFirst) {
  BoxHandle a = Text(100, 100, 200, 300), b = Text(200, 100, 300, 300), c = Text(300, 100, 400, 300);
  BoxHandle inner = Group({a, b});
  Group({inner, c});
  // Group selects the group it makes, so the current box is the outer group.
  CreateTopLine(host_.GetCurrentBox(), 0.5, 0, false);
  EXPECT_EQ(GroupCount(), 1u);
  EXPECT_EQ(document_->find(document_->find(a)->group)->members.size(), 4u);
}

// Refusal must leave no line, no group and exactly one message.
TEST_F(RulesTest, ABoxOffTheFirstPageGetsNoRule) {
  BoxHandle box = Text(0, 0, 50, 100);
  document_->find(box)->page = 2;
  EXPECT_EQ(CreateLeftLine(box, 0.5, 0.08, false), 0);
  EXPECT_TRUE(Tagged("LeftLine").empty());
  EXPECT_EQ(GroupCount(), 0u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "Message|Selected Box is not Placed On Page-1. Place It on Page-1 and Then Apply Operation.");
}

// Tool mode 2 is set before the call, so the test can tell whether the rule code changes the mode
// and then restores it.
TEST_F(RulesTest, ToolModeIsPutBack) {
  host_.SetToolMode(2);
  BoxHandle box = Text(0, 0, 50, 100);
  CreateTopLine(box, 0.5, 0.08, false);
  EXPECT_EQ(host_.GetToolMode(), 2);
}

}  // namespace
}  // namespace folio::testing
