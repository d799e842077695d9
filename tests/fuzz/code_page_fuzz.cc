// libFuzzer target for the code page conversions: any bytes as UTF-8. Text the strict conversion takes
// comes back whole through UTF-8, the lossy one agrees with it there, and the lossy one never makes
// more characters than the bytes it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "newsroom/lib/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string strict, bad;
  const std::string lossy = folio::newsroom::Utf8ToCp1252Lossy(input);
  if (lossy.size() > input.size()) std::abort();
  if (folio::newsroom::Utf8ToCp1252Strict(input, &strict, &bad)) {
    if (lossy != strict) std::abort();
    if (folio::newsroom::Cp1252ToUtf8(strict) != input) std::abort();
  } else if (bad.empty()) {
    std::abort();
  }
  return 0;
}
