// The page's server copy and its lock, on the real host with the plug-in against a newsroom database
// of the test's own. Another workstation is played by the database: it takes the page between two of
// this workstation's commands, as a second workstation opening the page would.
//
// Acceptance: one holder per page in every case; no save writes over the server copy of a page this
// workstation does not hold; a copy that failed never gives the page back.
#include <strings.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "host/lyd/lyd_file.h"
#include "host/model/document.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "tests/plugin/support/live_session_fixture.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_save_lock_live";
constexpr const char* kLeadHeadline = "Port expansion cleared as container trade doubles";
constexpr const char* kServerCopy = "s:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd";
constexpr const char* kLocalCopy = "c:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd";
constexpr const char* kHolder =
    "select concat(ifnull(userid,''),'/',ifnull(status1,'')) from pagerelease where EduOrSupCode=1 and "
    "PageNo=1 and pagedate='2026-12-06'";

// The workstation: its pages in c:\Layoutpages, the server copies on the mapped server drive s:.
std::string Settings(const std::string& extra = "") {
  return "[DATABASE]\nDatabase Name=MYSQL\n"
         "[Database Connection]\nDSN=" +
         std::string(kDsn) +
         "\nUID=folio\nPWD=folio\nSERVERNAME=newsroom\nPubtype=Morning\nRELEASEXNT=N\nAUTOIMPORT=N\n" +
         extra +
         "[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\nPageLocationServer=s:\\Layoutpages\n"
         "LayoutFolderPath=c:\\folioset\\templates\nPath=c:\\folioset\\templates\ncfopath=c:\\folioset\\cfo\n"
         "PageImageFilePath=c:\\folioset\\images\n"
         "[PAGE MENU SETTINGS]\nLayout Menu Setting=1\n"
         "[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\folioset\\logs\n";
}

std::string OpenCityPageOne(const std::string& user) {
  return "dialog 30000\nset 10 " + user + "\nset 20 " + user +
         "\npress 1\nmenu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\n";
}

class SaveLockLiveTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    std::filesystem::path root(root_);
    for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "s/Layoutpages"}) {
      std::filesystem::create_directories(root / folder);
    }
    platform::MapDrive('s', root_ + "/s");  // the server share, as the installer maps it
  }

  void Open(const std::string& settings = Settings(), const std::string& user = "demo") {
    StartSession(settings, OpenCityPageOne(user));
    held_ = Value(kHolder);
    ASSERT_NE(held_, "/");
  }

  void Sql(const std::string& text) {
    ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", text, false), db::ChangeResult::kDone) << text;
  }
  // Another workstation (B, the chief) takes the page after this one gave it back or lost it.
  void OtherWorkstationTakesThePage() {
    Sql("update pagerelease set userid='',status1='' where EduOrSupCode=1 and PageNo=1");
    Sql("update pagerelease set userid='E002',status1='B' where EduOrSupCode=1 and PageNo=1");
  }

  std::string Read(const std::string& windowsPath) {
    std::ifstream in(Path(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& windowsPath, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Path(windowsPath)).parent_path());
    std::ofstream(Path(windowsPath), std::ios::binary) << text;
  }
  // The messages shown from transcript line `from` on, one "TITLE|TEXT" a line.
  std::string Messages(size_t from) {
    std::string all;
    for (size_t i = from; i < transcript.lines().size(); ++i) {
      const std::string& line = transcript.lines()[i];
      if (line.rfind("message ", 0) == 0) all += line + "\n";
    }
    return all;
  }

  std::string held_;
};

