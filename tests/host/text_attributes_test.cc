// Character attributes set through the host's text services: the baseline offset (a part of the
// character's size, up or down) is kept as given within -1 to 1 and refused beyond.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"
#include "platform/control.h"

namespace folio::host {
namespace {

TEST(TextAttributes, BaselineOffsetIsKeptWithinItsRange) {
  platform::Reset();
  Transcript transcript;
  LayoutHost host(transcript);
  Session session(host, nullptr);
  std::vector<ScriptCommand> script;
  std::string error;
  ASSERT_TRUE(ParseScript("new 600 800\nbox text 10 10 100 200\ntype n  By Anna Berg\n", &script, &error))
      << error;
  for (const ScriptCommand& c : script) ASSERT_TRUE(session.execute(c)) << session.failure();
  BoxHandle box = host.GetCurrentBox();
  ASSERT_NE(box, 0);
  ASSERT_EQ(host.SetTextSelection(box, 0, 1), 1);

  const struct {
    double value;
    bool accepted;
  } cases[] = {{-1.0 / 6, true}, {0.5, true}, {-1, true}, {1.5, false}, {-2, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(host.SetTextAttribute(box, kAttrBaselineOffset, c.value), c.accepted ? 1 : 0) << c.value;
  }
  double value = 0;
  ASSERT_EQ(host.GetTextAttribute(box, 0, kAttrBaselineOffset, &value), 1);
  EXPECT_DOUBLE_EQ(value, -1);  // the last accepted value
  ASSERT_EQ(host.GetTextAttribute(box, 1, kAttrBaselineOffset, &value), 1);
  EXPECT_DOUBLE_EQ(value, 0);  // the characters not selected keep theirs
  platform::Reset();
}

}  // namespace
}  // namespace folio::host
