// A workstation killed at every statement of a flow, a continuation and a save (the process ends
// just before that statement runs, its connections dropped), and the page opened again on the same
// workstation (after a continuation, the part's page first, its part flown there when it is listed):
// the page and the database must agree. The lead story (CTY-1004) is flown on City
// page 1 exactly when the page holds its body; its continuation part (CTY-1004-1) is stored whole
// or not at all, exactly when the body is continued, and holds exactly the text the body gave away.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugin/base/box_tags.h"
#include "plugin/stories/continuation_file.h"
#include "plugin/stories/overflow_matter.h"
#include "plugin/stories/story_fetch.h"
#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_kill_points";
constexpr const char* kStory = "CTY-1004";
constexpr const char* kPart = "CTY-1004-1";
constexpr const char* kWorkstationTest = "KillPointsTest.DISABLED_Workstation";
constexpr int kKilled = 3;  // the exit status of a workstation killed at its statement
constexpr const char* kOperationStarts = "the-operation-starts";
constexpr int kOpenPartPage = -1;  // the kill point that opens the part's page (page 3) instead

std::string Settings(bool autoSave) {
  return "[DATABASE]\nDatabase Name=MYSQL\n"
         "[Database Connection]\nDSN=" +
         std::string(kDsn) +
         "\nUID=folio\nPWD=folio\nSERVERNAME=newsroom\nPubtype=Morning\nCheckinout=N\nRELEASEXNT=N\n"
         "AUTOIMPORT=N\nASave=" +
         (autoSave ? "Y" : "N") +
         "\n[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\nPageLocationServer=s:\\Layoutpages\n"
         "LayoutFolderPath=c:\\folioset\\templates\nPath=c:\\folioset\\templates\ncfopath=c:\\folioset\\cfo\n"
         "[PAGE MENU SETTINGS]\nLayout Menu Setting=1\n"
         "[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\folioset\\logs\n";
}
constexpr const char* kOpenPageOne =
    "dialog 30000\nset 10 demo\nset 20 demo\npress 1\nmenu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\n"
    "press 1\nexpect dialog 32000\n";
constexpr const char* kContinueOnPage3 =
    "menu \"&Continue Story\"\ndialog 31100\npick 5 2\npick 2 1\npress 3\n";
constexpr const char* kFlowLead =
    "pick 11 \"Port expansion cleared as container trade doubles\"\nclick 36 140\n";

// An operation: what comes before it (not counted) and the operation, as session commands.
struct Operation {
  const char* name;
  bool autoSave;
  std::string before;
  std::string operation;
  const char* repairLogged;  // the page log's line of the open that mended a half-done operation
  bool partPageFirst = false;  // the part's page is opened (and its part flown) before page 1
  bool saveFails = false;      // the page's saves fail from the continuation's last statement on
};

