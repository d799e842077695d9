// The dialog and palette templates the plug-in module carries: the document built into the module parses,
// holds exactly the files of plugin/resources/dialogs, and gives the handlers the ids, kinds and texts they
// rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/ui/dialog_template.h"
#include "plugin/base/dialog_ids.h"

// The module's resource document, as the host finds it with dlsym.
extern "C" const char plugin_resources[];

namespace folio::host {
namespace {

namespace fs = std::filesystem;

// The module's document is parsed once, in a function-local static, and shared by every test. A
// parse failure is reported in whichever test first calls this, and the list keeps whatever the
// parser left in it.
const std::vector<DialogTemplate>& ModuleDialogs() {
  static const std::vector<DialogTemplate> dialogs = [] {
    std::vector<DialogTemplate> out;
    std::string error;
    EXPECT_TRUE(ParseDialogTemplates(plugin_resources, &out, &error)) << error;
    return out;
  }();
  return dialogs;
}

// A linear search that returns the first dialog with the resource, or nullptr. The parser refuses
// repeated resources, so at most one can match.
const DialogTemplate* Find(int32_t resource) {
  for (const DialogTemplate& d : ModuleDialogs()) {
    if (d.resource == resource) return &d;
  }
  return nullptr;
}

// Only ".json" files are taken. They are sorted because directory_iterator gives no fixed order,
// and the sorted order is the order the document built from them parses in.
std::vector<fs::path> DialogFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(FOLIO_DIALOG_DIR)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The file is read whole, in binary, so its bytes reach the parser unchanged. An unreadable file
// yields an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ModuleResources, DocumentParses) {
  std::vector<DialogTemplate> dialogs;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplates(plugin_resources, &dialogs, &error)) << error;
  EXPECT_FALSE(dialogs.empty());
}

// The files on disk, read afresh, are the dialogs the module carries; each file is named after its
// resource and name.
TEST(ModuleResources, EveryFileIsEmbeddedAsItStands) {
  // The files are joined, in sorted order, into one "dialogs" list. The parsed dialogs then line
  // up index by index with files.
  const std::vector<fs::path> files = DialogFiles();
  ASSERT_FALSE(files.empty());
  std::string document = "{\"dialogs\":[";
  for (size_t i = 0; i < files.size(); ++i) document += (i ? "," : "") + ReadFile(files[i]);
  document += "]}";
  std::vector<DialogTemplate> fromFiles;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplates(document, &fromFiles, &error)) << error;
  ASSERT_EQ(fromFiles.size(), files.size());

  for (size_t f = 0; f < files.size(); ++f) {
    const DialogTemplate& d = fromFiles[f];
    SCOPED_TRACE(files[f].filename().string());
    // A file must be named resource, hyphen, name, e.g. "30000-login.json".
    EXPECT_EQ(files[f].filename().string(), std::to_string(d.resource) + "-" + d.name + ".json");
    const DialogTemplate* embedded = Find(d.resource);
    ASSERT_NE(embedded, nullptr) << "not in the module's document";
    EXPECT_EQ(embedded->name, d.name);
    EXPECT_EQ(embedded->title, d.title);
    EXPECT_EQ(embedded->slot, d.slot);
    EXPECT_EQ(embedded->width, d.width);
    EXPECT_EQ(embedded->height, d.height);
    ASSERT_EQ(embedded->items.size(), d.items.size());
    // Items are compared by index, so the embedded dialog must keep each file's item order.
    for (size_t i = 0; i < d.items.size(); ++i) {
      EXPECT_EQ(embedded->items[i].id, d.items[i].id);
      EXPECT_EQ(embedded->items[i].type, d.items[i].type);
      EXPECT_EQ(embedded->items[i].text, d.items[i].text);
      EXPECT_EQ(embedded->items[i].visible, d.items[i].visible);
    }
  }
  // Every file has been found embedded, and resources are unique. So equal counts mean the module
  // carries nothing beyond the files.
  EXPECT_EQ(ModuleDialogs().size(), fromFiles.size())
      << "the module carries dialogs that have no file in " << FOLIO_DIALOG_DIR;
}

