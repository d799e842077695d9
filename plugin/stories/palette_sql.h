// The story palette's statements: the page's stories of the paper day, the first picture of a
// story, the page-1 list and the transfer.
#ifndef FOLIOSET_PLUGIN_STORIES_PALETTE_SQL_H_
#define FOLIOSET_PLUGIN_STORIES_PALETTE_SQL_H_

#include <string>
#include <vector>

#include "plugin/base/state.h"

namespace folio::palette_sql {

// Dates are yyyy-mm-dd (dd-mon-yyyy under Oracle): the day window's first and last day.
std::string StoryList(const DbDialect& d, const std::string& edition, const std::string& page,
                      const std::string& lowerDate, const std::string& upperDate);
std::string PageOneList(const DbDialect& d, const std::string& edition, const std::string& lowerDate,
                        const std::string& upperDate);
std::string FirstPicture(const DbDialect& d, const std::string& code);
std::string Transfer(const DbDialect& d, const std::string& edition, const std::string& page,
                     const std::string& toPage, const std::string& code);

// The same look-ups for all listed stories at once: `codes` is the inside of an IN list, each code a
// literal (InList). Rows come in the order of their ids (the order the one-story queries give).
std::string InList(const DbDialect& d, const std::vector<std::string>& codes);
std::string FirstPictures(const std::string& codes);
std::string StoryFiles(const std::string& codes);
// The beginning of each story file, up to the end of the first headline's matter as the server finds
// it (what the list's headline and size columns read in a usual file), and the file's whole length:
// code, version, beginning, length.
std::string StoryFileHeads(const DbDialect& d, const std::string& codes);
std::string PlacedRows(const std::string& codes, const std::string& edition);

// The kept palette's statements (MariaDB only). The day window's bounds as the list statement works
// them out: lower, upper.
std::string DayBounds(const std::string& edition, const std::string& lowerDate, const std::string& upperDate);
// The last change and the server's time now: rev, time.
std::string LatestChange();
// The codes of the stories changed since the change `rev` or in the minute before `seenAt` (rows
// 1, code), and the last change with the server's time now (row 0, "", rev, time).
std::string ChangesSince(const std::string& rev, const std::string& seenAt);
// The list statement's rows of the given stories only, within the bounds DayBounds gave.
std::string StoryListOf(const std::string& edition, const std::string& page, const std::string& lowerBound,
                        const std::string& upperBound, const std::string& codes);
// A step of the change log's purge: rows older than a day.
std::string PurgeChanges(size_t limit);

}  // namespace folio::palette_sql

#endif  // FOLIOSET_PLUGIN_STORIES_PALETTE_SQL_H_
