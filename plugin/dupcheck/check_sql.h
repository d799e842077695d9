// The duplicate check's statements in the three dialects. Values: E the edition code, P the page
// number, B a box's id (numbers); texts go in as literals, already without apostrophes.
//
// The search statement differs from a plain "does any other box hold this text" in three ways that
// matter to whoever reads the hits:
// - the box itself is left out by its page number and box id compared one by one (compared as one
//   run of digits, page 1 box 23 and page 12 box 3 would hide each other);
// - the rows come in the order of page number and box id, so that "the first row" (the one page the
//   list shows) is the same on every server and every run;
// - SQL Server looks the piece up with charindex, where patindex would read % _ [ in the text as
//   wildcards.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_CHECK_SQL_H_
#define FOLIOSET_PLUGIN_DUPCHECK_CHECK_SQL_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio::dupcheck::sql {

// The page's rows, before they are stored again ("C10").
std::string DeletePage(const DbDialect& d, const std::string& edition, const std::string& page);
// One box's row ("H20"); the time of insertion is the server's.
std::string InsertRow(const DbDialect& d, const std::string& edition, const std::string& page,
                      const std::string& boxId, const std::string& matter);
// The id the server gave the row just inserted on the same connection.
std::string LastRowId(const DbDialect& d);
// Rows of earlier work days (workDate yyyy-mm-dd; Oracle's form dd-mm-yyyy, as its paper date gives).
std::string Purge(const DbDialect& d, const std::string& workDate);
// The first other box of the edition whose matter holds the piece ("C11"). Under Oracle the
// remainder piece is looked for in matter and matter1 only.
std::string SearchPiece(const DbDialect& d, const std::string& edition, const std::string& page,
                        const std::string& boxId, const std::string& piece, bool remainder);
// "Cancel" of the check: the page's rows ("TC1").
std::string CancelPage(const DbDialect& d, const std::string& edition, const std::string& page);
// The stored text of one box (for the file the hit list opens).
std::string StoredMatter(const DbDialect& d, const std::string& edition, const std::string& page,
                         const std::string& boxId);

// The index of stored matter (gram_index.h); the same text in every dialect.
// The edition's rows: id, page number, box id.
std::string EditionRows(const std::string& edition);
// The edition's description.
std::string EditionName(const std::string& edition);
// Grams in ranges: ranges is "gram between A and B or ..." (without outer brackets).
std::string GramsIn(const std::string& edition, const std::string& ranges);
// Matter of rows by id: ids is "1,2,3".
std::string MatterOfRows(const std::string& ids);

}  // namespace folio::dupcheck::sql

#endif  // FOLIOSET_PLUGIN_DUPCHECK_CHECK_SQL_H_
