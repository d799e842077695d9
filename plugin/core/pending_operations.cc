// Operations of areas not built yet. Each does nothing and answers 0 (nothing chosen, nothing done),
// so that commands reach a named call; the owning areas replace these as they land.
#include "plugin/core/operations.h"

namespace folio {

// Stories.
int32_t CheckStoryRemoval(BoxHandle) { return 0; }
bool IsStoryPaletteActive() { return false; }
bool IsPaletteStoryChosen() { return false; }
int32_t StartStoryFlowAtClick(int32_t, int32_t) { return 0; }
int32_t DiscontinueStory() { return 0; }
// Ads.
int32_t RemovePreviousAdBoxes() { return 0; }
int32_t FlowAds(const std::string&, int32_t) { return 0; }
// Pages.
int32_t SavePageWithEps() { return 0; }
int32_t SavePageAndClose() { return 0; }
// Layout tools.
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

}  // namespace folio
