// The read-only rule of a page the seat's workstation does not hold: which commands would change the
// page (the item tool's arrows nudge, the content tool's move the caret), and the one message a
// change is refused with, from the page's lock row.
#include "web/server/page_hold.h"

#include <gtest/gtest.h>

namespace folio::web {
namespace {

constexpr int kContentTool = 1;

TEST(PageHold, CommandsThatChangeThePageInEitherTool) {
  static const struct {
    const char* command;
    bool inItemTool, inContentTool;
  } kCases[] = {
      {R"({"cmd":"type","text":"x"})", true, true},
      {R"({"cmd":"undo"})", true, true},
      {R"({"cmd":"save-held"})", true, true},
      {R"({"cmd":"drag","args":[1,2,3,4]})", true, true},
      {R"({"cmd":"drop-story","story":"Harbour bridge","x":40,"y":300})", true, true},
      {R"({"cmd":"key","key":"Delete"})", true, true},
      {R"({"cmd":"key","key":"Enter"})", true, true},
      // Arrows nudge boxes (Shift: colour schemes) with the item tool; they move the caret with the
      // content tool; Ctrl+Down switches pages.
      {R"({"cmd":"key","key":"Left"})", true, false},
      {R"({"cmd":"key","key":"Shift+Down"})", true, false},
      {R"({"cmd":"key","key":"Alt+Up"})", true, false},
      {R"({"cmd":"key","key":"Ctrl+Down"})", false, false},
      {R"({"cmd":"key","key":"Ctrl+Shift+Right"})", false, false},
      {R"({"cmd":"key","key":"F1"})", false, false},
      {R"({"cmd":"menu","path":"&Change Column/&Two Column"})", true, true},
      {R"({"cmd":"menu","path":"Folioset &Pagination/Open &Page"})", false, false},
      {R"({"cmd":"menu","path":"&Open Story Palette"})", false, false},
      {R"({"cmd":"click","x":10,"y":10})", false, false},
      // A story picked in the palette is flowed by the next click.
      {R"({"cmd":"pick","item":"palette.stories","row":0})", true, true},
      {R"({"cmd":"pick","args":[11,"Harbour bridge"]})", true, true},
      {R"({"cmd":"dpick","item":"11","row":2})", true, true},
      {R"({"cmd":"pick","item":"page.editions","row":0})", false, false},
      {R"({"cmd":"pick","args":[4,0]})", false, false},
      {R"({"cmd":"select-text","args":[]})", false, false},
      {R"({"cmd":"caret","args":[1]})", false, false},
      {R"({"cmd":"render"})", false, false},
      {R"({"cmd":"tool","args":[1]})", false, false},
  };
  for (const auto& c : kCases) {
    const nlohmann::json command = nlohmann::json::parse(c.command);
    EXPECT_EQ(ChangesPage(command, kItemTool), c.inItemTool) << c.command;
    EXPECT_EQ(ChangesPage(command, kContentTool), c.inContentTool) << c.command;
  }
}

TEST(PageHold, TheRefusalSaysWhoseThePageIs) {
  companions::PageOverview held;
  held.holder = "E003";
  held.holderName = "maya";
  held.holderMachine = "WEB-A1B2C-01";
  held.heldSince = "2026-12-05 10:04:12";
  companions::PageOverview free;
  free.lockRow = true;
  companions::PageOverview passed = free;
  passed.checkedBoxes = 4;
  static const struct {
    const companions::PageOverview& page;
    const char* machine;
    const char* reason;
  } kCases[] = {
      {held, "WEB-A1B2C-01", ""},
      {held, "web-a1b2c-01", ""},  // machine names compare without case
      {held, "WEB-A1B2C-02",
       "Read-only: this page is held by maya on WEB-A1B2C-01 since 10:04:12. Your change was not made."},
      {free, "WEB-A1B2C-01",
       "Read-only: this page was given back. Your change was not made; open it again with Open Page to work "
       "on it."},
      {passed, "WEB-A1B2C-01",
       "Read-only: this page was passed and given back. Your change was not made; open it again with Open Page "
       "to work on it."},
  };
  for (const auto& c : kCases) EXPECT_EQ(ReadOnlyReason(c.page, c.machine), c.reason) << c.machine;
}

}  // namespace
}  // namespace folio::web
