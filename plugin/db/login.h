// The login dialog and the check of a user against the newsroom database.
#ifndef FOLIOSET_PLUGIN_DB_LOGIN_H_
#define FOLIOSET_PLUGIN_DB_LOGIN_H_

#include <string>

namespace folio {

// Looks the user up; on success sets EmployeeCode, GroupCode and LoginName and answers true.
bool CheckLogin(const std::string& userName, const std::string& password);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DB_LOGIN_H_
