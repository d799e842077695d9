// Editing the page: moving, resizing and snapping on the demo pages' grid (936 x 1548 points,
// margins 54/36/36/36, eight columns with 0.141-inch gutters: columns start every 109.269 points
// from 36 and are 99.117 wide), selecting by clicking, and undo steps.
#include <gtest/gtest.h>

#include <cmath>

#include "host/edit/editor.h"
#include "host/edit/history.h"
#include "host/lyd/lyd_file.h"
#include "sdk/fixed.h"

namespace folio::host::edit {
namespace {

// Edges of a box in points, in the order AddBox writes them into the record and ExpectBounds reads
// them back.
struct Points4 {
  double top, left, bottom, right;
};

// Points to the fixed units that Document and Editor take; 1.5 points becomes 0x18000, and values
// beyond the range clamp.
int32_t F(double points) { return Fixed::fromPoints(points); }

// Adds a text box of the given shape; the value-initialised record leaves every other field zero,
// and the handle returned is what the tests select and check.
BoxHandle AddBox(Document& d, Points4 b, int32_t shape = kShapeRectangle) {
  FolioBoxRecord r{};
  r.shape = shape;
  r.content = kContentText;
  r.top = F(b.top), r.left = F(b.left), r.bottom = F(b.bottom), r.right = F(b.right);
  return d.addBox(r).handle;
}

// Reads the bounds through BoundsOf on what find returns, so h must be a box of d. The 0.002-point
// tolerance absorbs fixed-point rounding and the grid values written to three decimals.
void ExpectBounds(const Document& d, BoxHandle h, Points4 want, const std::string& label) {
  Bounds b = BoundsOf(*d.find(h));
  EXPECT_NEAR(Fixed::toPoints(b.top), want.top, 0.002) << label;
  EXPECT_NEAR(Fixed::toPoints(b.left), want.left, 0.002) << label;
  EXPECT_NEAR(Fixed::toPoints(b.bottom), want.bottom, 0.002) << label;
  EXPECT_NEAR(Fixed::toPoints(b.right), want.right, 0.002) << label;
}

// In the first case the box's left, 145.269, is the second column's start (36 + 109.269). Moved
// 100 it reaches 245.269 and snaps to 254.538, the third column's start, keeping its 99.117 width.
// In another case a box moved 395 down reaches 695 and snaps 5 points on to the other box's top at
// 700.
TEST(EditTest, MovesSnapToColumnsMarginsAndBoxes) {
  struct Case {
    const char* label;
    Points4 box;
    double dx, dy;
    bool snap;
    Points4 want;
  } cases[] = {
      {"100 right lands on the next column",
       {200, 145.269, 300, 244.386},
       100,
       0,
       true,
       {200, 254.538, 300, 353.655}},
      {"snapping off: where it is sent",
       {200, 145.269, 300, 244.386},
       100,
       0,
       false,
       {200, 245.269, 300, 344.386}},
      {"a nudge of a point is not snapped",
       {200, 145.269, 300, 244.386},
       1,
       0,
       false,
       {200, 146.269, 300, 245.386}},
      {"near the top margin", {60, 500, 100, 540}, 0, -3, true, {54, 500, 94, 540}},
      {"the right edge to a column's end", {400, 150, 450, 230}, 10, 0, true, {400, 164.386, 450, 244.386}},
      {"to another box's top", {300, 400, 400, 450}, 0, 395, true, {700, 400, 800, 450}},
      {"far from every line", {300, 400, 400, 450}, 0, 100, true, {400, 400, 500, 450}},
      {"off the left margin to the page edge's margin", {500, 40, 520, 90}, -2, 0, true, {500, 36, 520, 86}},
  };
  // Each case gets a fresh document holding the other box, which is the target of box-edge
  // snapping, and a fresh editor, so no selection carries over.
  for (const Case& c : cases) {
    Document d(F(936), F(1548));
    AddBox(d, {700, 600, 800, 700});  // another box on the page
    BoxHandle h = AddBox(d, c.box);
    d.select(h);
    Editor editor;
    ASSERT_TRUE(editor.moveSelection(d, F(c.dx), F(c.dy), c.snap)) << c.label;
    ExpectBounds(d, h, c.want, c.label);
  }
}

// Resizing keeps a side at least 6 points from its opposite: a top pushed 150 down stops at 194
// above a bottom at 200, and a rule's right stops at 106. A side handle ignores the other axis, as
// dy 99 on the right handle shows.
TEST(EditTest, HandlesResizeWithAMinimumAndSnap) {
  struct Case {
    const char* label;
    Points4 box;
    int32_t shape;
    const char* handle;
    double dx, dy;
    bool snap;
    Points4 want;
  } cases[] = {
      {"bottom right", {100, 400, 200, 500}, kShapeRectangle, "br", 50, 50, false, {100, 400, 250, 550}},
      {"top past the bottom stops at the minimum",
       {100, 400, 200, 500},
       kShapeRectangle,
       "t",
       0,
       150,
       false,
       {194, 400, 200, 500}},
      {"left past the right stops at the minimum",
       {100, 400, 200, 500},
       kShapeRectangle,
       "l",
       300,
       0,
       false,
       {100, 494, 200, 500}},
      {"the side handle moves one side only",
       {100, 400, 200, 500},
       kShapeRectangle,
       "r",
       20,
       99,
       false,
       {100, 400, 200, 520}},
      {"the left side to the margin",
       {100, 60, 200, 300},
       kShapeRectangle,
       "l",
       -20,
       0,
       true,
       {100, 36, 200, 300}},
      {"the right side to a column's end",
       {100, 145.269, 200, 230},
       kShapeRectangle,
       "r",
       10,
       0,
       true,
       {100, 145.269, 200, 244.386}},
      {"a rule keeps its zero depth",
       {100, 100, 100, 300},
       kShapeLine,
       "b",
       0,
       -10,
       false,
       {100, 100, 100, 300}},
      {"a rule's end stops at the minimum",
       {100, 100, 100, 300},
       kShapeLine,
       "r",
       -250,
       0,
       false,
       {100, 100, 100, 106}},
  };
  for (const Case& c : cases) {
    Document d(F(936), F(1548));
    BoxHandle h = AddBox(d, c.box, c.shape);
    d.select(h);
    Editor editor;
    editor.setSnapping(c.snap);
    ASSERT_TRUE(editor.resizeSelection(d, HandleNamed(c.handle), F(c.dx), F(c.dy))) << c.label;
    ExpectBounds(d, h, c.want, c.label);
  }
}

// The steps share one document and editor, so each selection starts from the one before. Tool 0
// picks the outermost group round the box clicked, tool 1 the box itself, and shift toggles a box
// in or out.
TEST(EditTest, ClicksSelectAsTheToolDoesAndDragsStartPastAPoint) {
  Document d(F(936), F(1548));
  BoxHandle a = AddBox(d, {100, 100, 200, 200});
  BoxHandle b = AddBox(d, {100, 300, 200, 400});
  BoxHandle lone = AddBox(d, {500, 500, 600, 600});
  BoxHandle group = d.makeGroup({a, b})->handle;
  Editor editor;
  struct Step {
    const char* label;
    int tool;
    double x, y;
    bool shift;
    std::vector<BoxHandle> want;
  } steps[] = {
      {"item tool: the outermost group", 0, 150, 150, false, {group}},
      {"shift adds a box", 0, 550, 550, true, {group, lone}},
      {"shift again takes it out", 0, 550, 550, true, {group}},
      {"content tool: the box itself", 1, 350, 150, false, {b}},
      {"nothing under the point deselects", 0, 800, 800, false, {}},
  };
  for (const Step& s : steps) {
    editor.press(d, s.tool, F(s.x), F(s.y), s.shift);
    editor.release(d, F(s.x), F(s.y));
    EXPECT_EQ(d.selected(), s.want) << s.label;
  }
  // A click moves nothing, even beside a line it would snap to; a drag moves the whole group, the
  // distance from where it started snapped, however many steps it takes.
  editor.press(d, 0, F(150), F(150), false);
  // Released half a point from the press, this is short of a drag, so it stays a click and the
  // boxes keep their place.
  editor.release(d, F(150.5), F(150));
  ExpectBounds(d, a, {100, 100, 200, 200}, "a click");
  editor.press(d, 0, F(150), F(150), false);
  editor.dragTo(d, F(170), F(150));
  EXPECT_TRUE(editor.dragging());
  // The release is 40 points from the press in all: the group's left would go from 100 to 140 and
  // snaps to 145.269. Every member shifts by 45.269, so b moves from 300 to 345.269.
  editor.release(d, F(190), F(150));
  EXPECT_FALSE(editor.dragging());
  // 40 points right, and on to the second column's start.
  ExpectBounds(d, b, {100, 345.269, 200, 445.269}, "a member dragged with its group");
  ExpectBounds(d, group, {100, 145.269, 200, 445.269}, "the group");
}

// While a page maker drags, the host tells where the drop would land and the lines it snaps to, as
// the drop itself would snap; the page and its selection stay as they were. The page's own grid (a
// four-column page, 72-point margins) is what columns snap to.
TEST(EditTest, APreviewTellsWhereADragLandsAndChangesNothing) {
  // The grid's columns are (936 - 72 - 72 - 3 × 8) / 4 = 192 wide. A press inside the selected box
  // dragged 165 right takes its left from 100 to 265, which snaps to 272 and reports 272 in xs. A
  // press on the box's left edge moves that edge alone, from 100 to 80 and on to 72.
  struct Case {
    const char* label;
    double x, y, x2, y2;
    bool snap;
    bool ok;
    Points4 want;
    std::vector<double> xs, ys;
  } cases[] = {
      {"the selected box near the second column", 150, 250, 315, 250, true, true, {200, 272, 300, 372}, {272}, {}},
      {"snapping off: where it is sent", 150, 250, 315, 250, false, true, {200, 265, 300, 365}, {}, {}},
      {"another box alone, to the top margin and the box's edge", 650, 750, 650, 127, true, true,
       {72, 600, 172, 700}, {}, {72}},
      {"the left handle to the margin", 100, 250, 80, 250, true, true, {200, 72, 300, 200}, {72}, {}},
      {"nothing under the press", 400, 1000, 500, 1000, true, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    Document d(F(936), F(1548));
    d.grid() = PageGrid{F(72), F(72), F(72), F(72), 4, F(8), true};  // columns 192 wide from 72, 272, 472, 672
    BoxHandle other = AddBox(d, {700, 600, 800, 700});
    BoxHandle h = AddBox(d, {200, 100, 300, 200});
    d.select(h);
    Editor editor;
    editor.setSnapping(c.snap);
    DragPreview p;
    // The result says whether the press found something to drag; either way, the next checks
    // require both boxes and the selection to be left as they were.
    ASSERT_EQ(editor.previewDrag(d, 0, F(c.x), F(c.y), F(c.x2), F(c.y2), &p), c.ok) << c.label;
    ExpectBounds(d, h, {200, 100, 300, 200}, c.label);
    ExpectBounds(d, other, {700, 600, 800, 700}, c.label);
    EXPECT_EQ(d.selected(), std::vector<BoxHandle>{h}) << c.label;
    if (!c.ok) continue;
    EXPECT_NEAR(Fixed::toPoints(p.bounds.top), c.want.top, 0.002) << c.label;
    EXPECT_NEAR(Fixed::toPoints(p.bounds.left), c.want.left, 0.002) << c.label;
    EXPECT_NEAR(Fixed::toPoints(p.bounds.bottom), c.want.bottom, 0.002) << c.label;
    EXPECT_NEAR(Fixed::toPoints(p.bounds.right), c.want.right, 0.002) << c.label;
    std::vector<double> xs, ys;
    for (int32_t x : p.xs) xs.push_back(std::round(Fixed::toPoints(x) * 1000) / 1000);
    for (int32_t y : p.ys) ys.push_back(std::round(Fixed::toPoints(y) * 1000) / 1000);
    EXPECT_EQ(xs, c.xs) << c.label;
    EXPECT_EQ(ys, c.ys) << c.label;
  }
}

// content(&first) builds the present state reusing the boxes of first that did not change, so the
// moved box is a new object while the untouched one is the same pointer.
TEST(EditTest, UndoStepsShareWhatTheyDidNotChange) {
  Workspace w;
  Document& d = w.add(std::make_unique<Document>(F(936), F(1548)));
  BoxHandle a = AddBox(d, {100, 100, 200, 200});
  AddBox(d, {300, 100, 400, 200});
  History history;
  history.checkpoint(w);
  const std::string before = DocumentToLyd(d);
  const Document::Content first = d.content();
  d.select(a);
  Editor editor;
  editor.moveSelection(d, F(20), 0, false);
  history.checkpoint(w);
  const std::string after = DocumentToLyd(d);
  // The box that did not move is the same copy in both states.
  const Document::Content second = d.content(&first);
  EXPECT_NE(first.boxes[0].get(), second.boxes[0].get());
  EXPECT_EQ(first.boxes[1].get(), second.boxes[1].get());

  // Two checkpoints give one step to undo; a second undo fails because the first checkpoint is the
  // oldest state kept.
  EXPECT_EQ(history.undoSteps(&d), 1u);
  ASSERT_TRUE(history.undo(d));
  EXPECT_EQ(DocumentToLyd(d), before);
  EXPECT_FALSE(history.undo(d));
  ASSERT_TRUE(history.redo(d));
  EXPECT_EQ(DocumentToLyd(d), after);
  // A new change drops what could be redone.
  ASSERT_TRUE(history.undo(d));
  // A change made after an undo and then checkpointed drops the redo step and leaves one undo
  // step.
  d.removeBox(a);
  history.checkpoint(w);
  EXPECT_EQ(history.redoSteps(&d), 0u);
  EXPECT_EQ(history.undoSteps(&d), 1u);
  // A document closed takes its steps with it; a later one at the same address starts afresh.
  w.closeFront();
  history.checkpoint(w);
  Document& next = w.add(std::make_unique<Document>(F(936), F(1548)));
  history.checkpoint(w);
  EXPECT_EQ(history.undoSteps(&next), 0u);
}

}  // namespace
}  // namespace folio::host::edit
