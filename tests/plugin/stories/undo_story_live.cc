// Undo and redo of what changes a story's place keep the newsroom in step with the page: the flown
// mark follows the body box, a redo takes the story again through the flow's own take (and is
// refused, and taken back, when another page took it meanwhile), and the palette shows the mark.
#include <filesystem>
#include <string>

#include "plugin/base/box_tags.h"
#include "plugin/db/statement.h"
#include "tests/plugin/support/live_session_fixture.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_undo_story_live";
constexpr const char* kLead = "CTY-1004";
constexpr const char* kLeadHeadline = "Port expansion cleared as container trade doubles";

std::string Settings() {
  return "[DATABASE]\nDatabase Name=MYSQL\n"
         "[Database Connection]\nDSN=" +
         std::string(kDsn) +
         "\nUID=folio\nPWD=folio\nSERVERNAME=newsroom\nPubtype=Morning\nCheckinout=N\nRELEASEXNT=N\n"
         "AUTOIMPORT=N\n"
         "[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\nPageLocationServer=s:\\Layoutpages\n"
         "LayoutFolderPath=c:\\folioset\\templates\nPath=c:\\folioset\\templates\ncfopath=c:\\folioset\\cfo\n"
         "[PAGE MENU SETTINGS]\nLayout Menu Setting=1\n"
         "[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\folioset\\logs\n";
}

class UndoStoryLiveTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "s/Layoutpages"})
      std::filesystem::create_directories(std::filesystem::path(root_) / folder);
    platform::MapDrive('s', root_ + "/s");
    // City page 1, its palette open; the lead story flowed at the top left.
    ASSERT_NO_FATAL_FAILURE(StartSession(Settings(),
                                         "dialog 30000\nset 10 demo\nset 20 demo\npress 1\nmenu \"Open &Page\"\n"
                                         "dialog 26000\npick 4 0\npick 6 0\npress 1\nexpect dialog 32000\n"));
    Run("pick 11 \"" + std::string(kLeadHeadline) + "\"\nclick 36 140\nidle 1\n");
    ASSERT_EQ(Flag(), "Y");
  }
  void Sql(const std::string& text) {
    ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", text, false), db::ChangeResult::kDone) << text;
  }
  // The lead's mark on City page 1.
  std::string Flag() {
    return Value(std::string("select flow from storypageassignmentdetails where storycode='") + kLead +
                 "' and edsupcode=1 and pageno=1");
  }
  // The palette's row of the lead as shown after the next tick.
  std::string PaletteRow() {
    const size_t from = transcript.lines().size();
    Run("idle 1\ndump dialog\n");
    for (size_t i = from; i < transcript.lines().size(); ++i) {
      const std::string& line = transcript.lines()[i];
      if (line.find(kLeadHeadline) != std::string::npos) return line.substr(0, line.find("\\x09"));
    }
    return "";
  }
};

// Each step of the history, and what the mark, the page and the palette say after it.
TEST_F(UndoStoryLiveTest, TheFlownMarkFollowsTheBodyThroughUndoAndRedo) {
  struct Case {
    const char* step;
    const char* flag;
    bool bodyOnPage;
    const char* paletteIcon;
  };
  const Case cases[] = {
      {"undo", "N", false, "20010 open"},
      {"redo", "Y", true, "20006 flown"},
      {"undo", "N", false, "20010 open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Run(std::string(c.step) + "\n");
    EXPECT_EQ(Flag(), c.flag);
    EXPECT_EQ(StoryBodyBox(kLead) != 0, c.bodyOnPage);
    EXPECT_NE(PaletteRow().find(c.paletteIcon), std::string::npos) << Transcript();
  }
  // Undone, the story flows again as any story not flown.
  Run("pick 11 \"" + std::string(kLeadHeadline) + "\"\nclick 36 140\nidle 1\n");
  EXPECT_NE(StoryBodyBox(kLead), 0u);
  EXPECT_EQ(Flag(), "Y");
  // Flown once in the edition, whatever the steps between.
  EXPECT_EQ(Value("select count(*) from storypageassignmentdetails where flow='Y' and storycode='" +
                  std::string(kLead) + "'"),
            "1");
}

// Another page took the story after the undo: the redo is refused with the flow's message and taken
// back, so the page keeps no body of a story flown elsewhere.
TEST_F(UndoStoryLiveTest, ARedoOfAStoryTakenByAnotherPageIsRefusedAndTakenBack) {
  Run("undo\n");
  ASSERT_EQ(Flag(), "N");
  Sql("insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, "
      "zone, flow) values ('" +
      std::string(kLead) + "', 1, 1, 'E', 2, 2, 'A', 'Y')");
  const size_t from = transcript.lines().size();
  Run("redo\n");
  EXPECT_TRUE(TranscriptHas("message \"Story Flown\" \"This story was flown on page 2 from another workstation "
                            "a moment ago. It is not flown here.\"",
                            from))
      << Transcript(from);
  EXPECT_TRUE(TranscriptHas("redo refused", from)) << Transcript(from);
  EXPECT_EQ(StoryBodyBox(kLead), 0u);
  EXPECT_EQ(Flag(), "N");
}

// A story's removal undone takes the story again; the removal redone gives it back.
TEST_F(UndoStoryLiveTest, UndoingARemovalTakesTheStoryAgain) {
  Run("tool 0\nselect-group BODYTEXT " + std::string(kLead) + "\nanswer Yes\nkey Delete\nidle 1\n");
  ASSERT_EQ(Flag(), "N") << Transcript();
  const size_t from = transcript.lines().size();
  Run("undo\n");
  EXPECT_NE(StoryBodyBox(kLead), 0u);
  EXPECT_EQ(Flag(), "Y") << Transcript(from);
  Run("redo\n");
  EXPECT_EQ(Flag(), "N");
}

}  // namespace
}  // namespace folio::testing
