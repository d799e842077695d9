// libFuzzer target for session scripts: any input parses or is refused with a line number, never a
// crash; every parsed command names a line of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/session/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<folio::host::ScriptCommand> commands;
  std::string error;
  if (!folio::host::ParseScript(input, &commands, &error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  for (const auto& c : commands) {
    if (c.line < 1 || c.name.empty()) std::abort();
  }
  return 0;
}
