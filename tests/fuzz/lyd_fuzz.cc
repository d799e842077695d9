// libFuzzer target for document files: any text is read or refused with a "damaged document file"
// message, never a crash; a document that was read writes back to a text that reads to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/lyd/lyd_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto document = folio::host::DocumentFromLyd(input, &error);
  if (!document) {
    if (error.find("document file") == std::string::npos) std::abort();
    return 0;
  }
  std::string saved = folio::host::DocumentToLyd(*document);
  auto again = folio::host::DocumentFromLyd(saved, &error);
  if (!again || folio::host::DocumentToLyd(*again) != saved) std::abort();
  return 0;
}
