#include "plugin/stories/page_agreement.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/working_save.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/continuation_file.h"
#include "plugin/stories/continuation_records.h"
#include "plugin/stories/continue_story.h"
#include "plugin/stories/operations.h"
#include "plugin/stories/overflow_matter.h"
#include "plugin/stories/story_fetch.h"
#include "win32/windows.h"

namespace folio {

namespace {

// What is stored of a story's continuation part in an edition.
struct StoredPart {
  bool exists = false;
  bool flown = false;
  std::string matter;  // the body matter of its file
};

StoredPart ReadStoredPart(const std::string& storyCode, uint32_t edition) {
  StoredPart part;
  AssignmentValues v;
  v.code = ContinuationCode(storyCode, edition);
  v.edition = std::to_string(edition);
  std::string flag;
  db::ForEachRow(db::MainConnection(), "C1", story_sql::ContinuationFlow(State().dialect, v), {{&flag, 51}},
                 [&] {
                   part.exists = true;
                   if (strcasecmp(flag.c_str(), "y") == 0) part.flown = true;
                 });
  std::string file;
  {
    db::Statement s(db::MainConnection(), "C1");
    if (s.Execute(FetchStoryFileText(State().dialect, v.code, 1)) != db::kSqlError) {
      int16_t rc = s.Fetch();
      if ((rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo) && s.GetLongText(1, &file))
        part.exists = true;
    }
  }
  part.matter = SectionMatter(file, "%Bodytext");
  return part;
}

// The body boxes of the front document that name a story, in host order.
std::vector<BoxHandle> StoryBodies() {
  std::vector<BoxHandle> bodies;
  for (BoxHandle box = Host().FirstBox(1, 1); box != 0; box = Host().NextBox(box, 1)) {
    BoxTag tag;
    if (ReadBoxTagValues(box, kScopeContent, &tag) && SameName(tag.element, element::kBodyText) &&
        !tag.storyCode.empty())
      bodies.push_back(box);
  }
  return bodies;
}

}  // namespace

void LogPageStory(const std::string& line) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  AppendLogLine(settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\pagestorylog.txt",
                std::string(stamp) + "\t" + line);
}

int ReleaseStoriesMissingFromPage(uint32_t edition, uint32_t page) {
  AssignmentValues v;
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  std::vector<std::pair<std::string, std::string>> flown;
  std::string code, version;
  db::ForEachRow(db::MainConnection(), "C1", story_sql::FlownOnPage(State().dialect, v),
                 {{&code, 61}, {&version, 12}}, [&] { flown.emplace_back(code, version); });
  int released = 0;
  for (const auto& [storyCode, storyVersion] : flown) {
    if (StoryBodyBox(storyCode) != 0) continue;
    ++released;
    v.code = storyCode;
    v.version = storyVersion;
    db::RunChange(db::MainConnection(), "C1", story_sql::ReleaseHold(State().dialect, v), true);
    db::RunChange(db::MainConnection(), "C1", story_sql::ReleaseFree(State().dialect, v), true);
    LogPageStory("story " + storyCode + " version " + storyVersion + " released: marked flown on edition " +
                 v.edition + " page " + v.page + " without its body on the page");
  }
  return released;
}

void RepairContinuedBodies(uint32_t edition) {
  bool changed = false;
  for (BoxHandle body : StoryBodies()) {
    StoryGroupBoxes boxes;
    boxes.body = body;
    if (!ReadBoxTagValues(body, kScopeContent, &boxes.bodyTag)) continue;
    const std::string code = boxes.bodyTag.storyCode;
    std::string line, kept;
    const bool continued = ReadContinuationNote(boxes.bodyTag.note, &line, &kept);
    const StoredPart part = ReadStoredPart(code, edition);
    if (!continued && !part.exists) continue;
    if (continued && part.exists) {
      const bool noteCut = boxes.bodyTag.note.size() >= box_tag::kNoteSize - 1;
      if (part.matter == kept || (noteCut && part.matter.compare(0, kept.size(), kept) == 0)) continue;
    }
    const std::string what = std::string(continued ? "a continued body" : "a body") + " of story " + code +
                             (part.exists ? " with a continuation part that is not its own"
                                          : " whose continuation part is not stored");
    if (part.flown) {
      LogPageStory("not repaired: " + what + " (the part is flown)");
      continue;
    }
    if (part.exists && !DeleteContinuationStory(code, std::to_string(edition))) continue;
    if (continued) {
      RestoreKeptText(body, line, kept);
      BoxTag tag = boxes.bodyTag;
      tag.note.clear();
      WriteBoxTagValues(body, kScopeContent, tag);
      changed = true;
    }
    LogPageStory("repaired: " + what + "; the body holds its whole text and no part is stored");
  }
  if (changed) SaveWhileWorking();
}

void SettleContinuationSteps(uint32_t edition, uint32_t page) {
  std::vector<std::string>& here = State().stories.continuationsInProgress;
  for (const ContinuationStep& step : ContinuationStepsOn(edition, page)) {
    const bool madeHere = std::find(here.begin(), here.end(), step.code) != here.end();
    if (step.page == page) {
      // The page holds the body: RepairContinuedBodies has decided.
      if (EndContinuationStep(step.code))
        here.erase(std::remove(here.begin(), here.end(), step.code), here.end());
      continue;
    }
    if (madeHere) continue;
    PageRef bodyPage;
    if (!PageInFront(&bodyPage)) continue;
    bodyPage.page = step.page;
    bodyPage.logicalPage = db::LogicalPageNumber(edition, bodyPage.PageText());
    const Holding holding = HoldingOf(bodyPage);
    if (holding == Holding::kElsewhere || holding == Holding::kUnknown) continue;
    const std::string what = "continuation part " + step.code + " of story " + step.storyCode + " on page " +
                             std::to_string(page) + ", whose body's page " + std::to_string(step.page) +
                             " was not saved with the cut";
    if (IsContinuationFlown(step.storyCode, edition)) {
      LogPageStory("not repaired: " + what + " (the part is flown)");
      continue;
    }
    if (!DeleteContinuationStory(step.storyCode, std::to_string(edition))) continue;
    LogPageStory("repaired: " + what + "; the part is deleted and the body keeps its whole text");
  }
}

void SettleSavedContinuations() {
  std::vector<std::string>& here = State().stories.continuationsInProgress;
  if (here.empty() || db::MainConnection() == nullptr) return;
  const CurrentPage& page = State().page;
  for (const ContinuationStep& step : ContinuationStepsOn(page.editionCode, page.pageId)) {
    if (step.page != page.pageId || std::find(here.begin(), here.end(), step.code) == here.end()) continue;
    if (EndContinuationStep(step.code))
      here.erase(std::remove(here.begin(), here.end(), step.code), here.end());
  }
}

void ResetPageFlowFlags() {
  if (db::MainConnection() == nullptr) return;
  const CurrentPage& page = State().page;
  NormalisePageFlags(page.editionCode, page.pageId);
  ReleaseStoriesMissingFromPage(page.editionCode, page.pageId);
  RepairContinuedBodies(page.editionCode);
  SettleContinuationSteps(page.editionCode, page.pageId);
}

}  // namespace folio