// The dialogs registered under PluginBaseId + slot, and the resources the plug-in's handlers expect there.
// Slots and item ids the code uses come from plugin/base/dialog_ids.h: these tables hold the code's
// numbers against the templates.
struct SlotCase {
  int32_t slot;
  int32_t resource;
  const char* title;
  bool modal;
  bool palette;
};

// The slot and resource are printed so that a failing row identifies itself.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << "slot " << c.slot << " -> " << c.resource; }

class SlotTable : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTable, HoldsTheDialogOfTheSlot) {
  const SlotCase& c = GetParam();
  const DialogTemplate* d = Find(c.resource);
  ASSERT_NE(d, nullptr);
  // The slot is compared as an optional, so a dialog parsed with no slot fails the comparison
  // instead of matching slot 0.
  EXPECT_EQ(d->slot, std::optional<int32_t>(c.slot));
  EXPECT_EQ(d->title, c.title);
  EXPECT_EQ(d->modal, c.modal);
  EXPECT_EQ(d->palette, c.palette);
}

// The slots come from dialog_ids.h. Some resources are written as numbers where the header's
// constants are not used, so the table ties the code's slot numbers to the templates.
INSTANTIATE_TEST_SUITE_P(Registered, SlotTable,
                         ::testing::Values(SlotCase{dialogs::kLoginSlot, dialogs::login::kResource, "Login", true, false},
                                           SlotCase{dialogs::kStoryPaletteListSlot, 32001, "Page-1", false, false},
                                           SlotCase{dialogs::kOpenPageSlot, dialogs::open_page::kResource,
                                                    "Page Template", false, false},
                                           SlotCase{dialogs::kStoryPaletteSlot, 32000, "Story Palette", false, true},
                                           SlotCase{dialogs::kSaveTemplateSlot, 19000, "Save Dummy", false, false},
                                           SlotCase{dialogs::kModifyTemplateSlot, 18000, "Modify Page", false, false},
                                           SlotCase{dialogs::kCopyPageSlot, 17000, "Copy Page", false, false},
                                           SlotCase{dialogs::kBoxNewsSlot, 31600, "Box News", false, false},
                                           SlotCase{dialogs::kFlowDummySlot, 31000, "News Dummy", false, false},
                                           SlotCase{dialogs::kContinueStorySlot, 31100, "Continue Story", true, false},
                                           SlotCase{dialogs::kCreateAdDummySlot, 31200, "Ad Dummy", false, false},
                                           SlotCase{dialogs::kSaveAdDummySlot, 31300, "Save Ad Dummy", false, false},
                                           SlotCase{dialogs::kPagePassSlot, 31400, "Page Pass", false, false},
                                           SlotCase{dialogs::kDuplicateCheckSlot, 31500, "Duplication Check", true,
                                                    false},
                                           SlotCase{dialogs::kDuplicateCancelSlot, 15100, "Duplication Check", false,
                                                    false},
                                           SlotCase{dialogs::kImportPageSlot, 32002, "Import Page", false, false},
                                           SlotCase{dialogs::kPageTransferSlot, 32028, "Transfer Page", false, false},
                                           SlotCase{dialogs::kCopyCenterPageSlot, 6000, "Center Dialog", false,
                                                    false}),
                         [](const ::testing::TestParamInfo<SlotCase>& info) {
                           // A slot appears only once in this table, so "Slot" plus its number
                           // gives each row a unique name.
                           return "Slot" + std::to_string(info.param.slot);
                         });

// The parser accepts slots 0 to 23. Beyond that, slots 2, 11 and 15 and every slot above 20 must
// stay unused by any dialog in the module.
TEST(ModuleResources, SlotsWithoutAHandlerStayFree) {
  for (const DialogTemplate& d : ModuleDialogs()) {
    if (!d.slot) continue;
    EXPECT_NE(*d.slot, 2) << d.resource;
    EXPECT_NE(*d.slot, 11) << d.resource;
    EXPECT_NE(*d.slot, 15) << d.resource;
    EXPECT_LE(*d.slot, 20) << d.resource;
  }
}

