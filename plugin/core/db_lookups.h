// The database lookups the menus and commands use, in the form they call them.
#ifndef FOLIOSET_PLUGIN_CORE_DB_LOOKUPS_H_
#define FOLIOSET_PLUGIN_CORE_DB_LOOKUPS_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"
#include "plugin/db/login.h"  // LoadPermission
#include "plugin/db/lookups.h"

namespace folio {

// The page's logical page number (the page id as a number when the page has no dummy row).
inline int32_t LogicalPageNumber(uint32_t editionCode, const std::string& pageId) {
  return static_cast<int32_t>(db::LogicalPageNumber(editionCode, pageId));
}
// The work day of the paper date as a date text (field 1 of the paper date).
inline std::string PaperWorkDate() { return State().paperDate.workDate; }

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_DB_LOOKUPS_H_
