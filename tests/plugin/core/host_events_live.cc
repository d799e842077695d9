// The host's save, revert and server-save moments on a page opened from a newsroom database of the
// test's own, driven through a session as a user would: the plug-in's own saves keep the page held
// while the user's save gives it back (event 44); revert to saved turns the page's stories held in
// the middle of a release ('D') back into flown stories (event 45); saves on the server drive count
// towards the page images, which are made and handed to the image program (event 47).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/live_workstation.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_host_events_live";
constexpr const char* kLead = "CTY-1004";  // "Port expansion cleared as container trade doubles"
constexpr const char* kLeadHeadline = "Port expansion cleared as container trade doubles";

// The workstation: its pages in PAGE_LOCATION, the server copies on the mapped server drive s:.
std::string Settings(const std::string& pageLocation, const std::string& timers) {
  return LiveSettings(kDsn, "[TIMER SETTINGS]\n" + timers + "\n", pageLocation);
}

class HostEventsLiveTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    // The folders an installed workstation has, on c: and on the server share s:.
    std::filesystem::path root(root_);
    for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "s/Pages", "s/Layoutpages"}) {
      std::filesystem::create_directories(root / folder);
    }
  }

  // Starts the plug-in on the workstation's settings, logs in and opens City page 1, whose story
  // palette the open ends with.
  void OpenCityPageOne(const std::string& settings) {
    platform::MapDrive('s', root_ + "/s");  // the server share, as the installer maps it
    StartSession(settings, std::string(kLogIn) + kOpenCityPage1);
  }
  std::string LeadFlag() {
    return Value(std::string("select flow from storypageassignmentdetails where storycode='") + kLead +
                 "' and edsupcode=1 and pageno=1");
  }
};

TEST_F(HostEventsLiveTest, ThePlugInsOwnSavesKeepThePageHeldTheUsersSaveGivesItBack) {
  ASSERT_NO_FATAL_FAILURE(OpenCityPageOne(Settings("c:\\Layoutpages", "")));
  const std::string holder =
      "select concat(ifnull(userid,''),'/',ifnull(status1,'')) from pagerelease where EduOrSupCode=1 and "
      "PageNo=1 and pagedate='2026-12-06'";
  const std::string held = Value(holder);
  ASSERT_NE(held, "/");
  // A flow saves the page (ASave), so does the palette every 500 ticks: the page stays this user's.
  Run("pick 11 \"" + std::string(kLeadHeadline) + "\"\nclick 36 140\nidle 500\n");
  EXPECT_EQ(std::count(transcript.lines().begin(), transcript.lines().end(),
                       "document save \"c:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd\""),
            2);
  EXPECT_EQ(Value(holder), held);
  EXPECT_TRUE(std::filesystem::exists(Path("s:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd")));
  Run("save\n");
  EXPECT_EQ(Value(holder), "/");
}

TEST_F(HostEventsLiveTest, RevertTurnsStoriesHeldInAReleaseBackIntoFlownStories) {
  ASSERT_NO_FATAL_FAILURE(OpenCityPageOne(Settings("c:\\Layoutpages", "")));
  Run("pick 11 \"" + std::string(kLeadHeadline) + "\"\nclick 36 140\nexpect no-message\nsave\n");
  ASSERT_EQ(LeadFlag(), "Y");
  // A release cut short after its first step (the connection lost in between) leaves the story
  // held: the page file still carries it, the palette shows it open.
  std::string held = std::string("update storypageassignmentdetails set flow='D' where storycode='") + kLead +
                     "' and edsupcode=1 and pageno=1";
  ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", held, false), db::ChangeResult::kDone);
  // The palette's save of the page given back by the user's save is kept here, without a word.
  Run("idle 500\nexpect no-message\ndump dialog\n");
  ASSERT_TRUE(TranscriptHas("\"20010 open\\x09\\x09")) << Transcript();

  size_t reverted = transcript.lines().size();
  Run("revert\nexpect transcript \"document revert\"\nexpect no-message\nidle 1\ndump dialog\n");
  EXPECT_EQ(LeadFlag(), "Y");
  EXPECT_TRUE(TranscriptHas("\"20006 flown\\x091\\x09", reverted)) << Transcript(reverted);
}

TEST_F(HostEventsLiveTest, SavesOnTheServerDriveMakeThePageImagesWhenDue) {
  // Pages kept on the server share itself; a save there counts towards the images (47), the host's
  // own after-save count is kept out of reach so that only the server saves are seen.
  ASSERT_NO_FATAL_FAILURE(OpenCityPageOne(Settings("s:\\Pages", "Pagepreviewsave=1\nPagepreviewsaver=1000")));
  const std::string small = "c:\\folioset\\images\\06122026-CTY-0110.bmp";
  const std::string large = "c:\\folioset\\images\\06122026-CTY-01100.bmp";
  Run("save\nexpect no-file " + small + "\n");
  EXPECT_FALSE(TranscriptHas("pageimages.exe")) << Transcript();
  size_t second = transcript.lines().size();
  // The first save gave the page back: the second is kept here, and says so once.
  Run("save\nexpect file " + small + "\nexpect file " + large +
      "\nexpect message \"Page Save Alert\" \"Page 1 of City Edition has been given back and is not held by "
      "this workstation. It is saved on this workstation only; the server copy is left as it is. Open the "
      "page "
      "again to go on with it on the server.\"\n");
  EXPECT_TRUE(TranscriptHas("pageimages.exe", second)) << Transcript(second);
}

}  // namespace
}  // namespace folio::testing
