/*
 * Finds the employee code that the plug-in leaves for a companion program. ReadEmployeeFile reads
 * kel1.txt from the folder a setting names, mapping its Windows path to a Linux one.
 * EmployeeFromText then takes the trimmed first line as the code after checking its length and
 * characters. Every failure comes back as false with a message naming kel1.txt.
 */
#include "companions/common/employee_file.h"

#include <fstream>
#include <sstream>

#include "platform/control.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/settings/settings.h"

namespace folio::companion {

namespace {
// A parameter file is a line; anything much longer is no parameter file.
constexpr std::streamsize kMaxFileBytes = 4096;
}  // namespace

bool EmployeeFromText(const std::string& text, std::string* code, std::string* error) {
  // Only the first line counts; with no line end, the whole text is the line.
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  const size_t first = line.find_first_not_of(" \t");
  const size_t last = line.find_last_not_of(" \t");
  // When the line is all blanks, both finds give npos; this test catches that before last - first
  // + 1 would be computed.
  line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
  if (line.empty()) {
    *error = "kel1.txt names no employee";
    return false;
  }
  if (line.size() > kMaxEmployeeCode) {
    *error =
        "the employee code in kel1.txt is longer than " + std::to_string(kMaxEmployeeCode) + " characters";
    return false;
  }
  for (unsigned char c : line) {
    // Only C0 controls and DEL are refused; bytes 0x80 and above pass.
    if (c < 0x20 || c == 0x7f) {
      *error = "the employee code in kel1.txt holds a control character";
      return false;
    }
  }
  *code = line;
  return true;
}

bool ReadEmployeeFile(const settings::SettingKey& folderKey, std::string* code, std::string* error) {
  const std::string file = PathUnder(FolderPath(settings::Read(folderKey)), {"kel1.txt"});
  // An empty path is not mapped, and the empty name makes the open fail, so the error below names
  // the setting's value instead.
  const std::string linuxPath = file.empty() ? std::string() : platform::MapPath(file);
  std::ifstream in(linuxPath, std::ios::binary);
  if (linuxPath.empty() || !in) {
    *error = "there is no kel1.txt (" + (file.empty() ? settings::Read(folderKey) : file) +
             "): start the program from the plug-in's dialog, which names the employee";
    return false;
  }
  std::string text(kMaxFileBytes, '\0');
  in.read(text.data(), kMaxFileBytes);
  // At most 4096 bytes are read, so a longer file is cut rather than refused.
  text.resize(static_cast<size_t>(in.gcount()));
  return EmployeeFromText(text, code, error);
}

}  // namespace folio::companion
