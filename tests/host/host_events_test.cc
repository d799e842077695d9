// The document events the host raises on its own, each at its moment: 101 on user input; 46 when a
// document comes to the front (opened, made, chosen, uncovered) or is saved; 47 after a save to a
// server; 56 after boxes are deleted; 45 on revert to saved; 44, 55, 62 and 71 around saves and
// deletions.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"
#include "platform/control.h"

namespace folio::host {
namespace {

std::vector<int32_t> seen;

int32_t Record(FolioEventRecord* record) {
  seen.push_back(record->event);
  return 0;
}

class HostEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/folio-host-events-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/c");
    std::filesystem::create_directories(root_ + "/server/pages");
    platform::Reset();
    platform::SetRoot(root_);
    platform::MapDrive('s', root_ + "/server");  // the server drive, mapped as a network drive is
    seen.clear();
  }
  void TearDown() override {
    platform::Reset();
    std::filesystem::remove_all(root_);
  }
  std::string root_;
};

TEST_F(HostEventsTest, EachEventAtItsMoment) {
  Transcript transcript;
  LayoutHost host(transcript);
  Session session(host, nullptr);
  for (int32_t event : {44, 45, 46, 47, 55, 56, 62, 71, 101}) host.events().add(event, &Record);

  struct Step {
    const char* command;
    std::vector<int32_t> events;
  };
  const Step steps[] = {
      {"new 600 800", {46}},             // a new document comes to the front
      {"save c:\\first.lyd", {55, 46}},  // save as: the copy, then the front document is new
      {"box text 10 10 100 100", {}},
      {"save", {44, 46}},                            // the host's own save: preview, refresh
      {"click 50 50", {101}},                        // user input resets the palette counter
      {"key Delete", {101, 62, 71, 56}},             // veto asked, deleted, save-after-delete, ads checked
      {"revert", {45, 46}},                          // the saved version returns: flow flags, refresh
      {"save s:\\pages\\second.lyd", {55, 46, 47}},  // saved on the server drive
      {"save", {44, 46, 47}},
      {"open c:\\first.lyd", {46}},  // another document comes to the front
      {"front second.lyd", {46}},
      {"front second.lyd", {}},  // it was in front already
      {"close", {46}},           // the one behind comes to the front
      {"close", {}},             // none is left
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    std::vector<ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(ParseScript(step.command, &script, &error)) << error;
    seen.clear();
    ASSERT_TRUE(session.execute(script.front())) << session.failure();
    EXPECT_EQ(seen, step.events);
  }
}

TEST_F(HostEventsTest, RevertNeedsASavedDocument) {
  Transcript transcript;
  LayoutHost host(transcript);
  std::string error;
  EXPECT_FALSE(host.revertFrontDocument(&error));
  EXPECT_EQ(error, "no document is open");
  host.newDocument(600 << 16, 800 << 16);
  EXPECT_FALSE(host.revertFrontDocument(&error));
  EXPECT_EQ(error, "the document has never been saved");
}

}  // namespace
}  // namespace folio::host
