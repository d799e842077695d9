#include <gtest/gtest.h>

#include <sstream>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"

namespace folio::host {
namespace {

// Numbers beyond what a command can take are refused with the command's message (under the
// sanitizers these lines once reached float-to-integer conversions out of range).
TEST(SessionNumbers, OutOfRangeNumbersAreRefused) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"new 612 792 40000", "new wants WIDTH HEIGHT [PAGES]"},
      {"new 612 792 50", "new wants WIDTH HEIGHT [PAGES]"},  // 50 pages of 792 points pass 16.16's end
      {"new 1e300 792", "new wants WIDTH HEIGHT [PAGES]"},
      {"new 612 nan", "new wants WIDTH HEIGHT [PAGES]"},
      {"advance 1e300", "advance wants seconds"},
      {"advance nan", "advance wants seconds"},
      {"idle 99999999999", "idle wants a count"},
      {"new 612 792\nclick 1e300 0", "click wants X Y"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    Transcript transcript(&out);
    LayoutHost host(transcript);
    Session session(host, nullptr);
    std::vector<ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(ParseScript(c.line, &script, &error)) << error;
    EXPECT_EQ(session.run(script), 1) << c.line;
    EXPECT_NE(session.failure().find(c.message), std::string::npos) << c.line << ": " << session.failure();
  }
}

}  // namespace
}  // namespace folio::host
