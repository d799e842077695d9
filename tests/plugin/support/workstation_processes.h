// Several workstations at once: each is a process of the test's own executable running one test
// (named DISABLED_..., so that it runs only when asked for), with its own plug-in state, host and
// connections, as on separate machines. The test that starts them forces the interleaving it wants
// through the database: it holds rows with a locking read on a connection of its own until the
// workstations' statements are seen waiting on them, then lets them go at once. Signals between
// the processes are files in a folder they share.
#ifndef FOLIOSET_TESTS_PLUGIN_SUPPORT_WORKSTATION_PROCESSES_H_
#define FOLIOSET_TESTS_PLUGIN_SUPPORT_WORKSTATION_PROCESSES_H_

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "tests/plugin/support/live_workstation.h"

extern char** environ;

namespace folio::testing {

// Starts this executable running one test (suite.name, a DISABLED_ test) with extra environment
// variables. Answers the process id.
inline pid_t StartWorkstation(const std::string& test,
                              const std::vector<std::pair<std::string, std::string>>& env) {
  std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + test,
                                   "--gtest_also_run_disabled_tests", "--gtest_brief=1"};
  std::vector<std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) vars.emplace_back(*e);
  for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
  return pid;
}

// The workstation's exit status (0 when its test passed), -1 when it did not end normally.
inline int AwaitWorkstation(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void Signal(const std::string& folder, const std::string& name) {
  std::ofstream(std::filesystem::path(folder) / name) << "1";
}

// Waits for a signal file; false after `seconds`.
inline bool AwaitSignal(const std::string& folder, const std::string& name, int seconds = 120) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(std::filesystem::path(folder) / name)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// How many statements of other connections (same database user) have been running for more than
// a tenth of a second and contain `part`: with the rows they need held, those are the ones waiting
// for them.
inline int RunningStatements(void* connection, const std::string& part) {
  std::string count;
  db::FetchOne(connection, "T9",
               "select count(*) from information_schema.processlist where id<>connection_id() and "
               "command<>'Sleep' and time_ms>100 and locate('" +
                   part + "', info)>0",
               {{&count, 21}});
  return std::atoi(count.c_str());
}

// Waits until `count` such statements are running; false after `seconds`.
inline bool AwaitWaiting(void* connection, const std::string& part, int count, int seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (RunningStatements(connection, part) < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Rows held by a locking read on a connection of its own, until Release or the end of the scope.
class HeldRows {
 public:
  explicit HeldRows(const std::string& lockingRead)
      : connection_(std::make_unique<db::OwnConnection>()),
        unit_(std::make_unique<db::Transaction>(connection_->handle())) {
    db::Statement s(connection_->handle(), "T8");
    held_ = unit_->ok() && s.Execute(lockingRead) != db::kSqlError;
    while (held_ && s.Fetch(false) == db::kSqlSuccess) {
    }
  }
  bool held() const { return held_; }
  // Another statement in the same unit; false when the database refused it (a deadlock it lost).
  bool Execute(const std::string& text) {
    if (!held_) return false;
    db::Statement s(connection_->handle(), "T10");
    if (s.Execute(text) == db::kSqlError) return false;
    while (s.Fetch(false) == db::kSqlSuccess) {
    }
    return true;
  }
  void Release() {
    unit_.reset();
    connection_.reset();
  }

 private:
  std::unique_ptr<db::OwnConnection> connection_;
  std::unique_ptr<db::Transaction> unit_;
  bool held_ = false;
};

// The settings of a race workstation on data source `dsn`: the page location on its own drive and
// the server's on s:, no check-in/out, no import.
inline std::string RaceWorkstationSettings(const std::string& dsn) { return LiveSettings(dsn); }
inline constexpr const char* kRaceLogIn = kLogIn;

// The workstation processes a test started; any still running at the end of the scope are killed.
struct Workstations {
  std::vector<pid_t> pids;
  ~Workstations() {
    for (pid_t pid : pids) {
      if (pid > 0) {
        kill(pid, SIGKILL);
        AwaitWorkstation(pid);
      }
    }
  }
  // Waits for the i-th to end by itself; its exit status.
  int Await(size_t i) {
    int status = AwaitWorkstation(pids[i]);
    pids[i] = 0;
    return status;
  }
  // Waits for every one to end by itself; each must have succeeded.
  void AwaitAll() {
    for (pid_t& pid : pids) {
      EXPECT_EQ(AwaitWorkstation(pid), 0) << "a workstation failed";
      pid = 0;
    }
  }
};

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_SUPPORT_WORKSTATION_PROCESSES_H_
