#include "companions/import/page_import.h"

#include <cstdio>
#include <memory>

#include "companions/import/import_statements.h"
#include "host/lyd/lyd_file.h"
#include "platform/control.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/page_row.h"
#include "plugin/pages/page_statements.h"
#include "plugin/settings/settings.h"
#include "sdk/host_abi.h"
#include "win32/crt.h"
#include "win32/windows.h"

namespace folio::import {

namespace {

// Where the page goes at this centre.
struct OwnPage {
  PageRef ref;
  PageRow row;
  std::string fileName;
  std::string localFile;   // in the page location
  std::string serverFile;  // in the server page location
};

// The page log of a day: "Layoutpagelog" + "\" + day + "\pageimportlog.txt".
std::string PageImportLog(const std::string& day) {
  return PathUnder(FolderPath(settings::Read(settings::kCopyPageSettingsLayoutpagelog)),
                   {day, "pageimportlog.txt"});
}

bool FileExists(const std::string& windowsPath) {
  return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsLink(const std::string& windowsPath) {
  const DWORD attributes = GetFileAttributesA(windowsPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The import makes no links, so one at the page's day folder or at its name was planted there: what
// it leads to is not this centre's page, and nothing is read or written through it.
std::string LinkOnTheWay(const std::string& root, const std::string& dateFolder,
                         const std::string& fileName) {
  const std::string folder = PathUnder(root, {dateFolder});
  if (!folder.empty() && IsLink(folder)) return folder;
  const std::string file = PathUnder(root, {dateFolder, fileName});
  if (!file.empty() && IsLink(file)) return file;
  return std::string();
}

std::string LinkRefusal(const std::string& link) {
  return "a link stands at " + link + ": nothing is read or written through it, and the page is not replaced";
}

std::string FolderOf(const std::string& windowsPath) {
  return windowsPath.substr(0, windowsPath.rfind('\\'));
}

// The page at this centre for the sender's edition and page on the work day: its paper date, its
// row (template, short name, imported name) and its files. False with the reason when this centre
// has no such page, or (*refused set) when a link stands on the way to its files.
bool FindOwnPage(const std::string& senderEdition, const std::string& page, const std::string& workDate,
                 OwnPage* own, std::string* reason, bool* refused) {
  const std::string edition = OwnEdition(senderEdition);
  int year = 0, month = 0, day = 0;
  ChosenDates dates;
  if (std::sscanf(workDate.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3 ||
      !ChosenDate(day, month, year, IsEveningPaper(State().startup.pubType), &dates) ||
      dates.workDate != workDate) {
    *reason = "the day \"" + workDate + "\" is no date";
    return false;
  }
  PageRef& ref = own->ref;
  ref.edition = static_cast<uint32_t>(settings::ToInteger(edition));
  ref.page = static_cast<uint32_t>(settings::ToInteger(page));
  ref.date = PaperDateFor(dates.issueDate);
  if (ref.edition == 0 || ref.page == 0 || ref.date.workDate.empty()) {
    *reason = "edition " + edition + " page " + page + " of " + workDate + " cannot be looked up";
    return false;
  }
  db::FetchOne(db::MainConnection(), "C1", import_sql::EditionName(State().dialect, ref.EditionText()),
               {{&ref.editionName, 100}});
  if (!ReadPageRow(ref, false, &own->row) || own->row.dummyPath.empty()) {
    *reason = "this centre has no page " + ref.PageText() + " of edition " + ref.EditionText() +
              " (no template row for " + ref.IssueDate() + ")";
    return false;
  }
  ref.logicalPage = db::LogicalPageNumber(ref.edition, ref.PageText());
  const StartupSettings& s = State().startup;
  own->fileName = PageFileName(ref.date, own->row.shortName, ref.PageText(), own->row.importedName);
  own->localFile = PageFileIn(s.pageLocation, ref.DateFolder(), own->fileName);
  own->serverFile = PageFileIn(s.pageLocationServer, ref.DateFolder(), own->fileName);
  for (const std::string* root : {&s.pageLocation, &s.pageLocationServer}) {
    const std::string link = LinkOnTheWay(*root, ref.DateFolder(), own->fileName);
    if (!link.empty()) {
      *reason = LinkRefusal(link);
      *refused = true;
      return false;
    }
  }
  if (own->localFile.empty() || own->serverFile.empty()) {
    *reason = UnsafeNameMessage(own->fileName);
    return false;
  }
  return true;
}

// The page record names this centre's page; every other byte of it stays as it came.
void StampRecord(host::Document& document, const OwnPage& own) {
  std::vector<char>& bytes = document.data()[FOLIO_DATA_KEY];
  char* b = bytes.data();
  const size_t n = bytes.size();
  using namespace page_tag;
  record::PutText(b, n, kEditionCodeOffset, kEditionCodeSize, own.ref.EditionText());
  record::PutText(b, n, kPageFileNameOffset, kPageFileNameSize, own.fileName);
  record::PutText(b, n, kPageNoOffset, kPageNoSize, own.ref.PageText());
  record::PutText(b, n, kIssueDateOffset, kIssueDateSize, own.ref.IssueDate());
  record::PutText(b, n, kDateFolderOffset, kDateFolderSize, own.ref.DateFolder());
}

// The page number boxes show this centre's logical page number.
void StampPageNumber(host::Document& document, const OwnPage& own) {
  const std::string number = own.ref.LogicalText();
  for (const auto& box : document.boxes()) {
    auto tagged = box->data.find({1, FOLIO_DATA_KEY});
    if (tagged == box->data.end()) continue;
    const BoxTag tag = DecodeBoxTag(tagged->second.data(), tagged->second.size());
    if (!SameName(tag.element, element::kPageNumberBox) || box->story.chars() == number) continue;
    box->story.replace(0, box->story.size(), number);
  }
}

// Writes the document at a Windows path, its folders made first; the file is replaced whole. A page
// there already (this centre's own work on it) is kept first as the open keeps its safety copy,
// beside it under the page's name + "-100" + the time: *kept names it.
bool WritePage(const host::Document& document, const std::string& windowsPath, std::string* kept,
               std::string* reason) {
  CreateFolders(FolderOf(windowsPath));
  // Checked before the run's unit too; a link planted since is still not read for the kept copy.
  if (IsLink(windowsPath)) {
    *reason = LinkRefusal(windowsPath);
    return false;
  }
  if (FileExists(windowsPath)) {
    const std::string name = windowsPath.substr(windowsPath.rfind('\\') + 1);
    // Two imports within one second would give the same name: an earlier kept copy is never
    // replaced, the later one gets "-2", "-3", ... before its extension.
    const std::string first = SafetyCopyName(name, WorkstationTime());
    std::string copy;
    for (int n = 1; n < 100 && kept->empty(); ++n) {
      const std::string candidate =
          n == 1 ? first : first.substr(0, first.size() - 4) + "-" + std::to_string(n) + first.substr(first.size() - 4);
      copy = PathUnder(FolderOf(windowsPath), {candidate});
      if (copy.empty()) break;
      // Read through no link: one planted at the page's name since the check above is refused here.
      if (CopyFileNoLinkA(windowsPath.c_str(), copy.c_str(), TRUE))
        *kept = copy;
      else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (kept->empty()) {
      const DWORD error = GetLastError();
      *reason = error == ERROR_STOPPED_ON_SYMLINK || error == ERROR_ACCESS_DENIED
                    ? LinkRefusal(windowsPath)
                    : "the page there now (" + windowsPath + ") could not be kept: nothing replaced";
      return false;
    }
  }
  std::string error;
  if (!host::SaveDocumentAt(document, windowsPath, &error)) {
    *reason = "the page could not be written to " + windowsPath + (error.empty() ? "" : ": " + error);
    return false;
  }
  return true;
}

// A centre that opens its pages in auto-import mode lists only the pages of its auto-import rows:
// the page gets its row for the issue date, as the page switch's first open gives it one.
bool RegisterAutoImport(void* connection, const OwnPage& own) {
  if (settings::Read(settings::kDatabaseConnectionAutoimport) != "Y") return true;
  const DbDialect d = State().dialect;
  const std::string edition = own.ref.EditionText(), page = own.ref.PageText();
  std::string rows;
  if (!db::FetchOne(connection, "C2", import_sql::AutoImportRows(d, edition, page, own.ref.IssueDate()),
                    {{&rows, 21}}))
    return false;
  if (settings::ToInteger(rows) > 0) return true;
  EditionInfo info;
  if (!ReadEditionRow(own.ref, &info)) return false;
  return db::RunChange(connection, "C3",
                       page_sql::InsertPpiDetails(d, edition, info.shortName, info.centre,
                                                  own.ref.IssueDate(), page, info.pageCode),
                       false) == db::ChangeResult::kDone;
}

// The rows a page opened here would have: its import row naming the file (kept when there is one),
// the daily page's name, and in auto-import mode its auto-import row.
bool RegisterPage(void* connection, const OwnPage& own, const std::string& employee) {
  const DbDialect d = State().dialect;
  const std::string edition = own.ref.EditionText(), page = own.ref.PageText();
  std::string imported;
  const bool hasRow =
      db::FetchOne(connection, "C2", page_sql::ImportedName(d, edition, page, own.ref.WorkDate()),
                   {{&imported, 200}}) &&
      !imported.empty();
  if (db::DatabaseUnreachable()) return false;
  if (!hasRow &&
      db::RunChange(connection, "C3",
                    page_sql::InsertImport(d, edition, page, own.ref.WorkDate(), employee, own.fileName),
                    false) != db::ChangeResult::kDone)
    return false;
  return db::RunChange(connection, "C3", page_sql::NameDailyPage(d, edition, page, own.fileName), false) ==
             db::ChangeResult::kDone &&
         RegisterAutoImport(connection, own);
}

}  // namespace

std::string OwnEdition(const std::string& senderEdition) {
  const std::string key = "Edition" + senderEdition;
  const settings::SettingKey setting = {"PAGE IMPORT", key.c_str(), senderEdition.c_str(), 20};
  return settings::Read(setting);
}

const char* OutcomeWord(Outcome outcome) {
  switch (outcome) {
    case Outcome::kImported:
      return "imported";
    case Outcome::kAlreadyHere:
      return "already here";
    case Outcome::kHeld:
      return "held here";
    case Outcome::kWaiting:
      return "waiting";
    case Outcome::kRefused:
      return "refused";
    case Outcome::kFailed:
      return "failed";
  }
  return "";
}

ImportResult ImportPage(const PageSource& source, const std::string& employee) {
  ImportResult result;
  result.logFile = PageImportLog(source.workDate);
  auto finish = [&](Outcome outcome, const std::string& detail) {
    result.outcome = outcome;
    result.detail = detail;
    return result;
  };
  if (source.file.empty())
    return finish(Outcome::kRefused,
                  "the row names \"" + source.name +
                      "\", which is no page file inside its folder: nothing is read or written");
  const std::string linuxPath = platform::MapPath(source.file);
  if (linuxPath.empty() || GetFileAttributesA(source.file.c_str()) == INVALID_FILE_ATTRIBUTES)
    return finish(Outcome::kWaiting, source.file + " has not arrived");
  std::unique_ptr<host::Document> document;
  PageTag tag;
  std::string reason;
  if (!ReadPageFile(linuxPath, source.expected, &document, &tag, &reason))
    return finish(Outcome::kRefused, reason);

  OwnPage own;
  const std::string workDate = source.workDate.empty() ? tag.dateFolder : source.workDate;
  bool refused = false;
  if (!FindOwnPage(tag.editionCode, tag.pageNo, workDate, &own, &reason, &refused))
    return finish(refused ? Outcome::kRefused : Outcome::kFailed, reason);
  result.logFile = PageImportLog(own.ref.DateFolder());
  const std::string where = own.ref.Label() + " (" + own.serverFile + ")";
  if (!source.replace && (HasImportedName(own.row.importedName) || FileExists(own.serverFile)))
    return finish(Outcome::kAlreadyHere, where + " is made here already: nothing replaced");

  // One unit of work from the queue row to the page's rows: a second run waits at the row and then
  // finds it done, writing nothing; from the holder check on nobody takes the page (an open waits for
  // its lock row) until its files are written and its rows say so.
  db::OwnConnection connection;
  if (!connection.open()) return finish(Outcome::kFailed, "the newsroom database cannot be reached");
  Outcome outcome = Outcome::kFailed;
  std::string detail;
  const bool done = db::RunTransaction(connection, [&] {
    outcome = Outcome::kFailed;
    detail = "the page's rows could not be written";
    if (source.alsoRecord) {
      const RowClaim claim = source.alsoRecord(connection.handle());
      if (claim == RowClaim::kTaken) {
        outcome = Outcome::kAlreadyHere;
        detail = where + " was imported by another run meanwhile";
      }
      if (claim != RowClaim::kClaimed) return false;
    }
    HoldDuringCopy hold(own.ref);
    if (hold.holding() == Holding::kUnknown) {
      detail = "the page's lock row cannot be read";
      return false;
    }
    if (hold.holding() != Holding::kFree) {
      const std::string holder =
          hold.holding() == Holding::kHeld ? MachineName() + " By user " + employee : hold.holder();
      outcome = Outcome::kHeld;
      detail = where + " is held here (" + holder + "): not replaced";
      return false;
    }
    StampRecord(*document, own);
    StampPageNumber(*document, own);
    std::string keptServer, keptLocal;
    if (!WritePage(*document, own.serverFile, &keptServer, &detail) ||
        (own.localFile != own.serverFile && !WritePage(*document, own.localFile, &keptLocal, &detail)))
      return false;
    if (!RegisterPage(connection.handle(), own, employee)) {
      detail = "the page's rows could not be written (its file is in place; the next run registers it)";
      return false;
    }
    outcome = Outcome::kImported;
    detail = "as " + where + (keptServer.empty() ? "" : "; the page it replaced is kept as " + keptServer);
    return true;
  });
  if (!done && outcome == Outcome::kImported) {
    outcome = Outcome::kFailed;
    detail = "the page's rows could not be written (its file is in place; the next run registers it)";
  }
  return finish(outcome, detail);
}

}  // namespace folio::import
