/*
 * Runs the two batch modes over the pages waiting for this centre, and lists what waits for a
 * desk. The import run reads the pending transfer queue rows, points a PageSource at each row's
 * file in the transfer folder and hands it to ImportPage. Its claim callback marks the queue row
 * imported inside the page's unit of work, and rows that come back held or refused are marked
 * afterwards on the main connection. The copy run reads the pages other centres uploaded for the
 * current paper day and sends each to ImportPage with replace off, so a page this centre already
 * has is left alone. Both runs ask the stop callback before each page and tally every outcome in
 * RunCounts.
 */
#include "companions/import/page_runs.h"

#include <vector>

#include "companions/import/import_statements.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/transfer_statements.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio::import {

namespace {

// One queue row as fetched, every column kept as text; sno becomes an integer only where the row
// is claimed or marked.
struct QueueRow {
  std::string sno, edition, page, day, name, flag, employee;
};

// The single QueueRow buffer is bound to the columns and copied into rows on each fetch, so every
// entry is a snapshot of its row. True only when the fetch ran to its end (kSqlNoData); a failure
// part way returns false, and rows may still hold the rows read before it.
bool ReadQueue(bool pendingOnly, std::vector<QueueRow>* rows) {
  QueueRow row;
  const int16_t rc = db::ForEachRow(db::MainConnection(), "C1",
                                    import_sql::CentreQueue(State().dialect, CentreCodes(), pendingOnly),
                                    {{&row.sno, 21},
                                     {&row.edition, 21},
                                     {&row.page, 21},
                                     {&row.day, 21},
                                     {&row.name, 256},
                                     {&row.flag, 6},
                                     {&row.employee, 50}},
                                    [&] { rows->push_back(row); });
  return rc == db::kSqlNoData;
}

// The fetch's own result is not looked at, so a failed lookup reads like a missing name: code 7
// with no name gives "edition 7".
std::string EditionName(const std::string& code) {
  std::string name;
  db::FetchOne(db::MainConnection(), "C1", import_sql::EditionName(State().dialect, code), {{&name, 100}});
  return name.empty() ? "edition " + code : name;
}

// Compares the one-character flag text with the import_sql flag characters; any other text, an
// empty flag included, gives "unknown state".
const char* FlagWord(const std::string& flag) {
  if (flag == std::string(1, import_sql::kQueued)) return "queued";
  if (flag == std::string(1, import_sql::kHeldHere)) return "held here, tried again at the next run";
  if (flag == std::string(1, import_sql::kImported)) return "imported";
  if (flag == std::string(1, import_sql::kRefused)) return "refused";
  return "unknown state";
}

// Runs on the main connection, outside any page's unit of work, so the mark is not undone with it;
// the result of the change is not checked.
void Mark(int sno, char flag) {
  db::RunChange(db::MainConnection(), "C1", import_sql::MarkRow(State().dialect, sno, flag), false);
}

// The queue row taken for this run at the start of the page's unit of work: locked, still waiting
// ('N' or 'H'), then marked imported (undone with the unit).
RowClaim ClaimQueueRow(void* connection, int sno) {
  const DbDialect d = State().dialect;
  std::string flag;
  bool found = false;
  // A row gone meanwhile is taken; a statement that failed is no answer.
  if (db::ForEachRow(connection, "C2", import_sql::ClaimRow(d, sno), {{&flag, 6}}, [&] { found = true; }) !=
      db::kSqlNoData)
    return RowClaim::kError;
  // Any flag other than queued or held, such as one set by another run after this run read the
  // queue, means the row is no longer this run's; ImportPage then reports the page as already here
  // and writes nothing.
  if (!found) return RowClaim::kTaken;
  if (flag != std::string(1, import_sql::kQueued) && flag != std::string(1, import_sql::kHeldHere))
    return RowClaim::kTaken;
  // A mark that does not go through gives kError, which fails the unit before the page's lock is
  // taken or any file is written.
  return db::RunChange(connection, "C3", import_sql::MarkRow(d, sno, import_sql::kImported), false) ==
                 db::ChangeResult::kDone
             ? RowClaim::kClaimed
             : RowClaim::kError;
}

// True when the program is asked to stop, with a line for the pages left to the next run.
bool StopBefore(const StopAsked& stop, size_t left, companion::DeskLog& log) {
  // An empty callback never stops the run.
  if (!stop || !stop()) return false;
  // left counts the page about to be tried: asked to stop before index 1 of 4 rows logs "3 pages
  // wait".
  log.Line("asked to stop: " + std::to_string(left) + (left == 1 ? " page waits" : " pages wait") +
           " for the next run");
  return true;
}

}  // namespace

