// Fitting boxes to their text and to their pictures.
#include "plugin/tools/fitting.h"

#include <cmath>
#include <cstdlib>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/tool_frame.h"
#include "sdk/fixed.h"

namespace folio {
namespace tools {

namespace {

constexpr const char* kFitTextTitle = "FitBoxtoText";
constexpr const char* kFitImageTitle = "FitBoxtoimage";

struct Allowance {
  int size;
  double t;
};
constexpr Allowance kHeadlineTable[] = {{12, 8},    {16, 9},  {17, 9},  {18, 9},  {26, 15},
                                        {27, 15},   {28, 15}, {34, 11}, {35, 11}, {36, 11},
                                        {37, 11.5}, {38, 12}, {40, 12}, {41, 12}, {42, 13}};

// Moves the bottom edge by delta and applies the record. False when the host refuses it (the record
// keeps the last accepted bottom).
bool MoveBottom(const Record& record, BoxHandle box, int32_t delta) {
  record->bottom += delta;
  if (record.ApplyTo(box)) return true;
  record->bottom -= delta;
  return false;
}

// Skips the 3-point steps that cannot end the loop: the box's bottom goes straight to the last step
// before the height the text needs (the host's measure), when the marker there is still the one the
// loop runs on. The steps are those the loop would take, so the fitted height is the same; where the
// measure is off (several columns, runaround) the marker check sends the loop back to its start.
// Growing stops short of the page's height (limit), as the loop does.
void SkipSteps(const Record& record, BoxHandle box, int32_t marker, int32_t limit) {
  int32_t needed = Host().TextHeight(box);
  const int32_t height = record->bottom - record->top;
  if (needed <= 0) return;
  if (marker == kLinesOverflow && limit > 0 && needed > limit) needed = limit;
  const int32_t gap = marker == kLinesOverflow ? needed - height : height - needed;
  const int32_t steps = gap / kFitStep - 1;
  if (steps <= 0) return;
  const int32_t start = record->bottom;
  if (MoveBottom(record, box, marker == kLinesOverflow ? steps * kFitStep : -steps * kFitStep) &&
      Host().GetLastLineMarker(box) == marker)
    return;
  record->bottom = start;
  record.ApplyTo(box);
}

}  // namespace

double HeadlineAllowance(double fontSize) {
  int size = static_cast<int>(fontSize);
  const Allowance* best = &kHeadlineTable[0];
  for (const Allowance& a : kHeadlineTable) {
    if (std::abs(a.size - size) < std::abs(best->size - size)) best = &a;
  }
  return best->t;
}

double HeadlineHeight(int32_t lines, double fontSize) {
  double l = lines;
  return 12 + l * (0.84 * fontSize + HeadlineAllowance(fontSize) - (l - 1));
}

}  // namespace tools

using namespace tools;

int32_t FitBoxToText(BoxHandle box) {
  if (box == 0) box = Host().GetCurrentBox();
  if (box == 0) return 0;
  if (Host().IsBoxGrouped(box)) {
    if (!OnFirstPage(box, kFitTextTitle)) return 0;
    ShowInformation("Selected Box is a Group Box, Please Select Individual Box", "Information");
    return 0;
  }
  Record record = Record::Of(box);
  if (!record || record->shape == kShapeLine || record->content != kContentText) return 0;
  if (!OnFirstPage(box, kFitTextTitle)) return 0;

  // A text that can never fit (a column narrower than a letter) stops growing at the page's height;
  // an empty text stops shrinking at one step.
  int32_t pageWidth = 0, pageHeight = 0;
  Host().GetPageSize(&pageWidth, &pageHeight);
  int32_t marker = Host().GetLastLineMarker(box);
  if (marker == kLinesOverflow || marker == kLinesSpaceBelow) SkipSteps(record, box, marker, pageHeight);
  if (marker == kLinesOverflow) {
    while (Host().GetLastLineMarker(box) == kLinesOverflow) {
      if (pageHeight > 0 && record->bottom - record->top >= pageHeight) break;
      if (!MoveBottom(record, box, kFitStep)) break;
    }
  } else if (marker == kLinesSpaceBelow) {
    while (Host().GetLastLineMarker(box) == kLinesSpaceBelow) {
      if (record->bottom - record->top <= kFitStep) break;
      if (!MoveBottom(record, box, -kFitStep)) break;
    }
    record->bottom += kFitMargin;
  }

  const LayoutTools& modes = State().tools;
  // The headline table counts the lines of the fitted box, not those of the last (overflowing) step.
  if (modes.headlineMode) record.ApplyTo(box);
  if (modes.crosserMode) {
    // The trim takes the room a shrunk box keeps under its text; on a box that had to grow it would
    // hide the last line, and is left out.
    record->bottom -= kCrosserTrim;
    if (record.ApplyTo(box) && Host().GetLastLineMarker(box) == kLinesOverflow)
      record->bottom += kCrosserTrim;
  }
  if (modes.headlineMode) {
    double size = 0;
    if (!Host().GetTextAttribute(box, 0, kAttrSize, &size)) size = 0;
    record->bottom = record->top + Fixed::fromPoints(HeadlineHeight(Host().GetLineCount(box), size));
  }
  if (modes.captionMode) record->bottom += Fixed::fromPoints(modes.currentColumns == 1.0 ? 3 : 5);
  return record.ApplyTo(box) ? 1 : 0;
}

int32_t FitBoxToImage() {
  BoxHandle box = Host().GetCurrentBox();
  if (box == 0) return 0;
  Record record = Record::Of(box);
  if (!record || record->shape == kShapeLine || record->content != kContentPicture) return 0;
  if (!OnFirstPage(box, kFitImageTitle)) return 0;
  int32_t width = 0, height = 0;
  if (!Host().GetPictureSize(box, &width, &height)) return 0;
  // The picture as it shows: its own size at the box's picture scale, placed at the box's corner.
  width = static_cast<int32_t>(static_cast<int64_t>(width) * record->pictureScaleX / Fixed::kPoint);
  height = static_cast<int32_t>(static_cast<int64_t>(height) * record->pictureScaleY / Fixed::kPoint);
  LayoutTools& tools = State().tools;
  tools.lastPictureHeight = height;
  tools.lastPictureWidth = width;
  record->bottom = record->top + height;
  record->right = record->left + width;
  record->pictureOffsetX = record->pictureOffsetY = 0;
  // This host redraws a box whenever its record changes: nothing more to ask for.
  return record.ApplyTo(box) ? 1 : 0;
}

}  // namespace folio
