// libFuzzer target for dialog templates: any text parses or is refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host/ui/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<folio::host::DialogTemplate> templates;
  std::string error;
  if (!folio::host::ParseDialogTemplates(input, &templates, &error) && error.empty()) std::abort();
  return 0;
}
