// The page dialog (resource 26000, "Page Template"): edition, page and date of the page to open.

#include <string>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/state.h"
#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/dialog_lists.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/open_page.h"
#include "plugin/pages/page_hooks.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_statements.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

// Items of the dialog.
using namespace dialogs;
using namespace dialogs::open_page;

constexpr DateListItems kDateLists = {kDayList, kMonthList, kYearList};

std::string RowText(int32_t dialog, int32_t item, int32_t row) { return ListRowText(dialog, item, row); }

std::string ItemText(int32_t dialog, int32_t item, int32_t size) {
  std::string buffer(static_cast<size_t>(size) + 1, '\0');
  Host().GetItemText(dialog, item, buffer.data(), size + 1);
  return buffer.c_str();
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

void OnStart(int32_t dialog) {
  PageOpen& opened = State().opened;
  LoadPaperDate();
  FillEditions(dialog);
  opened.backDate = false;
  opened.dateChosen = false;
  opened.dialogLogicalPage = 0;
  opened.autoImport = settings::Read(settings::kDatabaseConnectionAutoimport) == "Y";
  FillDateLists(dialog, kDateLists);
}

// The date of the three lists: the chosen (or kept) day with the chosen month and year. False for
// a day the month does not have, or when a list has no selection.
bool ListedDate(int32_t dialog, ChosenDates* dates, std::string* shown) {
  if (shown != nullptr) *shown = PickedDateShown(dialog, kDateLists);
  int day = 0, month = 0, year = 0;
  if (!PickedDate(dialog, kDateLists, &day, &month, &year)) return false;
  bool evening = IsEveningPaper(settings::Read(settings::kDatabaseConnectionPubtype));
  return ChosenDate(day, month, year, evening, dates);
}

// The issue date the page list is read for: the chosen date's, or the paper date's.
std::string ListIssueDate(int32_t dialog) {
  ChosenDates dates;
  if (State().opened.dateChosen && ListedDate(dialog, &dates, nullptr)) return dates.issueDate;
  return State().paperDate.issueDate;
}

void OnEditionChosen(int32_t dialog, int32_t row) {
  if (row < 0) return;
  PageOpen& opened = State().opened;
  opened.dialogEditionName = RowText(dialog, kEditionList, row);
  opened.dialogEditionCode = RowText(dialog, kEditionCodeList, row);
  opened.dialogLogicalPage = 0;
  const bool releasedOnly = settings::Read(settings::kDatabaseConnectionReleasexnt) == "Y" &&
                            Host().GetItemCheck(dialog, kUpdateAdsCheck);
  std::string text =
      page_sql::DialogPages(State().dialect, opened.dialogEditionCode, State().identity.employeeCode,
                            opened.autoImport, releasedOnly, ListIssueDate(dialog));
  Host().ListClear(dialog, kPageTitleList);
  Host().ListClear(dialog, kPageNumberList);
  std::string number, title;
  db::ForEachRow(db::MainConnection(), "C1", text, {{&number, 257}, {&title, 257}}, [&] {
    Host().ListAddRow(dialog, kPageNumberList, number.c_str());
    Host().ListAddRow(dialog, kPageTitleList, title.c_str());
  });
  Host().SetItemText(dialog, kLogicalPageItem, "");
}

void OnPageChosen(int32_t dialog, int32_t row) {
  if (row < 0) return;
  PageOpen& opened = State().opened;
  std::string page = RowText(dialog, kPageNumberList, row);
  std::string logical;
  uint32_t edition = static_cast<uint32_t>(settings::ToInteger(opened.dialogEditionCode));
  db::FetchOne(db::MainConnection(), "C1", db::LogicalPageNumberText(edition, page), {{&logical, 11}});
  opened.dialogLogicalPage = static_cast<uint32_t>(settings::ToInteger(logical));
  Host().SetItemText(dialog, kLogicalPageItem, logical.c_str());
}

void RecordMultiplePage(int32_t dialog, const PageRef& ref) {
  bool second = Host().GetItemCheck(dialog, kMultiplePageCheck) != 0;
  settings::Write(settings::kMultiplePageMultiplePage, second ? "Y" : "N");
  settings::Write(second ? settings::kMultiplePageEdition2 : settings::kMultiplePageEdition1,
                  ref.EditionText());
  settings::Write(second ? settings::kMultiplePagePage2 : settings::kMultiplePagePage1, ref.PageText());
  settings::Write(second ? settings::kMultiplePageEditionName2 : settings::kMultiplePageEditionName1,
                  ref.editionName);
}

// The page of the dialog's choices, built once: edition, page, its logical number, and the paper
// date of the chosen date (or of now), loaded once. False after a message when the chosen date does
// not exist.
bool BuildPageRef(int32_t dialog, const std::string& page, PageRef* ref) {
  const PageOpen& opened = State().opened;
  ref->edition = static_cast<uint32_t>(settings::ToInteger(opened.dialogEditionCode));
  ref->editionName = opened.dialogEditionName;
  ref->page = static_cast<uint32_t>(settings::ToInteger(page));
  if (opened.dateChosen) {
    ChosenDates dates;
    std::string shown;
    if (!ListedDate(dialog, &dates, &shown)) {
      ShowMessage("There is no " + shown + ". Please choose a day the month has.", "Invalid Date");
      return false;
    }
    ref->date = PaperDateFor(dates.issueDate);
    ref->chosenDate = dates.workDate;
  } else {
    ref->date = PaperDateNow();
  }
  ref->logicalPage = opened.dialogLogicalPage != 0 ? opened.dialogLogicalPage
                                                   : db::LogicalPageNumber(ref->edition, ref->PageText());
  return true;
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
  opened.updateAds = Host().GetItemCheck(dialog, kUpdateAdsCheck) != 0;
  // 3. The previous issue's page.
  if (Host().GetItemCheck(dialog, kPreviousPageCheck)) {
    std::string typed = ItemText(dialog, kPreviousDateItem, 1000);
    if (!IsServerDate(typed)) {
      ShowMessage("The Date Entered is Not Valid Date. Please Enter The Date in MM-DD-YYYY Format",
                  "Previous Page");
    } else {
      PageRef previous;
      previous.edition = static_cast<uint32_t>(settings::ToInteger(opened.dialogEditionCode));
      previous.editionName = opened.dialogEditionName;
      previous.page = static_cast<uint32_t>(settings::ToInteger(page));
      OpenPreviousPage(previous, typed);
    }
    Host().CloseDialog(dialog, kOkItem);
    return;
  }
  // The page, with its day, built once for everything below.
  PageRef ref;
  if (!BuildPageRef(dialog, page, &ref)) return;
  if (db::DatabaseUnreachable()) return;
  // 4. The back date.
  DaysFromIssueDate(ref.IssueDate());
  opened.backDate = Host().GetItemCheck(dialog, kBackDateCheck) != 0;
  if (opened.backDate && state.paperDate.pageDateOffset <= 0) {
    opened.backDate = false;
    Host().SetItemCheck(dialog, kBackDateCheck, 0);
    ShowMessage("page open for current date please remove check the back page date ", "Back Date Option");
    return;
  }
  if (state.paperDate.pageDateOffset > 0) opened.backDate = false;
  // 5. Released for production.
  if (IsPageReleased(ref)) {
    bool allowed = !doubleClick && (settings::Read(settings::kDatabaseConnectionReleasexnt) != "N" ||
                                    settings::Read(settings::kDatabaseConnectionReleasexnt1) != "N");
    if (!allowed) {
      ShowMessage("This Page Has Already Released for Production. To Open It Contact The Administrator.",
                  "PagePass");
      return;
    }
  }
  // 6.
  const std::string adFlowStatus = AdFlowStatus(ref);
  // 7-8. Held by another workstation or user: refused; else taken, then opened.
  const std::string now = ServerDateTime();
  LockResult lock = TakePageOrRefuse(ref, now);
  if (lock == LockResult::kRefused) {
    Host().CloseDialog(dialog, kCancelItem);
    return;
  }
  if (lock == LockResult::kBusy) return;  // told; the dialog stays for another try
  if (db::DatabaseUnreachable()) return;
  if (lock == LockResult::kError || OpenPage(ref, now) == 0) {
    // Nothing was opened: the page goes back at once instead of staying held by nobody's page.
    if (lock == LockResult::kHeld && !IsValidPage(ref.edition, ref.page)) ReleasePageLock(ref);
    // An open that failed has said why (no template, a name or a link refused, a file the host could
    // not open); only a lock that could not be taken is the network's.
    if (lock != LockResult::kError || db::DatabaseUnreachable()) return;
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
        PathUnder(reference, {(name.size() > 5 ? name.substr(0, name.size() - 4) : std::string()) + ".txt"});
  } else {
    opened.adDummyReference =
        AdDummyReferenceFile(reference, ref.WorkDate(), ref.editionName, ref.LogicalText());
  }
  // The page's ads: "Update Add" asks for them; a page picked by double-click gets them at once
  // unless they were flowed today.
  if (opened.updateAds || (doubleClick && adFlowStatus != "Y")) {
    if (PageAreaHooks().flowAds) PageAreaHooks().flowAds(opened.adDummyReference);
  }
  // 11. The palette opens once the dialog has gone.
  RecordMultiplePage(dialog, ref);
  Host().CloseDialog(dialog, kOkItem);
  RunPageHook(PageAreaHooks().showStoryPalette);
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
      // A day, a month or a year picked: the page of that date (the day kept when only the month or
      // year changes), checked when the page is opened.
      if (record->item == kDayList || record->item == kMonthList || record->item == kYearList)
        State().opened.dateChosen = true;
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
