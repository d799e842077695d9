// The menu bar each layout builds, through the real platform menu calls, rendered to one string:
// pop-ups as "Title[items]", commands as "Text#slot" (the slot of the command's id in menuIds),
// entries of the bar separated by blanks.
#include "plugin/core/menus.h"

#include "tests/plugin/support/bound_host_fixture.h"
#include "plugin/core/handlers.h"

namespace folio::testing {
namespace {

// Renders pop-ups recursively, so items inside a pop-up are joined by "," while the top-level bar
// uses the separator passed in. The result is one string that can be compared whole against the
// expected bar.
std::string Render(const std::vector<platform::MenuEntry>& entries, const char* separator) {
  std::string out;
  for (const platform::MenuEntry& e : entries) {
    if (!out.empty()) out += separator;
    if (e.popup) {
      out += e.text + "[" + Render(e.items, ",") + "]";
    } else {
      // Prints the command's slot rather than its raw id: an id of kFirstMenuId + 5 renders as
      // "#5". The int cast keeps an id below kFirstMenuId from wrapping, so it shows as a negative
      // slot.
      out += e.text + "#" + std::to_string(static_cast<int>(e.id) - CoreTest::kFirstMenuId);
    }
  }
  return out;
}

// These fragments are shared by Nested and Flat, so both layouts are checked against the same slot
// numbers for the same commands.
const std::string kAdDummy = "[&Create Ad Dummy#2,&Save Ad Dummy#3,&Flow Ad Dummy#4]";
const std::string kPaginationItems = "&Flow Dummy#5,&Open Story Palette#6,Open &Page#0";
const std::string kChangeColumn =
    "&Change Column[&One column#7,One && &Half column#8,&Two Column#9,T&wo && Half column#10,Th&ree "
    "column#11,"
    "Thr&ee && Half column#12,&Four column#13,fo&ur && Half column#14,F&ive Column#15,S&ix Column#16,"
    "S&even Column#17,E&ight Column#18]";
const std::string kEditorial =
    "edi&Torial Utilities[Create &Top Line#19,Create &Bottom Line#20,Create &Left Line#21,Create &Right "
    "Line#22,"
    "Create Cabinet#23,Create Caption Photo#24,&Fit Box To Text#25,&Fit Box To Image#26]";
const std::string kAdjustColumn =
    "&Adjust Column[&One column#27,&Two Column#28,&Three column#29,&Four column#30,&Five column#31,"
    "&Six column#32,&Seven column#33,&Eight column#34]";
const std::string kStoryItems =
    "&Continue Story#35,&Page Pass#36,&Copy Page#37,&Create Box News#38,&Discontinue News#39,&Page "
    "Release#40";
const std::string kCenterDesk = ",&Center Desk Page Release#41";
const std::string kSaveTemplate = "&Save Template[&Save#42,&Modify#43]";
const std::string kScriba = "Scriba[Scriba#46]";
const std::string kTransferItems = "Page Transfer#47,&Copy Center Page#48";

// The nested layout puts every group under the single "&Folioset Pagination" pop-up. importPage
// adds slot 1 to the pagination items and centerDesk adds slot 41 to the story items. saveTemplate
// puts the Save Template pop-up beside it on the bar.
std::string Nested(bool importPage, bool centerDesk, bool saveTemplate) {
  return "&Folioset Pagination[&A&D Dummy" + kAdDummy + ",Folioset &Pagination[" + kPaginationItems +
         (importPage ? ",&Import Page#1" : "") + "]," + kChangeColumn + "," + kEditorial + "," +
         kAdjustColumn + ",st&Ory Utilities[" + kStoryItems + (centerDesk ? kCenterDesk : "") +
         "],P&rint[P&rint Document#44],Epaper#45," + kScriba + ",Transfer Page[" + kTransferItems +
         ",Transfer Page on server#49]]" + (saveTemplate ? " " + kSaveTemplate : "");
}

// The flat layout makes each group its own bar entry and always keeps Import Page. Epaper sits
// inside Print, and slot 49 gets its own "Page Save on server" pop-up instead of sitting inside
// Transfer Page.
std::string Flat(bool centerDesk, bool saveTemplate) {
  return "a&D Dummy" + kAdDummy + " &Folio Set(Ver 2.0)[" + kPaginationItems + ",&Import Page#1] " +
         kChangeColumn + " " + kEditorial + " " + kAdjustColumn + " st&Ory Utilities[" + kStoryItems +
         (centerDesk ? kCenterDesk : "") + "]" + (saveTemplate ? " " + kSaveTemplate : "") +
         " P&rint[P&rint Document#44,Epaper#45] " + kScriba + " Transfer Page[" + kTransferItems +
         "] Page Save on server[Page Save on server#49]";
}

using MenuTest = CoreTest;

// Going by the expected bars, RELEASEXNT=Y alone yields a bar with only Open Page and Import Page.
// Layout setting "0" is flat, while "1" and "X" are nested. Save Template comes with group "3" but
// not "03", and Center Desk comes with permission "ci" or "CI" but not "Cix".
TEST_F(MenuTest, EachLayoutBuildsItsWholeMenuBar) {
  struct Case {
    const char* name;
    const char* ini;
    const char* layoutMenuSetting;
    const char* groupCode;
    const char* permissionCode;
    std::string bar;
  } cases[] = {
      {"release", "[Database Connection]\nRELEASEXNT=Y\n", "1", "3", "Ci",
       "&Folio Set(Ver 2.0)[Open &Page#0,&Import Page#1]"},
      {"release is case-sensitive", "[Database Connection]\nRELEASEXNT=y\n", "0", "2", "",
       Flat(false, false)},
      {"nested, import by hand, group 3, permission ci", "[Database Connection]\nAUTOIMPORT=N\n", "1", "3",
       "ci", Nested(true, true, true)},
      {"nested, automatic import", "[Database Connection]\nAUTOIMPORT=Y\n", "X", "2", "",
       Nested(false, false, false)},
      {"nested by default import setting", "", "1", "03", "Cix", Nested(true, false, false)},
      {"flat keeps the import item", "[Database Connection]\nAUTOIMPORT=Y\n", "0", "3", "",
       Flat(false, true)},
      {"flat, permission CI", "", "0", "4", "CI", Flat(true, false)},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh platform, so a bar left by the previous case cannot leak into
    // this one.
    ResetPlatform();
    WriteSettings(c.ini);
    State().startup.layoutMenuSetting = c.layoutMenuSetting;
    State().identity.groupCode = c.groupCode;
    State().identity.permissionCode = c.permissionCode;
    // The redraw count is taken before the setup call, so the EXPECT_GT below proves OnMenuSetup
    // redrew the bar itself.
    unsigned redraws = platform::DrawMenuBarCount();
    OnMenuSetup(nullptr);
    EXPECT_EQ(Render(platform::MenuBar(), " "), c.bar) << c.name;
    EXPECT_GT(platform::DrawMenuBarCount(), redraws) << c.name;
  }
}

// For each index i, the id kFirstMenuId + i must map to command i and back again. The first id
// past the commands and id 0 must both be refused.
TEST_F(MenuTest, CommandIdsMapBothWaysAndForeignIdsAreNotCommands) {
  for (size_t i = 0; i < kCommandCount; ++i) {
    Command command;
    ASSERT_TRUE(CommandForId(static_cast<uint16_t>(kFirstMenuId + i), &command));
    EXPECT_EQ(static_cast<size_t>(command), i);
    EXPECT_EQ(CommandId(command), kFirstMenuId + i);
  }
  Command command;
  EXPECT_FALSE(CommandForId(static_cast<uint16_t>(kFirstMenuId + kCommandCount), &command))
      << "ids past the commands are obtained but unused";
  EXPECT_FALSE(CommandForId(0, &command));
}

}  // namespace
}  // namespace folio::testing
