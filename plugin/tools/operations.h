// The layout tools that commands and raw messages lead to. Each answers a whole number (non-zero for
// success); none throws.
#ifndef FOLIOSET_PLUGIN_TOOLS_OPERATIONS_H_
#define FOLIOSET_PLUGIN_TOOLS_OPERATIONS_H_

#include <cstdint>
#include <string>

#include "sdk/host_services.h"

namespace folio {

// Rules along one side of a box: width in points, distance in inches, extended for ad rules.
int32_t CreateTopLine(BoxHandle box, double width, double distance, bool extended);
int32_t CreateBottomLine(BoxHandle box, double width, double distance, bool extended);
int32_t CreateLeftLine(BoxHandle box, double width, double distance, bool extended);
int32_t CreateRightLine(BoxHandle box, double width, double distance, bool extended);
// Re-widths the selected story group or box to a number of columns (1, 1.5, ... 8).
int32_t ChangeColumn(double columns);
// The crosser follow-up of a column change: resize by a factor, then the position step.
int32_t ResizeCrosser(BoxHandle box, double factor);
int32_t StepCrosserPosition(int32_t step);
// Adjusts the selected box to a whole number of columns.
int32_t AdjustColumn(int32_t columns);
int32_t FitBoxToText(BoxHandle box);
int32_t FitBoxToImage();
// Cabinet picture (withHead 1) or caption photo (0) on the selected box.
int32_t CreateCabinet(int32_t withHead);
int32_t CreateBoxNews(BoxHandle box);
// Steps the selected group to its next colour scheme (mode 0 crosser, 1 subhead, 3 box-news body,
// 4 box-news frame).
int32_t ApplyColourScheme(int32_t mode);
// Builds the colour-scheme ring from the settings' colour option lists (when a page is opened).
int32_t LoadColourSchemes();

// Crossers and subheads, as the story flow builds them.
// Background, style sheet, bullets and height of a crosser's text box.
int32_t FormatCrosser(BoxHandle box);
// Places the slug (and its head) of the selected crosser group at the body's right end.
int32_t SetCrosserPosition();
// Re-widths the slug (and its head) of the selected crosser group to a number of column widths.
int32_t SetSlugWidth(BoxHandle box, double columns);
// Background, height and style sheet (by the story's column count) of a subhead box; empties the
// shoulder text.
int32_t FormatSubhead(BoxHandle box, double storyColumns, std::string* shoulderText);
// Moves the shoulder head and the subhead of the selected story group below the first headline.
int32_t ShoulderDown();
// Moves the story body of the selected group up under the first headline.
int32_t CloseUpUnderHeadline();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_TOOLS_OPERATIONS_H_
