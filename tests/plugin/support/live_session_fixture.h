// Sessions on the real host with the plug-in against a newsroom database of the test's own: the
// database made afresh from the demo newsroom on a pinned clock (work day 2026-12-05), the demo page
// templates on the workstation, the session driven command by command, and the database read back
// on the plug-in's own connection, as another newsroom program would see it. The test's executable
// defines FOLIO_SOURCE_DIR (the repository).
#ifndef FOLIOSET_TESTS_PLUGIN_SUPPORT_LIVE_SESSION_FIXTURE_H_
#define FOLIOSET_TESTS_PLUGIN_SUPPORT_LIVE_SESSION_FIXTURE_H_

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/session/script.h"
#include "host/session/session.h"
#include "plugin/db/statement.h"
#include "tests/plugin/db/db_test_support.h"
#include "tests/plugin/support/plugin_host_fixture.h"

extern "C" int32_t plugin_activate_cb(FolioActivationBlock* block);

namespace folio::testing {

// A session's commands as steps, each a script and what the test checks once it has run: a modal
// dialog a command opens takes the step's following commands, as in one script.
class Steps : public host::CommandSource {
 public:
  void add(const std::string& script, std::function<void()> check = nullptr) {
    std::vector<host::ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(host::ParseScript(script, &commands, &error)) << error;
    steps_.push_back({std::move(commands), std::move(check)});
  }
  bool next(host::ScriptCommand* command) override {
    while (step_ < steps_.size()) {
      Step& step = steps_[step_];
      if (at_ < step.commands.size()) {
        *command = step.commands[at_++];
        return true;
      }
      if (step.check) step.check();
      ++step_, at_ = 0;
    }
    return false;
  }

 private:
  struct Step {
    std::vector<host::ScriptCommand> commands;
    std::function<void()> check;
  };
  std::vector<Step> steps_;
  size_t step_ = 0, at_ = 0;
};

class LiveSessionFixture : public PluginHostFixture {
 protected:
  // The database `dsn`, the workstation's clock at the database's, the page templates.
  void MakeNewsroom(const std::string& dsn) {
    ASSERT_TRUE(MakeDatabase(dsn, true, "2026-12-05 10:00:00"));
    MakeWorkstation();
  }
  // The workstation alone, for a database made before (by another process of the test).
  void MakeWorkstation() {
    platform::UseVirtualClock(1765792800000);  // 2026-12-05 10:00 UTC
    std::filesystem::path templates = std::filesystem::path(root_) / "c/folioset/templates";
    std::filesystem::create_directories(templates);
    for (const auto& entry : std::filesystem::directory_iterator(FOLIO_SOURCE_DIR "/newsroom/templates")) {
      if (entry.path().extension() == ".lyd")
        std::filesystem::copy(entry.path(), templates / entry.path().filename());
    }
  }
  // Starts the plug-in on the workstation's settings and runs the opening script (start-up, login,
  // whatever the test needs in front).
  void StartSession(const std::string& settings, const std::string& opening) {
    opening_.add(opening);
    StartSession(settings, opening_);
  }
  // The same with the commands from a source of the test's own, which may look at the newsroom
  // between them.
  void StartSession(const std::string& settings, host::CommandSource& source) {
    WriteSettings(settings);
    MakeHost();
    ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
    session = std::make_unique<host::Session>(*host, loader.get());
    ASSERT_EQ(session->run(source), 0) << session->failure() << "\n" << Transcript();
  }
  void TearDown() override {
    session.reset();
    PluginHostFixture::TearDown();
  }

  // Runs further session commands; the first that fails ends the test.
  void Run(const std::string& text) {
    std::vector<host::ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(host::ParseScript(text, &script, &error)) << error;
    for (const host::ScriptCommand& command : script) {
      session->checkpoint();  // as the runner: each command a user action, an undo step of its own
      ASSERT_TRUE(session->execute(command)) << session->failure() << "\n" << Transcript();
    }
  }
  // Runs commands as one script, so that a modal dialog a command opens takes the lines after it.
  void RunScript(const std::string& text) {
    std::string error;
    ASSERT_TRUE(host::ParseScript(text, &script_, &error)) << error;
    ASSERT_EQ(session->run(script_), 0) << session->failure() << "\n" << Transcript();
  }
  // The first column of the first row of a query, as text.
  std::string Value(const std::string& text) {
    std::string value;
    db::FetchOne(db::MainConnection(), "T1", text, {{&value, 300}});
    return value;
  }
  // The transcript from line `from` on.
  std::string Transcript(size_t from = 0) const {
    std::string all;
    const std::vector<std::string>& lines = transcript.lines();
    for (size_t i = from; i < lines.size(); ++i) all += lines[i] + "\n";
    return all;
  }
  bool TranscriptHas(const std::string& text, size_t from = 0) const {
    return Transcript(from).find(text) != std::string::npos;
  }

  std::unique_ptr<host::Session> session;

 private:
  Steps opening_;                            // the session runs it from here
  std::vector<host::ScriptCommand> script_;  // and RunScript's
};

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_SUPPORT_LIVE_SESSION_FIXTURE_H_
