// The page dialog (resource 26000, "Page Template"): edition, page and date of the page to open.
#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/login.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/open_page.h"
#include "plugin/pages/page_hooks.h"
#include "plugin/pages/page_lock.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

// Items of the dialog.
using namespace dialogs;
using namespace dialogs::open_page;

constexpr int kFirstYear = 2019;
constexpr int kLastListedYear = 2026;
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string RowText(int32_t dialog, int32_t item, int32_t row, int32_t size = 257) {
  std::string buffer(static_cast<size_t>(size), '\0');
  Host().ListGetRow(dialog, item, row, buffer.data(), size);
  return buffer.c_str();
}

std::string ItemText(int32_t dialog, int32_t item, int32_t size) {
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  Host().GetItemText(dialog, item, buffer.data(), size + 1);
  return buffer.c_str();
}

// Runs a query on the main connection and collects the rows' text columns.
std::vector<std::vector<std::string>> Rows(const std::string& text, int columns, int size) {
  std::vector<std::vector<std::string>> rows;
  db::Statement statement(db::MainConnection(), "C1");
  if (statement.Execute(text) < 0) return rows;
  std::vector<std::string> row(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) statement.BindText(c + 1, &row[static_cast<size_t>(c)], size);
  while (true) {
    int16_t rc = statement.Fetch();
    if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) break;
    rows.push_back(row);
  }
  return rows;
}

// The editions the user may compose, names in the visible list and codes in the hidden one beside it.
void FillEditions(int32_t dialog) {
  Host().ListClear(dialog, kEditionList);
  Host().ListClear(dialog, kEditionCodeList);
  std::vector<EditionRow> editions;
  if (settings::Read(settings::kDatabaseConnectionSortonedition) == "Y") {
    ReadEmployeeEditions(&editions);
  } else {
    ReadEmployeeEditionsByCode(&editions);
  }
  for (const EditionRow& edition : editions) {
    Host().ListAddRow(dialog, kEditionList, edition.description.c_str());
    Host().ListAddRow(dialog, kEditionCodeList, std::to_string(edition.code).c_str());
  }
}

void SelectText(int32_t dialog, int32_t item, const std::string& text) {
  int32_t rows = Host().ListRowCount(dialog, item);
  for (int32_t r = 0; r < rows; ++r) {
    if (RowText(dialog, item, r) == text) {
      Host().ListSelectRow(dialog, item, r);
      return;
    }
  }
}

void FillDates(int32_t dialog) {
  const PaperDate& date = State().paperDate;
  Host().ListClear(dialog, kDayList);
  for (int d = 1; d <= 31; ++d) {
    Host().ListAddRow(dialog, kDayList, (d < 10 ? "0" + std::to_string(d) : std::to_string(d)).c_str());
  }
  std::string day = date.workDay.size() == 1 ? "0" + date.workDay : date.workDay;
  SelectText(dialog, kDayList, day);
  Host().ListClear(dialog, kMonthList);
  for (const char* m : kMonthNames) Host().ListAddRow(dialog, kMonthList, m);
  for (int m = 0; m < 12; ++m) {
    if (date.monthName.size() >= 3 && strncasecmp(date.monthName.c_str(), kMonthNames[m], 3) == 0) {
      Host().ListSelectRow(dialog, kMonthList, m);
    }
  }
  // The years run to the later of the last listed year and the work day's year, so the list never
  // ends before the current paper day.
  Host().ListClear(dialog, kYearList);
  int lastYear = std::max(kLastListedYear, settings::ToInteger(date.workYear));
  for (int y = kFirstYear; y <= lastYear; ++y)
    Host().ListAddRow(dialog, kYearList, std::to_string(y).c_str());
  SelectText(dialog, kYearList, date.workYear);
}

void OnStart(int32_t dialog) {
  PageOpen& opened = State().opened;
  LoadPaperDate();
  FillEditions(dialog);
  opened.backDate = false;
  opened.dateChosen = false;
  opened.autoImport = settings::Read(settings::kDatabaseConnectionAutoimport) == "Y";
  FillDates(dialog);
}

