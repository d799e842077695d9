// The story format's numbers a flow can lay out: a story file may say anything, but a body of 4000
// lines a column or 2000 columns reaches far off the page (or past what a length can hold), a
// negative count turns a box inside out, and 10000 headlines make 10000 boxes.
#ifndef FOLIOSET_PLUGIN_STORIES_FORMAT_LIMITS_H_
#define FOLIOSET_PLUGIN_STORIES_FORMAT_LIMITS_H_

#include <string>

#include "plugin/stories/story_file.h"

namespace folio {

inline constexpr int kMaxLinesPerColumn = 1000;
inline constexpr int kMaxBodyColumns = 20;
inline constexpr int kMaxHeadlines = 9;
inline constexpr int kMaxSlugs = 9;
inline constexpr double kMaxColumnInches = 20;
inline constexpr double kMaxGutterInches = 5;

// The first value of the story file's format (or the body's column count) out of range, as the
// user should read it ("\LinesPerColumn{4000} (1 to 1000)"); empty when all can be laid out.
std::string FormatOutOfRange(const std::string& storyFile, const StoryFormat& format, int bodyColumns);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_FORMAT_LIMITS_H_
