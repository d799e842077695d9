/*
 * Records a page's duplicate check outcome in the duplicacyresult table, or marks a passed one
 * cancelled, under the kMySql dialect only. Both go through Run, which sends one statement and,
 * when there is no connection or the ODBC result fails, writes why to stderr and to
 * dupchecklog.txt in the page log folder. After a result is written, a bounded delete trims
 * results older than the first kept day.
 */
#include "plugin/dupcheck/check_result.h"

#include <cstdio>

#include "plugin/base/calendar_days.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/settings/settings.h"

namespace folio::dupcheck {

namespace {

void LogNotRecorded(uint32_t edition, uint32_t page, const std::string& workDate, const std::string& why) {
  const std::string line = "duplicate check: the result of edition " + std::to_string(edition) + " page " +
                           std::to_string(page) + " on " + workDate + " was not recorded (" + why + ")";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  AppendLogLine(settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\dupchecklog.txt", line);
}

// SQL_NO_DATA counts as success, so an update that matches no row, such as a withdraw for a page
// never passed, is not logged.
bool Run(void* connection, const std::string& text, uint32_t edition, uint32_t page,
         const std::string& workDate) {
  if (connection == nullptr) {
    LogNotRecorded(edition, page, workDate, "no database connection");
    return false;
  }
  db::Statement statement(connection, "C12");
  const int16_t rc = statement.ExecuteUnreported(text);
  if (rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo || rc == db::kSqlNoData) return true;
  LogNotRecorded(edition, page, workDate, "ODBC result " + std::to_string(rc));
  return false;
}

}  // namespace

bool RecordCheckResult(void* connection, const CheckResult& result) {
  if (State().dialect != DbDialect::kMySql) return false;
  if (!Run(connection,
           sql::RecordResult(std::to_string(result.edition), std::to_string(result.page), result.workDate,
                             result.hits, result.passed),
           result.edition, result.page, result.workDate))
    return false;
  // FirstKeptDay works from the work date and the keep-days setting; an empty answer skips the
  // trim.
  const std::string firstKept =
      FirstKeptDay(result.workDate, settings::ReadProfileInt(settings::kPageImagesKeepDays));
  if (!firstKept.empty()) {
    db::Statement forget(connection, "C12");
    // The trim's own result is ignored: the written result stands whether or not old rows went.
    forget.ExecuteUnreported(sql::DeleteResultsBefore(firstKept, kOldResultsPerCheck));
  }
  return true;
}

bool WithdrawCheckResult(void* connection, uint32_t edition, uint32_t page, const std::string& workDate) {
  if (State().dialect != DbDialect::kMySql) return false;
  return Run(connection, sql::WithdrawResult(std::to_string(edition), std::to_string(page), workDate),
             edition, page, workDate);
}

}  // namespace folio::dupcheck