void OnEditionChosen(int32_t dialog, int32_t row) {
  if (row < 0) return;
  PageOpen& opened = State().opened;
  opened.dialogEditionName = RowText(dialog, kEditionList, row);
  opened.dialogEditionCode = RowText(dialog, kEditionCodeList, row);
  const std::string code = db::SqlNumber(opened.dialogEditionCode);
  const std::string user = db::SqlLiteral(State().identity.employeeCode);
  std::string text =
      "select a.pageno, c.pagetitle from layoutcomposingright  a, editionpages b, layoutpagedummy c";
  if (opened.autoImport) text += ", ppi_details d";
  text +=
      " where a.edorsupcode=b.editioncode and b.isdefault='y' and c.editioncode=b.editioncode and "
      "c.pagecode=b.pagecode and c.pageno=a.pageno and a.edorsupcode=" +
      code + " and a.cperson='" + user + "'";
  if (opened.autoImport) {
    text += " and d.editioncode=b.editioncode and d.pageno=a.pageno and d.flag='Y' and d.pagedate>= '" +
            db::SqlLiteral(State().paperDate.issueDate) + "'";
  }
  if (settings::Read(settings::kDatabaseConnectionReleasexnt) == "Y" &&
      Host().GetItemCheck(dialog, kUpdateAdsCheck)) {
    text +=
        " and (select count(*) from pagerelease e  where e.EduOrSupCode=b.editioncode and e.pageno=a.pageno"
        " and e.rdate is not null  and e.pagedate='" +
        db::SqlLiteral(State().paperDate.workDate) + "') > 0";
  }
  text += " order by LogicalPageNo";
  Host().ListClear(dialog, kPageTitleList);
  Host().ListClear(dialog, kPageNumberList);
  for (const auto& r : Rows(text, 2, 257)) {
    Host().ListAddRow(dialog, kPageNumberList, r[0].c_str());
    Host().ListAddRow(dialog, kPageTitleList, r[1].c_str());
  }
  Host().SetItemText(dialog, kLogicalPageItem, "");
}

void OnPageChosen(int32_t dialog, int32_t row) {
  if (row < 0) return;
  const PageOpen& opened = State().opened;
  std::string page = RowText(dialog, kPageNumberList, row);
  const std::string code = db::SqlNumber(opened.dialogEditionCode);
  auto logical = Rows("select logicalpageno from layoutpagedummy  where editioncode=" + code +
                          " and pageno=" + db::SqlNumber(page) +
                          " and pagecode=(select pagecode from editionpages where editioncode=" + code +
                          " and isdefault='y')",
                      1, 11);
  Host().SetItemText(dialog, kLogicalPageItem, logical.empty() ? "" : logical[0][0].c_str());
}

// The date of the three lists, once a day was picked.
void OnDateChosen(int32_t dialog) {
  PageOpen& opened = State().opened;
  int32_t day = Host().ListSelectedRow(dialog, kDayList);
  if (day < 0) {
    opened.dateChosen = false;
    return;
  }
  int32_t month = Host().ListSelectedRow(dialog, kMonthList);
  int year = settings::ToInteger(RowText(dialog, kYearList, Host().ListSelectedRow(dialog, kYearList)));
  ChosenDates dates;
  bool evening = IsEveningPaper(settings::Read(settings::kDatabaseConnectionPubtype));
  if (!ChosenDate(day + 1, month + 1, year, evening, &dates)) {
    opened.dateChosen = false;
    return;
  }
  opened.chosenWorkDate = dates.workDate;
  opened.chosenIssueDate = dates.issueDate;
  opened.dateChosen = true;
}

void RecordMultiplePage(int32_t dialog, const std::string& page) {
  const PageOpen& opened = State().opened;
  bool second = Host().GetItemCheck(dialog, kMultiplePageCheck) != 0;
  settings::Write(settings::kMultiplePageMultiplePage, second ? "Y" : "N");
  settings::Write(second ? settings::kMultiplePageEdition2 : settings::kMultiplePageEdition1,
                  opened.dialogEditionCode);
  settings::Write(second ? settings::kMultiplePagePage2 : settings::kMultiplePagePage1, page);
  settings::Write(second ? settings::kMultiplePageEditionName2 : settings::kMultiplePageEditionName1,
                  opened.dialogEditionName);
}

