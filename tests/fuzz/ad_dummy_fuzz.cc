// libFuzzer target for the ad dummy reader: reading a page's section and checking its records never
// crash; a record that is accepted has a box the host can hold; writing its fields and reading them
// back gives the same fields.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugin/ads/ad_dummy_file.h"

using namespace folio::ad_dummy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  for (int32_t page : {1, 2, 3, 5, 8}) {
    PageSection section = ReadPageSection(input, page);
    if (!section.found && (!section.bodies.empty() || section.unterminated)) std::abort();
    for (const std::string& body : section.bodies) {
      AdRecord record;
      std::string problem;
      if (!ParseAdRecord(body, &record, &problem)) {
        if (problem.empty()) std::abort();
        continue;
      }
      if (!(record.height > 0 && record.width > 0) || std::fabs(record.top + record.height) > 32767 ||
          std::fabs(record.left + record.width) > 32767) {
        std::abort();
      }
      PageSection again = ReadPageSection(SectionHeader(page) + "\n" + FormatRecord(record.fields), page);
      AdRecord reread;
      if (again.bodies.size() != 1 || !ParseAdRecord(again.bodies[0], &reread, &problem) ||
          reread.fields != record.fields) {
        std::abort();
      }
    }
  }
  return 0;
}
