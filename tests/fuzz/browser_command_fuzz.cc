// libFuzzer target for what folio-web takes from a browser: any message is refused with a reason or
// passed on as one line holding one JSON object whose command a browser may send, never a script line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "web/server/command_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string forward, error;
  if (!folio::web::FilterCommand(input, &forward, &error)) {
    if (error.empty() || !forward.empty()) std::abort();
    return 0;
  }
  if (forward.find('\n') != std::string::npos || forward.find('\r') != std::string::npos) std::abort();
  nlohmann::json sent = nlohmann::json::parse(forward, nullptr, false);
  if (!sent.is_object() || sent.contains("line") || !sent["cmd"].is_string()) std::abort();
  // Taken again unchanged: the check does not depend on how the browser spelled the object.
  std::string again, why;
  if (!folio::web::FilterCommand(forward, &again, &why) || again != forward) std::abort();
  const std::string cmd = sent["cmd"];
  for (const char* refused : {"open", "export", "import-text", "import-picture", "advance", "idle", "expect", "dump", "echo"}) {
    if (cmd == refused) std::abort();
  }
  return 0;
}
