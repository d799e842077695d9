// What the page maker picks and flows on City page 1, on a newsroom database of the test's own:
// the matter's in-line styles reach the saved page; a story flowed near the edge stays on the page;
// a story transferred to another page is no longer picked here.
#include <filesystem>
#include <string>

#include "host/lyd/lyd_file.h"
#include "host/model/document.h"
#include "plugin/base/box_tags.h"
#include "sdk/fixed.h"
#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/live_workstation.h"
#include "tests/plugin/support/race_stories.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_story_pick_live";
constexpr const char* kPage = "c:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd";

class StoryPickLiveTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    MakePageFolders(root_);
    StartSession(LiveSettings(kDsn, "[STORY SETTINGS]\nStory Style Sheet=Story Style Sheet\n"),
                 std::string(kLogIn) + kOpenCityPage1);
    // The photographs are not drawn here: the stories flow without them.
    Change("delete from storypictures");
  }
  void Change(const std::string& text) {
    db::Statement s(db::MainConnection(), "T1");
    ASSERT_NE(s.Execute(text), db::kSqlError) << text;
  }
  std::string Flag(const std::string& code, int page = 1) {
    return Value("select flow from storypageassignmentdetails where storycode='" + code +
                 "' and edsupcode=1 and pageno=" + std::to_string(page));
  }

};

// Italic and subscript set in the matter stand over the body's style sheet in the saved page.
TEST_F(StoryPickLiveTest, InLineStylesOfTheMatterAreSavedWithThePage) {
  Change("update storyinfo2 set styfile=replace(styfile, 'reopens on Saturday', "
         "concat(char(92), 'Ireopens', char(92), 'I on H', char(92), '*2', char(92), '*O Saturday')) "
         "where storycode='CTY-1006'");
  Run("pick 11 \"Market hall reopens\"\nclick 600 600\nexpect no-message\nsave\n");
  std::string error;
  std::unique_ptr<host::Document> page = host::LoadDocumentFile(Path(kPage), &error);
  ASSERT_NE(page, nullptr) << error;
  const host::text::Story* body = nullptr;
  std::string texts;  // shown when the body is missing
  for (const auto& box : page->boxes()) {
    texts += box->story.chars().substr(0, 120) + "\n";
    if (box->story.chars().find("reopens on H2O Saturday") != std::string::npos) body = &box->story;
  }
  ASSERT_NE(body, nullptr) << texts;
  const int32_t at = static_cast<int32_t>(body->chars().find("reopens on H2O Saturday"));
  EXPECT_TRUE(body->attrsAt(at).italic);
  EXPECT_TRUE(body->attrsAt(at + 6).italic);
  EXPECT_FALSE(body->attrsAt(at + 8).italic);
  EXPECT_EQ(body->attrsAt(at + 12).baselineShift, -1);
  EXPECT_EQ(body->attrsAt(at + 13).baselineShift, 0);
  // The rest keeps the story's script font.
  EXPECT_EQ(body->attrsAt(at + 15).font, "Times New Roman");
}

// A story without pictures flowed near the right edge is moved back onto the page.
TEST_F(StoryPickLiveTest, AStoryFlowedNearTheRightEdgeStaysOnThePage) {
  Run("pick 11 \"Port expansion cleared as container trade doubles\"\nclick 700 140\n");
  const host::Document* page = host->workspace().front();
  ASSERT_NE(page, nullptr);
  int tagged = 0;
  for (const auto& box : page->boxes()) {
    EXPECT_LE(box->record.right, page->pageWidth()) << box->storedId;
    EXPECT_GE(box->record.left, 0) << box->storedId;
    tagged += box->story.chars().find("harbour board") != std::string::npos;
  }
  EXPECT_EQ(tagged, 1);
}

// A palette drop is the pick and the click in one command: the story is flowed where it fell, and
// one undo takes it away again. A pick the plug-in answers with a message (the palette locating a
// story that is not on the page) ends the drop there: nothing is flowed, not even a story picked before.
TEST_F(StoryPickLiveTest, ADropIsThePickAndTheClickInOneUndoStep) {
  host::Document* page = host->workspace().front();
  ASSERT_NE(page, nullptr);
  const size_t boxes = page->boxes().size(), steps = session->history().undoSteps(page);
  Run("drop-story \"Port expansion cleared as container trade doubles\" 700 140\nexpect no-message\n");
  session->checkpoint();
  auto flowed = [&] {
    int n = 0;
    for (const auto& box : page->boxes()) n += box->story.chars().find("harbour board") != std::string::npos;
    return n;
  };
  EXPECT_EQ(flowed(), 1);
  EXPECT_GT(page->boxes().size(), boxes);
  EXPECT_EQ(session->history().undoSteps(page), steps + 1);
  Run("undo\n");
  EXPECT_EQ(flowed(), 0);
  EXPECT_EQ(page->boxes().size(), boxes);

  // A story picked before stays picked: a drop of another must not flow it.
  Run("pick 11 \"Market hall reopens\"\ncheck 6 1\ndrop-story \"Rovers clinch title with late winner\" 36 700\n"
      "expect message \"Message\" \"Story Not Found On This Page.\"\n");
  EXPECT_EQ(page->boxes().size(), boxes);
  EXPECT_EQ(Flag("CTY-1006"), "N");
}

