// Stand-ins for the database lookups until the database work lands: the logical page number is the
// page id itself, the permission code stays as it is, and the work date is unknown.
#include "plugin/core/db_pending.h"

#include "plugin/settings/settings.h"

namespace folio {

int32_t LogicalPageNumber(uint32_t, const std::string& pageId) { return settings::ToInteger(pageId); }


std::string PaperWorkDate() { return std::string(); }

}  // namespace folio
