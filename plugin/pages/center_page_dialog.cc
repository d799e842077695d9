// The Center Dialog (resource 6000): a page another centre uploaded, chosen by paper day and centre,
// opened in the host or copied into this centre's page location.
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/login.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/dialog_lists.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_statements.h"
#include "plugin/pages/transfer_statements.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

using namespace dialogs;
using namespace dialogs::center_page;

// Every message of this dialog carries the system's title.
constexpr const char* kTitle = "FolioSet Ver(2.0)";
constexpr DateListItems kDateLists = {kDayList, kMonthList, kYearList};

// The code of a "code<TAB>text" row.
std::string RowCode(const std::string& row) { return row.substr(0, row.find('\t')); }

// The picked paper day and the day after it (yyyy-mm-dd). False for a day the month does not have.
bool PickedDay(int32_t dialog, ChosenDates* dates) {
  int day = 0, month = 0, year = 0;
  return PickedDate(dialog, kDateLists, &day, &month, &year) && ChosenDate(day, month, year, false, dates);
}

void ClearPages(int32_t dialog) {
  Host().ListClear(dialog, kPageList);
  Host().ListClear(dialog, kPagePathList);
}

void ListCentres(int32_t dialog) {
  Host().ListClear(dialog, kCentreList);
  ClearPages(dialog);
  ChosenDates dates;
  if (!PickedDay(dialog, &dates)) return;
  std::string code, description;
  db::ForEachRow(db::MainConnection(), "C1",
                 transfer_sql::UploadingCentres(State().dialect, dates.workDate, dates.issueDate),
                 {{&code, 21}, {&description, 100}},
                 [&] { Host().ListAddRow(dialog, kCentreList, (code + "\t" + description).c_str()); });
}

void ListPages(int32_t dialog) {
  ClearPages(dialog);
  std::string centre = RowCode(SelectedRowText(dialog, kCentreList));
  ChosenDates dates;
  if (centre.empty() || !PickedDay(dialog, &dates)) return;
  std::string sno, path, name;
  db::ForEachRow(db::MainConnection(), "C1",
                 transfer_sql::CentrePages(State().dialect, dates.workDate, dates.issueDate, centre),
                 {{&sno, 21}, {&path, 501}, {&name, 201}}, [&] {
                   Host().ListAddRow(dialog, kPageList, name.c_str());
                   Host().ListAddRow(dialog, kPagePathList, path.c_str());
                 });
}

// The destination's page numbers: the employee's pages of the edition's default page set.
void ListDestinationPages(int32_t dialog) {
  Host().ListClear(dialog, kPageNumberList);
  uint32_t edition =
      static_cast<uint32_t>(settings::ToInteger(RowCode(SelectedRowText(dialog, kEditionList))));
  uint32_t pageCode = 0;
  if (edition == 0 || !ReadDefaultPageCode(edition, &pageCode)) return;
  FillPageList(dialog, kPageNumberList, edition, pageCode);
}

void OnStart(int32_t dialog) {
  LoadPaperDate();
  FillDateLists(dialog, kDateLists);
  FillEditionList(dialog, kEditionList);
  Host().ListClear(dialog, kPageNumberList);
  ListCentres(dialog);
}

// The chosen page's file path (the hidden list beside the names). False after a message when the
// centre or the page is missing.
bool ChosenPagePath(int32_t dialog, const char* noCentre, const char* noPage, std::string* path) {
  if (Host().ListSelectedRow(dialog, kCentreList) < 0) {
    ShowMessage(noCentre, kTitle);
    return false;
  }
  int32_t row = Host().ListSelectedRow(dialog, kPageList);
  if (row < 0) {
    ShowMessage(noPage, kTitle);
    return false;
  }
  *path = ListRowText(dialog, kPagePathList, row, 501);
  return true;
}

void OnOpen(int32_t dialog) {
  std::string path;
  if (!ChosenPagePath(dialog, "Please Select Center Name for  Page", "Please Select Source Page", &path))
    return;
  if (path.empty() || Host().OpenDocument(path.c_str()) != 1) {
    ShowMessage("Error in Opening The Page. TryAgain", "Open Page");
    return;
  }
  Host().CloseDialog(dialog, kOkItem);
}