class KillPointsTest : public LiveSessionFixture {
 protected:
  // Starts a workstation on the shared root: kill point n (0: open the page and report).
  int RunWorkstation(const std::string& station, const Operation& op, int n,
                     const std::string& machine = "KILLPOINTS") {
    return AwaitWorkstation(
        StartWorkstation(kWorkstationTest, {{"FOLIO_KILL_ROOT", station},
                                            {"FOLIO_KILL_MACHINE", machine},
                                            {"FOLIO_KILL_AT", std::to_string(n)},
                                            {"FOLIO_KILL_SAVE", op.autoSave ? "Y" : "N"},
                                            {"FOLIO_KILL_BEFORE", op.before},
                                            {"FOLIO_KILL_SAVE_FAILS", op.saveFails ? "Y" : "N"},
                                            {"FOLIO_KILL_OPERATION", op.operation}}));
  }
  // The story as before the operation: not flown, no part, the page not made, the lock free.
  void Reset(const std::string& station) {
    for (const std::string& text :
         {std::string(
              "update storypageassignmentdetails set flow='N', StoryFlowTime=NULL where storycode='") +
              kStory + "'",
          std::string("delete from storyinfo where storycode='") + kPart + "'",
          std::string("delete from storyinfo2 where storycode='") + kPart + "'",
          std::string("delete from approvedstory where storycode='") + kPart + "'",
          std::string("delete from storypageassignmentdetails where storycode='") + kPart + "'",
          std::string("delete from storycontinuationtable where continuationstorycode='") + kPart + "'",
          std::string("delete from continuationstep where continuationstorycode='") + kPart + "'",
          std::string("delete from pagerelease")}) {
      ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", text, false), db::ChangeResult::kDone) << text;
    }
    for (const char* folder : {"c/Layoutpages", "s/Layoutpages", "c/folioset/logs"}) {
      std::filesystem::remove_all(std::filesystem::path(station) / folder);
      std::filesystem::create_directories(std::filesystem::path(station) / folder);
    }
  }
  std::string Count(const char* table, const char* column, const char* code) {
    return Value(std::string("select count(*) from ") + table + " where " + column + "='" + code + "'");
  }
  // What the reopened page holds against the database; empty when they agree.
  std::string Disagreement(const std::string& report) {
    std::ifstream in(report);
    std::string body, continued, kept;
    std::getline(in, body);
    std::getline(in, continued);
    std::getline(in, kept, '\0');
    const std::string flag =
        Value(std::string("select flow from storypageassignmentdetails where storycode='") + kStory +
              "' and edsupcode=1 and pageno=1");
    if ((flag == "Y") != (body == "body")) return "flag " + flag + " with " + body;
    const std::string parts[] = {
        Count("storyinfo", "storycode", kPart), Count("storyinfo2", "storycode", kPart),
        Count("approvedstory", "storycode", kPart), Count("storypageassignmentdetails", "storycode", kPart),
        Count("storycontinuationtable", "continuationstorycode", kPart)};
    for (const std::string& c : parts) {
      if (c != parts[0]) return "part rows " + parts[0] + parts[1] + parts[2] + parts[3] + parts[4];
    }
    if ((parts[0] == "1") != (continued == "continued"))
      return "part " + parts[0] + " with a " + continued + " body";
    if (parts[0] == "1") {
      std::string file;
      db::Statement s(db::MainConnection(), "T1");
      if (s.Execute(FetchStoryFileText(State().dialect, kPart, 1)) != db::kSqlError &&
          s.Fetch() == db::kSqlSuccess)
        s.GetLongText(1, &file);
      if (SectionMatter(file, "%Bodytext") != kept)
        return "the part holds other text than the body gave away";
    }
    if (Count("continuationstep", "continuationstorycode", kPart) != "0")
      return "the continuation is still recorded as in progress";
    return "";
  }
};

TEST_F(KillPointsTest, APageAndItsStoriesAgreeAfterAKillAtEveryStatement) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(true), "dialog 30000\nset 10 demo\nset 20 demo\npress 1\n"));
  // The workstation the kill points run on: the templates and folders of this one.
  const std::string station = root_ + "/station";
  std::filesystem::create_directories(station);
  std::filesystem::copy(root_ + "/c", station + "/c", std::filesystem::copy_options::recursive);
  const std::string report = station + "/report.txt";
  const Operation operations[] = {
      {"flow", true, "", kFlowLead, "\tstory CTY-1004 version 1 released: marked flown on edition 1 page 1"},
      {"continue", true,
       std::string(kFlowLead) + "idle 1\nresize BODYTEXT CTY-1004 150\nselect-group BODYTEXT CTY-1004\n",
       kContinueOnPage3, nullptr, true},
      {"save", false, kFlowLead, "save\n", nullptr},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    // The whole operation once, to count its statements.
    ASSERT_NO_FATAL_FAILURE(Reset(station));
    ASSERT_EQ(RunWorkstation(station, op, 100000), 0);
    std::ifstream counted(report);
    int statements = 0;
    counted >> statements;
    ASSERT_GT(statements, 0);
    int repairs = 0;
    for (int n = 1; n <= statements; ++n) {
      ASSERT_NO_FATAL_FAILURE(Reset(station));
      ASSERT_EQ(RunWorkstation(station, op, n), kKilled) << "killed at statement " << n;
      if (op.partPageFirst) {
        ASSERT_EQ(RunWorkstation(station, op, kOpenPartPage), 0) << "part's page after statement " << n;
      }
      ASSERT_EQ(RunWorkstation(station, op, 0), 0) << "opened after statement " << n;
      EXPECT_EQ(Disagreement(report), "") << "killed at statement " << n << " of " << statements;
      std::ifstream log(station + "/c/folioset/logs/pagestorylog.txt");
      const std::string logged((std::istreambuf_iterator<char>(log)), {});
      if (op.repairLogged != nullptr && logged.find(op.repairLogged) != std::string::npos) ++repairs;
    }
    // A flow's kill points between its take and its save leave the mark alone: their repair is
    // logged. (A continuation saves its page right after its unit commits: no statement lies
    // between them; AnOpenMendsAContinuationWhosePageWasNotSaved makes those states.)
    if (op.repairLogged != nullptr) {
      EXPECT_GT(repairs, 0);
    }
  }
}

