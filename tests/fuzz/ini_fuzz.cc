// libFuzzer target for settings files: validation and parsing never crash, and every key that
// parsed is found again by its own section and key names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  int line = 0;
  std::string message;
  folio::platform::ValidateIni(input, &line, &message);
  folio::platform::IniFile ini = folio::platform::IniFile::FromString(input);
  for (const auto& section : ini.sections()) {
    // A later section of the same name is never reached, as on Windows.
    if (ini.FindSection(section.name) != &section) continue;
    for (const auto& entry : section.entries) {
      if (!ini.Get(section.name, entry.key)) std::abort();
    }
  }
  return 0;
}
