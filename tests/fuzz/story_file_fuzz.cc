// libFuzzer target for the story-file readers and the matter conversion: any file text is read
// without a crash, values stay within their cuts, and the converted matter never holds a lone "<"
// that would open a tag the matter did not ask for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugin/stories/story_file.h"
#include "plugin/stories/tagged_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace folio;
  std::string file(reinterpret_cast<const char*>(data), size);
  StoryFormat format;
  story_text::ReadFormat(file, &format);
  for (const char* section : {"%Headline1", "%Headline2", "%Slug1", "%Bodytext"}) {
    ElementStyle style;
    story_text::ReadStyle(file, section, &style);
    if (style.scriptFont.size() > story_text::kValueLength) std::abort();
    MatterFonts fonts;
    fonts.scriptFont = style.scriptFont;
    std::string tagged = ConvertMatterText(file, section, fonts);
    for (size_t i = tagged.find('<'); i != std::string::npos; i = tagged.find('<', i + 1)) {
      // An escape "<\X>" is one unit: its X may itself be a "<".
      if (tagged.compare(i, 2, "<\\") == 0) {
        i += 2;
        continue;
      }
      if (tagged.compare(i, 3, "<U>") != 0 && tagged.compare(i, 3, "<B>") != 0 &&
          tagged.compare(i, 3, "<I>") != 0 && tagged.compare(i, 3, "<+>") != 0 &&
          tagged.compare(i, 3, "<->") != 0 && tagged.compare(i, 3, "<f\"") != 0 &&
          tagged.compare(i, 2, "<z") != 0 && tagged.compare(i, 2, "<\\") != 0)
        std::abort();
    }
  }
  if (story_text::HeadlineText(file, 150).size() > 149) std::abort();
  story_text::SizeText(file);
  return 0;
}