// A continuation or a discontinuation whose page was never saved (a save that failed, then the
// workstation gone) leaves the part's rows and the body apart. The part's page is opened first and
// its part flown when it is listed, then page 1: page and database agree, and the open that mended
// it logged it. Each case starts from the lead story flown.
TEST_F(KillPointsTest, AnOpenOfEitherPageMendsAContinuationWhosePageWasNotSaved) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(true), "dialog 30000\nset 10 demo\nset 20 demo\npress 1\n"));
  const std::string station = root_ + "/station";
  std::filesystem::create_directories(station);
  std::filesystem::copy(root_ + "/c", station + "/c", std::filesystem::copy_options::recursive);
  const std::string report = station + "/report.txt";
  const std::string select = "resize BODYTEXT CTY-1004 150\nselect-group BODYTEXT CTY-1004\n";
  const std::string shorter = "resize BODYTEXT CTY-1004 120\nselect-group BODYTEXT CTY-1004\n";
  auto exec = [&](const std::string& text) {
    return db::RunChange(db::MainConnection(), "T1", text, false) == db::ChangeResult::kDone;
  };
  enum Fault { kContinuationUnsaved, kPartTakenAway, kSecondContinuationUnsaved };
  struct Case {
    const char* name;
    Fault fault;
    const char* logged;
  } cases[] = {
      {"part stored, body not cut", kContinuationUnsaved,
       "\trepaired: continuation part CTY-1004-1 of story CTY-1004 on page 3"},
      {"body cut, part gone", kPartTakenAway,
       "\trepaired: a continued body of story CTY-1004 whose continuation"},
      {"body cut for another part", kSecondContinuationUnsaved,
       "\trepaired: continuation part CTY-1004-1 of story CTY-1004 on page 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Reset(station));
    ASSERT_EQ(RunWorkstation(station, {"flow", true, "", kFlowLead, nullptr}, 100000), 0);
    const bool firstSaveFails = c.fault == kContinuationUnsaved;
    ASSERT_EQ(
        RunWorkstation(station, {"continue", true, select, kContinueOnPage3, nullptr, false, firstSaveFails},
                       100000),
        0);
    if (c.fault == kPartTakenAway) {
      for (const char* table : {"storyinfo", "storyinfo2", "approvedstory", "storypageassignmentdetails"})
        ASSERT_TRUE(exec(std::string("delete from ") + table + " where storycode='" + kPart + "'"));
      ASSERT_TRUE(exec(std::string("delete from storycontinuationtable where continuationstorycode='") +
                       kPart + "'"));
    } else if (c.fault == kSecondContinuationUnsaved) {
      // Continued again after the body was made shorter: a new cut and a new part, whose page's save
      // failed.
      ASSERT_EQ(
          RunWorkstation(station, {"again", true, shorter, kContinueOnPage3, nullptr, false, true}, 100000),
          0);
    }
    ASSERT_EQ(RunWorkstation(station, {"open", true, "", "", nullptr}, kOpenPartPage), 0);
    ASSERT_EQ(RunWorkstation(station, {"open", true, "", "", nullptr}, 0), 0);
    EXPECT_EQ(Disagreement(report), "");
    std::ifstream log(station + "/c/folioset/logs/pagestorylog.txt");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
  }
}

