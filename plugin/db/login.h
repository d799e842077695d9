// Login, the stored permission, and the composing rights of the logged-in employee.
#ifndef FOLIOSET_PLUGIN_DB_LOGIN_H_
#define FOLIOSET_PLUGIN_DB_LOGIN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/base/state.h"

namespace folio {

// Connects the main database (settings' DSN, UID, PWD) and looks the employee up by user code
// (user name + "@" + "SERVERNAME") and password; an empty password matches a NULL one only. On
// success sets EmployeeCode, GroupCode and LoginName and answers true. Any number of tries.
bool CheckLogin(const std::string& userName, const std::string& password);

// Sets PermissionCode: under MySQL the employee's "Ci" permission (empty without one); under
// Oracle and SQL Server always empty; with no dialect selected left as it is.
void LoadPermission();

namespace db {
// editions.Description holds up to 99 characters: a read buffer takes them all and the zero.
inline constexpr int kEditionNameBuffer = 100;
}  // namespace db

// An edition of the composing rights: its code and name.
struct EditionRow {
  uint32_t code = 0;
  std::string description;
};

// The composing rights of the logged-in employee. Each answers false, with whatever rows came
// before, when its first fetch finds no row; a row that cannot be fetched (error or warning) shows
// "Error in Extracting Data From Database" and ends the list.
//   editions with names, sorted by name
bool ReadEmployeeEditions(std::vector<EditionRow>* rows);
//   editions code first, each name looked up on its own (stops at a code without a name)
bool ReadEmployeeEditionsByCode(std::vector<EditionRow>* rows);
//   the default page set of an edition
bool ReadDefaultPageCode(uint32_t editionCode, uint32_t* pageCode);
//   the employee's pages of an edition's page set
bool ReadEmployeePages(uint32_t editionCode, uint32_t pageCode, std::vector<uint32_t>* pages);

// The same lists put into a dialog's list or combo (cleared first): "code<TAB>name" rows for the
// editions, one page number a row for the pages.
bool FillEditionList(int32_t dialog, int32_t item);
bool FillEditionListByCode(int32_t dialog, int32_t item);
bool FillPageList(int32_t dialog, int32_t item, uint32_t editionCode, uint32_t pageCode);

// ---- The statement texts ----
std::string LoginText(const DbDialect& dialect, const std::string& userCode, const std::string& password);
std::string PermissionText(const DbDialect& dialect, const std::string& employeeCode);
std::string EmployeeEditionsText(const DbDialect& dialect, const std::string& employeeCode);
std::string EmployeeEditionCodesText(const DbDialect& dialect, const std::string& employeeCode);
std::string EditionDescriptionText(uint32_t editionCode);
std::string DefaultPageCodeText(uint32_t editionCode);
std::string EmployeePagesText(const DbDialect& dialect, const std::string& employeeCode, uint32_t editionCode,
                              uint32_t pageCode);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DB_LOGIN_H_
