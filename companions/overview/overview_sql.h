// The statements of the edition overview, all in one place. They only read; the connection they run
// on is read-only. MariaDB's dialect (the newsroom database): the overview is a companion of the
// browser workstation, which runs on it. Values are bound as parameters (`?`), never placed in the text.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_OVERVIEW_SQL_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_OVERVIEW_SQL_H_

namespace folio::companions::sql {

// The paper day the server's clock is in: the work day, which starts at 04:00. Columns: yyyy-mm-dd.
extern const char* const kWorkDate;
// Every edition in code order. Parameters: login, login. Columns: code, description, short name,
// the composing rights the user has on its pages.
extern const char* const kEditions;
// The pages of an edition's default page set in page order, with their state on a work day.
// Parameters: work date, login, login, issue date, work date, edition, edition.
// Columns: see PageColumn.
extern const char* const kPages;

enum PageColumn {
  kPageNo,
  kLogicalPage,
  kTitle,
  kHolder,
  kHolderMachine,
  kHolderName,
  kHeldSince,
  kReleased,
  kReleasedAt,
  kStoriesFlown,
  kStoriesAssigned,
  kCheckedBoxes,
  kCheckedAt,
  kImportedName,
  kMayCompose,
  kDuplicateHits,     // -1: no check recorded that day
  kDuplicateOutcome,  // "passed", "cancelled"
  kLockRow,           // 1: the page has its lock row on the day (free with a row: given back)
  kLastStamp,         // the row's FlowAdDummyTime: the ad flow, and on MariaDB also the give-back
  kPageColumns
};

}  // namespace folio::companions::sql

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_OVERVIEW_SQL_H_
