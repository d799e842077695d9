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
#include <utility>
#include <vector>

#include "plugin/base/state.h"

namespace folio::dupcheck::sql {

// The page's rows, before they are stored again ("C10").
std::string DeletePage(const DbDialect& d, const std::string& edition, const std::string& page);
// Rows of earlier work days (workDate yyyy-mm-dd; Oracle's form dd-mm-yyyy, as its paper date gives).
std::string Purge(const DbDialect& d, const std::string& workDate);
// One step of that purge under MariaDB: up to `limit` of those rows, the oldest first (a day of
// thousands of pages is too much to delete while a user waits for the check).
std::string PurgeStep(const std::string& workDate, size_t limit);
// Whether rows of work days before workDate are still stored (one row, or none), and the least id
// of the rows of workDate and after (NULL when there are none): every row of the day has an id at
// least that, so rows below it are earlier days' (MariaDB).
std::string EarlierRowsLeft(const std::string& workDate);
std::string FirstIdOfDay(const std::string& workDate);
// The first other box of the edition whose matter holds the piece ("C11"). Under Oracle the
// remainder piece is looked for in matter and matter1 only.
std::string SearchPiece(const DbDialect& d, const std::string& edition, const std::string& page,
                        const std::string& boxId, const std::string& piece, bool remainder);
// "Cancel" of the check: the page's rows ("TC1").
std::string CancelPage(const DbDialect& d, const std::string& edition, const std::string& page);
// The stored text of one box (for the file the hit list opens).
std::string StoredMatter(const DbDialect& d, const std::string& edition, const std::string& page,
                         const std::string& boxId);

// A page's rows stored at once ("H20"), with the window of their fingerprints: (box id, matter)
// each. The time of insertion is the server's.
std::string InsertRows(const DbDialect& d, const std::string& edition, const std::string& page,
                       const std::vector<std::pair<std::string, std::string>>& rows, int window);
// The page's rows (id, box id) in the order they were inserted.
std::string PageRowIds(const std::string& edition, const std::string& page);
// The fingerprints of the page's rows, by the first part of their key.
std::string DeletePagePrints(const DbDialect& d, const std::string& edition, const std::string& page);
// Up to `limit` ids of rows that are gone but whose fingerprints are still stored: below the oldest
// row kept, as one reading sees both tables (a page being stored and not yet committed is in
// neither).
std::string DeadRows(const DbDialect& d, size_t limit);
// The fingerprints of those rows: ids is "1,2,3".
std::string DeletePrintsOf(const std::string& ids);
// Up to `limit` pages (edition, page, bound) holding fingerprints of rows that are gone: a page
// stored again leaves those of its earlier rows, whose ids are all below its first row (ids only
// grow, and two stores of one page wait for each other). Every fingerprint of the page with a
// checkid below the bound is dead: the page's first row as one reading sees both tables, or past
// its last fingerprint when it has no rows (a page being stored and not yet committed has neither,
// and ids above all of them).
std::string PagesWithDeadPrints(const DbDialect& d, size_t limit);
// Up to `limit` of the page's fingerprints below the bound, the first of one range of their key.
std::string DeletePagePrintsBelow(const DbDialect& d, const std::string& edition, const std::string& page,
                                  const std::string& bound, size_t limit);

// What the page's check came to on a work day (yyyy-mm-dd), over the day's earlier result, in
// MariaDB's words: the pieces found and "passed" or "cancelled".
std::string RecordResult(const std::string& edition, const std::string& page, const std::string& workDate,
                         int hits, bool passed);
// The day's result of the page says "cancelled" where it said "passed" (the pass stopped after the
// check); the pieces found and the time of the check stay.
std::string WithdrawResult(const std::string& edition, const std::string& page, const std::string& workDate);
// Up to `limit` results of work days before `firstKeptDay` (yyyy-mm-dd), oldest first.
std::string DeleteResultsBefore(const std::string& firstKeptDay, size_t limit);

// The lookups of the check, in MariaDB's words.
// The windows the edition's rows were stored with (NULL for rows without fingerprints).
std::string EditionWindows(const std::string& edition);
// The edition's description.
std::string EditionName(const std::string& edition);

// The gram filter of the page's rows (page_grams.h), written with them in MariaDB: firstId is the
// id of the page's first row, which the check compares so that a filter never speaks for rows
// stored after it.
std::string StorePageGrams(const std::string& edition, const std::string& page, const std::string& firstId,
                           int gramLength, const std::string& grams);
std::string DeletePageGrams(const std::string& edition, const std::string& page);
// Up to `limit` filters of work days before workDate (yyyy-mm-dd). A filter left from an earlier
// day speaks for no row (its first row is gone), so they go a few at each check.
std::string PurgeGrams(const std::string& workDate, size_t limit);
// Every page of the edition with rows, and for each of the pieces a '1' where the page may hold it:
// the page's filter of runs of gramLength characters has both bits of every one of the piece's
// hashes set, or the page has no filter for its rows at that length. probes[i] holds piece i's
// hashes (PieceGrams).
// Only rows with an id of at least firstId count ("0": every row).
std::string PagesHolding(const std::string& edition, int gramLength,
                         const std::vector<std::vector<uint64_t>>& probes, const std::string& firstId = "0");
// A piece to look for by the literal condition in some of the edition's pages.
struct PagesToRead {
  std::string boxId;           // the box of the checked page it comes from
  std::string piece;           // without apostrophes
  std::vector<int32_t> pages;  // empty: every page
};
// For each, the first other box (n, page number, box id; n from 0 in the list's order) whose matter
// holds the piece among the given pages, in the order of page and box; none where no box does. With
// a work day (yyyy-mm-dd), only rows stored from its start on count.
std::string FirstRowsIn(const std::string& edition, const std::string& page,
                        const std::vector<PagesToRead>& asked, const std::string& workDate = "");
// The condition that a row r was stored on the work day or after; empty for no work day.
std::string StoredSince(const std::string& row, const std::string& workDate);

}  // namespace folio::dupcheck::sql

#endif  // FOLIOSET_PLUGIN_DUPCHECK_CHECK_SQL_H_
