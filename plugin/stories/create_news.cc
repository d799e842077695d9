// "&Flow Dummy": the News Dummy dialog collects a column count and the wanted elements, writes a
// dummy story file, and the next click on the page lays the dummy out like a real story (its line
// breaks kept, no database row, empty picture boxes of the size asked for).
#include <cstdlib>
#include <string>

#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/handlers.h"
#include "plugin/stories/story_file.h"
#include "plugin/stories/story_flow.h"
#include "sdk/fixed.h"

namespace folio {

namespace {

namespace item = dialogs::news_dummy;

// Any nonzero state the host reports counts as checked.
bool Checked(int32_t dialog, int32_t id) { return Host().GetItemCheck(dialog, id) != 0; }

// strtod reads text that does not start with a number as 0, which the callers' "<= 0" checks then
// refuse.
double Number(int32_t dialog, int32_t id) {
  char text[64] = {};
  Host().GetItemText(dialog, id, text, sizeof text);
  return std::strtod(text, nullptr);
}

// Checks run in order and stop at the first failure with its own message, leaving the dialog open
// for correction; only when all pass is the dummy file written, the pending state stored and the
// dialog closed.
void OnOk(int32_t dialog) {
  char columnsText[16] = {};
  Host().GetItemText(dialog, item::kColumnsCombo, columnsText, sizeof columnsText);
  // atoi gives 0 for empty or non-numeric text, so that falls into the "< 1" refusal too.
  int columns = std::atoi(columnsText);
  if (columns < 1) {
    ShowMessage("Please Specify Columns For Story", "Story Columns");
    return;
  }
  const bool storyPicture = Checked(dialog, item::kStoryPictureCheck);
  const bool captionPicture = Checked(dialog, item::kCaptionPictureCheck);
  const bool adPicture = Checked(dialog, item::kAdPictureCheck);
  double height = Number(dialog, item::kPictureHeightItem), width = Number(dialog, item::kPictureWidthItem);
  // Height and width are checked only when some picture is wanted; otherwise whatever the fields
  // hold is not validated.
  if (storyPicture || captionPicture || adPicture) {
    if (height <= 0) {
      ShowMessage("PLease Enter a Valid Picture Height", "Picture Height");
      return;
    }
    if (width <= 0) {
      ShowMessage("PLease Enter a Valid Picture width", "Picture Height");
      return;
    }
  }
  const bool headline = Checked(dialog, item::kHeadlineCheck);
  const bool oneLine = Checked(dialog, item::kOneLineRadio), twoLines = Checked(dialog, item::kTwoLinesRadio);
  // A headline needs one of the two line radios; below, two lines is written only for the second
  // radio and one line for everything else.
  if (headline && !oneLine && !twoLines) {
    ShowMessage("Please Select Headline.", "Story Columns");
    return;
  }
  const bool story = Checked(dialog, item::kStoryCheck), subhead = Checked(dialog, item::kSubHeadCheck),
             intro = Checked(dialog, item::kIntroBoxCheck);
  if (!headline && !story && !subhead && !intro) {
    ShowMessage("Please Select Atleast one of the Headline/Story/SubHead/IntroBox.", "Story Columns");
    return;
  }
  const bool secondHeadline = Checked(dialog, item::kSecondHeadlineCheck);
  const bool secondLine = Checked(dialog, item::kSecondLineCheck);
  // A second line belongs to a second headline; a second headline to a first one.
  if ((secondLine && !secondHeadline) || (secondHeadline && !headline)) {
    ShowMessage("The Option Which You Have Taken is Not Allowed.", "News Dummy");
    return;
  }
  // When the file is not written, nothing is marked pending and the dialog stays open.
  if (!WriteDummyStoryFile(kDummyStoryFile, columns, twoLines ? 2 : 1,
                           Checked(dialog, item::kBodySecondLineCheck), subhead, secondHeadline, secondLine))
    return;
  StoriesState& stories = State().stories;
  stories.dummyPending = true;
  stories.dummyColumns = columns;
  // The height is zeroed when no picture is wanted. The count below is what FlowDummyAtClick
  // tests: story and ad pictures checked give 2.
  stories.dummyPictureHeight = (storyPicture || captionPicture || adPicture) ? height : 0;
  stories.dummyPictureWidth = width;
  stories.dummyPictures = (storyPicture ? 1 : 0) + (captionPicture ? 1 : 0) + (adPicture ? 1 : 0);
  Host().CloseDialog(dialog, dialogs::kOkItem);
}

}  // namespace

// Only item hits are handled: OK validates and closes only on success, while Cancel closes. The
// result is 0 in every case.
int32_t OnFlowDummyDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || State().binding.host == nullptr) return 0;
  if (record->kind != kDialogItemHit) return 0;
  if (record->item == dialogs::kOkItem) OnOk(record->dialog);
  if (record->item == dialogs::kCancelItem) Host().CloseDialog(record->dialog, dialogs::kCancelItem);
  return 0;
}

// The pending mark is cleared before flowing, so a failed flow also leaves no pending dummy.
// keepLineBreaks is on only around FlowStoryAtPoint, so the dummy file's line breaks are kept for
// this flow alone.
int32_t FlowDummyAtClick(int32_t top, int32_t left) {
  StoriesState& stories = State().stories;
  stories.dummyPending = false;
  FlowRequest request;
  request.path = kDummyStoryFile;
  request.dummy = true;
  request.dummyColumns = stories.dummyColumns;
  request.bodyStyleSheet = settings::Read(settings::kStorySettingsStoryStyleSheet);
  request.top = top;
  request.left = left;
  stories.keepLineBreaks = true;
  int32_t flown = FlowStoryAtPoint(request);
  stories.keepLineBreaks = false;
  // Pictures are added only after a successful flow that asked for some and produced boxes; the
  // first flowed box is taken as the body they hang under.
  if (!flown || stories.dummyPictures == 0 || stories.flowedBoxes.empty()) return flown;
  // The picture boxes stand one beside the other under the body.
  FolioBoxRecord* body = Host().GetBoxRecord(0, stories.flowedBoxes.front(), 0);
  if (body == nullptr) return flown;
  int32_t top0 = body->bottom, left0 = body->left;
  Host().ReleaseBoxRecord(body, 0);
  // Example: width 2 inches and 3 pictures give boxes starting at left0, left0 + w and left0 + 2w,
  // each w wide and h tall, all starting at the body's bottom.
  int32_t w = Fixed::fromInches(stories.dummyPictureWidth), h = Fixed::fromInches(stories.dummyPictureHeight);
  for (int i = 0; i < stories.dummyPictures; ++i) {
    FolioBoxRecord* r = Host().NewBoxRecord(kShapeRectangle, kContentPicture, 0);
    // A record that cannot be made ends the row, and boxes already created stay on the page.
    if (r == nullptr) break;
    r->top = top0;
    r->left = left0 + i * w;
    r->bottom = top0 + h;
    r->right = left0 + (i + 1) * w;
    Host().CreateBox(r, 0, 0, 0);
    Host().ReleaseBoxRecord(r, 0);
  }
  return flown;
}

}  // namespace folio
