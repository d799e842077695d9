#include "plugin/stories/continue_story.h"

#include "plugin/stories/operations.h"

#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/working_save.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/continuation_file.h"
#include "plugin/stories/continuation_records.h"
#include "plugin/stories/overflow_matter.h"
#include "plugin/stories/story_fetch.h"
#include "plugin/stories/story_file.h"

namespace folio {

namespace {

constexpr const char* kCannotContinue = "Story Cannot Be Continued.";

bool OnFirstPage(BoxHandle box) {
  int16_t page = 0;
  return Host().GetBoxPage(box, 1, &page) && page == 1;
}

}  // namespace

int32_t ContinueStory(const std::string& pageText, const std::string& columnsText) {
  ScopedToolModeZero toolMode;
  LoadPageState();
  BoxHandle group = Host().GetCurrentBox();
  if (group == 0) return 0;
  if (!OnFirstPage(group)) {
    ShowMessage("Selected Box is not Placed On Page-1. Place It on Page-1 and Then Apply Operation.",
                "FolioSet Ver(2.0)");
    return 0;
  }
  if (!Host().IsBoxGrouped(group)) {
    ShowMessage("This box is not a group box. Story Cannot Be Continued", "Message");
    return 0;
  }
  StoryGroupBoxes boxes;
  if (!ReadStoryGroup(group, &boxes) || boxes.body == 0 || boxes.bodyTag.storyCode.empty() ||
      boxes.bodyTag.version == 0) {
    ShowMessage(kCannotContinue, "Message");
    return 0;
  }
  const std::string code = boxes.bodyTag.storyCode;
  const int32_t version = boxes.bodyTag.version;
  const uint32_t edition = State().page.editionCode;
  if (!IsTaggableStoryCode(ContinuationCode(code, edition))) return 0;

  // A body continued before gets its text back first, so that the whole text is cut anew. Its
  // part's rows stay until the new part replaces them in one unit of work; when this continuation
  // stops before that, the earlier part goes, as the body no longer gives its text away.
  std::string keptLine, keptMatter;
  bool takenBack = false;
  if (ReadContinuationNote(boxes.bodyTag.note, &keptLine, &keptMatter)) {
    if (IsContinuationFlown(code, edition)) {
      ShowMessage("The Story has already been continue. First Discontinue the Story", "Error");
      return 0;
    }
    GiveBackKeptText(boxes);
    ReadBoxTagValues(boxes.body, kScopeContent, &boxes.bodyTag);
    takenBack = true;
  }
  auto stop = [&] {
    if (takenBack) DeleteContinuationStory(code, std::to_string(edition));
    return 0;
  };

  const int32_t depth = Host().GetLineCount(boxes.body);
  std::string storyFile;
  FetchStoryFile(code, version);
  if (!ReadTextFile(kContinuedStoryFile, &storyFile) || storyFile.empty()) {
    ShowMessage("Error in Opening STY File", "Error");
    return stop();
  }
  storyFile = FromDiskLineEnds(storyFile);

  const std::string line = ContinuationLine(db::LogicalPageNumber(edition, pageText));
  const BodyCut cut = FindBodyCut(boxes.body, line);
  const std::string text = BoxText(boxes.body);
  const int32_t length = static_cast<int32_t>(text.size());
  if (text.size() < static_cast<size_t>(cut.cut) + kLeastOverflow) {
    ShowMessage("There is no text to continue or text is very small", "Error");
    return stop();
  }
  const std::string matter =
      BuildOverflowMatter(text.substr(static_cast<size_t>(cut.cut)), BoxStyles(boxes.body, cut.cut, length));
  const std::string headline = ContinuationHeadline(BoxText(boxes.headline), State().page.pageId);
  const std::string file = BuildContinuationFile(storyFile, columnsText, headline, matter);
  if (file.empty()) {
    ShowMessage("Error in Opening STY File", "Error");
    return stop();
  }
  if (!WriteTextFile(kContinuationFile, ToDiskLineEnds(file), "w")) return stop();
  if (!CreateContinuationRecords(code, version, depth, columnsText, pageText)) return stop();
  State().stories.continuationsInProgress.push_back(ContinuationCode(code, edition));

  BoxTag tag = boxes.bodyTag;
  tag.note = ContinuationNote(line, matter);
  if (!WriteBoxTagValues(boxes.body, kScopeContent, tag)) {
    DeleteContinuationStory(code, std::to_string(edition));
    ShowMessage(kCannotContinue, "Message");
    return 0;
  }
  DeleteText(boxes.body, cut.cut, length);
  InsertContinuationLine(boxes.body, cut.lineAt, line);
  Host().SelectBox(group);
  // The step ends once the page with its cut is saved and on the server (SettleSavedContinuations,
  // from the save's own event); after a failed save it stays in progress until a later one.
  SaveWhileWorking();
  return 1;
}

bool KeptMatter(const StoryGroupBoxes& boxes, std::string* line, std::string* matter) {
  if (!ReadContinuationNote(boxes.bodyTag.note, line, matter)) return false;
  // A note the field cut short: the part's own file holds the whole matter.
  if (boxes.bodyTag.note.size() >= box_tag::kNoteSize - 1) {
    std::string partFile;
    FetchStoryFile(ContinuationCode(boxes.bodyTag.storyCode, State().page.editionCode), 1, &partFile);
    std::string whole = SectionMatter(partFile, "%Bodytext");
    if (whole.size() > matter->size()) *matter = whole;
  }
  return true;
}

void GiveBackKeptText(const StoryGroupBoxes& boxes) {
  std::string line, matter;
  if (!KeptMatter(boxes, &line, &matter)) return;
  RestoreKeptText(boxes.body, line, matter);
  BoxTag tag = boxes.bodyTag;
  tag.note.clear();
  WriteBoxTagValues(boxes.body, kScopeContent, tag);
}

bool TakeBackContinuation(const StoryGroupBoxes& boxes) {
  // The part's file may be needed to complete a cut note: the text is read before the rows go.
  std::string line, matter;
  const bool continued = KeptMatter(boxes, &line, &matter);
  if (!DeleteContinuationStory(boxes.bodyTag.storyCode, std::to_string(State().page.editionCode)))
    return false;
  if (!continued) return true;
  RestoreKeptText(boxes.body, line, matter);
  BoxTag tag = boxes.bodyTag;
  tag.note.clear();
  WriteBoxTagValues(boxes.body, kScopeContent, tag);
  return true;
}

}  // namespace folio
