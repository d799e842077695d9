// Two workstations opening the same page at the same moment (City page 1, twenty rounds): each is
// held inside its take of the page's lock, at the statement that writes the lock row, until both
// are there, and then both are let go at once. Even rounds start without a lock row (both insert
// it), odd rounds with a free one (both take it). Exactly one workstation holds the page each round,
// the other is told who holds it, and neither sees a driver's message.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_page_take_race";
constexpr int kRounds = 20;
constexpr const char* kWorkstationTest = "PageTakeRaceTest.DISABLED_Workstation";
constexpr const char* kMachines[] = {"RACE-A", "RACE-B"};

std::string Settings() {
  return "[DATABASE]\nDatabase Name=MYSQL\n"
         "[Database Connection]\nDSN=" +
         std::string(kDsn) +
         "\nUID=folio\nPWD=folio\nSERVERNAME=newsroom\nPubtype=Morning\nCheckinout=N\nRELEASEXNT=N\n"
         "AUTOIMPORT=N\nASave=N\n"
         "[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\nPageLocationServer=s:\\Layoutpages\n"
         "LayoutFolderPath=c:\\folioset\\templates\nPath=c:\\folioset\\templates\ncfopath=c:\\folioset\\cfo\n"
         "[PAGE MENU SETTINGS]\nLayout Menu Setting=1\n"
         "[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\folioset\\logs\n";
}
constexpr const char* kOpenPageOne =
    "dialog 30000\nset 10 demo\nset 20 demo\npress 1\nmenu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\n"
    "press 1\nidle 1\n";

using PageTakeRaceTest = LiveSessionFixture;

TEST_F(PageTakeRaceTest, OneHolderPerPageWhenTwoTakeItAtOnce) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(), "dialog 30000\nset 10 demo\nset 20 demo\npress 1\n"));
  const std::string signals = root_ + "/signals";
  std::filesystem::create_directories(signals);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string n = std::to_string(round);
    const std::string start =
        round % 2 == 0 ? "delete from pagerelease" : "update pagerelease set userid='', status1=''";
    ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", start, false), db::ChangeResult::kDone);
    pid_t pids[2];
    for (int w = 0; w < 2; ++w) {
      pids[w] = StartWorkstation(
          kWorkstationTest,
          {{"FOLIO_TAKE_SIGNALS", signals}, {"FOLIO_TAKE_ROUND", n}, {"FOLIO_TAKE_MACHINE", kMachines[w]}});
    }
    for (const char* machine : kMachines) ASSERT_TRUE(AwaitSignal(signals, "at-" + n + "-" + machine));
    Signal(signals, "go-" + n);
    // Both opens done before either workstation ends (which gives its page back).
    for (const char* machine : kMachines) ASSERT_TRUE(AwaitSignal(signals, "report-" + n + "-" + machine));
    const std::string holder = Value("select status1 from pagerelease");
    Signal(signals, "end-" + n);
    for (pid_t pid : pids) EXPECT_EQ(AwaitWorkstation(pid), 0);
    int holders = 0;
    for (const char* machine : kMachines) {
      std::ifstream in(signals + "/report-" + n + "-" + machine);
      std::string opened, told;
      std::getline(in, opened);
      std::getline(in, told, '\0');
      EXPECT_EQ(told.find("SQLState"), std::string::npos) << machine << ":\n" << told;
      if (opened == "opened") {
        ++holders;
        EXPECT_EQ(holder, machine);
        EXPECT_EQ(told.find("Page Locked"), std::string::npos) << machine << ":\n" << told;
      } else {
        EXPECT_NE(told.find("message \"Page Locked\" \"This Page Already Opened From Machine " + holder +
                            " By user "),
                  std::string::npos)
            << machine << ":\n"
            << told;
      }
    }
    EXPECT_EQ(holders, 1);
  }
}

