// Storing a page's box texts for the duplicate check and searching the stored texts, on plain
// data (the host walk is in page_matter.cc). Both ways of searching give the same hits.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_MATTER_H_
#define FOLIOSET_PLUGIN_DUPCHECK_MATTER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/dupcheck/fingerprints.h"
#include "plugin/dupcheck/pieces.h"

namespace folio::dupcheck {

// A text box of the page: the host's unique id and its text up to the end of its last laid-out line.
struct BoxText {
  int32_t boxId = 0;
  std::string text;
  size_t length = 0;  // of the box's whole text, overflow included
};

// Deletes the page's rows (their fingerprints stay, dead, for DeleteDeadPagePrints) and stores the
// text of every box longer than 69 characters with the fingerprints that find any piece of at least
// `guarantee` characters, and (under MariaDB) the page's gram filter of runs of
// GramLengthFor(gramLength) characters that finds the pages of a shorter piece, on a connection of
// its own, all in one transaction: afterwards the page's rows are either all new or all as they
// were. False (with the statement's error shown) when they are as they were.
bool StorePageRows(uint32_t edition, uint32_t page, const std::vector<BoxText>& boxes,
                   int guarantee = GuaranteeFor(10, 50), int gramLength = 10);

// Rows whose fingerprints (and pages whose gram filters) are deleted at each check after the purge:
// the purge of a day's rows does not wait for them, they follow over the day's first checks.
inline constexpr size_t kDeadRowsPerCheck = 50;
// Dead fingerprints of a page stored again deleted at each check (of one page): about as many as
// a pass of a 40-box page leaves, so that the checks keep up with the passes at the cost of the
// purge's step.
inline constexpr size_t kDeadPrintsPerCheck = 4000;

// Rows of earlier work days deleted at each check under MariaDB: a day of 3,000 pages holds some
// 120,000 rows (hundreds of megabytes of matter), which the next day's first checks delete a step
// at a time while the search passes them over (SearchRequest::workDate).
inline constexpr size_t kPurgedRowsPerCheck = 500;

// Deletes the rows of work days before workDate (yyyy-mm-dd; Oracle dd-mm-yyyy) on the connection
// (under MariaDB the `rows` oldest of them), then one step of the fingerprints of rows that are
// gone, one of the pages stored again and (under MariaDB) one of the pages' gram filters of earlier
// days.
void PurgeOldRows(void* connection, const std::string& workDate, size_t rows = kPurgedRowsPerCheck);
// Deletes the fingerprints of at most `rows` rows that are gone (the oldest first).
void DeleteDeadPrints(void* connection, size_t rows);
// Deletes dead fingerprints of at most `pages` pages stored again (or left without rows), at most
// `prints` of each, by a range of the key.
void DeleteDeadPagePrints(void* connection, size_t pages, size_t prints = kDeadPrintsPerCheck);

struct SearchRequest {
  uint32_t edition = 0;
  uint32_t page = 0;
  std::vector<BoxText> boxes;  // in the host's order
  int minLength = 10;
  int maxLength = 50;
  // The work day (yyyy-mm-dd): SearchIndexed passes over rows stored before it, which the purge has
  // not reached yet. Empty: every stored row counts.
  std::string workDate;
};

// One piece found in another box of the edition: the first such box by page number and box id.
struct Hit {
  size_t box = 0;  // index into SearchRequest::boxes
  int piece = 0;
  std::string shown;    // the piece trimmed for the list
  std::string edition;  // description, up to 50 characters
  std::string pageNo;   // up to 5 characters
  int32_t boxId = 0;
  bool operator==(const Hit&) const = default;
};

// One piece by its own statement: true with *hit filled when another box holds it.
bool FindPieceLiteral(void* connection, const SearchRequest& request, size_t box, const Piece& piece,
                      Hit* hit);
// One statement per piece, each reading every row of the edition.
std::vector<Hit> SearchLiteral(void* connection, const SearchRequest& request);
// Through the fingerprints (fingerprints.h): a few statements for the whole page.
std::vector<Hit> SearchIndexed(void* connection, const SearchRequest& request);

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_MATTER_H_