// A story transferred to another page is no longer picked: the next click lays nothing out here.
// A flown-mark that finds no row of the page says so.
TEST_F(StoryPickLiveTest, TransferClearsThePickAndAMarkWithoutARowIsReported) {
  Run("pick 11 \"Rovers clinch title with late winner\"\nset 99 2\npress 98\n"
      "expect message \"Transfer\" \"Story CTY-1005 transferred from page 1 to page 2.\"\n");
  const size_t before = transcript.lines().size();
  Run("click 36 700\nexpect no-message\n");
  EXPECT_FALSE(TranscriptHas("CTY-1005", before));
  EXPECT_EQ(Flag("CTY-1005", 2), "T");
  // The palette still lists it (until refreshed) and a pick of its row flows it: the mark finds no
  // row on this page and the user is told.
  Run("pick 11 \"Rovers clinch title with late winner\"\nclick 36 700\n"
      "expect message \"Error\" \"Story CTY-1005 is not assigned to this page any more: it is not marked as "
      "flown. Refresh the Story Palette.\"\n");
  EXPECT_EQ(Flag("CTY-1005", 2), "T");
}

// A click on a story that another workstation flew after the palette listed it: twenty rounds, the
// other workstation's flow played by the database between the pick and the click. Nothing is laid
// out here and the user is told where it went; a story the palette already showed as flown elsewhere
// stops without a word.
TEST_F(StoryPickLiveTest, ALateClickOnAStoryFlownElsewhereSaysWhereItWent) {
  constexpr int kRounds = 20;
  ASSERT_NO_FATAL_FAILURE(MakeRaceStories(kRounds));
  Run("press 5\n");  // the palette lists the new stories
  for (int k = 1; k <= kRounds; ++k) {
    SCOPED_TRACE(RaceCode(k));
    Run("pick 11 \"" + RaceHeadline(k) + "\"\n");
    Change("update storypageassignmentdetails set flow='Y' where storycode='" + RaceCode(k) +
           "' and pageno=2");
    Run("click " + RaceClick(k) +
        "\nexpect message \"Story Flown\" \"This story was flown on page 2 from another workstation a moment "
        "ago. It is not flown here.\"\n");
    EXPECT_EQ(StoryBodyBox(RaceCode(k)), 0);
    EXPECT_EQ(Flag(RaceCode(k)), "N");
  }
  // Listed as flown on page 2: the click stops silently.
  Run("press 5\npick 11 \"" + RaceHeadline(1) + "\"\nclick " + RaceClick(1) + "\nexpect no-message\n");
  EXPECT_EQ(StoryBodyBox(RaceCode(1)), 0);
}