// A continuation whose workstation went after the part was stored and before the body's page
// reached the server (its saves failed, then it was gone, page 1 still held by it). Another
// workstation opens the part's page and flows the part: it is refused while page 1 is held, and
// withdrawn once page 1 is free; either way the continued text never stands on two pages, and the
// next open of page 1 finds page and database agreeing.
TEST_F(KillPointsTest, APartWhoseContinuationWasNotSavedIsNotFlownElsewhere) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  ASSERT_NO_FATAL_FAILURE(StartSession(Settings(true), "dialog 30000\nset 10 demo\nset 20 demo\npress 1\n"));
  const std::string station = root_ + "/station";
  std::filesystem::create_directories(station);
  std::filesystem::copy(root_ + "/c", station + "/c", std::filesystem::copy_options::recursive);
  const std::string report = station + "/report.txt";
  const std::string select = "resize BODYTEXT CTY-1004 150\nselect-group BODYTEXT CTY-1004\n";
  const std::string partFlag = std::string(
                                   "select ifnull(max(flow),'none') from storypageassignmentdetails "
                                   "where storycode='") +
                               kPart + "'";
  for (const bool bodyPageFreed : {false, true}) {
    SCOPED_TRACE(bodyPageFreed ? "page 1 given up" : "page 1 still held");
    ASSERT_NO_FATAL_FAILURE(Reset(station));
    ASSERT_EQ(RunWorkstation(station, {"flow", true, "", kFlowLead, nullptr}, 100000), 0);
    ASSERT_EQ(
        RunWorkstation(station, {"continue", true, select, kContinueOnPage3, nullptr, false, true}, 100000),
        0);
    ASSERT_EQ(Count("continuationstep", "continuationstorycode", kPart), "1");
    // The other workstation opens page 3 (its open leaves the step to page 1's holder), page 1 is
    // given up or not, and the part is flown there: the flow stops with a word.
    ASSERT_EQ(RunWorkstation(station, {"open", true, "", "", nullptr}, kOpenPartPage,
                             bodyPageFreed ? "OTHERDESK-FREES" : "OTHERDESK"),
              0);
    EXPECT_NE(Value(partFlag), "Y");
    std::ifstream told(station + "/told.txt");
    const std::string messages((std::istreambuf_iterator<char>(told)), {});
    EXPECT_NE(messages.find("\"Continue Story\" \"Story CTY-1004-1 "), std::string::npos) << messages;
    // Page 1 opened again: the body has its whole text back and no part is stored.
    ASSERT_EQ(RunWorkstation(station, {"open", true, "", "", nullptr}, 0), 0);
    EXPECT_EQ(Disagreement(report), "");
    EXPECT_EQ(Count("storyinfo", "storycode", kPart), "0");
  }
}

