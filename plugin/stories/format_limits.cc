#include "plugin/stories/format_limits.h"

#include <cerrno>
#include <cstdlib>

namespace folio {

namespace {

std::string Range(const std::string& tag, const std::string& value, const std::string& range) {
  return "\\" + tag + "{" + value + "} (" + range + ")";
}

std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string FormatOutOfRange(const std::string& storyFile, const StoryFormat& format, int bodyColumns) {
  const std::string s = "%Storyformat";
  // Lines per column are read whole (the flow's reader takes the value uncut): a number past what an
  // int holds is out of range too.
  const std::string lines = story_text::PlainTagValue(storyFile, s, "\\LinesPerColumn");
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(lines.c_str(), &end, 10);
  if (!lines.empty() && (errno == ERANGE || n < 1 || n > kMaxLinesPerColumn))
    return Range("LinesPerColumn", lines.substr(0, story_text::kValueLength), "1 to 1000");
  if (bodyColumns < 1 || bodyColumns > kMaxBodyColumns)
    return "column count " + std::to_string(bodyColumns) + " (1 to " + std::to_string(kMaxBodyColumns) + ")";
  if (format.headlines < 0 || format.headlines > kMaxHeadlines)
    return Range("Headlines", std::to_string(format.headlines), "0 to 9");
  if (format.slugs < 0 || format.slugs > kMaxSlugs) return Range("Slugs", std::to_string(format.slugs), "0 to 9");
  // A width of 0 (none read) is the flow's own refusal: no body box can be made.
  if (format.columnWidth < 0 || format.columnWidth > kMaxColumnInches)
    return Range("ColumnWidth", Number(format.columnWidth) + "\"", "0 to 20 inches");
  if (!(format.gutter >= 0 && format.gutter <= kMaxGutterInches))
    return Range("Gutter", Number(format.gutter) + "\"", "0 to 5 inches");
  return std::string();
}

}  // namespace folio
