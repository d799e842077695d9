// What a page's duplicate check came to, kept in the newsroom database for the edition at a glance.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_CHECK_RESULT_H_
#define FOLIOSET_PLUGIN_DUPCHECK_CHECK_RESULT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace folio::dupcheck {

struct CheckResult {
  uint32_t edition = 0, page = 0;
  std::string workDate;  // yyyy-mm-dd
  int hits = 0;          // pieces found in other boxes; 0: none
  bool passed = false;   // "Pass" of the check's dialog; false: cancelled
};

// Results of work days more than "PAGE IMAGES"/"KeepDays" days before the day checked are deleted by
// the checks that write results, at most this many at each, so that no check waits on a long delete.
inline constexpr size_t kOldResultsPerCheck = 200;

// Writes the result over the page's earlier one of the same work day, in one statement on the
// connection, then deletes a step of the results kept too long. Written under MariaDB only; other
// dialects keep no result. The pass never depends on it: a failure is written to the error stream
// and "dupchecklog.txt" in the page log folder, never shown. True when written.
bool RecordCheckResult(void* connection, const CheckResult& result);

// The pass stopped after the check (at collect for output): the page's result of the work day says
// "cancelled" where it said "passed". Logged like a result that cannot be written. True when done.
bool WithdrawCheckResult(void* connection, uint32_t edition, uint32_t page, const std::string& workDate);

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_CHECK_RESULT_H_