// Every save path that reaches the server, in every state of the page's lock.
struct SavePath {
  const char* name;
  const char* commands;
  bool givesBack;  // once the copy is on the server
  bool asked;      // the user asked for it: a page not held is told (a timed save says nothing)
  bool passes;     // a page pass: goes on (to its duplicate check) only when the copy reached the server
};
const SavePath kSavePaths[] = {
    {"HostSave", "save\n", true, true, false},
    {"FrontEndSave", "save-held\n", false, true, false},
    {"PaletteSave", "idle 500\n", false, false, false},
    {"FlowSave", "pick 11 \"Port expansion cleared as container trade doubles\"\nclick 36 140\n", false, true,
     false},
    {"Transfer", "menu \"Transfer Page on server\"\n", true, true, false},
    // No to every question: the duplicate check's report and the collection for output.
    {"Pass", "menu \"&Page Pass\"\ndialog 31400\nanswer No\nanswer No\nanswer No\npress 31408\n", true, true,
     true},
};
enum LockState { kHolding, kGivenAway, kCopyFails };

class SavePathTest : public SaveLockLiveTest,
                     public ::testing::WithParamInterface<std::tuple<SavePath, LockState>> {};

TEST_P(SavePathTest, WritesTheServerOnlyWhileHeldAndKeepsThePageAfterAFailedCopy) {
  const auto& [path, state] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open());
  if (state == kGivenAway) {
    Write(kServerCopy, "B's page");
    OtherWorkstationTakesThePage();
  }
  if (state == kCopyFails) std::filesystem::create_directories(Path(kServerCopy));
  const size_t from = transcript.lines().size();
  ASSERT_NO_FATAL_FAILURE(Run(path.commands));
  const std::string messages = Messages(from);
  if (path.passes) {
    EXPECT_EQ(TranscriptHas("dialog open 31500", from), state == kHolding) << Transcript(from);
  }
  switch (state) {
    case kHolding:
      EXPECT_EQ(Read(kServerCopy), Read(kLocalCopy));
      EXPECT_EQ(Value(kHolder), path.givesBack ? "/" : held_);
      EXPECT_EQ(messages.find("Save Fail Alert"), std::string::npos) << messages;
      EXPECT_EQ(messages.find("on this workstation only"), std::string::npos) << messages;
      break;
    case kGivenAway: {
      EXPECT_EQ(Read(kServerCopy), "B's page");
      EXPECT_EQ(Value(kHolder), "E002/B");
      if (!path.asked) {
        EXPECT_EQ(messages, "");
        break;
      }
      EXPECT_NE(
          messages.find("message \"Page Save Alert\" \"Page 1 of City Edition is held by B By user Carl  "
                        "Chief now. It is saved on this workstation only; the server copy is left as it "
                        "is. Open the page again to go on with it on the server.\""),
          std::string::npos)
          << messages;
      // Said once: the next saves say nothing more, and still write nothing.
      const size_t again = transcript.lines().size();
      Run("save\nidle 500\n");
      EXPECT_EQ(Messages(again), "");
      EXPECT_EQ(Read(kServerCopy), "B's page");
      break;
    }
    case kCopyFails:
      EXPECT_TRUE(std::filesystem::is_directory(Path(kServerCopy)));
      EXPECT_EQ(Value(kHolder), held_);
      EXPECT_NE(messages.find("message \"Save Fail Alert\" \"The page was not saved on the server"),
                std::string::npos)
          << messages;
      break;
  }
}

