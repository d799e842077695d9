#include "plugin/dupcheck/check_result.h"

#include <cstdio>

#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/settings/settings.h"

namespace folio::dupcheck {

namespace {

void LogNotRecorded(const CheckResult& result, const std::string& why) {
  const std::string line = "duplicate check: the result of edition " + std::to_string(result.edition) +
                           " page " + std::to_string(result.page) + " on " + result.workDate +
                           " was not recorded (" + why + ")";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  AppendLogLine(settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\dupchecklog.txt", line);
}

}  // namespace

bool RecordCheckResult(void* connection, const CheckResult& result) {
  if (State().dialect != DbDialect::kMySql) return false;
  if (connection == nullptr) {
    LogNotRecorded(result, "no database connection");
    return false;
  }
  db::Statement record(connection, "C12");
  const int16_t rc =
      record.ExecuteUnreported(sql::RecordResult(std::to_string(result.edition), std::to_string(result.page),
                                                 result.workDate, result.hits, result.passed));
  if (rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo) return true;
  LogNotRecorded(result, "ODBC result " + std::to_string(rc));
  return false;
}

}  // namespace folio::dupcheck
