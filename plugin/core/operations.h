// The operations the menu commands and raw messages lead to, owned by the areas named beside them.
// Each answers a whole number (non-zero for success) or nothing; none throws. The ones not built yet
// are defined in pending_operations.cc, where they do nothing and answer 0.
#ifndef FOLIOSET_PLUGIN_CORE_OPERATIONS_H_
#define FOLIOSET_PLUGIN_CORE_OPERATIONS_H_

#include <cstdint>
#include <string>

#include "plugin/sdk/host_services.h"

namespace folio {

// ---- Stories --------------------------------------------------------------------------------------
// Sets the page's stories' flow flags back: first "N", then "Y" (defined with the pending handlers).
void ResetPageFlowFlags();
// The story-removal check on a box the user is deleting.
int32_t CheckStoryRemoval(BoxHandle box);
// Whether the story palette is the active window.
bool IsStoryPaletteActive();
// Whether a story is chosen in the palette for flowing at the next click.
bool IsPaletteStoryChosen();
// Starts the flow of the chosen story at a click (page point, whole points).
int32_t StartStoryFlowAtClick(int32_t x, int32_t y);
// "&Discontinue News" on the selected story group (or none).
int32_t DiscontinueStory();

// ---- Ads ------------------------------------------------------------------------------------------
// Removes the ad boxes the page record lists from the previous ad flow, when its ad dummy file
// still exists.
int32_t RemovePreviousAdBoxes();
// Flows the ads of one page from an ad dummy file.
int32_t FlowAds(const std::string& adDummyPath, int32_t logicalPageNo);

// ---- Pages ----------------------------------------------------------------------------------------
// The page switch's open: non-zero when the page was opened and stamped.
int32_t SwitchPage(const std::string& pageNumber, const std::string& pageTitle);
// Releases the page for production.
int32_t ReleasePage(uint32_t editionCode, uint32_t pageId);
// The center desk's release, with the document's path on the server.
int32_t CenterDeskReleasePage(uint32_t editionCode, uint32_t pageId, const std::string& serverPath);
// The e-paper command: EPS export, copy to the server, size check.
int32_t SavePageWithEps();
// The save-on-server command: copy to the server, give the page back, close the page state.
int32_t SavePageAndClose();

// ---- Layout tools ---------------------------------------------------------------------------------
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

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_OPERATIONS_H_