// Sums all six outcome slots, whatever their outcomes.
int RunCounts::Total() const {
  int total = 0;
  for (int c : counts) total += c;
  return total;
}

// Walks the outcomes in enum order and skips those at zero, so 3 waiting and 1 failed read "3
// waiting, 1 failed".
std::string RunCounts::Summary() const {
  std::string text;
  for (Outcome o : {Outcome::kImported, Outcome::kAlreadyHere, Outcome::kHeld, Outcome::kWaiting,
                    Outcome::kRefused, Outcome::kFailed}) {
    if (Of(o) == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(Of(o)) + " " + OutcomeWord(o);
  }
  return text.empty() ? "nothing waits" : text;
}

std::string CentreCodes() {
  const std::string codes = settings::Read(settings::kDatabaseConnectionCentercode);
  // A value with a comma is passed through whole; a single code that converts to 0, such as "0",
  // gives an empty string.
  return settings::ToInteger(codes) == 0 && codes.find(',') == std::string::npos ? std::string() : codes;
}

// Reads every state (pendingOnly false) and looks up each row's edition name one row at a time.
// False only when the queue read failed; an empty queue is still true, with one line saying so.
bool ListQueue(companion::DeskLog& log) {
  std::vector<QueueRow> rows;
  if (!ReadQueue(false, &rows)) return false;
  for (const QueueRow& r : rows) {
    log.Line("queue " + r.sno + "  " + r.day + "  page " + r.page + " of " + EditionName(r.edition) + "  " +
             r.name + "  sent by " + r.employee + "  " + FlagWord(r.flag));
  }
  if (rows.empty()) log.Line("nothing is queued for centre " + CentreCodes());
  return true;
}

RunCounts ImportQueue(const std::string& employee, companion::DeskLog& log, const StopAsked& stop) {
  RunCounts counts;
  std::vector<QueueRow> rows;
  // A failed read counts one kFailed, so the run's Faulty() reports it even though no page was
  // tried.
  if (!ReadQueue(true, &rows)) {
    log.Line("the transfer queue cannot be read");
    counts.Add(Outcome::kFailed);
    return counts;
  }
  const std::string transferFolder = FolderPath(settings::Read(settings::kTemplateLocationCfopath));
  for (size_t i = 0; i < rows.size(); ++i) {
    const QueueRow& r = rows[i];
    if (StopBefore(stop, rows.size() - i, log)) break;
    const int sno = settings::ToInteger(r.sno);
    PageSource source;
    // PathUnder gives an empty path for a name that would leave the day folder, and ImportPage
    // then refuses the row by its name without reading anything.
    source.file = PathUnder(transferFolder, {r.day, r.name});
    source.name = r.day + "\\" + r.name;
    source.expected = {r.edition, r.page};
    source.workDate = r.day;
    // sno is captured by value. The claim runs first inside the page's unit of work, so the
    // imported mark is undone whenever the page is not imported.
    source.alsoRecord = [sno](void* connection) { return ClaimQueueRow(connection, sno); };
    const ImportResult result = ImportPage(source, employee);
    counts.Add(result.outcome);
    // The claim's mark was undone with the unit, so a held page is marked here, and only once;
    // since ClaimQueueRow still accepts a held row, the next run tries it again.
    if (result.outcome == Outcome::kHeld && r.flag != std::string(1, import_sql::kHeldHere))
      Mark(sno, import_sql::kHeldHere);
    // A refused row is never claimed again, because ClaimQueueRow takes only queued or held rows.
    // Waiting and failed rows keep their flag for the next run.
    if (result.outcome == Outcome::kRefused) Mark(sno, import_sql::kRefused);
    log.Line("queue " + r.sno + ": page " + r.page + " of " + EditionName(r.edition) + " (" + r.name +
                 ", sent by " + r.employee + ") " + OutcomeWord(result.outcome) + ": " + result.detail,
             result.logFile);
  }
  return counts;
}

namespace {

// One page another centre uploaded; path is the full Windows path its upload row gives.
struct Upload {
  std::string centre, centreName, sno, path, name;
};

// Takes today's paper day, then for each uploading centre that is not one of this centre's codes
// fetches its pages. Any failed fetch returns false, with uploads holding what was read until
// then.
bool ReadUploads(ChosenDates* day, std::vector<Upload>* uploads) {
  const DbDialect d = State().dialect;
  const PaperDate now = PaperDateNow();
  int year = 0, month = 0, dayOfMonth = 0;
  if (std::sscanf(now.workDate.c_str(), "%4d-%2d-%2d", &year, &month, &dayOfMonth) != 3 ||
      !ChosenDate(dayOfMonth, month, year, false, day))
    return false;
  std::vector<std::pair<std::string, std::string>> centres;
  std::string code, description;
  if (db::ForEachRow(db::MainConnection(), "C1",
                     transfer_sql::UploadingCentres(d, day->workDate, day->issueDate),
                     {{&code, 21}, {&description, 100}},
                     [&] { centres.emplace_back(code, description); }) != db::kSqlNoData)
    return false;
  // The commas make matching whole-code: with codes "1,12", own is ",1,12,", so centre "2" (",2,")
  // is not found and is listed, while 1 and 12 are skipped. With no codes, own is ",,", nothing
  // matches, and every uploading centre is listed.
  const std::string own = "," + CentreCodes() + ",";
  for (const auto& [centre, name] : centres) {
    if (own.find("," + centre + ",") != std::string::npos) continue;
    Upload u;
    u.centre = centre;
    u.centreName = name;
    // u keeps the outer loop's centre fields while sno, path and name are rebound for each page
    // row.
    if (db::ForEachRow(
            db::MainConnection(), "C1", transfer_sql::CentrePages(d, day->workDate, day->issueDate, centre),
            {{&u.sno, 21}, {&u.path, 501}, {&u.name, 201}}, [&] { uploads->push_back(u); }) != db::kSqlNoData)
      return false;
  }
  return true;
}

}  // namespace

bool ListUploads(companion::DeskLog& log) {
  ChosenDates day;
  std::vector<Upload> uploads;
  if (!ReadUploads(&day, &uploads)) return false;
  for (const Upload& u : uploads)
    log.Line("upload " + u.sno + "  " + u.centreName + "  " + u.name + "  " + u.path);
  if (uploads.empty()) log.Line("no centre uploaded a page in the paper day " + day.workDate);
  return true;
}

RunCounts CopyUploads(const std::string& employee, companion::DeskLog& log, const StopAsked& stop) {
  RunCounts counts;
  ChosenDates day;
  std::vector<Upload> uploads;
  // As in ImportQueue, a failed read counts as one failed page.
  if (!ReadUploads(&day, &uploads)) {
    log.Line("the centres' uploaded pages cannot be read");
    counts.Add(Outcome::kFailed);
    return counts;
  }
  const std::string centreFolder = FolderPath(settings::Read(settings::kCopyPageSettingsCenterPageLocation));
  for (size_t i = 0; i < uploads.size(); ++i) {
    const Upload& u = uploads[i];
    if (StopBefore(stop, uploads.size() - i, log)) break;
    PageSource source;
    // A page file of the folder that is not there yet waits for it; anything else is refused by name.
    const bool arriving =
        LiesUnder(centreFolder, u.path) && GetFileAttributesA(u.path.c_str()) == INVALID_FILE_ATTRIBUTES;
    // A path outside the centre folder, or one that is there but is no centre page file, leaves
    // file empty, and ImportPage refuses it by the path in name.
    source.file = arriving || IsCentrePageFile(centreFolder, u.path) ? u.path : std::string();
    source.name = u.path;
    // The day read for the list is used, not the page record's date folder.
    source.workDate = day.workDate;
    source.replace = false;
    const ImportResult result = ImportPage(source, employee);
    counts.Add(result.outcome);
    log.Line("upload " + u.sno + " from " + u.centreName + " (" + u.name + ") " +
                 OutcomeWord(result.outcome) + ": " + result.detail,
             result.logFile);
  }
  return counts;
}

}  // namespace folio::import