// Story codes are listed and flown whole, up to what a box's tag holds; a longer one is refused with
// a message that says why (not that its file was removed). A tab in a headline stays in its column.
TEST_F(StoryPickLiveTest, LongCodesAreFlownWholeOrRefusedAndATabStaysInItsColumn) {
  const std::string fits = "CTY-2026-12-06-CITY-DESK-00031";             // 30 characters
  const std::string tooLong = "CTY-2026-12-06-CITY-DESK-FRONT-PAGE-0042";  // 40 characters
  for (const std::string& code : {fits, tooLong}) {
    const std::string q = "'" + code + "'";
    const std::string head = code == fits ? "'Long code fits'" : "'Long code refused'";
    Change("insert into storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate) "
           "select " + q + ", version, cols, depth, styfile, status, storydate, tdate from storyinfo "
           "where storycode='CTY-1006'");
    Change("insert into storyinfo2 (storycode, version, styfile) select " + q +
           ", version, replace(styfile, 'Market hall reopens', concat('Market', char(9), " + head +
           ")) from storyinfo2 where storycode='CTY-1006'");
    Change("insert into approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode) "
           "select " + q + ", version, filename, TDate, author, assignedby, deskcode from approvedstory "
           "where storycode='CTY-1006'");
    Change("insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, "
           "pageno, zone, flow, noofcols, depthofstory, priority) select " + q +
           ", versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow, noofcols, depthofstory, priority "
           "from storypageassignmentdetails where storycode='CTY-1006'");
  }
  // A code holding a NUL is left out of the list, and said so once.
  Change("insert into approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode) "
         "select concat('CTY-1006', char(0), 'X'), version, filename, TDate, author, assignedby, deskcode "
         "from approvedstory where storycode='CTY-1006'");
  Change("insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, "
         "pageno, zone, flow, noofcols, depthofstory, priority) select concat('CTY-1006', char(0), 'X'), "
         "versioncode, edsupcode, edorsup, pagecode, pageno, zone, flow, noofcols, depthofstory, priority "
         "from storypageassignmentdetails where storycode='CTY-1006'");
  Run("press 5\nexpect message \"Story Palette\" \"Story code \\\"CTY-1006\\\" holds a NUL character: the "
      "story is not listed and cannot be flown.\"\npress 5\nexpect no-message\ndump dialog\n");
  EXPECT_FALSE(TranscriptHas("SQL"));
  // The transcript writes a tab as \x09: one before the headline's column, none inside it.
  EXPECT_TRUE(TranscriptHas("\\x09\\x09Market Long code fits\""));
  EXPECT_FALSE(TranscriptHas("Market\\x09Long"));
  Run("pick 11 \"Market Long code fits\"\nclick 600 600\nexpect text Headline1 " + fits + " \"Long code fits\"\n");
  EXPECT_EQ(Flag(fits), "Y");
  Run("pick 11 \"Market Long code refused\"\nclick 36 1200\n"
      "expect message \"Error\" \"Story code \\\"" + tooLong +
      "\\\" is longer than the 31 characters a box's tag holds: the story cannot be flown or continued.\"\n");
  EXPECT_EQ(Flag(tooLong), "N");
}

// A picture at a position the table does not know stands over the story with its caption under it
// (not at the page's top edge); deleting the story takes its picture and caption with it, so that
// flowing it again places them once.
TEST_F(StoryPickLiveTest, PicturesGoWithTheirStoryAndAnUnknownPositionStandsOverIt) {
  std::filesystem::create_directories(std::filesystem::path(root_) / "c/pics");
  std::filesystem::copy_file(FOLIO_SOURCE_DIR "/tests/sessions/files/harbour.png",
                             std::filesystem::path(root_) / "c/pics/harbour.png");
  const std::string path = "concat('c:', char(92), 'pics', char(92), 'harbour.png')";
  Change("insert into storypictures (storycode, path, processimagepath, image_height, image_width, col, "
         "position, scan) values ('CTY-1006', " + path + ", " + path + ", 1.5, 1.79, 1, 'MIDDLE', '1')");
  Change("insert into photoinfo2 (FILEPATH, caption) values (" + path + ", 'Under the new roof.')");
  auto count = [this](bool pictures) {
    int n = 0;
    for (const auto& box : host->workspace().front()->boxes()) {
      n += pictures ? box->record.content == kContentPicture
                    : box->story.chars().find("Under the new roof.") != std::string::npos;
    }
    return n;
  };
  Run("pick 11 \"Market hall reopens\"\nclick 600 600\nexpect no-message\n");
  ASSERT_EQ(count(true), 1);
  ASSERT_EQ(count(false), 1);
  int32_t captionBottom = 0, headlineTop = 0;
  for (const auto& box : host->workspace().front()->boxes()) {
    if (box->story.chars().find("Under the new roof.") != std::string::npos) captionBottom = box->record.bottom;
    if (box->story.chars() == "Market hall reopens") headlineTop = box->record.top;
  }
  EXPECT_GT(captionBottom, Fixed::fromPoints(400));
  EXPECT_LE(captionBottom, headlineTop);
  Run("tool 0\nselect-group BODYTEXT CTY-1006\nkey Delete\nexpect no-message\n");
  EXPECT_EQ(count(true), 0);
  EXPECT_EQ(count(false), 0);
  EXPECT_EQ(Flag("CTY-1006"), "N");
  Run("tool 1\ndeselect\npick 11 \"Market hall reopens\"\nclick 600 600\nexpect no-message\n");
  EXPECT_EQ(count(true), 1);
  EXPECT_EQ(count(false), 1);
}

}  // namespace
}  // namespace folio::testing
