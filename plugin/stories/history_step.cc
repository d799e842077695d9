#include "plugin/stories/history_step.h"

#include <string>
#include <utility>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/working_save.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/handlers.h"
#include "plugin/stories/page_agreement.h"

namespace folio {

namespace {

struct StoryOnPage {
  std::string code;
  int32_t version = 0;
};

// The stories whose body box the front document holds, each once.
std::vector<StoryOnPage> StoriesWithBodies() {
  std::vector<StoryOnPage> stories;
  for (BoxHandle box = Host().FirstBox(1, 1); box != 0; box = Host().NextBox(box, 1)) {
    BoxTag tag;
    if (!ReadBoxTagValues(box, kScopeContent, &tag) || !SameName(tag.element, element::kBodyText) ||
        tag.storyCode.empty())
      continue;
    bool seen = false;
    for (const StoryOnPage& s : stories) seen = seen || (s.code == tag.storyCode && s.version == tag.version);
    if (!seen) stories.push_back({tag.storyCode, tag.version});
  }
  return stories;
}

}  // namespace

bool KeepStoriesInStep(uint32_t edition, uint32_t page) {
  // A cut whose continuation part went (a Continue Story undone, then redone; a Discontinue News
  // undone) would name a part no page can flow; a whole body whose part is flown (a Continue Story
  // undone after its part was flown) would print its text twice: the step is not taken.
  const ContinuationMismatch mismatch = FindContinuationMismatch(edition);
  if (mismatch.kind == ContinuationMismatch::kCutWithoutPart) {
    ShowMessage("Story " + mismatch.code + " would be cut for a continuation whose part is no longer stored. " +
                    "This step is not taken: continue the story again with Continue Story.",
                "Continue Story");
    return false;
  }
  if (mismatch.kind == ContinuationMismatch::kWholeWithFlownPart) {
    ShowMessage(kFlownContinuationRefusal, "Error");
    return false;
  }
  std::vector<StoryOnPage> taken;
  bool refused = false;
  for (const StoryOnPage& story : StoriesWithBodies()) {
    // Only a story assigned here and not marked ('N') was given back by an earlier step; one held
    // in a release ('D') or sent on ('T') is left to what is under way.
    if (ReadFlagOnPage(story.code, story.version, edition, page) != "N") continue;
    const StoryTake take = TakeStory(story.code, story.version, true, State().dialect != DbDialect::kOracle);
    if (take.result == StoryTake::kTaken) {
      taken.push_back(story);
      LogPageStory("story " + story.code + " version " + std::to_string(story.version) +
                   " taken again: its body came back on edition " + std::to_string(edition) + " page " +
                   std::to_string(page) + " by undo or redo");
      continue;
    }
    if (take.result == StoryTake::kFlown) ReportStoryTakenElsewhere(take.flownPage);
    if (take.result == StoryTake::kSimilarFlown)
      ShowInformation("Similar Story of this Story is ALREADY FLOWN", "Similar Story Flown.");
    refused = true;
    break;
  }
  if (refused) {
    // The step is taken back: what it took is given back again, so the newsroom is as before it.
    for (const StoryOnPage& story : taken) ReleaseStoryFromPage(story.code, story.version);
    return false;
  }
  const int released = ReleaseStoriesMissingFromPage(edition, page);
  // A Continue Story undone leaves a stored part the body no longer cuts: the part goes (unless it
  // is flown), as at an open; a cut redone without its part gets the body's whole text back.
  RepairContinuedBodies(edition);
  State().stories.refreshRows = true;
  // The page file follows the marks, as after a flow: an open of the saved page finds them agreeing.
  if (released > 0 || !taken.empty()) SaveWhileWorking();
  return true;
}

int32_t OnHistoryStep(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  LoadPageState();
  const CurrentPage& current = State().page;
  if (!IsValidPage(current.editionCode, current.pageId) || !IsInPageLocation()) return 0;
  // The marks are the page holder's: a page given back (or taken over) is another workstation's to
  // keep in step, and its steps here stay on this workstation as its saves do.
  PageRef ref;
  if (!PageInFront(&ref) || HoldingOf(ref) != Holding::kHeld) return 0;
  if (!KeepStoriesInStep(current.editionCode, current.pageId)) record->reply = 1;
  return 0;
}

}  // namespace folio
