// Story formats the flow refuses, and the value it names.
#include "plugin/stories/format_limits.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

TEST(FormatLimitsTest, OutOfRangeValuesAreNamed) {
  static const struct {
    const char* format;  // the %Storyformat section's tags
    int bodyColumns;
    const char* named;  // empty: can be laid out
  } kCases[] = {
      {"\\ColumnWidth{1.3766\"}\n\\Gutter{0.141\"}\n\\Headlines{3}\n\\Slugs{1}\n\\LinesPerColumn{1000}\n", 8, ""},
      // No width read: the flow's own refusal ("Unable To Flow Story"), not this one.
      {"\\Headlines{1}\n", 2, ""},
      {"\\LinesPerColumn{4000}\n", 2, "\\LinesPerColumn{4000} (1 to 1000)"},
      {"\\LinesPerColumn{-14}\n", 2, "\\LinesPerColumn{-14} (1 to 1000)"},
      {"\\LinesPerColumn{0}\n", 2, "\\LinesPerColumn{0} (1 to 1000)"},
      {"\\LinesPerColumn{99999999999999999999999}\n", 2, "\\LinesPerColumn{99999999999999999999} (1 to 1000)"},
      {"\\LinesPerColumn{14}\n", 2000, "column count 2000 (1 to 20)"},
      {"\\LinesPerColumn{14}\n", 0, "column count 0 (1 to 20)"},
      {"\\Headlines{10000}\n", 2, "\\Headlines{10000} (0 to 9)"},
      {"\\Headlines{-1}\n", 2, "\\Headlines{-1} (0 to 9)"},
      {"\\Slugs{12}\n", 2, "\\Slugs{12} (0 to 9)"},
      {"\\ColumnWidth{25\"}\n", 2, "\\ColumnWidth{25\"} (0 to 20 inches)"},
      {"\\ColumnWidth{-1.5\"}\n", 2, "\\ColumnWidth{-1.5\"} (0 to 20 inches)"},
      {"\\ColumnWidth{1.5\"}\n\\Gutter{-0.2\"}\n", 2, "\\Gutter{-0.2\"} (0 to 5 inches)"},
  };
  for (const auto& c : kCases) {
    const std::string file = std::string("x%Storyformat\n") + c.format + "%Bodytext\n\\Matter{b}EndOfMatter\n";
    StoryFormat format;
    story_text::ReadFormat(file, &format);
    EXPECT_EQ(FormatOutOfRange(file, format, c.bodyColumns), c.named) << c.format;
  }
}

}  // namespace
}  // namespace folio
