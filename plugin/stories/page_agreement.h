// What the open of a page checks so that the page and the database agree again after a flow, a
// continuation or a discontinuation that stopped part way (a crash, a save that failed): a step
// changes the database first and the page is saved after it, so what the page file lacks is the
// step's later half.
//
// Each repair writes a line to "pagestorylog.txt" in the page log folder ("Layoutpagelog").
#ifndef FOLIOSET_PLUGIN_STORIES_PAGE_AGREEMENT_H_
#define FOLIOSET_PLUGIN_STORIES_PAGE_AGREEMENT_H_

#include <cstdint>
#include <string>

namespace folio {

// Every story marked flown ('Y') on the page whose body box the front document does not hold is
// released ('Y' -> 'D' -> 'N'): its flow was taken but the page with its boxes was never saved, or
// an undo took its boxes off. Answers how many were released.
int ReleaseStoriesMissingFromPage(uint32_t edition, uint32_t page);

// Every body box of the front document whose note and stored continuation part disagree is brought
// back to the story as it was before it was continued: a part without the body's cut (the page was
// not saved after the part was stored), a cut without its part (a discontinuation whose page was
// not saved), or a cut that is not the part's (a second continuation whose page was not saved). The
// body gets its kept text back and the part's rows go, unless the part is flown (then both stay and
// the log says so). The page is saved when a body changed.
void RepairContinuedBodies(uint32_t edition);

// A body box of the front document that an undo or redo left out of step with its continuation
// part in a way no repair may mend: a cut whose part is no longer stored, or a whole body whose part
// is flown (its text would stand on two pages).
struct ContinuationMismatch {
  enum Kind { kNone, kCutWithoutPart, kWholeWithFlownPart } kind = kNone;
  std::string code;  // the body's story
};
ContinuationMismatch FindContinuationMismatch(uint32_t edition);

// The continuations in progress (see ContinuationStep) on the page just opened are settled. Where
// the page holds the continued body, RepairContinuedBodies has made body and part agree, and the
// record ends. Where the page holds only the part, the body's page file is elsewhere: the step is
// left alone while another workstation holds that page (it may still be saving it) or this host
// made it; otherwise its workstation went before the page was saved with the cut, and the part is
// deleted (unless flown) so that it is never flown next to a body that kept its text. A cut body
// saved without its part gets its text back at the next open of its own page.
void SettleContinuationSteps(uint32_t edition, uint32_t page);

// Before a continuation part is flown on the open page: false (the user told why) while the
// continuation that made it is in progress on another workstation that holds the continued body's
// page, or when that workstation went before the page was saved with the cut (the part is then
// deleted, as the settle above deletes it). A flow of such a part would leave its text on both pages.
bool MayFlowContinuationPart(const std::string& code);

// One line to the page log folder's "pagestorylog.txt", with the workstation's date and time.
void LogPageStory(const std::string& line);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_PAGE_AGREEMENT_H_
