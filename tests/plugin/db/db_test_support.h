// Support for the database tests: the real host (its utility service opens the connections), the
// message boxes the plug-in shows, and private databases made with the newsroom script.
#ifndef FOLIOSET_TESTS_PLUGIN_DB_DB_TEST_SUPPORT_H_
#define FOLIOSET_TESTS_PLUGIN_DB_DB_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/services/layout_host.h"
#include "host/ui/transcript.h"
#include "platform/control.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"

namespace folio::testing {

// The real host, with the dialog lists the plug-in fills kept per item.
class ListRecordingHost : public host::LayoutHost {
 public:
  explicit ListRecordingHost(host::Transcript& transcript) : LayoutHost(transcript) {}
  int32_t ListClear(int32_t, int32_t item) override {
    lists[item].clear();
    return 1;
  }
  int32_t ListAddRow(int32_t, int32_t item, const char* row) override {
    lists[item].push_back(row);
    return 1;
  }
  std::map<int32_t, std::vector<std::string>> lists;
};

// Makes database NAME (and its DSN) with the newsroom script. Empty clock: the real clock.
inline bool MakeDatabase(const std::string& name, bool demo, const std::string& clock) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  const char* dir = std::getenv("NEWSROOM_DB_DIR");
  if (script == nullptr || dir == nullptr) return false;
  std::string command = std::string(script) + " newdb '" + dir + "' " + name + (demo ? " --demo" : "");
  if (!clock.empty()) command += " --clock '" + clock + "'";
  command += " >/dev/null";
  return std::system(command.c_str()) == 0;
}

// A fresh plug-in state bound to the real host, MySQL selected, the messages shown collected.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State().binding.host = &host_;
    State().dialect = DbDialect::kMySql;
    State().startup.serverName = "newsroom";
    State().startup.uid = "folio";
    State().startup.pwd = "folio";
    State().startup.pubType = "Morning";
    platform::SetMessageBoxSink([this](const std::string& text, const std::string& title, unsigned) {
      messages_.emplace_back(title, text);
      return 1;
    });
  }
  void TearDown() override {
    db::DropMainStatements();
    db::CloseConnection(&State().db.main);
    platform::SetMessageBoxSink(nullptr);
  }
  // Connects the main connection to a data source.
  bool Connect(const std::string& dsn) {
    State().startup.dsn = dsn;
    return db::ConnectMainDatabase(dsn, "folio", "folio") == 1;
  }
  // Runs a statement on the main connection; true when it did not fail.
  bool Run(const std::string& text) {
    db::Statement s(db::MainConnection(), "T1");
    return s.Execute(text) != db::kSqlError;
  }
  // The first column of the first row as text.
  std::string Value(const std::string& text, int bufferSize = 1000) {
    std::string value;
    db::Statement s(db::MainConnection(), "T1");
    s.Execute(text);
    s.BindText(1, &value, bufferSize);
    s.Fetch();
    return value;
  }
  std::string Messages() const {
    std::string all;
    for (const auto& [title, text] : messages_) all += "[" + title + "] " + text + "\n";
    return all;
  }

  ScopedState state_;
  host::Transcript transcript_;
  ListRecordingHost host_{transcript_};
  std::vector<std::pair<std::string, std::string>> messages_;
};

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_DB_DB_TEST_SUPPORT_H_
