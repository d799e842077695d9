// A workstation killed at every statement of a page pass (the process ends just before that
// statement runs, its connections dropped): whenever the page is left free for the next
// workstation, its text is on record for the duplicate check. A page still held by the dead
// workstation is its holder's to finish.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/live_workstation.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_pass_kill_points";
constexpr const char* kWorkstationTest = "PassKillPointsTest.DISABLED_Workstation";
constexpr int kKilled = 3;  // the exit status of a workstation killed at its statement
constexpr const char* kPassStarts = "the-pass-starts";
constexpr const char* kHolder =
    "select concat(ifnull(userid,''),'/',ifnull(status1,'')) from pagerelease where EduOrSupCode=1 and "
    "PageNo=1 and pagedate='2026-12-06'";
constexpr const char* kStoredRows = "select count(*) from duplicacycheck where editioncode=1 and pageno=1";

std::string Settings() {
  return LiveSettings(kDsn, "[Collect For Output]\nFolder Name=c:\\folioset\\output\n"
                            "[PDF Setting]\nEPS Folder Path=c:\\folioset\\eps\n");
}

// Opens City page 1, writes a paragraph on it and passes it: "Pass" in the check, no collection.
constexpr const char* kWrite =
    "box text 72 72 400 500\n"
    "type The harbour bridge will reopen to traffic on Monday after a refit that took the whole summer.\n";
constexpr const char* kPass =
    "menu \"&Page Pass\"\ndialog 31400\npress 31408\ndialog 31500\npress 31502\nanswer No\n";

class PassKillPointsTest : public LiveSessionFixture {
 protected:
  int RunWorkstation(int killAt) {
    return AwaitWorkstation(StartWorkstation(
        kWorkstationTest, {{"FOLIO_KILL_AT", std::to_string(killAt)}, {"FOLIO_KILL_REPORT", report_}}));
  }
  void Reset() {
    for (const char* text : {"delete from pagerelease", "delete from duplicacycheck"})
      ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", text, false), db::ChangeResult::kDone) << text;
  }
  std::string report_;
};

TEST_F(PassKillPointsTest, APageLeftFreeHasItsTextOnRecordAfterAKillAtEveryStatement) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(), kLogIn));
  report_ = root_ + "/statements.txt";
  // The whole pass once, to count its statements: it ends with the page free and its text stored.
  ASSERT_NO_FATAL_FAILURE(Reset());
  ASSERT_EQ(RunWorkstation(100000), 0);
  int statements = 0;
  std::ifstream(report_) >> statements;
  ASSERT_GT(statements, 0);
  EXPECT_EQ(Value(kHolder), "/");
  EXPECT_NE(Value(kStoredRows), "0");
  int freed = 0;
  for (int n = 1; n <= statements; ++n) {
    ASSERT_NO_FATAL_FAILURE(Reset());
    ASSERT_EQ(RunWorkstation(n), kKilled) << "killed at statement " << n;
    const std::string holder = Value(kHolder);
    if (holder != "/" && !holder.empty()) continue;  // still the dead workstation's
    ++freed;
    EXPECT_NE(Value(kStoredRows), "0")
        << "page given back without its text, killed at statement " << n << " of " << statements;
  }
  // Some kill points lie after the give-back: the check above has cases to judge.
  EXPECT_GT(freed, 0);
}

// One workstation on a root of its own: opens City page 1, writes on it, and passes it, ending the
// process just before the n-th statement of the pass (or writing how many the pass ran).
TEST_F(PassKillPointsTest, DISABLED_Workstation) {
  const int killAt = std::atoi(std::getenv("FOLIO_KILL_AT"));
  MakeWorkstation();
  MakePageFolders(root_);
  platform::SetMachineName("KILLPASS");
  int statements = 0;
  size_t scanned = 0;
  bool started = false;
  State().db.beforeStatement = [&](const std::string&) {
    for (const std::vector<std::string>& lines = transcript.lines(); !started && scanned < lines.size();
         ++scanned)
      started = lines[scanned].find(kPassStarts) != std::string::npos;
    if (started && ++statements == killAt) _exit(kKilled);
  };
  ASSERT_NO_FATAL_FAILURE(
      StartSession(Settings(), std::string(kLogIn) + kOpenCityPage1 + kWrite + "echo " + kPassStarts + "\n" + kPass));
  State().db.beforeStatement = nullptr;
  std::ofstream(std::getenv("FOLIO_KILL_REPORT")) << statements;
}

}  // namespace
}  // namespace folio::testing
