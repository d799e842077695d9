// The duplicate check's two dialogs: 31500 with "Pass" and "Cancel", and its tab page 15100 that
// searches when it is shown and lists the pieces found with their page numbers.
#include <string>
#include <vector>

#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/dupcheck/check_result.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/handlers.h"
#include "plugin/dupcheck/matter.h"
#include "plugin/dupcheck/operations.h"
#include "plugin/dupcheck/page_matter.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

// Item ids of the check dialog (31500) and of its tab page (15100), compared with record->item by
// the handlers and written to by them.
enum : int32_t {
  kPassButton = 31502,
  kCancelButton = 31503,
  kStatusText = 31504,
  kPieceList = 15101,
  kPageList = 15102,
  kWindowCancel = 2,  // the window's close box
};
constexpr const char* kTitle = "Duplicacy Check";

// Characters a Windows file name cannot hold, in the name of the file the hit list opens.
std::string FileNamePart(std::string text) {
  for (char& c : text) {
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos ||
        static_cast<unsigned char>(c) < 32)
      c = '_';
  }
  return text;
}

// Fills the tab page's two lists side by side, one row per hit, and keeps each hit's box id at the
// same index in hitBoxIds, so row n of either list belongs to hitBoxIds[n]. The found flag and the
// ids are cleared first, so a search that stops early leaves no stale hits behind.
void SearchDuplicates(int32_t dialog) {
  DupCheckState& check = State().dupcheck;
  check.duplicatesFound = false;
  check.hitBoxIds.clear();
  void* connection = db::MainConnection();
  // Without a connection, searched stays false, so CheckStoredPage records no result for this
  // check.
  if (connection == nullptr) {
    ShowWarning("The duplicate check needs the database, which is not connected.", kTitle);
    return;
  }
  // The paper date is loaded first because its work date both purges old rows and bounds the
  // search.
  LoadPaperDate();
  dupcheck::PurgeOldRows(connection, State().paperDate.workDate);
  dupcheck::SearchRequest request;
  request.edition = State().page.editionCode;
  request.page = State().page.pageId;
  request.boxes = dupcheck::PageTextBoxes();
  request.minLength = settings::ReadProfileInt(settings::kDuplicacyCheckMinimunLength);
  request.maxLength = settings::ReadProfileInt(settings::kDuplicacyCheckMaximumLength);
  request.workDate = State().paperDate.workDate;
  // Only the exact setting "Y" chooses the literal search; any other value, empty included, takes
  // the indexed one.
  bool literal = settings::Read(settings::kDuplicacyCheckLiteralSearch) == "Y";
  std::vector<dupcheck::Hit> hits =
      literal ? dupcheck::SearchLiteral(connection, request) : dupcheck::SearchIndexed(connection, request);
  for (const dupcheck::Hit& hit : hits) {
    Host().ListAddRow(dialog, kPieceList, hit.shown.c_str());
    Host().ListAddRow(dialog, kPageList, hit.pageNo.c_str());
    check.hitBoxIds.push_back(hit.boxId);
  }
  check.duplicatesFound = !hits.empty();
  // Set even when nothing was found, so a clean page still has its result of zero hits recorded.
  check.searched = true;
  if (!check.duplicatesFound) ShowInformation("Duplicate Matter Not Found.", kTitle);
}

// Notepad on a file of the Windows temp folder named by the piece and page; the file is written
// first with the matter stored for the box the piece was found in.
void OpenHit(int32_t dialog, int32_t row) {
  char piece[256] = {}, page[16] = {};
  // The clicked row is selected before the piece and page texts are read from the two lists.
  Host().ListSelectRow(dialog, kPieceList, row);
  Host().GetItemText(dialog, kPieceList, piece, sizeof piece);
  Host().GetItemText(dialog, kPageList, page, sizeof page);
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  // The file name joins piece and page before the bad characters go: piece "Rain/Hail" on page
  // "12" gives "Rain_Hail12.txt" under the Windows Temp folder. An empty path from PathUnder opens
  // nothing.
  std::string path =
      PathUnder(std::string(windows) + "\\Temp", {FileNamePart(std::string(piece) + page) + ".txt"});
  if (path.empty()) return;
  const std::vector<int32_t>& boxes = State().dupcheck.hitBoxIds;
  // The stored matter is written only when the row indexes hitBoxIds and the database is
  // connected; otherwise Notepad still opens on whatever the path holds.
  if (row >= 0 && static_cast<size_t>(row) < boxes.size() && db::MainConnection() != nullptr) {
    db::Statement read(db::MainConnection(), "C11");
    std::string matter;
    if (read.Execute(dupcheck::sql::StoredMatter(State().dialect, std::to_string(State().page.editionCode),
                                                 page, std::to_string(boxes[static_cast<size_t>(row)]))) ==
            db::kSqlSuccess &&
        read.Fetch() == db::kSqlSuccess && read.GetLongText(1, &matter)) {
      // The Temp folder is made in case it is missing; when it exists, the call's failure changes
      // nothing.
      CreateDirectoryA((std::string(windows) + "\\Temp").c_str(), nullptr);
      // Mode "w" replaces whatever an earlier opening of the same hit left in the file.
      WriteTextFile(path, matter, "w");
    }
  }
  StartProgram("\"NotePad.exe\" " + path);
}

}  // namespace

