// The Continue Story dialog (resource 31100): the page the story continues on, shown by its logical
// page number, and the columns of the continuation.
#include <algorithm>
#include <string>

#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/pages/page_identity.h"
#include "plugin/stories/continue_story.h"
#include "plugin/stories/handlers.h"

namespace folio {

namespace {

using namespace dialogs::continue_story;

// This caps the columns list, and the page count caps it further: a 5-page edition offers 1 to 5.
constexpr uint32_t kMostColumns = 8;
// The dialog hands ContinueStory at most this many characters of each choice.
constexpr int32_t kChoiceLength = 4;

// Both page lists get one row per page in the same order, so a row index names the same page in
// each.
void FillLists(int32_t dialog) {
  LoadPageState();  // the page in front, whichever was opened last
  const CurrentPage& page = State().page;
  const uint32_t pages = db::EditionPageCount(page.editionCode);
  for (int32_t item : {kPageList, kLogicalPageList, kColumnsList}) Host().ListClear(dialog, item);
  for (uint32_t p = 1; p <= pages; ++p) {
    Host().ListAddRow(dialog, kPageList, std::to_string(p).c_str());
    std::string logical = std::to_string(db::LogicalPageNumber(page.editionCode, std::to_string(p)));
    Host().ListAddRow(dialog, kLogicalPageList, logical.c_str());
  }
  for (uint32_t c = 1; c <= std::min(kMostColumns, pages); ++c) {
    Host().ListAddRow(dialog, kColumnsList, std::to_string(c).c_str());
  }
  // The current page is preselected only when it lies in the edition; rows are zero-based, so page
  // 1 is row 0.
  if (page.pageId >= 1 && page.pageId <= pages) {
    Host().ListSelectRow(dialog, kLogicalPageList, static_cast<int32_t>(page.pageId) - 1);
    Host().ListSelectRow(dialog, kPageList, static_cast<int32_t>(page.pageId) - 1);
  }
}

// Returns empty when nothing is selected. The zeroed buffer holds kChoiceLength characters and a
// terminator.
std::string Chosen(int32_t dialog, int32_t item) {
  int32_t row = Host().ListSelectedRow(dialog, item);
  if (row < 0) return std::string();
  char text[kChoiceLength + 1] = {};
  Host().ListGetRow(dialog, item, row, text, sizeof text);
  return text;
}

}  // namespace

int32_t OnContinueStoryDialogEvent(FolioEventRecord* record) {
  const int32_t dialog = record->dialog;
  if (record->kind == kDialogOpened) {
    FillLists(dialog);
    return 0;
  }
  if (record->kind != kDialogItemHit) return 0;
  // Picking a logical page selects the physical page at the same row, and that physical page is
  // what OK reads.
  if (record->item == kLogicalPageList) {
    Host().ListSelectRow(dialog, kPageList, Host().ListSelectedRow(dialog, kLogicalPageList));
  } else if (record->item == kOkButton) {
    std::string page = Chosen(dialog, kPageList);
    std::string columns = Chosen(dialog, kColumnsList);
    if (page.empty()) {
      ShowMessage("Please Select Page No. For Continue Story", "Story Columns");
      return 0;
    }
    if (columns.empty()) {
      ShowMessage("Please Select Columns For Story", "Story Columns");
      return 0;
    }
    // The dialog is closed before ContinueStory runs, so that its messages show without the
    // dialog.
    Host().CloseDialog(dialog, kOkButton);
    ContinueStory(page, columns);
  } else if (record->item == kCancelButton) {
    Host().CloseDialog(dialog, kCancelButton);
  }
  return 0;
}

}  // namespace folio
