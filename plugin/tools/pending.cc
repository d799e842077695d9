// What this area has not built yet. Each answers 0 (nothing chosen, nothing done) and does nothing,
// so that the host's events and the commands reach a named call; the area replaces these as it lands.
#include "plugin/tools/handlers.h"
#include "plugin/tools/operations.h"

namespace folio {

int32_t OnBoxNewsDialogEvent(FolioEventRecord*) { return 0; }
int32_t CreateTopLine(BoxHandle, double, double, bool) { return 0; }
int32_t CreateBottomLine(BoxHandle, double, double, bool) { return 0; }
int32_t CreateLeftLine(BoxHandle, double, double, bool) { return 0; }
int32_t CreateRightLine(BoxHandle, double, double, bool) { return 0; }
int32_t ChangeColumn(double) { return 0; }
int32_t ResizeCrosser(BoxHandle, double) { return 0; }
int32_t StepCrosserPosition(int32_t) { return 0; }
int32_t AdjustColumn(int32_t) { return 0; }
int32_t FitBoxToText(BoxHandle) { return 0; }
int32_t FitBoxToImage() { return 0; }
int32_t CreateCabinet(int32_t) { return 0; }
int32_t CreateBoxNews(BoxHandle) { return 0; }
int32_t ApplyColourScheme(int32_t) { return 0; }
int32_t LoadColourSchemes() { return 0; }
int32_t FormatCrosser(BoxHandle) { return 0; }
int32_t SetCrosserPosition() { return 0; }
int32_t SetSlugWidth(BoxHandle, double) { return 0; }
int32_t FormatSubhead(BoxHandle, double, std::string* shoulderText) {
  if (shoulderText != nullptr) shoulderText->clear();
  return 0;
}
int32_t ShoulderDown() { return 0; }
int32_t CloseUpUnderHeadline() { return 0; }

}  // namespace folio
