// The story-removal check: the user is deleting the selected box of a plug-in page (the raw Delete or
// Backspace key, before the host deletes it). A story leaves the page with its body box: each story
// whose "BODYTEXT" box is the selected box, or a box of the selected group, is released and its
// continuation part deleted. Headline, slug, caption, picture and rule boxes deleted without their
// body leave the story on the page. When a continuation part of one of those stories is flown, the
// whole deletion is refused before anything changes: the user is told, and the host's delete veto
// (event 62) keeps the box.
#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/continuation_records.h"
#include "plugin/stories/operations.h"
#include "plugin/stories/story_release.h"

namespace folio {

namespace {

struct StoryBody {
  BoxHandle box = 0;
  BoxTag tag;
};

// The story body boxes among the box and, for a group, its members at every level; one per story
// and version.
void CollectStoryBodies(BoxHandle box, std::vector<StoryBody>* bodies) {
  if (box == 0) return;
  if (Host().IsBoxGrouped(box)) {
    int32_t count = Host().GetGroupMembers(box, nullptr, 0);
    std::vector<BoxHandle> members(static_cast<size_t>(count > 0 ? count : 0));
    if (!members.empty()) Host().GetGroupMembers(box, members.data(), count);
    for (BoxHandle member : members) CollectStoryBodies(member, bodies);
    return;
  }
  StoryBody body{box, {}};
  if (!ReadBoxTagValues(box, kScopeContent, &body.tag) || !SameName(body.tag.element, element::kBodyText) ||
      body.tag.storyCode.empty())
    return;
  for (const StoryBody& known : *bodies) {
    if (SameName(known.tag.storyCode, body.tag.storyCode) && known.tag.version == body.tag.version) return;
  }
  bodies->push_back(body);
}

// Whether `box` is `outer` or lies inside it (a member of its group at any level).
bool IsWithin(BoxHandle box, BoxHandle outer) {
  if (box == outer) return true;
  if (outer == 0 || !Host().IsBoxGrouped(outer)) return false;
  int32_t count = Host().GetGroupMembers(outer, nullptr, 0);
  std::vector<BoxHandle> members(static_cast<size_t>(count > 0 ? count : 0));
  if (!members.empty()) Host().GetGroupMembers(outer, members.data(), count);
  for (BoxHandle member : members) {
    if (IsWithin(box, member)) return true;
  }
  return false;
}

// The pictures and captions the flow placed beside the story's body stand outside its group: they
// go with the body, or a new flow of the story would place them a second time.
void RemoveStoryPictures(const std::string& code, BoxHandle deleted) {
  std::vector<BoxHandle> doomed;
  for (BoxHandle b = Host().FirstBox(1, 1); b != 0; b = Host().NextBox(b, 1)) {
    BoxTag tag;
    if (!ReadBoxTagValues(b, kScopeContent, &tag) || !SameName(tag.storyCode, code)) continue;
    if (!SameName(tag.element, element::kStoryPicture) && !SameName(tag.element, element::kCaption)) continue;
    if (!IsWithin(b, deleted)) doomed.push_back(b);
  }
  for (BoxHandle b : doomed) Host().DeleteBox(b, 0);
}

}  // namespace

int32_t CheckStoryRemoval(BoxHandle box) {
  std::vector<StoryBody> bodies;
  CollectStoryBodies(box, &bodies);
  if (bodies.empty()) return 0;
  const uint32_t edition = State().page.editionCode;
  for (const StoryBody& body : bodies) {
    if (ContinuationGoesWith(body.box, body.tag, ContinuationRule::kWithBody) &&
        IsContinuationFlown(body.tag.storyCode, edition)) {
      RefuseFlownContinuation();
      return 0;
    }
  }
  for (const StoryBody& body : bodies) {
    if (!ReleaseStoryOfBox(body.box, body.tag, ContinuationRule::kWithBody)) return 0;
    RemoveStoryPictures(body.tag.storyCode, box);
  }
  // The page is saved once the host has deleted the box (event 71), so that the page on disk no
  // longer holds the stories the database now has open.
  State().story.storyBoxDeleted = true;
  return 1;
}

}  // namespace folio