// A centre's row names the file to copy: only a page file inside the centres' page location
// ("COPY PAGE SETTINGS"/"CenterPageLocation") is taken. False after a message naming the file
// otherwise (a settings file, a file of another folder, a link out of the folder).
bool CheckCentrePageFile(const std::string& source) {
  const std::string root = FolderPath(settings::Read(settings::kCopyPageSettingsCenterPageLocation));
  if (IsCentrePageFile(root, source)) return true;
  ShowMessage("\"" + source + "\" is not a page file of the centres' pages in \"" + root +
                  "\". Only page files (.lyd) from there are copied; nothing was copied.",
              kTitle);
  return false;
}

// The edition's short name (editions.edshortname), which names the destination page.
std::string ShortName(const std::string& edition) {
  std::string shortName, pageSet, centre;
  db::FetchOne(db::MainConnection(), "C1", page_sql::EditionRow(State().dialect, edition),
               {{&shortName, 50}, {&pageSet, 21}, {&centre, 50}});
  return shortName;
}

void OnCopy(int32_t dialog) {
  std::string source;
  if (!ChosenPagePath(dialog, "Please Select Center Name for Source Page",
                      "Please Select Page Name for Source Page", &source))
    return;
  std::string edition = RowCode(SelectedRowText(dialog, kEditionList));
  if (edition.empty()) {
    ShowMessage("Please Select Edition Name for Destination Page", kTitle);
    return;
  }
  std::string page = SelectedRowText(dialog, kPageNumberList);
  if (page.empty()) {
    ShowMessage("Please Select Page Number for Destination Page", kTitle);
    return;
  }
  ChosenDates dates;
  if (!PickedDay(dialog, &dates)) {
    ShowMessage("There is no " + PickedDateShown(dialog, kDateLists) + ". Please choose a day the month has.",
                kTitle);
    return;
  }
  // The short name comes from the database and becomes part of a file name: it must stay one.
  const std::string shortName = ShortName(edition);
  std::string name = shortName + "-pg" + page + "-0" + ".lyd";
  if (shortName.empty() || !IsSafeName(name)) {
    ShowMessage(UnsafeNameMessage(name), kTitle);
    return;
  }
  if (!CheckCentrePageFile(source)) return;
  const std::string folder = PathUnder(State().startup.pageLocation, {dates.workDate});
  const std::string target = PathUnder(State().startup.pageLocation, {dates.workDate, name});
  if (folder.empty() || target.empty()) {
    ShowMessage(UnsafeNameMessage(name), kTitle);
    return;
  }
  CreateFolders(folder);
  // Never over a page that is there without asking; the copy lands whole or not at all.
  if (CopyFileA(source.c_str(), target.c_str(), TRUE)) return;
  DWORD error = GetLastError();
  if (error == ERROR_FILE_EXISTS) {
    if (!AskYesNo("Are You Sure you want to copy this page?", kTitle)) return;
    if (CopyFileA(source.c_str(), target.c_str(), FALSE)) return;
    error = GetLastError();
  }
  ShowWarning("The page could not be copied: " + source + " to " + target + " (error " +
                  std::to_string(error) + "). The page location is as it was.",
              kTitle);
}

}  // namespace

int32_t OnCopyCenterPageDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  const int32_t dialog = record->dialog;
  switch (record->kind) {
    case kDialogOpened:
      OnStart(dialog);
      break;
    case kDialogItemHit:
      switch (record->item) {
        case kDayList:
        case kMonthList:
        case kYearList:
          ListCentres(dialog);
          break;
        case kCentreList:
          ListPages(dialog);
          break;
        case kEditionList:
          ListDestinationPages(dialog);
          break;
        case kOpenButton:
          OnOpen(dialog);
          break;
        case kCopyButton:
          OnCopy(dialog);
          break;
        case kCancelItem:
          Host().CloseDialog(dialog, kCancelItem);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace folio