// A take that gives way to another workstation's every time it is tried (a trigger refuses this
// workstation's insert of the lock row as a deadlock, as a cluster refuses the loser at commit).
// When the other workstation's take is in the row by then, the user is told who holds the page; when
// nobody is, the database was busy and the dialog stays for another try. Never both messages.
TEST_F(PageTakeRaceTest, ATakeThatGivesWayEveryTimeNamesTheWinner) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  for (const char* folder : {"c/Layoutpages", "s/Layoutpages", "c/folioset/logs"})
    std::filesystem::create_directories(std::filesystem::path(root_) / folder);
  platform::SetMachineName("LOSER");
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(), "dialog 30000\nset 10 demo\nset 20 demo\npress 1\n"));
  ASSERT_EQ(db::RunChange(db::MainConnection(), "T1",
                          "create trigger pagerelease_loser before insert on pagerelease for each row begin "
                          "if new.status1='LOSER' then signal sqlstate '40001' set mysql_errno=1213, "
                          "message_text='Deadlock found when trying to get lock'; end if; end",
                          false),
            db::ChangeResult::kDone);
  static const struct {
    bool otherTakes;  // the other workstation's take is committed while this one gives way
    const char* told;
    const char* after;  // the dialog afterwards
  } kCases[] = {
      {true, "message \"Page Locked\" \"This Page Already Opened From Machine WINNER By user Carl  Chief\"",
       "none"},
      {false,
       "message \"Database Busy\" \"The database was busy with another workstation's change and could not "
       "finish this one. Please try again.\"",
       "26000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.told);
    ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", "delete from pagerelease", false),
              db::ChangeResult::kDone);
    bool taken = false;
    State().db.beforeStatement = [&](const std::string& text) {
      if (!c.otherTakes || taken || text.rfind("Insert into pagerelease", 0) != 0) return;
      taken = true;
      db::OwnConnection other;
      db::RunChange(other.handle(), "T2",
                    "insert into pagerelease (EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status1,"
                    "ad_flow_status,pagedate) values (1,1,'2026-12-05 09:00:00','E002','E002','WINNER','Y',"
                    "'2026-12-06')",
                    false);
    };
    const size_t from = transcript.lines().size();
    Run("menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\nexpect dialog " +
        std::string(c.after) + "\n");
    State().db.beforeStatement = nullptr;
    if (std::string(c.after) != "none") Run("press 2\n");
    std::string told;
    for (size_t i = from; i < transcript.lines().size(); ++i)
      if (transcript.lines()[i].rfind("message ", 0) == 0) told += transcript.lines()[i] + "\n";
    EXPECT_EQ(told, std::string(c.told) + " -> OK\n");
    EXPECT_FALSE(State().pages.pageOpen);
    EXPECT_EQ(Value("select count(*) from pagerelease where status1='LOSER'"), "0");
  }
}

// One workstation (started by the test above): opens City page 1, held just before it writes the
// lock row until the test lets it go; writes whether the page opened and is held by it, and what it
// was told, and ends when the test says so.
TEST_F(PageTakeRaceTest, DISABLED_Workstation) {
  const std::string signals = std::getenv("FOLIO_TAKE_SIGNALS");
  const std::string round = std::getenv("FOLIO_TAKE_ROUND");
  const std::string machine = std::getenv("FOLIO_TAKE_MACHINE");
  MakeWorkstation();
  for (const char* folder : {"c/Layoutpages", "s/Layoutpages", "c/folioset/logs"})
    std::filesystem::create_directories(std::filesystem::path(root_) / folder);
  platform::SetMachineName(machine);
  bool held = false;
  State().db.beforeStatement = [&](const std::string& text) {
    if (held || (text.rfind("Insert into pagerelease", 0) != 0 &&
                 text.rfind("Update pagerelease Set userid", 0) != 0))
      return;
    held = true;
    Signal(signals, "at-" + round + "-" + machine);
    AwaitSignal(signals, "go-" + round);
  };
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(), kOpenPageOne));
  const bool holds = Value("select status1 from pagerelease") == machine;
  State().db.beforeStatement = nullptr;
  {
    std::ofstream report(signals + "/report-" + round + "-" + machine + ".part");
    report << (State().pages.pageOpen && holds ? "opened" : "refused") << "\n" << Transcript();
  }
  std::filesystem::rename(signals + "/report-" + round + "-" + machine + ".part",
                          signals + "/report-" + round + "-" + machine);
  ASSERT_TRUE(AwaitSignal(signals, "end-" + round));
}

}  // namespace
}  // namespace folio::testing
