// The story palette's events: opening, refresh, picking a story (to flow, or to find it on the page
// in locate mode), transfer to another page, and the idle tick that rebuilds the list and saves.
#include "plugin/stories/story_palette.h"

#include <cstdlib>
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/working_save.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/handlers.h"
#include "plugin/stories/operations.h"
#include "plugin/stories/palette_sql.h"
#include "plugin/stories/story_fetch.h"
#include "plugin/stories/story_file.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr int32_t kIdlePeriodMs = 1000;
constexpr int32_t kTicksPerSave = 500;

void Message(const std::string& text, const char* title) { ShowMessage(text.c_str(), title); }

// Every row is read when the palette opens; the refreshes list again only the stories changed since
// (and every row an hour after the last whole listing).
void Rebuild(int32_t dialog, bool everyRow = false) {
  State().palette.refreshNow = false;
  const CurrentPage& page = State().page;
  if (everyRow) {
    BuildStoryList(dialog, page.editionCode, page.pageId);
  } else {
    RefreshStoryList(dialog, page.editionCode, page.pageId);
  }
}

// Locate mode: select the story's body on the page, or say where it is; a story whose row says
// it is on this page but whose boxes are gone is reset.
void Locate(int32_t dialog, const StoryListEntry& entry, bool pageOne) {
  const CurrentPage& page = State().page;
  if (!IsValidPage(page.editionCode, page.pageId)) {
    Message("This Page is Not The Valid Page " +
                std::to_string(db::LogicalPageNumber(page.editionCode, std::to_string(page.pageId))) +
                " of " + std::to_string(page.editionCode) + " Edition",
            "ValidPage");
    return;
  }
  if (FindStoryBody(entry.code)) return;
  int32_t placedPage = 0;
  if (!IsPlacedInEdition(entry.code, &placedPage)) {
    Message("Story Not Found On This Page.", "Message");
  } else if (static_cast<uint32_t>(placedPage) != page.pageId) {
    Message("Story is Flown on some Other Page.", "Message");
  } else {
    ResetStoryOnPage(entry.code, "0", page.editionCode, page.pageId);
    Host().SetItemCheck(dialog, dialogs::story_palette::kSearchCheck, 0);
  }
  (void)pageOne;
}

void Pick(int32_t dialog, int32_t row, bool pageOne) {
  StoriesState& stories = State().stories;
  if (row < 0 || static_cast<size_t>(row) >= stories.list.size()) return;
  const StoryListEntry entry = stories.list[static_cast<size_t>(row)];
  if (!pageOne && Host().GetItemCheck(dialog, dialogs::story_palette::kSearchCheck)) {
    Locate(dialog, entry, pageOne);
    return;
  }
  // The working file holds the story last fetched (a continuation fetches into it too): the pick
  // keeps its own copy for the flow.
  std::string file;
  FetchStoryFile(entry.code, entry.version, &file);
  // Nothing could be fetched (the user was told): no story is picked.
  if (db::DatabaseUnreachable()) {
    stories.selected = -1;
    stories.picked = StoryListEntry{};
    stories.pickedFile.clear();
    return;
  }
  stories.picked = entry;
  stories.pickedFile = FromDiskLineEnds(ToDiskLineEnds(file));
  stories.selected = row;
  stories.flowPending = false;
}

void Transfer(int32_t dialog) {
  char typed[100] = {};
  Host().GetItemText(dialog, dialogs::story_palette::kTransferPageItem, typed, sizeof typed);
  int toPage = std::atoi(typed);
  if (toPage == 0) {
    Message("Please enter a valid page no.", "Transfer");
    return;
  }
  StoriesState& stories = State().stories;
  if (stories.selected < 0 || stories.picked.code.empty()) {
    Message("Please select Story", "Transfer");
    return;
  }
  const CurrentPage& page = State().page;
  if (static_cast<uint32_t>(toPage) == page.pageId) {
    Message("You are on same page.", "Transfer");
    return;
  }
  std::string answer;
  bool ran = false;
  {
    db::Statement s(db::MainConnection(), "C1");
    if (s.Execute(palette_sql::Transfer(State().dialect, std::to_string(page.editionCode),
                                        std::to_string(page.pageId), std::to_string(toPage),
                                        stories.picked.code)) !=
        db::kSqlError) {
      ran = true;
      s.BindText(1, &answer, 2000);
      s.Fetch();
    }
  }
  // The story went to another page: the next click on this one must not lay it out here.
  if (ran) {
    stories.selected = -1;
    stories.picked = StoryListEntry{};
    stories.pickedFile.clear();
  }
  Message(answer, "Transfer");
}

// Every 500th tick the list is rebuilt and the page saved; a refresh the host asks for rebuilds it.
void Tick(int32_t dialog) {
  // The user did not ask for this: a database that is down was told once, not at every tick.
  db::BackgroundCommand background;
  StoriesState& stories = State().stories;
  PaletteState& palette = State().palette;
  if (stories.refreshRows) {
    stories.refreshRows = false;
    int32_t selected = stories.selected;
    bool pending = stories.flowPending;
    Rebuild(dialog);
    stories.selected = selected;
    stories.flowPending = pending;
  }
  // A refresh asked for by the host (after an open, a save, a document brought to the front)
  // rebuilds the list only: saving then would ask for the next refresh, and so on at every tick.
  if (palette.refreshNow && palette.counter + 1 < kTicksPerSave) {
    ++palette.counter;
    Rebuild(dialog);
    return;
  }
  if (++palette.counter < kTicksPerSave) return;
  palette.counter = 0;
  Rebuild(dialog);
  const CurrentPage& page = State().page;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation() || State().saving.saveInProgress)
    return;
  std::string name, path;
  if (GetDocumentPath(&name, &path) != 0 || path.empty()) {
    Message("There is some error in Auto Save & Auto Backup save the Page Manually & Reopen It", "Error");
    return;
  }
  SaveWhileWorking();
}

int32_t OnPaletteEvent(FolioEventRecord* record, bool pageOne) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  const int32_t dialog = record->dialog;
  switch (record->kind) {
    case kDialogOpened:
      if (!pageOne) {
        Host().SetDialogPeriodic(dialog, kIdlePeriodMs);
        Host().EnableItem(dialog, dialogs::story_palette::kStoryList, 1);
        Rebuild(dialog, true);
      } else {
        BuildStoryList(dialog, State().page.editionCode, 1, true);
      }
      break;
    case kDialogItemHit:
      if (record->item == dialogs::story_palette::kStoryList) Pick(dialog, record->row, pageOne);
      if (!pageOne && record->item == dialogs::story_palette::kRefreshButton) Rebuild(dialog);
      if (!pageOne && record->item == dialogs::story_palette::kTransferButton) Transfer(dialog);
      break;
    case kDialogIdle:
      if (!pageOne) Tick(dialog);
      break;
    case kDialogClosing:
      if (!pageOne) {
        State().palette.counter = 0;
        State().palette.open = false;
        State().palette.dialog = 0;
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

int32_t OnStoryPaletteEvent(FolioEventRecord* record) { return OnPaletteEvent(record, false); }

int32_t OnStoryPaletteListEvent(FolioEventRecord* record) { return OnPaletteEvent(record, true); }

}  // namespace folio
