// The Transfer Page dialog (resource 32028): the page in front is queued for other centres
// (cfoautosent, one row per centre) and its file left in the transfer folder, optionally after a copy
// to the server.
#include <string>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/pages/dialog_lists.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/server_save.h"
#include "plugin/pages/transfer_queue.h"
#include "plugin/pages/transfer_statements.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

using namespace dialogs;
using namespace dialogs::transfer_page;

constexpr const char* kDatabaseFailure = "Error in transferring Data From Database";
constexpr const char* kRightTitle = "PageTransferRight";
constexpr const char* kWarningTitle = "Warning";
constexpr const char* kNotAPage = "This is not a valid Page.";
// Another workstation may take the same queue number between our read and our insert (the key
// refuses the second): the next number is tried, this many times.
constexpr int kQueueNumberTries = 20;

void OnStart(int32_t dialog) {
  Host().ListClear(dialog, kCentreList);
  Host().ListClear(dialog, kCentreCodeList);
  std::string code, description;
  int16_t rc = db::ForEachRow(
      db::MainConnection(), "C1",
      transfer_sql::TransferCentres(State().dialect, settings::Read(settings::kDatabaseConnectionCentercode)),
      {{&code, 21}, {&description, 100}}, [&] {
        Host().ListAddRow(dialog, kCentreList, description.c_str());
        Host().ListAddRow(dialog, kCentreCodeList, code.c_str());
      });
  if (rc != db::kSqlNoData && !db::DatabaseUnreachable()) ShowMessage(kDatabaseFailure, kRightTitle);
}

// The codes of the centres the page goes to: every listed one with "AllCenter", else every selected
// one, in the list's order.
std::vector<std::string> ChosenCentres(int32_t dialog) {
  const bool all = Host().GetItemCheck(dialog, kAllCentresCheck) != 0;
  std::vector<std::string> codes;
  int32_t rows = Host().ListRowCount(dialog, kCentreCodeList);
  for (int32_t r = 0; r < rows; ++r) {
    if (all || Host().ListIsRowSelected(dialog, kCentreList, r))
      codes.push_back(ListRowText(dialog, kCentreCodeList, r));
  }
  return codes;
}

// The page's name as the database knows it, for the front document's path; "False" when it is no
// page of the newsroom.
std::string DatabasePageName(const std::string& path) {
  std::string name;
  if (!db::FetchOne(db::MainConnection(), "C1", transfer_sql::PageName(State().dialect, path),
                    {{&name, 256}}))
    return "False";
  return name.empty() ? "False" : name;
}

}  // namespace

bool QueuePage(const std::vector<std::string>& centres, transfer_sql::QueueRow row) {
  const DbDialect d = State().dialect;
  db::OwnConnection connection;
  if (!connection.open()) return false;
  // Two workstations queueing at once can deadlock on the numbers: the one that gives way queues
  // again from the highest number then.
  return db::RunTransaction(connection, [&] {
    std::string last;
    if (!db::FetchOne(connection.handle(), "C2", transfer_sql::LastQueueNumber(d), {{&last, 21}}))
      return false;
    row.sno = settings::ToInteger(last);
    for (const std::string& centre : centres) {
      row.centre = centre;
      db::ChangeResult result = db::ChangeResult::kRefused;
      for (int t = 0; t < kQueueNumberTries && result == db::ChangeResult::kRefused; ++t) {
        ++row.sno;
        result = db::RunChange(connection.handle(), "C3", transfer_sql::InsertQueueRow(d, row), false);
      }
      if (result != db::ChangeResult::kDone) return false;
    }
    return true;
  });
}

namespace {

// The page file in the transfer folder: "cfopath" + "\" + the page's day + "\" + its name.
bool CopyToTransferFolder(const std::string& path, const std::string& name, const std::string& day) {
  std::string root = FolderPath(settings::Read(settings::kTemplateLocationCfopath));
  // The day comes from the page's own record, the name from the host: both stay inside the folder.
  std::string folder = PathUnder(root, {day});
  std::string target = PathUnder(root, {day, name});
  if (folder.empty() || target.empty()) {
    ShowWarning(UnsafePathMessage("The page's copy in the transfer folder", day + "\\" + name),
                kWarningTitle);
    return false;
  }
  CreateFolders(folder);
  if (CopyFileA(path.c_str(), target.c_str(), FALSE)) return true;
  ShowWarning("The page could not be copied to the transfer folder: " + path + " to " + target + " (error " +
                  std::to_string(GetLastError()) + ").",
              kWarningTitle);
  return false;
}

void OnOk(int32_t dialog) {
  std::string name, path;
  if (GetDocumentPath(&name, &path) != 0 || path.empty()) {
    ShowMessage("No Document is open. Please open a docment", kWarningTitle);
    return;
  }
  // Nothing is sent, copied or queued until the choice is complete.
  std::vector<std::string> centres = ChosenCentres(dialog);
  if (centres.empty()) {
    ShowMessage("Please Select a Center", "Error");
    return;
  }
  LoadPageState();
  const CurrentPage& page = State().page;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) {
    ShowMessage(kNotAPage, kWarningTitle);
    return;
  }
  // A file the newsroom does not know as a page is not sent: the receiving centre could not place it.
  const std::string pageName = DatabasePageName(path);
  if (db::DatabaseUnreachable()) return;
  if (pageName == "False") {
    ShowMessage(kNotAPage, kWarningTitle);
    return;
  }
  const bool toServer = Host().GetItemCheck(dialog, kCfoCheck) != 0;
  if (toServer && !CopyFrontPageToServer()) return;
  transfer_sql::QueueRow row;
  row.edition = std::to_string(page.editionCode);
  row.page = std::to_string(page.pageId);
  row.date = page.dateFolder.empty() ? State().paperDate.workDate : page.dateFolder;
  row.pageName = pageName;
  row.cfoFlag = toServer ? "Y" : "N";
  row.employee = State().identity.employeeCode;
  // The file is in the transfer folder before any row names it: a sender never finds a row without
  // its page.
  if (!CopyToTransferFolder(path, name, row.date)) return;
  if (!QueuePage(centres, row)) {
    if (!db::DatabaseUnreachable()) ShowMessage(kDatabaseFailure, kRightTitle);
    return;
  }
  Host().CloseDialog(dialog, kOkItem);
}

}  // namespace

int32_t OnPageTransferDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  const int32_t dialog = record->dialog;
  switch (record->kind) {
    case kDialogOpened:
      OnStart(dialog);
      break;
    case kDialogItemHit:
      if (record->item == kOkButton) OnOk(dialog);
      if (record->item == kCancelButton) Host().CloseDialog(dialog, kCancelItem);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace folio
