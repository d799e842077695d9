// The statements of the page import, per dialect, as text: the transfer queue rows of this centre,
// and the queue row claimed and marked. Numbers enter as numbers, texts as literals; empty when no
// dialect is selected.
//
// A queue row's flag says where the page stands at the receiving centre: 'N' queued by the sender,
// 'H' not imported because the page is held here (tried again at the next run), 'Y' imported,
// 'E' refused (a damaged or hostile page file; never tried again).
#ifndef FOLIOSET_COMPANIONS_IMPORT_IMPORT_STATEMENTS_H_
#define FOLIOSET_COMPANIONS_IMPORT_IMPORT_STATEMENTS_H_

#include <string>

#include "plugin/base/state.h"

namespace folio::import_sql {

inline constexpr char kQueued = 'N';
inline constexpr char kHeldHere = 'H';
inline constexpr char kImported = 'Y';
inline constexpr char kRefused = 'E';

// The rows queued for the centres of the list ("CENTERCODE": one code or codes separated by commas;
// each enters as a number), by queue number: sno, edition code, page, the day (yyyy-mm-dd), page
// name, flag, the sender's employee. pendingOnly: the rows still to import ('N' and 'H').
std::string CentreQueue(DbDialect d, const std::string& centres, bool pendingOnly);
// The flag of one queue row, with the row locked until the end of the unit of work.
std::string ClaimRow(DbDialect d, int sno);
// Sets the flag of one queue row.
std::string MarkRow(DbDialect d, int sno, char flag);
// Whether a page has its auto-import row for the issue date (the count of its ppi_details rows).
std::string AutoImportRows(DbDialect d, const std::string& edition, const std::string& page,
                           const std::string& issueDate);
// An edition's name.
std::string EditionName(DbDialect d, const std::string& edition);

}  // namespace folio::import_sql

#endif  // FOLIOSET_COMPANIONS_IMPORT_IMPORT_STATEMENTS_H_
