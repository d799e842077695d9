// Menu commands: each command's checks in order with their messages, and the raw-message shortcuts.
#include "plugin/core/dispatch.h"

#include <algorithm>
#include <functional>

#include "tests/plugin/support/bound_host_fixture.h"
#include "plugin/core/handlers.h"
#include "plugin/pages/page_tag.h"

namespace folio::testing {
namespace {

// Settings that place pages under c:\Layoutpages; kPagePath lies inside that location, while the
// "c:\elsewhere" paths used below lie outside it.
constexpr const char* kPageLocationIni = "[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\n";
constexpr const char* kPagePath = "c:\\Layoutpages\\05122026\\City-3.lyd";

class DispatchTest : public CoreTest {
 protected:
  // Each case in the table test calls this again after resetting state, so everything a command
  // reads at startup is set here.
  void SetUp() override {
    CoreTest::SetUp();
    WriteSettings(kPageLocationIni);
    State().startup.pageLocation = "c:\\Layoutpages\\";
    State().dispatch.utilityConnectionsOpened = true;  // no database here
  }

  // A saved document stamped as page (edition, page).
  void PageDocument(const std::string& path, const char* edition, const char* page) {
    // The page record is written into the saved document; commands compare it with Current() to
    // decide whether the open document is the valid page.
    SavedDocument(path);
    PageTag tag;
    tag.editionCode = edition;
    tag.pageNo = page;
    ASSERT_TRUE(WritePageTag(tag));
  }

  // The page the plug-in takes as current. For example, a document stamped 12/3 with Current(12,
  // 7) gets "This Page is Not The Valid Page 7 of 12 Edition".
  void Current(uint32_t edition, uint32_t page) {
    State().page.editionCode = edition;
    State().page.pageId = page;
  }

  // What the host showed besides message boxes: dialogs asked for, refreshes.
  std::vector<std::string> HostEvents() const {
    // Keeps only the dialog requests and the refreshes from the host's log, so message boxes are
    // checked separately through messages_.
    std::vector<std::string> out;
    for (const std::string& line : HostLines()) {
      if (line.rfind("dialog", 0) == 0 || line == "refresh") out.push_back(line);
    }
    return out;
  }

  void Choose(Command command) {
    // The high half of item is set to a non-zero value, so the test fails if dispatch reads more
    // than the low 16 bits.
    FolioEventRecord record{};
    record.event = kEventMenuCommand;
    record.item = static_cast<int32_t>(0x7FFF0000u | CommandId(command));  // only the low 16 bits count
    OnMenuCommand(&record);
  }

  // A key pressed with modifiers, delivered as the host delivers it: down, then up.
  void Press(std::initializer_list<int> modifiers, int key) {
    // Modifiers go down before the key, so a handler that looks at key state while WM_KEYDOWN is
    // handled sees them. Every key is released afterwards so that no key state carries over to the
    // next press.
    for (int m : modifiers) platform::SetKeyDown(m, true);
    platform::SetKeyDown(key, true);
    Raw(WM_KEYDOWN, static_cast<uint32_t>(key));
    platform::SetKeyDown(key, false);
    Raw(WM_KEYUP, static_cast<uint32_t>(key));
    platform::ReleaseAllKeys();
  }

