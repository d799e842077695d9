// The plug-in's small handlers heard through the host's own moments: user input resets the story
// palette's refresh counter (event 101); a save or a document coming to the front asks the palette
// to refresh and ends the plug-in's own save (event 46).
#include <string>
#include <vector>

#include "host/session/script.h"
#include "host/session/session.h"
#include "plugin/core/event_table.h"
#include "tests/plugin/support/plugin_host_fixture.h"

namespace folio::testing {
namespace {

class HostEventsTest : public PluginHostFixture {
 protected:
  void SetUp() override {
    PluginHostFixture::SetUp();
    MakeHost();
    State().binding.host = host.get();
    State().binding.pluginBaseId = 16000;
    State().dispatch.utilityConnectionsOpened = true;  // no database here
    RegisterEventHandlers(5, 200);
    session = std::make_unique<host::Session>(*host, nullptr);
  }
  void TearDown() override {
    session.reset();
    PluginHostFixture::TearDown();
  }
  void Run(const std::string& line) {
    std::vector<host::ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(host::ParseScript(line, &script, &error)) << error;
    ASSERT_TRUE(session->execute(script.front())) << session->failure();
  }
  std::unique_ptr<host::Session> session;
};

TEST_F(HostEventsTest, UserInputResetsThePaletteCounter) {
  for (const char* input : {"click 10 10", "key F5"}) {
    SCOPED_TRACE(input);
    State().palette.counter = 317;
    Run(input);
    EXPECT_EQ(State().palette.counter, 0);
  }
}

TEST_F(HostEventsTest, SavesAndDocumentsComingToTheFrontRefreshThePalette) {
  Run("new 600 800");
  for (const char* moment : {"save c:\\page.lyd", "save", "new 600 800", "front page.lyd"}) {
    SCOPED_TRACE(moment);
    State().saving.savedByPlugin = true;
    State().palette.refreshNow = false;
    Run(moment);
    EXPECT_TRUE(State().palette.refreshNow);
    EXPECT_FALSE(State().saving.savedByPlugin);
  }
}

}  // namespace
}  // namespace folio::testing
