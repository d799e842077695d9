// The statements of the page exchange between centres (pages taken over from other centres, pages
// sent to them), per dialect, as text. Numbers enter as numbers, texts as literals; empty when no
// dialect is selected.
#ifndef FOLIOSET_PLUGIN_PAGES_TRANSFER_STATEMENTS_H_
#define FOLIOSET_PLUGIN_PAGES_TRANSFER_STATEMENTS_H_

#include <string>

#include "plugin/base/state.h"

namespace folio::transfer_sql {

// The centres that uploaded pages in the paper day from 04:00 of day to 04:00 of nextDay (both
// yyyy-mm-dd): code and description, by description.
std::string UploadingCentres(DbDialect d, const std::string& day, const std::string& nextDay);
// That centre's pages of the paper day: number, file path and name (upper case, ".LYD" taken off),
// by name.
std::string CentrePages(DbDialect d, const std::string& day, const std::string& nextDay,
                        const std::string& centre);
// The centres a page can be sent to, those of the list excluded ("CENTERCODE": one code or codes
// separated by commas; each enters as a number).
std::string TransferCentres(DbDialect d, const std::string& excluded);
// The page name of a page file path, or "False" (the database's getpagename).
std::string PageName(DbDialect d, const std::string& path);
// The queue's highest number, 0 for an empty queue.
std::string LastQueueNumber(DbDialect d);

// One row of the transfer queue.
struct QueueRow {
  int sno = 0;
  std::string edition;   // edition code
  std::string page;      // physical page number
  std::string date;      // yyyy-mm-dd
  std::string centre;    // the receiving centre's code
  std::string pageName;  // as getpagename gives it
  std::string cfoFlag;   // "Y" when the page was copied to the server as well
  std::string employee;
};
std::string InsertQueueRow(DbDialect d, const QueueRow& row);

}  // namespace folio::transfer_sql

#endif  // FOLIOSET_PLUGIN_PAGES_TRANSFER_STATEMENTS_H_
