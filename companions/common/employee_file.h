// The parameter file the plug-in leaves for its companion programs: "kel1.txt" in the program's
// folder ("ExeQuery"/"PathImport1"), holding the employee code of the user who started it.
#ifndef FOLIOSET_COMPANIONS_COMMON_EMPLOYEE_FILE_H_
#define FOLIOSET_COMPANIONS_COMMON_EMPLOYEE_FILE_H_

#include <string>

#include "plugin/settings/settings_table.h"

namespace folio::companion {

// The longest employee code the newsroom keeps.
inline constexpr size_t kMaxEmployeeCode = 49;

// The employee code of a parameter file's text: its first line without the line end and the blanks
// around it. False with the reason for an empty code, one longer than the newsroom keeps or one
// holding a control character.
bool EmployeeFromText(const std::string& text, std::string* code, std::string* error);

// Reads kel1.txt in the folder the setting names. False with the reason (no file, no code).
bool ReadEmployeeFile(const settings::SettingKey& folderKey, std::string* code, std::string* error);

}  // namespace folio::companion

#endif  // FOLIOSET_COMPANIONS_COMMON_EMPLOYEE_FILE_H_
