#include "plugin/stories/continuation_file.h"

#include "plugin/stories/overflow_matter.h"
#include "plugin/stories/story_file.h"

namespace folio {

namespace {

constexpr std::string_view kMatterTag = "\\Matter{";
constexpr const char* kDefaultsSection = "%defaults{}";
// The bytes of the back-reference around the page number, in the script font's encoding.
constexpr std::string_view kBackReferenceStart = "(\xC2\xEB\x44\x20";
constexpr std::string_view kBackReferenceEnd = "\xB7\xA4\xE6\x20\xE0\xE6\xF0\xE1\x29";

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

std::string AsMatter(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = IsBlank(text[i]) ? ' ' : text[i];
    AppendAsMatter(&out, c, i + 1 < text.size() ? text[i + 1] : '\0');
  }
  return out;
}

// Sets the value of the first tag at or after `from` (up to its "}") when there is one.
void SetTagValue(std::string* text, size_t from, const std::string& tag, const std::string& value) {
  size_t at = text->find(tag, from);
  if (at == std::string::npos) return;
  size_t start = at + tag.size();
  size_t end = text->find('}', start);
  if (end == std::string::npos) return;
  text->replace(start, end - start, value);
}

// A section from its line up to its "\Matter{" (the whole rest of the file when it has none), or
// a bare section line when the file lacks it.
std::string SectionHead(const std::string& file, const std::string& section) {
  size_t at = story_text::FindSection(file, section);
  if (at == 0) return section + "\n";
  size_t matter = file.find(kMatterTag, at);
  return file.substr(at, matter == std::string::npos ? std::string::npos : matter - at);
}

}  // namespace

std::string ContinuationHeadline(const std::string& headlineText, uint32_t page) {
  size_t i = 0, n = headlineText.size();
  while (i < n && IsBlank(headlineText[i])) ++i;
  size_t start = i, end = i;
  for (int words = 0; i < n && words < 3; ++words) {
    while (i < n && !IsBlank(headlineText[i])) ++i;
    end = i;
    while (i < n && IsBlank(headlineText[i])) ++i;
  }
  if (end == start) {
    return std::string(kBackReferenceStart) + std::to_string(page) + std::string(kBackReferenceEnd);
  }
  return AsMatter(headlineText.substr(start, end - start)) + "...";
}

std::string BuildContinuationFile(const std::string& storyFile, const std::string& columns,
                                  const std::string& headline, const std::string& matter) {
  size_t format = story_text::FindSection(storyFile, "%Storyformat");
  if (format == 0 || story_text::FindSection(storyFile, "%Bodytext") == 0) return std::string();
  size_t columnsTag = storyFile.find("\\Columns{", format);
  if (columnsTag == std::string::npos) return std::string();
  size_t lineEnd = storyFile.find('\n', columnsTag);
  size_t afterColumns = lineEnd == std::string::npos ? storyFile.size() : lineEnd + 1;
  size_t firstHeadline = storyFile.find("%Headline", afterColumns);
  if (firstHeadline == std::string::npos) firstHeadline = story_text::FindSection(storyFile, "%Bodytext");
  if (firstHeadline < afterColumns) firstHeadline = afterColumns;

  std::string out = storyFile.substr(0, columnsTag);
  out += "\\Columns{" + columns + "}\n";
  out += storyFile.substr(afterColumns, firstHeadline - afterColumns);
  // The continuation carries one headline and no slug.
  SetTagValue(&out, format, "\\Headlines{", "1");
  SetTagValue(&out, format, "\\Slugs{", "0");
  // It is marked as the rest of a story, in the story's own defaults section or in one of its own.
  size_t defaults = story_text::FindSection(out, kDefaultsSection);
  if (defaults != 0 && out.find("\\continued{", defaults) < format) {
    SetTagValue(&out, defaults, "\\continued{", "1");
  } else {
    out.insert(format, std::string(kDefaultsSection) + "\n\\continue{0}\n\\continued{1}\n");
  }
  out += SectionHead(storyFile, "%Headline1");
  out += std::string(kMatterTag) + headline + "}EndOfMatter\n";
  out += SectionHead(storyFile, "%Bodytext");
  out += std::string(kMatterTag) + matter + "}EndOfMatter";
  return out;
}

bool IsContinuationPart(const std::string& storyFile) {
  return story_text::FindSection(storyFile, kDefaultsSection) != 0 &&
         story_text::PlainTagValue(storyFile, kDefaultsSection, "\\continued") == "1";
}

std::string SectionMatter(const std::string& file, const std::string& section) {
  size_t at = story_text::FindSection(file, section);
  if (at == 0) return std::string();
  size_t matter = file.find(kMatterTag, at);
  if (matter == std::string::npos) return std::string();
  size_t start = matter + kMatterTag.size();
  size_t end = file.find("}E", start);
  return file.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace folio
