// Running a changing lock statement, where the database's refusal of a hand-over is an answer.
// (Apart from page_lock.cc: the ODBC headers do not mix with windows.h.)
#ifndef FOLIOSET_PLUGIN_PAGES_LOCK_WRITE_H_
#define FOLIOSET_PLUGIN_PAGES_LOCK_WRITE_H_

#include <string>

namespace folio {

enum class LockWriteResult { kDone, kHeldElsewhere, kError };

// Runs the statement on the connection (cursor "TC1") and copies it to the audit table. A refusal
// by the table's unique key (SQLSTATE 23000) or its holder trigger (45000) means another
// workstation holds the page: kHeldElsewhere, not reported as an error. Any other failure is
// reported (SQLState / Error) and answers kError.
LockWriteResult RunLockWrite(void* connection, const std::string& text);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_LOCK_WRITE_H_