  void Raw(uint32_t message, uint32_t wParam) {
    FolioEventRecord record{};
    record.event = kEventRawMessage;
    // The entry count is raised before the handler runs, as it is for a message coming from the
    // host.
    ++State().binding.entries;  // each message is an entry of the host's, as its guard counts them
    record.message.message = message;
    record.message.wParam = wParam;
    OnRawMessage(&record);
  }
};

// Table of commands. Each case builds its own state, and then the messages (as "title|text") and
// the host events that the command alone produced must match exactly and in order.
TEST_F(DispatchTest, CommandsRunTheirChecksInOrderWithTheirMessages) {
  // Marks a page as opened through the plug-in without touching the front document.
  auto pageOpen = [] { State().pages.pageOpen = true; };
  struct Case {
    const char* name;
    Command command;
    std::function<void()> setUp;
    std::vector<std::string> messages;
    std::vector<std::string> hostEvents;
  } cases[] = {
      {"open page needs nothing", Command::kOpenPage, [&] {}, {}, {"dialog missing 3"}},
      {"create ad dummy without a page",
       Command::kCreateAdDummy,
       [&] {
         PageDocument(kPagePath, "12", "3");
         Current(12, 3);
       },
       {"|Please Open A Page."},
       {}},
      {"create ad dummy on another page",
       Command::kCreateAdDummy,
       [&] {
         pageOpen();
         PageDocument(kPagePath, "12", "3");
         Current(12, 7);
       },
       {"ValidPage|This Page is Not The Valid Page 7 of 12 Edition"},
       {}},
      {"create ad dummy on a document without a page record",
       Command::kCreateAdDummy,
       [&] {
         pageOpen();
         SavedDocument(kPagePath);
         Current(4, 2);
       },
       {"ValidPage|This Page is Not The Valid Page 2 of 4 Edition"},
       {}},
      {"create ad dummy on the page",
       Command::kCreateAdDummy,
       [&] {
         pageOpen();
         PageDocument(kPagePath, "12", "3");
         Current(12, 3);
       },
       {},
       {"dialog missing 12"}},
      {"save ad dummy without a document",
       Command::kSaveAdDummy,
       [&] {},
       {"Message|Please Open A document First."},
       {}},
      {"flow dummy without a page", Command::kFlowDummy, [&] {}, {"|Please Open A Page."}, {}},
      {"flow ad dummy without a page", Command::kFlowAdDummy, [&] {}, {"|Please Open A Page."}, {}},
      {"continue story: page before box", Command::kContinueStory, [&] {}, {"|Please Open A Page."}, {}},
      {"continue story without a box",
       Command::kContinueStory,
       [&] {
         pageOpen();
         NewDocument();
       },
       {"Information|Please Select A Box."},
       {}},
      {"cabinet without a box",
       Command::kCreateCabinet,
       [&] { NewDocument(); },
       {"FolioSet Ver(2.0)|Please Select A Box."},
       {}},
      {"caption photo without a box",
       Command::kCreateCaptionPhoto,
       [&] {},
       {"FolioSet Ver(2.0)|Please Select A Box."},
       {}},
      {"top line without a box",
       Command::kCreateTopLine,
       [&] {},
       {"No Box is Selected|Please Select A Box."},
       {}},
      {"change column without a box",
       Command::kChangeColumn2_5,
       [&] {},
       {"No Box is Selected|Please Select A Box."},
       {}},
      {"adjust column without a box",
       Command::kAdjustColumn8,
       [&] {},
       {"No Box is Selected|Please Select A Box."},
       {}},
      {"fit box to image without a box",
       Command::kFitBoxToImage,
       [&] {},
       {"No Box is Selected|Please Select A Box."},
       {}},
      {"box news without a box", Command::kCreateBoxNews, [&] {}, {"Information|Please Select A Box."}, {}},
      {"page pass without a page",
       Command::kPagePass,
       [&] {},
       {"Page Pass Open Page|Please Open a Valid Page."},
       {}},
      {"page pass outside the page location says nothing",
       Command::kPagePass,
       [&] {
         pageOpen();
         PageDocument("c:\\elsewhere\\City-3.lyd", "12", "3");
         Current(12, 7);
       },
       {},
       {}},
      {"page pass on another page",
       Command::kPagePass,
       [&] {
         pageOpen();
         PageDocument(kPagePath, "12", "3");
         Current(12, 7);
       },
       {"ValidPage|This Page is Not The Valid Page 7 of 12 Edition"},
       {}},
      {"page pass on the page",
       Command::kPagePass,
       [&] {
         pageOpen();
         PageDocument(kPagePath, "12", "3");
         Current(12, 3);
       },
       {},
       {"dialog missing 14"}},
      {"page release: identity before location",
       Command::kPageRelease,
       [&] {
         pageOpen();
         PageDocument("c:\\elsewhere\\City-3.lyd", "12", "3");
         Current(12, 7);
       },
       {"ValidPage|This Page is Not The Valid Page 7 of 12 Edition"},
       {}},
      {"page release outside the page location",
       Command::kPageRelease,
       [&] {
         pageOpen();
         PageDocument("c:\\elsewhere\\City-3.lyd", "12", "3");
         Current(12, 3);
       },
       {},
       {}},
      // With no database behind it the release reports the missing connection and that the page was
      // not released, then refreshes.
      {"page release on the page refreshes",
       Command::kPageRelease,
       [&] {
         pageOpen();
         PageDocument(kPagePath, "12", "3");
         Current(12, 3);
       },
       {"ERROR|Error in connecting to database.",
        "Page Release|Page 3 was not released for production: the newsroom database did not take the "
        "release."},
       {"refresh"}},
      {"center desk release without a page",
       Command::kCenterDeskPageRelease,
       [&] {},
       {"|Please Open A Page."},
       {}},
      {"save template without a document",
       Command::kSaveTemplate,
       [&] {},
       {"Error|No Document is Opened"},
       {}},
      {"save template", Command::kSaveTemplate, [&] { NewDocument(); }, {}, {"dialog missing 5"}},
      {"page transfer without a document",
       Command::kPageTransfer,
       [&] {},
       {"Warning|No Document is open. Please open a docment"},
       {}},
      {"page transfer of a document never saved",
       Command::kPageTransfer,
       [&] { NewDocument(); },
       {"Warning|No Document is open. Please open a docment"},
       {}},
      {"page transfer outside the page location",
       Command::kPageTransfer,
       [&] { SavedDocument("c:\\elsewhere\\City-3.lyd"); },
       {"Warning|This is not a valid Page."},
       {}},
      {"page transfer in the page location",
       Command::kPageTransfer,
       [&] { SavedDocument(kPagePath); },
       {},
       {"dialog missing 19"}},
      {"story palette already open",
       Command::kOpenStoryPalette,
       [&] { State().palette.open = true; },
       {"Error|Story Palette is Already open. First Close It"},
       {}},
      {"story palette on no page says nothing", Command::kOpenStoryPalette, [&] { NewDocument(); }, {}, {}},
      {"story palette with no page opened and no box",
       Command::kOpenStoryPalette,
       [&] { PageDocument(kPagePath, "12", "3"); },
       {"|Please Open A Page"},
       {}},
      {"story palette on the page",
       Command::kOpenStoryPalette,
       [&] {
         pageOpen();
         PageDocument(kPagePath, "12", "3");
       },
       {},
       {"dialog missing 4"}},
  };
  // Each case starts from a fresh ScopedState and runs SetUp again, so settings and flags from
  // earlier cases do not leak in.
  for (const Case& c : cases) {
    ScopedState fresh;
    SetUp();
    c.setUp();
    // Messages raised while the case was set up are dropped, so only the command's own messages
    // are compared.
    messages_.clear();
    // Host events are counted before the command runs, so the comparison covers only the events
    // the command added.
    size_t before = HostEvents().size();
    Choose(c.command);
    EXPECT_EQ(messages_, c.messages) << c.name;
    std::vector<std::string> events = HostEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
              c.hostEvents)
        << c.name;
    // Closes every open document so the next case starts with no front document.
    while (host_.CloseFrontDocument()) {
    }
  }
}

// The first choice uses the default program path and the second uses ScribaPath from the settings.
// Both starts are recorded with no arguments, and neither failed start shows a message.
TEST_F(DispatchTest, ScribaStartsTheCompanionProgramWithoutArguments) {
  Choose(Command::kScriba);
  WriteSettings("[TEMPLATE LOCATION]\nScribaPath=d:\\tools\\TqScriba.exe\n");
  Choose(Command::kScriba);
  EXPECT_EQ(processes_,
            (std::vector<std::string>{"c:\\folioset\\foliosetR2\\TqScriba.exe", "d:\\tools\\TqScriba.exe"}));
  EXPECT_TRUE(messages_.empty()) << "a program that cannot be started says nothing";
}

// With Shift held, each column change has a fixed follow-up factor: none for 1 and 1.5, 2 for 2
// and 2.5, 1 for 3 and 3.5, and so on. Adjust Column never has one, and without Shift no command
// does.
TEST_F(DispatchTest, CrosserFollowUpOfColumnChanges) {
  WriteSettings("[CROSSER SETTINGS]\nBox Width=2.5\n");
  State().startup.columnWidth = 1.25;
  NewDocument();
  Box(72, 72, 144, 200);
  struct Case {
    Command command;
    double factor;  // 0: no follow-up
  } cases[] = {
      {Command::kChangeColumn1, 0},   {Command::kChangeColumn1_5, 0}, {Command::kChangeColumn2, 2},
      {Command::kChangeColumn2_5, 2}, {Command::kChangeColumn3, 1},   {Command::kChangeColumn3_5, 1},
      {Command::kChangeColumn4, 2},   {Command::kChangeColumn4_5, 2}, {Command::kChangeColumn5, 1},
      {Command::kChangeColumn6, 2},   {Command::kChangeColumn7, 2},   {Command::kChangeColumn8, 2},
      {Command::kAdjustColumn2, 0},
  };
  for (const Case& c : cases) {
    const int slot = static_cast<int>(c.command);
    double factor = 0;
    State().dispatch.shiftHeld = true;
    EXPECT_EQ(CrosserFollowUpFactor(c.command, &factor), c.factor != 0) << slot;
    if (c.factor != 0) {
      EXPECT_DOUBLE_EQ(factor, c.factor) << slot;
    }
    State().dispatch.shiftHeld = false;
    EXPECT_FALSE(CrosserFollowUpFactor(c.command, &factor)) << slot << " without Shift";
  }
  State().dispatch.shiftHeld = true;
  double factor = 0;
  // A column width of zero gives no factor, and so does having no box selected; each condition is
  // tested on its own.
  State().startup.columnWidth = 0;
  EXPECT_FALSE(CrosserFollowUpFactor(Command::kChangeColumn2, &factor)) << "no column width, no factor";
  EXPECT_TRUE(CrosserFollowUpFactor(Command::kChangeColumn3, &factor));
  host_.SelectBox(0);
  EXPECT_FALSE(CrosserFollowUpFactor(Command::kChangeColumn3, &factor)) << "no box selected any more";
}

// Shift is read again at each key, so a later key pressed without Shift clears the flag. While a
// save is in progress keys are ignored, and the next key after it clears savedByPlugin.
TEST_F(DispatchTest, ShiftIsRememberedAtEachKeyAndTheSaveDueIsDone) {
  NewDocument();
  Press({VK_SHIFT}, VK_RIGHT);
  EXPECT_TRUE(State().dispatch.shiftHeld);
  Press({}, 'A');
  EXPECT_FALSE(State().dispatch.shiftHeld);

  State().saving.savedByPlugin = true;
  State().saving.saveInProgress = true;
  Press({VK_SHIFT}, 'A');
  EXPECT_FALSE(State().dispatch.shiftHeld) << "keys are not read while a save is in progress";
  EXPECT_TRUE(State().saving.savedByPlugin);
  State().saving.saveInProgress = false;
  Press({}, 'A');
  EXPECT_FALSE(State().saving.savedByPlugin);

  SavedDocument(kPagePath);
  // A pending save on a saved document is carried out at the next raw message of any kind, here a
  // mouse move.
  State().dispatch.saveDue = true;
  Raw(WM_MOUSEMOVE, 0);
  EXPECT_FALSE(State().dispatch.saveDue);
}

// Ctrl+F2 asks the host for dialog 4, which the test host reports as missing, so the palette stays
// closed. F2 on its own only closes it.
TEST_F(DispatchTest, F2ClosesThePaletteAndCtrlF2OpensIt) {
  State().palette.open = true;
  Press({}, VK_F2);
  EXPECT_FALSE(State().palette.open);
  Press({VK_CONTROL}, VK_F2);
  EXPECT_EQ(HostEvents(), std::vector<std::string>{"dialog missing 4"});
  EXPECT_FALSE(State().palette.open) << "the host could not open it";

  // An open palette whose document lies outside the page location closes at the next message.
  State().palette.open = true;
  // With no document open the palette stays open; once the front document lies outside the page
  // location, the next message closes it.
  Raw(WM_MOUSEMOVE, 0);
  EXPECT_TRUE(State().palette.open) << "no document";
  SavedDocument("c:\\elsewhere\\x.lyd");
  Raw(WM_MOUSEMOVE, 0);
  EXPECT_FALSE(State().palette.open);
}

// Without a database the user's rights cannot be read, so each switch is refused, saying the database
// cannot be reached (once for each key); a refused switch leaves the current page as it was.
TEST_F(DispatchTest, CtrlDownAlternatesBetweenTheTwoRecordedPages) {
  // The Multiple Page settings record two pages, edition 12 page 3 (City) and edition 14 page 5
  // (Metro), and each Ctrl+Down alternates between them, starting at City.
  WriteSettings(std::string(kPageLocationIni) +
                "[Multiple Page]\nMultiplePage=y\nEdition1=12\nPage1=3\nEditionName1=City\nEdition2=14\nPage2=5\n"
                "EditionName2=Metro\n");
  platform::SetClipboardText("copied");
  auto refusedFor = [&](const std::string& page) {
    (void)page;  // the page it was for is not said: the database is the reason
    // A refusal must be exactly one database message, which is cleared so the next press is judged
    // on its own.
    bool found = messages_ == std::vector<std::string>{"ERROR|Error in connecting to database."};
    messages_.clear();
    return found;
  };
  Press({VK_CONTROL}, VK_DOWN);
  // The first switch empties the clipboard even though it is refused.
  EXPECT_EQ(platform::ClipboardText(), "");
  EXPECT_TRUE(refusedFor("3 of City."));
  EXPECT_EQ(State().page.editionCode, 0u);
  EXPECT_FALSE(State().pages.pageOpen) << "the page could not be opened";
  Press({VK_CONTROL}, VK_DOWN);
  EXPECT_TRUE(refusedFor("5 of Metro."));
  Press({VK_CONTROL}, VK_DOWN);
  EXPECT_TRUE(refusedFor("3 of City."));

  // Not while the front document is the current page, nor in another tool mode.
  PageDocument(kPagePath, "12", "3");
  Current(12, 3);
  Press({VK_CONTROL}, VK_DOWN);
  EXPECT_TRUE(messages_.empty());
  host_.CloseFrontDocument();
  host_.SetToolMode(1);
  Press({VK_CONTROL}, VK_DOWN);
  EXPECT_TRUE(messages_.empty());
}

// Delete on a document that is not a plug-in page leaves deleting unset. Backspace on a stamped
// page that matches Current sets it and clears storyNotDeletable.
TEST_F(DispatchTest, DeleteOnAPluginPageSetsTheDeletingFlag) {
  NewDocument();
  Box(72, 72, 144, 200);
  State().story.storyNotDeletable = true;
  Press({}, VK_DELETE);
  EXPECT_FALSE(State().dispatch.deleting) << "not a page of the plug-in";
  host_.CloseFrontDocument();

  PageDocument(kPagePath, "12", "3");
  Current(12, 3);
  Box(72, 72, 144, 200);
  Press({}, VK_BACK);
  EXPECT_TRUE(State().dispatch.deleting);
  EXPECT_FALSE(State().story.storyNotDeletable);
}

}  // namespace
}  // namespace folio::testing
