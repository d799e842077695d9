// The page's grid as the plug-in gives it from the page's row: taken when it leaves room for its
// columns, refused (the grid kept) otherwise, and shown to a front end with its column edges; a text
// box's lines left over go with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"
#include "host/session/state_json.h"
#include "platform/control.h"
#include "sdk/fixed.h"

namespace folio::host {
namespace {

int32_t F(double points) { return Fixed::fromPoints(points); }

void RunScript(Session& session, const std::string& text) {
  std::vector<ScriptCommand> script;
  std::string error;
  ASSERT_TRUE(ParseScript(text, &script, &error)) << error;
  for (const ScriptCommand& c : script) ASSERT_TRUE(session.execute(c)) << session.failure();
}

TEST(PageGrid, TheRowsGridIsTakenWhenItLeavesRoomAndShownWithItsColumns) {
  platform::Reset();
  Transcript transcript;
  LayoutHost host(transcript);
  EXPECT_EQ(host.SetPageGrid(F(72), F(72), F(72), F(72), 4, F(8)), 0) << "no document open";
  Session session(host, nullptr);
  RunScript(session, "new 936 1548\n");
  EXPECT_EQ(ModelJson(session)["grid"]["page"], false) << "the house's grid until the page gives its own";

  const struct {
    const char* label;
    double top, left, bottom, right;
    int32_t columns;
    double gutter;
    bool taken;
  } cases[] = {
      {"four columns inside 72-point margins", 72, 72, 72, 72, 4, 8, true},
      {"a negative margin", 72, -1, 72, 72, 4, 8, false},
      {"margins wider than the page", 72, 500, 72, 500, 4, 8, false},
      {"gutters that leave no column", 72, 72, 72, 72, 40, 20, false},
      {"no columns", 72, 72, 72, 72, 0, 8, false},
      {"margins deeper than the page", 800, 72, 800, 72, 4, 8, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host.SetPageGrid(F(c.top), F(c.left), F(c.bottom), F(c.right), c.columns, F(c.gutter)),
              c.taken ? 1 : 0)
        << c.label;
  }
  // The one grid taken stays.
  const nlohmann::json grid = ModelJson(session)["grid"];
  EXPECT_EQ(grid["page"], true);
  EXPECT_EQ(grid["columns"], 4);
  EXPECT_EQ(grid["left"], 72);
  EXPECT_EQ(grid["gutter"], 8);
  EXPECT_EQ(grid["columnEdges"].dump(), "[[72.0,264.0],[272.0,464.0],[472.0,664.0],[672.0,864.0]]");
}

TEST(PageGrid, ABoxWithTextLeftOverTellsHowManyLines) {
  platform::Reset();
  Transcript transcript;
  LayoutHost host(transcript);
  Session session(host, nullptr);
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  // A new box has a point of inset each side: 144 points of line inside 146.
  RunScript(session, "new 600 800\nbox text 10 10 60 156\ntype " + words + "\nbox text 100 10 1000 156\ntype " + words +
                   "\n");
  const nlohmann::json boxes = ModelJson(session)["boxes"];
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["overflow"], true);
  EXPECT_EQ(boxes[0]["overLines"], 9) << "three of twelve lines show";
  EXPECT_EQ(boxes[1]["overflow"], false);
  EXPECT_EQ(boxes[1]["overLines"], 0);
}

}  // namespace
}  // namespace folio::host