std::string SavePathCaseName(const ::testing::TestParamInfo<std::tuple<SavePath, LockState>>& info) {
  static const char* const kStateNames[] = {"Holding", "GivenAway", "CopyFails"};
  return std::string(std::get<0>(info.param).name) + kStateNames[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(SavePaths, SavePathTest,
                         ::testing::Combine(::testing::ValuesIn(kSavePaths),
                                            ::testing::Values(kHolding, kGivenAway, kCopyFails)),
                         SavePathCaseName);

// Another workstation takes the page while this one copies it: the take waits for the copy (the
// workstation is held at the copy by keeping its hold on the row), and goes through once it is done.
TEST_F(SaveLockLiveTest, ATakeWaitsForTheCopyInProgress) {
  ASSERT_NO_FATAL_FAILURE(Open());
  PageRef ref;
  ASSERT_TRUE(PageInFront(&ref));
  const std::string take = "update pagerelease set userid='',status1='' where EduOrSupCode=1 and PageNo=1";
  db::OwnConnection other;
  ASSERT_TRUE(other.open());
  ASSERT_EQ(db::RunChange(other.handle(), "T2", "set innodb_lock_wait_timeout=1", false),
            db::ChangeResult::kDone);
  {
    HoldDuringCopy copying(ref);
    ASSERT_EQ(copying.holding(), Holding::kHeld);
    EXPECT_NE(db::RunChange(other.handle(), "T2", take, false), db::ChangeResult::kDone);
    EXPECT_EQ(Value(kHolder), held_);
  }
  EXPECT_EQ(db::RunChange(other.handle(), "T2", take, false), db::ChangeResult::kDone);
  EXPECT_EQ(Value(kHolder), "/");
}

// The page is given back and still open here: the saves go on writing nothing; the palette's timed
// saves say nothing (no message box pops up by itself), the user's next save tells it once.
TEST_F(SaveLockLiveTest, APageGivenBackIsNotWrittenByTheWorkstationThatGaveItBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Run("save\n");
  ASSERT_EQ(Value(kHolder), "/");
  const std::string saved = Read(kServerCopy);
  size_t from = transcript.lines().size();
  Run("box text 400 36 450 300\ntype More from A.\nidle 500\nidle 500\n");
  EXPECT_EQ(Read(kServerCopy), saved);
  EXPECT_EQ(Messages(from), "");
  Run("save-held\nsave\n");
  EXPECT_EQ(Read(kServerCopy), saved);
  std::string messages = Messages(from);
  EXPECT_NE(messages.find("Page 1 of City Edition has been given back and is not held by this workstation."),
            std::string::npos)
      << messages;
  EXPECT_EQ(messages.find("message", messages.find("given back") + 1), std::string::npos) << messages;
  EXPECT_EQ(Value(kHolder), "/");
}

// The server folders the settings ask for, and a page kept on the server itself.
struct ServerPlace {
  const char* name;
  const char* settings;
  const char* pageFile;    // where the page is made
  const char* serverCopy;  // where its server copy goes
};
class ServerPlaceTest : public SaveLockLiveTest, public ::testing::WithParamInterface<ServerPlace> {};

TEST_P(ServerPlaceTest, TheSaveReachesTheServerWithoutAnAlarm) {
  ASSERT_NO_FATAL_FAILURE(Open(Settings(GetParam().settings)));
  const size_t from = transcript.lines().size();
  Run("box text 400 36 450 300\ntype Saved work.\nsave\n");
  EXPECT_EQ(Messages(from), "");
  ASSERT_TRUE(std::filesystem::exists(Path(GetParam().serverCopy)));
  EXPECT_EQ(Read(GetParam().serverCopy), Read(GetParam().pageFile));
  EXPECT_EQ(Value(kHolder), "/");
}

INSTANTIATE_TEST_SUITE_P(Settings, ServerPlaceTest,
                         ::testing::Values(
                             // The page's own folder on the server is made.
                             ServerPlace{"OwnFolder", "DATEFOLDERINPATH=Y\n", kLocalCopy,
                                         "s:\\Layoutpages\\2026-12-05\\06122026-CTY-01\\06122026-CTY-01.lyd"},
                             // Saved on the server itself: nothing to copy, no alarm.
                             ServerPlace{"KeptOnTheServer", "Checkinout=Y\n", kServerCopy, kServerCopy}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing a page, and ending the host with it open, give it back once the server has it; a copy
// that fails keeps it held.
struct Ending {
  const char* name;
  bool endHost;
  bool copyFails;
};
class EndingTest : public SaveLockLiveTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, GivesThePageBackOnlyOnceTheServerHasIt) {
  const Ending& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open());
  // Saved here; the server copy is gone (or cannot be written): the end must write it.
  Run("box text 400 36 450 300\ntype Kept.\nidle 500\n");
  std::filesystem::remove(Path(kServerCopy));
  if (c.copyFails) std::filesystem::create_directories(Path(kServerCopy));
  const size_t from = transcript.lines().size();
  if (c.endHost) {
    host->closeAllDocuments();
  } else {
    Run("close\n");
  }
  EXPECT_EQ(Value(kHolder), c.copyFails ? held_ : "/");
  if (c.copyFails) {
    EXPECT_NE(Messages(from).find("Save Fail Alert"), std::string::npos) << Transcript(from);
  } else {
    ASSERT_TRUE(std::filesystem::exists(Path(kServerCopy)));
    EXPECT_EQ(Read(kServerCopy), Read(kLocalCopy));
  }
}

INSTANTIATE_TEST_SUITE_P(CloseAndEnd, EndingTest,
                         ::testing::Values(Ending{"Close", false, false}, Ending{"End", true, false},
                                           Ending{"CloseCopyFails", false, true},
                                           Ending{"EndCopyFails", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ending a session with edits made since the page's last save: `close` asks whether to save first
// ("Yes" the first button), and the end of the host saves first, so that the page goes back with
// them; "No" gives it back as last saved, "Cancel" keeps it open and held.
struct UnsavedEnding {
  const char* name;
  const char* commands;  // null: the host ends
  bool serverHasEdit;
  bool givenBack;
};
class UnsavedEndingTest : public SaveLockLiveTest, public ::testing::WithParamInterface<UnsavedEnding> {};

TEST_P(UnsavedEndingTest, TheEditsGoWithThePageUnlessTheUserSaysNo) {
  const UnsavedEnding& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open());
  Run("box text 400 36 450 300\ntype Kept.\nidle 500\nbox text 460 36 500 300\ntype Written late.\n");
  const size_t from = transcript.lines().size();
  if (c.commands == nullptr) {
    host->closeAllDocuments();
  } else {
    Run(c.commands);
  }
  const bool asked = Messages(from).find(
                         "message \"Layout Host\" \"Save the changes to \\\"06122026-CTY-01.lyd\\\" "
                         "before closing it?\"") != std::string::npos;
  EXPECT_EQ(asked, c.commands != nullptr) << Transcript(from);
  EXPECT_EQ(Value(kHolder), c.givenBack ? "/" : held_);
  std::string error;
  std::unique_ptr<host::Document> server = host::LoadDocumentFile(Path(kServerCopy), &error);
  ASSERT_NE(server, nullptr) << error;
  std::string texts;
  for (const auto& box : server->boxes()) texts += box->story.chars() + "|";
  EXPECT_NE(texts.find("Kept."), std::string::npos) << texts;
  EXPECT_EQ(texts.find("Written late.") != std::string::npos, c.serverHasEdit) << texts;
  EXPECT_EQ(host->workspace().front() != nullptr, !c.givenBack);
}

INSTANTIATE_TEST_SUITE_P(UnsavedEdits, UnsavedEndingTest,
                         ::testing::Values(UnsavedEnding{"CloseAsksAndSaves", "close\n", true, true},
                                           UnsavedEnding{"CloseNo", "answer No\nclose\n", false, true},
                                           UnsavedEnding{"CloseCancel", "answer Cancel\nclose\n", false,
                                                         false},
                                           UnsavedEnding{"End", nullptr, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that ends a moment after its server froze or its cluster node died: the connections it
// keeps are dead on the server when the end uses them. Forced here by killing every connection of
// the workstation but its main one just before one read of the ending, each read in turn. Every
// time the page reaches the server and is given back, and the user is told at most once, in the
// system's words.
TEST_F(SaveLockLiveTest, AHostEndingOnLostConnectionsGivesItsPageBack) {
  constexpr const char* kOpenAgain = "menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\n";
  ASSERT_NO_FATAL_FAILURE(Open());
  int reads = 0, killAt = 0;
  bool ending = false, killing = false;
  State().db.beforeStatement = [&](const std::string& text) {
    if (!ending || killing || strncasecmp(text.c_str(), "select", 6) != 0 || ++reads != killAt) return;
    killing = true;
    std::string ids;
    db::FetchOne(db::MainConnection(), "T9",
                 "select group_concat(id) from information_schema.processlist where db=database() and "
                 "id<>connection_id()",
                 {{&ids, 2000}});
    for (size_t at = 0; !ids.empty() && at != std::string::npos;) {
      const size_t comma = ids.find(',', at);
      db::RunChange(db::MainConnection(), "T9", "kill connection " + ids.substr(at, comma - at), false);
      at = comma == std::string::npos ? comma : comma + 1;
    }
    killing = false;
  };
  auto endHost = [&](int n) {
    Run("box text 400 36 450 300\ntype Kept.\nidle 500\n");
    reads = 0;
    killAt = n;
    ending = true;
    host->closeAllDocuments();
    ending = false;
  };
  // The end once as it is, to count its reads.
  endHost(0);
  const int endingReads = reads;
  ASSERT_GT(endingReads, 0);
  ASSERT_EQ(Value(kHolder), "/");
  for (int n = 1; n <= endingReads; ++n) {
    SCOPED_TRACE("connections killed before read " + std::to_string(n) + " of " +
                 std::to_string(endingReads));
    std::filesystem::remove(Path(kServerCopy));
    Run(kOpenAgain);
    ASSERT_NE(Value(kHolder), "/");
    const size_t from = transcript.lines().size();
    endHost(n);
    EXPECT_EQ(Value(kHolder), "/");
    EXPECT_EQ(Read(kServerCopy), Read(kLocalCopy));
    const std::string messages = Messages(from);
    EXPECT_EQ(messages.find("SQLState"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("\"Error\""), std::string::npos) << messages;
    const size_t told = messages.find("Error in connecting to database.");
    EXPECT_TRUE(told == std::string::npos ||
                messages.find("Error in connecting", told + 1) == std::string::npos)
        << messages;
  }
  State().db.beforeStatement = nullptr;
}

// An open that fails on the workstation says why, once: never the network's "Page Locked" after it,
// and the page is not left held.
struct FailedOpen {
  const char* name;
  bool dayFolderLink;  // else the page templates are gone
  const char* said;
};
class FailedOpenTest : public SaveLockLiveTest, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(FailedOpenTest, SaysWhyAndNotThatThePageIsLocked) {
  const FailedOpen& c = GetParam();
  const std::filesystem::path day = std::filesystem::path(root_) / "c/Layoutpages/2026-12-05";
  if (c.dayFolderLink) {
    std::filesystem::create_directories(std::filesystem::path(root_) / "elsewhere");
    std::filesystem::create_directory_symlink(std::filesystem::path(root_) / "elsewhere", day);
  } else {
    std::filesystem::remove_all(std::filesystem::path(root_) / "c/folioset/templates");
  }
  StartSession(Settings(), OpenCityPageOne("demo"));
  const std::string messages = Messages(0);
  EXPECT_NE(messages.find(c.said), std::string::npos) << messages;
  EXPECT_EQ(messages.find("Page Locked"), std::string::npos) << messages;
  EXPECT_EQ(Value(kHolder), "/");
}

INSTANTIATE_TEST_SUITE_P(
    Open, FailedOpenTest,
    ::testing::Values(FailedOpen{"TemplatesGone", false,
                                 "message \"Error\" \"Template not exist or destination file is in use\""},
                      FailedOpen{
                          "DayFolderLink", true,
                          "message \"Page\" \"The day's folder c:\\Layoutpages\\2026-12-05 is a link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLockLiveTest, ReleaseSaysWhatItDid) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Saved here, not yet on the server: the release puts it there first.
  Run("box text 400 36 450 300\ntype Released work.\nidle 500\n");
  std::filesystem::remove(Path(kServerCopy));
  Run("menu \"&Page Release\"\n"
      "expect message \"Page Release\" \"Page 1 of City Edition is released for production and given "
      "back.\"\n");
  EXPECT_EQ(Value(kHolder), "/");
  EXPECT_EQ(Value("select release_page from pagerelease where EduOrSupCode=1 and PageNo=1"), "Y");
  ASSERT_TRUE(std::filesystem::exists(Path(kServerCopy)));
  EXPECT_EQ(Read(kServerCopy), Read(kLocalCopy));
}

TEST_F(SaveLockLiveTest, ReleaseOfAPageWhoseCopyFailsIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Open());
  std::filesystem::create_directories(Path(kServerCopy));
  Run("menu \"&Page Release\"\n"
      "expect message \"Page Release\" \"Page 1 of City Edition was not released for production: its server "
      "copy could not be written. It is still held by this workstation.\"\n");
  EXPECT_EQ(Value(kHolder), held_);
  EXPECT_EQ(Value("select ifnull(release_page,'') from pagerelease where EduOrSupCode=1 and PageNo=1"), "");
}

// A page left held by a workstation that is gone: a user with the right sees the holder, the time it
// took the page and how long it has been silent, and takes it over on Yes (No is the default: a box
// answered without a choice takes nothing); a holder that gave a sign of life lately, or came back
// while the user was asked, keeps its page; anyone else is refused as before.
struct TakeOver {
  const char* name;
  const char* user;
  const char* alive;   // the holder's last sign of life, as SQL
  const char* answer;  // queued for the question; null: none (the default button)
  bool comesBack;      // the holder gives a sign of life between the question and the take-over
  const char* shown;   // the box's text after "This Page Already Opened From Machine GONE By user X9"
  bool takenOver;
};
constexpr const char* kAsked =
    " since 2026-12-05 08:15:00. That workstation has given no sign of life for 10 minutes "
    "(last at 2026-12-05 09:50:00). Take the page over? Its work not saved on the server is "
    "lost.";
class TakeOverTest : public SaveLockLiveTest, public ::testing::WithParamInterface<TakeOver> {};

TEST_P(TakeOverTest, OnlyFromASilentHolderWithTheRightAndAfterYes) {
  const TakeOver& c = GetParam();
  const std::string login =
      "dialog 30000\nset 10 " + std::string(c.user) + "\nset 20 " + c.user + "\npress 1\n";
  StartSession(Settings(), login);
  Sql("insert into pagerelease(EduOrSupCode,PageNo,pagedate,PageStartTime,EmployeeCode,userid,status1,"
      "ad_flow_status,HeldSince,HolderAlive) values(1,1,'2026-12-06','2026-12-05 "
      "08:00:00','X9','X9','GONE','Y',"
      "'2026-12-05 08:15:00'," +
      std::string(c.alive) + ")");
  State().db.beforeStatement = [&](const std::string& text) {
    if (c.comesBack && text.find("HolderAlive < now()") != std::string::npos)
      db::RunChange(db::MainConnection(), "T9",
                    "update pagerelease set HolderAlive=now() where userid='X9' and status1='GONE'", false);
  };
  Run(std::string(c.answer != nullptr ? "answer " + std::string(c.answer) + "\n" : "") +
      "menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\n");
  State().db.beforeStatement = nullptr;
  EXPECT_TRUE(
      TranscriptHas("message \"Page Locked\" \"This Page Already Opened From Machine GONE By user X9" +
                    std::string(c.shown) + "\""))
      << Transcript();
  const std::string holder = Value(kHolder);
  if (c.takenOver) {
    EXPECT_EQ(holder.substr(0, 5), "E002/");
    EXPECT_NE(holder, "E002/GONE");
    EXPECT_TRUE(TranscriptHas("document open")) << Transcript();
  } else {
    EXPECT_EQ(holder, "X9/GONE");
    EXPECT_FALSE(TranscriptHas("document open")) << Transcript();
  }
}

INSTANTIATE_TEST_SUITE_P(
    LeftHeld, TakeOverTest,
    ::testing::Values(
        TakeOver{"SilentYes", "chief", "'2026-12-05 09:50:00'", "Yes", false, kAsked, true},
        TakeOver{"SilentNo", "chief", "'2026-12-05 09:50:00'", "No", false, kAsked, false},
        TakeOver{"SilentNoAnswerTakesNothing", "chief", "'2026-12-05 09:50:00'", nullptr, false, kAsked,
                 false},
        TakeOver{"NoSignOfLife", "chief", "null", "Yes", false,
                 " since 2026-12-05 08:15:00. That workstation has given no sign of life since it ended or "
                 "crashed. "
                 "Take the page over? Its work not saved on the server is lost.",
                 true},
        TakeOver{
            "AtWork", "chief", "'2026-12-05 09:59:00'", "Yes", false,
            ". That workstation was working on the page 60 seconds ago; a page is taken over only from a "
            "workstation that has given no sign of life for 5 minutes.",
            false},
        TakeOver{"CameBackWhileAsked", "chief", "'2026-12-05 09:50:00'", "Yes", true, kAsked, false},
        TakeOver{"NoRight", "demo", "null", "Yes", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// While it runs, the workstation keeps its sign of life on the page it holds; when another takes the
// page, the next beat of the watch tells the user at once (once), and never stamps the new holder's row.
TEST_F(SaveLockLiveTest, TheWatchKeepsThePageAliveAndTellsItsLossAtOnce) {
  constexpr const char* kAlive =
      "select ifnull(HolderAlive,'-') from pagerelease where EduOrSupCode=1 and PageNo=1 and "
      "pagedate='2026-12-06'";
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Value(kAlive), "2026-12-05 10:00:00");
  Sql("update pagerelease set HolderAlive='2026-12-05 09:00:00' where EduOrSupCode=1 and PageNo=1");
  size_t from = transcript.lines().size();
  Run("advance 31\n");
  EXPECT_EQ(Value(kAlive), "2026-12-05 10:00:00");
  EXPECT_EQ(Messages(from), "");

  OtherWorkstationTakesThePage();
  Sql("update pagerelease set HolderAlive='2026-12-05 09:00:00' where EduOrSupCode=1 and PageNo=1");
  from = transcript.lines().size();
  Run("advance 31\n");
  const std::string told = Messages(from);
  EXPECT_NE(
      told.find("message \"Page Taken Over\" \"Page 1 of City Edition was taken over by B By user Carl  "
                "Chief. This workstation no longer holds it: the page is read-only here"),
      std::string::npos)
      << told;
  EXPECT_EQ(Value(kAlive), "2026-12-05 09:00:00");
  EXPECT_EQ(Value(kHolder), "E002/B");
  // Said once: neither the next beat nor the next save says it again.
  from = transcript.lines().size();
  Run("advance 31\nsave-held\n");
  EXPECT_EQ(Messages(from), "");
}

// A host that ends while its save of the page fails (the file cannot be written) does not send the
// older file to the server nor give the page back as if nothing happened: the page stays held, without
// a sign of life (so a take-over is offered at once), and the user is told.
TEST_F(SaveLockLiveTest, AnEndWhoseSaveFailsKeepsThePageHeldAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Run("box text 400 36 450 300\ntype Kept.\nsave-held\nbox text 460 36 500 300\ntype Never saved.\n");
  const std::string server = Read(kServerCopy);
  ASSERT_FALSE(server.empty());
  // The page's file cannot be replaced: a folder stands at its name.
  std::filesystem::remove(Path(kLocalCopy));
  std::filesystem::create_directories(Path(kLocalCopy));
  const size_t from = transcript.lines().size();
  host->closeAllDocuments();
  const std::string told = Messages(from);
  EXPECT_NE(
      told.find("message \"Save Fail Alert\" \"Page 1 of City Edition closed with changes that could not be "
                "saved. It was not sent to the server and stays held by this workstation"),
      std::string::npos)
      << told;
  EXPECT_EQ(Value(kHolder), held_);
  EXPECT_EQ(Read(kServerCopy), server);
  EXPECT_EQ(Value("select ifnull(HolderAlive,'-') from pagerelease where EduOrSupCode=1 and PageNo=1"), "-");
}

}  // namespace
}  // namespace folio::testing