// Controls the plug-in's handlers address, with the kind and text they are built with.
struct ItemCase {
  int32_t resource;
  int32_t id;
  const char* type;
  const char* text;
  // Most controls are visible, so only the hidden ones set this to false.
  bool visible = true;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
  *os << "dialog " << c.resource << " item " << c.id << " " << c.type << " \"" << c.text << "\"";
}

class HandlerItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(HandlerItems, HaveTheirKindAndText) {
  const ItemCase& c = GetParam();
  const DialogTemplate* d = Find(c.resource);
  ASSERT_NE(d, nullptr);
  // The lookup is by id, so the row fails with the dialog and id named if the template lacks the
  // control.
  const DialogItemTemplate* item = d->item(c.id);
  ASSERT_NE(item, nullptr) << "dialog " << c.resource << " has no item " << c.id;
  EXPECT_EQ(item->type, c.type);
  EXPECT_EQ(item->text, c.text);
  EXPECT_EQ(item->visible, c.visible);
}

// Rows that name a header constant tie the code's id to the template. Rows with bare numbers pin
// controls whose ids the header does not name.
std::vector<ItemCase> HandlerItemCases() {
  namespace login = dialogs::login;
  namespace open_page = dialogs::open_page;
  namespace palette = dialogs::story_palette;
  namespace cont = dialogs::continue_story;
  return {
      // Login.
      {login::kResource, login::kUserNameItem, "edit", ""},
      {login::kResource, login::kPasswordItem, "password", ""},
      {login::kResource, dialogs::kOkItem, "button", "OK"},
      {login::kResource, dialogs::kCancelItem, "button", "Cancel"},
      // Page opening.
      {open_page::kResource, open_page::kEditionList, "list", ""},
      {open_page::kResource, open_page::kEditionCodeList, "list", "", false},
      {open_page::kResource, open_page::kPageTitleList, "list", ""},
      {open_page::kResource, open_page::kPageNumberList, "list", "", false},
      {open_page::kResource, open_page::kLogicalPageItem, "static", "#"},
      {open_page::kResource, open_page::kDayList, "list", ""},
      {open_page::kResource, open_page::kMonthList, "list", ""},
      {open_page::kResource, open_page::kYearList, "list", ""},
      {open_page::kResource, open_page::kBackDateCheck, "check", "Back Date Page"},
      {open_page::kResource, open_page::kUpdateAdsCheck, "check", "Update Add"},
      {open_page::kResource, open_page::kMultiplePageCheck, "check", "Multiple Page", false},
      {open_page::kResource, open_page::kPreviousPageCheck, "check", "Previous Page"},
      {open_page::kResource, open_page::kPreviousDateItem, "edit", ""},
      {open_page::kResource, dialogs::kOkItem, "button", "OK"},
      {open_page::kResource, dialogs::kCancelItem, "button", "Cancel"},
      // Story palette.
      {32000, 1, "tab", "Tab1"},
      {palette::kResource, palette::kCountItem, "static", "Stories   #"},
      {32000, 3, "static", "Release Time", false},
      {32000, 4001, "static", "Time Left"},
      {palette::kResource, palette::kRefreshButton, "button", "&Refresh"},
      {palette::kResource, palette::kSearchCheck, "check", "Search"},
      {32000, 16, "check", "Other Stories", false},
      {32000, 1115, "tab", "Tab2", false},
      {32000, 1130, "button", "Master Head", false},
      {32000, 1131, "button", "To Scanner", false},
      {32000, 12, "edit", "", false},
      {palette::kResource, palette::kTransferPageItem, "edit", ""},
      {palette::kResource, palette::kTransferButton, "button", "Transfer"},
      {palette::kResource, palette::kStoryList, "list", ""},
      {32001, 11, "list", ""},
      // Continue Story.
      {cont::kResource, cont::kPageList, "list", "", false},
      {cont::kResource, cont::kLogicalPageList, "list", ""},
      {cont::kResource, cont::kColumnsList, "list", ""},
      {cont::kResource, cont::kOkButton, "button", "OK"},
      {cont::kResource, cont::kCancelButton, "button", "Cancel"},
      // Ad Dummy and Save Ad Dummy.
      {31200, 4, "edit", ""},
      {31200, 5, "check", "mm"},
      {31200, 3, "edit", ""},
      {31200, 6, "edit", ""},
      {31200, 7, "check", "Top Rule"},
      {31200, 8, "check", "Left Rule"},
      {31200, 9, "check", "Corner Ad", false},
      {31200, 1, "button", "OK"},
      {31200, 2, "button", "Cancel"},
      {31300, 3, "list", ""},
      {31300, 4, "list", ""},
      // Page Pass.
      {31400, 31401, "check", "Duplicacy Check"},
      {31400, 31402, "check", "Final Print"},
      {31400, 31403, "check", "Update Page Image"},
      {31400, 31404, "check", "Collect For Output"},
      {31400, 31405, "check", "Lock Page"},
      {31400, 31406, "progress", ""},
      {31400, 31407, "progress", "", false},
      {31400, 31410, "static", "..........IDLE.........."},
      {31400, 31408, "button", "OK"},
      {31400, 31409, "button", "Cancel"},
      // Duplicate matter check.
      {31500, 31501, "tab", ""},
      {31500, 31502, "button", "Pass"},
      {31500, 31503, "button", "Cancel"},
      {31500, 31504, "static", "#"},
      {15100, 15101, "list", ""},
      {15100, 15102, "list", ""},
      {15100, 15103, "button", "OK"},
      {15100, 15104, "button", "Cancel"},
      // Copy a centre's page.
      {6000, 6001, "list", ""},
      {6000, 6002, "list", ""},
      {6000, 6009, "list", "", false},
      {6000, 6018, "list", ""},
      {6000, 6019, "list", ""},
      {6000, 6020, "list", ""},
      {6000, 6017, "button", "Open"},
      {6000, 6011, "button", "Copy", false},
      {6000, 6003, "list", "", false},
      {6000, 6004, "list", "", false},
      // Transfer Page.
      {32028, 1, "list", ""},
      {32028, 2, "list", "", false},
      {32028, 6, "check", "CFO", false},
      {32028, 7, "check", "AllCenter"},
      {32028, 4, "button", "Ok"},
      {32028, 5, "button", "Cancel"},
      // Page templates.
      {19000, 19011, "list", ""},
      {19000, 19012, "list", ""},
      {19000, 19013, "list", ""},
      {19000, 19014, "list", "", false},
      {19000, 19015, "list", "", false},
      {19000, 19051, "edit", ""},
      {19000, 19052, "edit", ""},
      {19000, 19053, "edit", ""},
      {19000, 19054, "edit", ""},
      {19000, 19055, "edit", ""},
      {19000, 19056, "edit", ""},
      {19000, 19057, "edit", ""},
      {19000, 19058, "edit", ""},
      {19000, 19059, "edit", ""},
      {19000, 19060, "edit", ""},
      {19000, 19061, "edit", ""},
      {19000, 19021, "button", "OK"},
      {19000, 19022, "button", "Cancel"},
      {19000, 19023, "button", "Save All"},
      {18000, 18011, "list", ""},
      {18000, 18012, "list", ""},
      {18000, 18013, "list", ""},
      {18000, 18014, "list", "", false},
      {18000, 18015, "list", "", false},
  };
}

