// libFuzzer target for the tagged-text reader: any input is read without a crash and gives one set
// of attributes per character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/text/tagged_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace folio::host::text;
  static StyleSheets styles;
  static Colours colours;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ParsedTaggedText parsed = ParseTaggedText(input, CharAttrs{}, styles, colours);
  if (parsed.chars.size() != parsed.attrs.size()) std::abort();
  Story story;
  story.replace(0, 0, "ab\rc", CharAttrs{});
  story.select(1, 3);
  ImportTaggedText(story, styles, colours, input);
  if (story.attrs().size() != story.chars().size()) std::abort();
  return 0;
}