// Runs on a connection of its own: the page's fingerprints go first, then its stored rows, then
// the day's result is withdrawn. Each statement sits in its own scope, so it is released before
// the next starts. If the connection cannot be opened, nothing is removed.
void RemovePageText(uint32_t pageNo) {
  db::OwnConnection connection;
  if (!connection.open()) return;
  const std::string edition = std::to_string(State().page.editionCode), page = std::to_string(pageNo);
  {
    db::Statement prints(connection.handle(), "TC1");
    prints.Execute(dupcheck::sql::DeletePagePrints(State().dialect, edition, page));
  }
  {
    db::Statement remove(connection.handle(), "TC1");
    remove.Execute(dupcheck::sql::CancelPage(State().dialect, edition, page));
  }
  // The page is not passed after all: the day's result says so, whichever step stopped the pass.
  dupcheck::WithdrawCheckResult(connection.handle(), State().page.editionCode, pageNo,
                                State().paperDate.workDate);
}

// Stores the current page's text boxes as rows for later checks, with a guarantee that
// GuaranteeFor works out from the profile's minimum and maximum lengths.
void StorePageText() {
  const CurrentPage& page = State().page;
  const int minLength = settings::ReadProfileInt(settings::kDuplicacyCheckMinimunLength);
  const int guarantee =
      dupcheck::GuaranteeFor(minLength, settings::ReadProfileInt(settings::kDuplicacyCheckMaximumLength));
  if (!dupcheck::StorePageRows(page.editionCode, page.pageId, dupcheck::PageTextBoxes(), guarantee,
                               minLength)) {
    ShowWarning(
        "The page's text could not be stored for the duplicate check; the page's earlier rows are kept.",
        kTitle);
  }
}

// Clears the answer and the searched flag, then runs the check dialog, whose handlers set them.
// The result is recorded only when the tab page's search actually ran.
bool CheckStoredPage() {
  const CurrentPage& page = State().page;
  DupCheckState& check = State().dupcheck;
  check.passed = false;
  check.searched = false;
  Host().RunPluginDialog(State().binding.pluginBaseId + dialogs::kDuplicateCheckSlot, 0, 0);
  // However the dialog was left, what the search found and the user's answer stay on record.
  if (check.searched) {
    dupcheck::RecordCheckResult(db::MainConnection(),
                                {page.editionCode, page.pageId, State().paperDate.workDate,
                                 static_cast<int>(check.hitBoxIds.size()), check.passed});
  }
  return check.passed;
}

// Only item hits are handled. Pass records the answer and closes; Cancel or the close box removes
// the page's stored text while a wait message shows, then resets the status to "#" and closes. Any
// exception is swallowed so none reaches the host, and 0 is always returned.
int32_t OnDuplicateCheckDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || record->kind != kDialogItemHit) return 0;
  try {
    if (record->item == kPassButton) {
      State().dupcheck.passed = true;
      Host().CloseDialog(record->dialog, kPassButton);
    } else if (record->item == kCancelButton || record->item == kWindowCancel) {
      State().dupcheck.passed = false;
      Host().SetItemText(record->dialog, kStatusText,
                         "Please wait while cancelling the duplication check process.");
      RemovePageText(State().page.pageId);
      Host().SetItemText(record->dialog, kStatusText, "#");
      Host().CloseDialog(record->dialog, kCancelButton);
    }
  } catch (...) {
  }
  return 0;
}

// Opening the tab page starts the search; a double click on the page list opens that row's hit in
// Notepad. Exceptions are swallowed as in the check dialog's handler.
int32_t OnDuplicateCancelDialogEvent(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  try {
    if (record->kind == kDialogOpened) {
      SearchDuplicates(record->dialog);
    } else if (record->kind == kDialogItemDoubleHit && record->item == kPageList) {
      OpenHit(record->dialog, record->row);
    }
  } catch (...) {
  }
  return 0;
}

}  // namespace folio