// Each resource and id pair appears once, so "Dialog" + resource + "Item" + id is a unique
// identifier, e.g. "Dialog32000Item1".
INSTANTIATE_TEST_SUITE_P(Cases, HandlerItems, ::testing::ValuesIn(HandlerItemCases()),
                         [](const ::testing::TestParamInfo<ItemCase>& info) {
                           return "Dialog" + std::to_string(info.param.resource) + "Item" +
                                  std::to_string(info.param.id);
                         });

// Captions that stand beside a control without an id of their own.
struct CaptionCase {
  int32_t resource;
  const char* text;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << "dialog " << c.resource << " \"" << c.text << "\""; }

class Captions : public ::testing::TestWithParam<CaptionCase> {};

// The caption may be any visible static item with exactly this text; its id does not matter.
TEST_P(Captions, AreShown) {
  const CaptionCase& c = GetParam();
  const DialogTemplate* d = Find(c.resource);
  ASSERT_NE(d, nullptr);
  const bool found = std::any_of(d->items.begin(), d->items.end(), [&](const DialogItemTemplate& i) {
    return i.type == "static" && i.text == c.text && i.visible;
  });
  EXPECT_TRUE(found) << "dialog " << c.resource << " shows no caption \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, Captions,
                         ::testing::Values(CaptionCase{30000, "User Name"}, CaptionCase{30000, "Password"},
                                           CaptionCase{31100, "Page No."}, CaptionCase{31100, "Columns"},
                                           CaptionCase{31200, "Dummy Width"}, CaptionCase{31200, "Dummy Height"},
                                           CaptionCase{31200, "Client Name"}, CaptionCase{31300, "Edition"},
                                           CaptionCase{31300, "Page No."}, CaptionCase{31500, "Duplicate Matter"},
                                           CaptionCase{31500, "Page Number"},
                                           CaptionCase{19000, "Number of pages in Edition"}),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) {
                           // Characters other than letters, digits and underscores become
                           // underscores, e.g. "Dialog31100_Page No." becomes
                           // "Dialog31100_Page_No_".
                           std::string n = "Dialog" + std::to_string(info.param.resource) + "_" + info.param.text;
                           for (char& ch : n) {
                             if (!isalnum(static_cast<unsigned char>(ch)) && ch != '_') ch = '_';
                           }
                           return n;
                         });