// One workstation on the test's root: opens City page 1; with a kill point, does what comes before
// the operation and then the operation, ending the process just before its n-th statement (or
// writing how many it ran); without one, writes what the page holds of the lead story.
TEST_F(KillPointsTest, DISABLED_Workstation) {
  const char* station = std::getenv("FOLIO_KILL_ROOT");
  ASSERT_TRUE(station != nullptr);
  const int killAt = std::atoi(std::getenv("FOLIO_KILL_AT"));
  const std::string report = std::string(station) + "/report.txt";
  platform::UseVirtualClock(1765792800000);  // 2026-12-05 10:00 UTC
  platform::SetRoot(station);
  platform::MapDrive('s', std::string(station) + "/s");
  const char* machine = std::getenv("FOLIO_KILL_MACHINE");
  platform::SetMachineName(machine != nullptr ? machine : "KILLPOINTS");
  const std::string settings = Settings(std::string(std::getenv("FOLIO_KILL_SAVE")) == "Y");
  // The workstation is the test's root (its settings written there); this process's own scratch
  // root goes at once, and is named again on the way out so that the end of the test leaves the
  // workstation as it is.
  struct OnStation {
    OnStation(std::string& root, const char* station) : root_(root), scratch_(root) {
      std::filesystem::remove_all(scratch_);
      root_ = station;
    }
    ~OnStation() { root_ = scratch_; }
    std::string& root_;
    std::string scratch_;
  } onStation(root_, station);
  if (killAt == kOpenPartPage) {
    std::string openPage3 = kOpenPageOne;
    openPage3.replace(openPage3.find("pick 6 0"), 8, "pick 6 2");
    ASSERT_NO_FATAL_FAILURE(StartSession(settings, openPage3));
    EXPECT_FALSE(TranscriptHas("SQLState")) << Transcript();
    const size_t from = transcript.lines().size();
    // Page 1's holder gone, and its lock given up, after this page was opened.
    if (std::string(machine != nullptr ? machine : "") == "OTHERDESK-FREES") {
      ASSERT_EQ(db::RunChange(db::MainConnection(), "T1",
                              "update pagerelease set userid='',status1='' where EduOrSupCode=1 and PageNo=1",
                              false),
                db::ChangeResult::kDone);
    }
    for (const StoryListEntry& row : State().stories.list) {
      if (row.code == kPart) Run("pick 11 \"" + row.label + "\"\nclick 36 140\nidle 1\n");
    }
    std::ofstream told(std::string(station) + "/told.txt");
    for (size_t i = from; i < transcript.lines().size(); ++i) {
      if (transcript.lines()[i].rfind("message ", 0) == 0) told << transcript.lines()[i] << "\n";
    }
    return;
  }
  if (killAt == 0) {
    ASSERT_NO_FATAL_FAILURE(StartSession(settings, kOpenPageOne));
    EXPECT_FALSE(TranscriptHas("SQLState")) << Transcript();
    std::ofstream out(report);
    BoxHandle body = StoryBodyBox(kStory);
    BoxTag tag;
    std::string line, kept;
    const bool continued = body != 0 && ReadBoxTagValues(body, kScopeContent, &tag) &&
                           ReadContinuationNote(tag.note, &line, &kept);
    out << (body != 0 ? "body" : "none") << "\n" << (continued ? "continued" : "whole") << "\n" << kept;
    return;
  }
  // One script, so that a dialog the operation opens is worked from the lines after it; the
  // statements are counted from the line that marks the operation's start.
  int statements = 0;
  size_t scanned = 0;
  bool started = false;
  const bool saveFails = std::string(std::getenv("FOLIO_KILL_SAVE_FAILS")) == "Y";
  State().db.beforeStatement = [&](const std::string& text) {
    for (const std::vector<std::string>& lines = transcript.lines(); !started && scanned < lines.size();
         ++scanned)
      started = lines[scanned].find(kOperationStarts) != std::string::npos;
    if (started && ++statements == killAt) _exit(kKilled);
    // The page's saves fail from here on (its folder gone): the part is stored, the cut never saved.
    if (saveFails && text.find("storycontinuationtable") != std::string::npos)
      platform::MapDrive('c', std::string(station) + "/no-such-drive");
  };
  ASSERT_NO_FATAL_FAILURE(
      StartSession(settings, std::string(kOpenPageOne) + std::getenv("FOLIO_KILL_BEFORE") + "echo " +
                                 kOperationStarts + "\n" + std::getenv("FOLIO_KILL_OPERATION")));
  State().db.beforeStatement = nullptr;
  std::ofstream(report) << statements;
}

}  // namespace
}  // namespace folio::testing
