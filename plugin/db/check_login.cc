#include "plugin/db/login.h"

namespace folio {

// The database connection is built by the database work; until then nobody can log in.
bool CheckLogin(const std::string&, const std::string&) { return false; }

}  // namespace folio
