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

  // A body continued before: its part is taken back first, so that the whole text is cut anew.
  std::string keptLine, keptMatter;
  if (ReadContinuationNote(boxes.bodyTag.note, &keptLine, &keptMatter)) {
    if (IsContinuationFlown(code, edition)) {
      ShowMessage("The Story has already been continue. First Discontinue the Story", "Error");
      return 0;
    }
    if (!TakeBackContinuation(boxes)) return 0;
    ReadBoxTagValues(boxes.body, kScopeContent, &boxes.bodyTag);
  }

  const int32_t depth = Host().GetLineCount(boxes.body);
  std::string storyFile;
  FetchStoryFile(code, version);
  if (!ReadTextFile(kContinuedStoryFile, &storyFile) || storyFile.empty()) {
    ShowMessage("Error in Opening STY File", "Error");
    return 0;
  }
  storyFile = FromDiskLineEnds(storyFile);

  const std::string line = ContinuationLine(db::LogicalPageNumber(edition, pageText));
  const BodyCut cut = FindBodyCut(boxes.body, line);
  const std::string text = BoxText(boxes.body);
  const int32_t length = static_cast<int32_t>(text.size());
  if (text.size() < static_cast<size_t>(cut.cut) + kLeastOverflow) {
    ShowMessage("There is no text to continue or text is very small", "Error");
    return 0;
  }
  const std::string matter =
      BuildOverflowMatter(text.substr(static_cast<size_t>(cut.cut)), BoxStyles(boxes.body, cut.cut, length));
  const std::string headline = ContinuationHeadline(BoxText(boxes.headline), State().page.pageId);
  const std::string file = BuildContinuationFile(storyFile, columnsText, headline, matter);
  if (file.empty()) {
    ShowMessage("Error in Opening STY File", "Error");
    return 0;
  }
  if (!WriteTextFile(kContinuationFile, ToDiskLineEnds(file), "w")) return 0;
  if (!CreateContinuationRecords(code, version, depth, columnsText, pageText)) return 0;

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
  SaveWhileWorking();
  return 1;
}

bool TakeBackContinuation(const StoryGroupBoxes& boxes) {
  const std::string& code = boxes.bodyTag.storyCode;
  const uint32_t edition = State().page.editionCode;
  std::string line, matter;
  bool continued = ReadContinuationNote(boxes.bodyTag.note, &line, &matter);
  // A note the field cut short: the part's own file holds the whole matter.
  if (continued && boxes.bodyTag.note.size() >= box_tag::kNoteSize - 1) {
    std::string partFile;
    FetchStoryFile(ContinuationCode(code, edition), 1, &partFile);
    std::string whole = SectionMatter(partFile, "%Bodytext");
    if (whole.size() > matter.size()) matter = whole;
  }
  if (!DeleteContinuationStory(code, std::to_string(edition))) return false;
  if (!continued) return true;
  RestoreKeptText(boxes.body, line, matter);
  BoxTag tag = boxes.bodyTag;
  tag.note.clear();
  WriteBoxTagValues(boxes.body, kScopeContent, tag);
  return true;
}

}  // namespace folio
