// Undo and redo of what changes a story's place keep the newsroom in step with the page: the flown
// mark follows the body box, a redo takes the story again through the flow's own take (and is
// refused, and taken back, when another page took it meanwhile), the palette shows the mark, and a
// continuation's part is stored exactly while the body is cut for it.
#include <functional>
#include <string>

#include "plugin/base/box_tags.h"
#include "plugin/db/statement.h"
#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/live_workstation.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_undo_story_live";
constexpr const char* kLead = "CTY-1004";
constexpr const char* kLeadHeadline = "Port expansion cleared as container trade doubles";

class UndoStoryLiveTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    MakePageFolders(root_);
  }
  // City page 1, its palette open; the lead story flowed at the top left; then the steps `more`
  // adds, each with its check.
  void FlowTheLead(const std::function<void(Steps&)>& more = nullptr) {
    steps_.add(std::string(kLogIn) + kOpenCityPage1 + "pick 11 \"" + kLeadHeadline + "\"\nclick 36 140\nidle 1\n",
               [this] { ASSERT_EQ(Flag(), "Y"); });
    if (more) more(steps_);
    ASSERT_NO_FATAL_FAILURE(StartSession(LiveSettings(kDsn), steps_));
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

 private:
  Steps steps_;
};

// Each step of the history, and what the mark, the page and the palette say after it.
TEST_F(UndoStoryLiveTest, TheFlownMarkFollowsTheBodyThroughUndoAndRedo) {
  ASSERT_NO_FATAL_FAILURE(FlowTheLead());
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
  ASSERT_NO_FATAL_FAILURE(FlowTheLead());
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
  ASSERT_NO_FATAL_FAILURE(FlowTheLead());
  Run("tool 0\nselect-group BODYTEXT " + std::string(kLead) + "\nanswer Yes\nkey Delete\nidle 1\n");
  ASSERT_EQ(Flag(), "N") << Transcript();
  const size_t from = transcript.lines().size();
  Run("undo\n");
  EXPECT_NE(StoryBodyBox(kLead), 0u);
  EXPECT_EQ(Flag(), "Y") << Transcript(from);
  Run("redo\n");
  EXPECT_EQ(Flag(), "N");
}

// Continue Story and the steps after it: the part's rows are stored while the body is cut for it and
// only then. An undo gives the body its whole text and deletes the part; a step that would bring
// back a cut without its part (the redo, an undone Discontinue News) is refused and taken back.
TEST_F(UndoStoryLiveTest, AContinuationsPartIsStoredExactlyWhileItsBodyIsCut) {
  const std::string part = std::string(kLead) + "-1";
  const std::string continueOnPageThree = "resize BODYTEXT " + std::string(kLead) + " 150\nselect-group BODYTEXT " +
                                          kLead + "\nmenu \"&Continue Story\"\ndialog 31100\npick 5 2\npick 2 1\n"
                                          "press 3\nexpect no-message\n";
  // A step that would bring back the cut without its part: refused and taken back.
  const std::string refused = "expect message \"Continue Story\" \"Story " + std::string(kLead) +
                              " would be cut for a continuation whose part is no longer stored. This step is "
                              "not taken: continue the story again with Continue Story.\"\nexpect transcript "
                              "\"refused\"\n";
  struct Case {
    std::string step;
    bool cut;  // the body ends with the continuation line and lacks the rest
  };
  const Case cases[] = {
      {continueOnPageThree, true},
      {"undo\n", false},
      {"redo\n" + refused, false},
      {continueOnPageThree, true},
      {"select-group BODYTEXT " + std::string(kLead) + "\nmenu \"&Discontinue News\"\nexpect no-message\n", false},
      {"undo\n" + refused, false},
  };
  size_t from = 0;
  ASSERT_NO_FATAL_FAILURE(FlowTheLead([&](Steps& steps) {
    for (const Case& c : cases) {
      steps.add("echo step\n", [&] { from = transcript.lines().size(); });
      steps.add(c.step + "idle 1\ndump text BODYTEXT " + kLead + "\n", [this, c, &from, &part] {
        SCOPED_TRACE(c.step);
        const std::string shown = Transcript(from);
        EXPECT_EQ(shown.find("350 permanent posts") == std::string::npos, c.cut) << shown;
        EXPECT_EQ(Value("select count(*) from storypageassignmentdetails where storycode='" + part + "'"),
                  c.cut ? "1" : "0");
        EXPECT_EQ(Value("select count(*) from storyinfo2 where storycode='" + part + "'"), c.cut ? "1" : "0");
        EXPECT_EQ(Flag(), "Y");
      });
    }
  }));
}

// A Continue Story whose part was flown on its page meanwhile is not undone: the body would get back
// the text the part prints, as Discontinue News is refused for it.
TEST_F(UndoStoryLiveTest, AContinuationWhosePartIsFlownIsNotUndone) {
  const std::string part = std::string(kLead) + "-1";
  const std::string partFlag = "select flow from storypageassignmentdetails where storycode='" + part + "'";
  ASSERT_NO_FATAL_FAILURE(FlowTheLead([&](Steps& steps) {
    steps.add("resize BODYTEXT " + std::string(kLead) + " 150\nselect-group BODYTEXT " + kLead +
              "\nmenu \"&Continue Story\"\ndialog 31100\npick 5 2\npick 2 1\npress 3\nexpect no-message\n"
              // The part flown on page 3, then back to page 1.
              "menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 2\npress 1\ndialog 32000\n"
              "pick 11 \"Port expansion cleared...\"\nclick 36 140\nidle 1\nfront 06122026-CTY-01.lyd\n",
              [&, this] { ASSERT_EQ(Value(partFlag), "Y"); });
    steps.add("undo\nexpect message \"Error\" \"The Story has been flown on continuation page. It cannot be "
              "deleted\"\nexpect transcript \"refused\"\nidle 1\ndump text BODYTEXT " +
                  std::string(kLead) + "\nexpect no-text BODYTEXT " + kLead + " \"350 permanent posts\"\n",
              [&, this] {
                EXPECT_EQ(Value(partFlag), "Y");
                EXPECT_EQ(Flag(), "Y");
              });
  }));
}

}  // namespace
}  // namespace folio::testing
