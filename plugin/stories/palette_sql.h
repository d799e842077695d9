// The story palette's statements: the page's stories of the paper day, the first picture of a
// story, the page-1 list and the transfer.
#ifndef FOLIOSET_PLUGIN_STORIES_PALETTE_SQL_H_
#define FOLIOSET_PLUGIN_STORIES_PALETTE_SQL_H_

#include <string>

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

}  // namespace folio::palette_sql

#endif  // FOLIOSET_PLUGIN_STORIES_PALETTE_SQL_H_
