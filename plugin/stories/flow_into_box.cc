// The whole story flown into the selected body box, one element after another.
#include <strings.h>

#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/element_text.h"
#include "plugin/stories/in_the_way.h"
#include "plugin/stories/page_agreement.h"
#include "plugin/stories/story_flow.h"
#include "plugin/stories/story_release.h"
#include "plugin/stories/tagged_text.h"
#include "plugin/tools/operations.h"
#include "win32/windows.h"

namespace folio {

namespace {

void Error(const char* text) { ShowMessage(text, "Error"); }

// Flags Y, D and T, in any case, count as placed; any other flag, empty included, lets the story
// flow.
bool Placed(const std::string& flag) {
  return strcasecmp(flag.c_str(), "Y") == 0 || strcasecmp(flag.c_str(), "D") == 0 ||
         strcasecmp(flag.c_str(), "T") == 0;
}

}  // namespace

// Each refusal returns 0, in this order: no box, a non-text box, a box not tagged as body text,
// empty story text, a story already placed, or a continuation part refused. A cabinet picture box
// hands over to CreateCabinet instead. Only after these checks is the user asked about replacing a
// story the box already holds.
int32_t FlowStoryIntoBox(const std::string& code, int32_t version, const std::string& text) {
  BoxHandle box = Host().GetCurrentBox();
  if (box == 0) return 0;
  BoxTag tag;
  bool tagged = ReadAnyBoxTag(box, &tag);
  if (tagged && SameName(tag.element, element::kCabinetPicture)) return CreateCabinet(0);
  FolioBoxRecord* r = Host().GetBoxRecord(0, box, 0);
  bool isText = r != nullptr && r->content == kContentText;
  if (r != nullptr) Host().ReleaseBoxRecord(r, 0);
  if (!isText) {
    // The click landed on something already on the page: say what, and how to flow the story.
    Error(("Story " + code + " cannot be flowed here: the spot is taken by " + WhatIsInTheWay(box) +
           ". Click on an empty spot of the page, or select a body box to flow the story into it.")
              .c_str());
    return 0;
  }
  // An untagged text box is refused here too.
  if (!tagged || !SameName(tag.element, element::kBodyText)) {
    Error("Selected Box is not a matter box");
    return 0;
  }
  // The story must be free to flow before the box gives up the story it holds.
  if (text.empty()) return 0;
  const StoryFlag placed = ReadStoryFlag(code, version);
  if (Placed(placed.flag)) {
    const uint32_t edition = State().page.editionCode;
    Error(("Story " + code + " is already placed on page " +
           std::to_string(db::LogicalPageNumber(edition, std::to_string(placed.page))) + ".")
              .c_str());
    return 0;
  }
  if (!MayFlowContinuationPart(code)) return 0;
  if (!tag.storyCode.empty()) {
    if (!AskYesNo(
            "Selected Box Already Contains a Story. Do You Want To Flow New Story in to it and Unlock The "
            "Old Story?",
            "FolioSet Ver(2.0)"))
      return 0;
    // The old story is released before its text is cleared; when the release fails, the box keeps
    // both its text and its story.
    if (!ReleaseStoryOfBox(box, tag, ContinuationRule::kKeepForMatterBox)) return 0;
    Host().SetTextSelection(box, 0, Host().GetTextLength(box));
    // Replacing the whole text with an empty string empties the box, and the body sheet is
    // reapplied so the import starts from it.
    Host().InsertText(box, "");
    ApplyStyleSheetToBox(box, settings::Read(settings::kStorySettingsStoryStyleSheet));
  }
  ElementStyle style;
  story_text::ReadStyle(text, "%Bodytext", &style);
  // The story is taken before the box gets it: another workstation may have flown it since.
  const StoryTake take = TakeStory(code, version, false, false);
  if (take.result == StoryTake::kFlown) ReportStoryTakenElsewhere(take.flownPage);
  // Any result other than taken returns 0; only the flown case shows a message.
  if (take.result != StoryTake::kTaken) return 0;
  // The tag is written only after the take succeeds, so the box names only a story it holds.
  WriteBoxTag(box, kScopeContent, element::kBodyText, code, version);
  // The first headline, second headline and first slug are each converted with their own style and
  // imported, each followed by a newline from the enter file. A section that fails to convert
  // still gets its newline.
  for (const char* section : {"%Headline1", "%Headline2", "%Slug1"}) {
    ElementStyle es;
    story_text::ReadStyle(text, section, &es);
    if (ConvertMatterOf(text, es, section)) ImportElementText(box, kTaggedTextFile);
    if (WriteWorkingFile(kEnterFile, "\n", "Error in Opening TTG File")) ImportElementText(box, kEnterFile);
  }
  // The body is converted with the style read earlier and imported last. The result is 1 even when
  // this conversion or the import fails.
  if (ConvertMatterOf(text, style, "%Bodytext")) ImportElementText(box, kTaggedTextFile);
  return 1;
}

}  // namespace folio