void OnOk(int32_t dialog, bool doubleClick) {
  PluginState& state = State();
  PageOpen& opened = state.opened;
  // 1.
  int32_t row = Host().ListSelectedRow(dialog, kPageTitleList);
  if (row < 0) {
    ShowMessage("Please Select a Page", "Error");
    return;
  }
  // 2.
  const std::string page = RowText(dialog, kPageNumberList, row);
  const uint32_t edition = static_cast<uint32_t>(settings::ToInteger(opened.dialogEditionCode));
  opened.updateAds = Host().GetItemCheck(dialog, kUpdateAdsCheck) != 0;
  // 3. The previous issue's page.
  if (Host().GetItemCheck(dialog, kPreviousPageCheck)) {
    std::string typed = ItemText(dialog, kPreviousDateItem, 1000);
    if (!IsServerDate(typed)) {
      ShowMessage("The Date Entered is Not Valid Date. Please Enter The Date in MM-DD-YYYY Format",
                  "Previous Page");
    } else {
      OpenPreviousPage(page, typed);
    }
    Host().CloseDialog(dialog, kOkItem);
    return;
  }
  // 4. The back date.
  if (!opened.dateChosen) LoadPaperDate();
  DaysFromIssueDate(opened.dateChosen ? opened.chosenIssueDate : state.paperDate.issueDate);
  opened.backDate = Host().GetItemCheck(dialog, kBackDateCheck) != 0;
  if (opened.backDate && state.paperDate.pageDateOffset <= 0) {
    opened.backDate = false;
    Host().SetItemCheck(dialog, kBackDateCheck, 0);
    ShowMessage("page open for current date please remove check the back page date ", "Back Date Option");
    return;
  }
  if (state.paperDate.pageDateOffset > 0) opened.backDate = false;
  // 5. Released for production.
  if (IsPageReleased(edition, page)) {
    bool allowed = !doubleClick && (settings::Read(settings::kDatabaseConnectionReleasexnt) != "N" ||
                                    settings::Read(settings::kDatabaseConnectionReleasexnt1) != "N");
    if (!allowed) {
      ShowMessage("This Page Has Already Released for Production. To Open It Contact The Administrator.",
                  "PagePass");
      return;
    }
  }
  // 6.
  const std::string adFlowStatus = AdFlowStatus(edition, page);
  const std::string title = RowText(dialog, kPageTitleList, row, 257);
  // 7. Held by another workstation or user.
  std::string holder = PageHolder(edition, page);
  if (holder != "N") {
    ShowMessage("This Page Already Opened From Machine " + holder, "Page Locked");
    Host().CloseDialog(dialog, kCancelItem);
    return;
  }
  // 8. Take the page, then open it. Two workstations may both pass the holder check: the lock
  // decides, and the one refused is told who holds the page.
  LockResult lock = LockPage(edition, page);
  if (lock == LockResult::kRefused) {
    ShowMessage("This Page Already Opened From Machine " + PageHolder(edition, page), "Page Locked");
    Host().CloseDialog(dialog, kCancelItem);
    return;
  }
  if (lock == LockResult::kError || OpenPage(page, title) == 0) {
    // Nothing was opened: the page goes back at once instead of staying held by nobody's page.
    if (lock == LockResult::kHeld) ReleasePageLock(edition, page);
    ShowMessage("Either Page is already Opened by Another User or Check Your Network.", "Page Locked");
    return;
  }
  // 9.
  state.pages.pageOpen = true;
  RunPageHook(PageAreaHooks().resetFlowFlags);
  // 10. The ad dummy reference file.
  const std::string reference = settings::Read(settings::kAdDummySettingsReferenceFileLocation);
  if (!doubleClick) {
    std::string name, path;
    GetDocumentPath(&name, &path);
    opened.adDummyReference =
        reference + "\\" + (name.size() > 5 ? name.substr(0, name.size() - 4) : std::string()) + ".txt";
  } else {
    opened.adDummyReference = reference + "\\" + state.paperDate.workDate + opened.editionName + "-" +
                              opened.logicalPageNo + ".txt";
  }
  (void)adFlowStatus;
  // 11.
  RecordMultiplePage(dialog, page);
  Host().CloseDialog(dialog, kOkItem);
}

}  // namespace

int32_t OnOpenPageDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  const int32_t dialog = record->dialog;
  switch (record->kind) {
    case kDialogOpened:
      OnStart(dialog);
      break;
    case kDialogItemHit:
      if (record->item == kEditionList) OnEditionChosen(dialog, record->row);
      if (record->item == kPageTitleList) OnPageChosen(dialog, record->row);
      if (record->item == kDayList) OnDateChosen(dialog);
      if ((record->item == kMonthList || record->item == kYearList) && State().opened.dateChosen)
        OnDateChosen(dialog);
      if (record->item == kOkItem) OnOk(dialog, false);
      if (record->item == kCancelItem) Host().CloseDialog(dialog, kCancelItem);
      break;
    case kDialogItemDoubleHit:
      if (record->item == kPageTitleList) OnOk(dialog, true);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace folio
