// Database lookups the menus and commands use, built by the database work. Until it lands they are
// defined in db_pending.cc.
#ifndef FOLIOSET_PLUGIN_CORE_DB_PENDING_H_
#define FOLIOSET_PLUGIN_CORE_DB_PENDING_H_

#include <cstdint>
#include <string>

namespace folio {

// The page's logical page number (the page id as a number when the page has no dummy row).
int32_t LogicalPageNumber(uint32_t editionCode, const std::string& pageId);
// Reads the user's permission code into State().identity.permissionCode.
void LoadPermission();
// The work day of the paper date as a date text.
std::string PaperWorkDate();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_DB_PENDING_H_