// Item 1 must be the default button and item 2 must not be.
TEST(ModuleResources, LoginIsTheSizeAndShapeTheHostRuns) {
  const DialogTemplate* login = Find(30000);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->width, 154);
  EXPECT_EQ(login->height, 82);
  EXPECT_TRUE(login->item(1)->isDefault);
  EXPECT_FALSE(login->item(2)->isDefault);
}

TEST(ModuleResources, SizesGivenForPaletteAndContinueStory) {
  ASSERT_NE(Find(32000), nullptr);
  EXPECT_EQ(Find(32000)->width, 267);
  EXPECT_EQ(Find(32000)->height, 168);
  ASSERT_NE(Find(31100), nullptr);
  EXPECT_EQ(Find(31100)->width, 92);
  EXPECT_EQ(Find(31100)->height, 58);
}

// Each of the five check boxes 31401 to 31405 must exist and start checked.
TEST(ModuleResources, PagePassOpensWithEveryStepTicked) {
  const DialogTemplate* pass = Find(31400);
  ASSERT_NE(pass, nullptr);
  for (int32_t id = 31401; id <= 31405; ++id) {
    ASSERT_NE(pass->item(id), nullptr) << id;
    EXPECT_TRUE(pass->item(id)->checked) << id;
  }
}

// Item 31501's page list must be exactly dialog 15100, so that dialog is shown as a tab page and
// needs no button of its own.
TEST(ModuleResources, DuplicationCheckShowsItsListsAsTabPage) {
  const DialogTemplate* check = Find(31500);
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->item(31502)->isDefault);
  EXPECT_EQ(check->item(31501)->pages, (std::vector<int32_t>{15100}));
}

// Visible controls do not cover one another; group frames and tab controls hold other controls by design.
TEST(ModuleResources, VisibleControlsDoNotOverlap) {
  // Group frames and tab controls are left out, since they enclose other controls. Hidden controls
  // are left out too.
  for (const DialogTemplate& d : ModuleDialogs()) {
    std::vector<const DialogItemTemplate*> shown;
    for (const DialogItemTemplate& i : d.items) {
      if (i.visible && i.type != "group" && i.type != "tab") shown.push_back(&i);
    }
    for (size_t a = 0; a < shown.size(); ++a) {
      for (size_t b = a + 1; b < shown.size(); ++b) {
        const DialogItemTemplate& p = *shown[a];
        const DialogItemTemplate& q = *shown[b];
        // The rects are half-open, so controls that only touch count as apart. For example, x 10
        // with width 40 ends at 50, so a control starting at 50 does not overlap it.
        const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                           q.y + q.height <= p.y;
        EXPECT_TRUE(apart) << "dialog " << d.resource << ": items " << p.id << " and " << q.id << " overlap";
      }
    }
  }
}

// Every dialog can be closed or answered: a visible, enabled button, or it is a palette or a tab page.
TEST(ModuleResources, StandAloneDialogsHaveAButton) {
  // Any dialog named in a tab control's pages is marked as a page.
  std::map<int32_t, bool> isPage;
  for (const DialogTemplate& d : ModuleDialogs()) {
    for (const DialogItemTemplate& i : d.items) {
      for (int32_t page : i.pages) isPage[page] = true;
    }
  }
  for (const DialogTemplate& d : ModuleDialogs()) {
    // A dialog whose only item is a list is also treated as a tab page. Using operator[] here adds
    // false for dialogs that are not pages, which reads the same as absent.
    const bool tabPage = isPage[d.resource] || (d.items.size() == 1 && d.items[0].type == "list");
    if (d.palette || tabPage) continue;
    const bool hasButton = std::any_of(d.items.begin(), d.items.end(), [](const DialogItemTemplate& i) {
      return i.type == "button" && i.visible && i.enabled;
    });
    EXPECT_TRUE(hasButton) << "dialog " << d.resource << " cannot be closed";
  }
}

// Scripts and front ends reach a control by its name: every control a user sees and acts on has one.
TEST(ModuleResources, ControlsAUserActsOnHaveNames) {
  // Only types a user types into, clicks or picks from are checked. Static text, progress bars,
  // group frames and tabs may go without names.
  const std::set<std::string> acted = {"edit", "password", "multiline", "button", "check", "radio", "list", "combo"};
  for (const DialogTemplate& d : ModuleDialogs()) {
    for (const DialogItemTemplate& i : d.items) {
      if (i.visible && acted.count(i.type)) {
        EXPECT_FALSE(i.name.empty()) << "dialog " << d.name << ": item " << i.id;
      }
    }
  }
}

// The names the browser's front end and folio-web's seat use stand for these controls.
TEST(ModuleResources, NamesTheFrontEndUsesAreTheControls) {
  // Each name is the dialog's name and the item's name joined by a dot, as itemName builds it. The
  // test checks that these names land on the ids the header gives.
  const struct {
    const char* name;
    int32_t resource;
    int32_t id;
  } cases[] = {
      {"login.user", dialogs::login::kResource, dialogs::login::kUserNameItem},
      {"palette.stories", dialogs::story_palette::kResource, dialogs::story_palette::kStoryList},
      {"page.edition", dialogs::open_page::kResource, dialogs::open_page::kEditionList},
      {"page.page", dialogs::open_page::kResource, dialogs::open_page::kPageTitleList},
      {"page.page-numbers", dialogs::open_page::kResource, dialogs::open_page::kPageNumberList},
      {"page.ok", dialogs::open_page::kResource, dialogs::kOkItem},
      {"page.cancel", dialogs::open_page::kResource, dialogs::kCancelItem},
  };
  for (const auto& c : cases) {
    const DialogTemplate* d = Find(c.resource);
    ASSERT_NE(d, nullptr) << c.name;
    const DialogItemTemplate* item = d->item(c.id);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(d->itemName(*item), c.name);
  }
}

}  // namespace
}  // namespace folio::host
