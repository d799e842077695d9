/*
 * Brings the page in front and the database's story and continuation rows back into agreement, and
 * logs each repair. Body boxes are found by their content tags. A body's note tells whether it was
 * cut for a continuation, and ReadStoredPart tells whether that continuation's rows or file are
 * stored and whether it is flown. ResetPageFlowFlags runs the checks in a fixed order when a page
 * opens. KeepStoriesInStep uses the mismatch check and the repairs after an undo or redo. The list
 * in State() of continuations this host started decides which steps are left alone, and it is
 * trimmed as their records end.
 */
#include "plugin/stories/page_agreement.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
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
  // Set when either a continuation flow row or the continuation's story file is found.
  bool exists = false;
  // Set only from a flow row whose flag reads "y" in either case.
  bool flown = false;
  std::string matter;  // the body matter of its file
};

// Runs two queries on statement name "C1", the flow rows first and then the file text. A failed
// execute or fetch of the file leaves exists as the first query set it.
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

// The stamp is the workstation's local time, zero-padded as year-month-day hours:minutes:seconds,
// then a tab and the line. The file is the folder read from the Layoutpagelog setting plus
// "\pagestorylog.txt".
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
  // All flown rows are read before any release runs on the same statement name "C1".
  db::ForEachRow(db::MainConnection(), "C1", story_sql::FlownOnPage(State().dialect, v),
                 {{&code, 61}, {&version, 12}}, [&] { flown.emplace_back(code, version); });
  int released = 0;
  for (const auto& [storyCode, storyVersion] : flown) {
    // A story whose body box is still found stays flown.
    if (StoryBodyBox(storyCode) != 0) continue;
    // The count goes up before the two changes run and does not depend on what they report.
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

ContinuationMismatch FindContinuationMismatch(uint32_t edition) {
  // The first body in host order that disagrees is answered. A stored but unflown part beside a
  // whole body, or a cut whose part holds other matter, is no mismatch here; both are left to
  // RepairContinuedBodies.
  for (BoxHandle body : StoryBodies()) {
    BoxTag tag;
    std::string line, kept;
    if (!ReadBoxTagValues(body, kScopeContent, &tag)) continue;
    const bool cut = ReadContinuationNote(tag.note, &line, &kept);
    const StoredPart part = ReadStoredPart(tag.storyCode, edition);
    if (cut && !part.exists) return {ContinuationMismatch::kCutWithoutPart, tag.storyCode};
    if (!cut && part.flown) return {ContinuationMismatch::kWholeWithFlownPart, tag.storyCode};
  }
  return {};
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
    // With neither a cut nor a stored part, the body and the database already agree.
    if (!continued && !part.exists) continue;
    if (continued && part.exists) {
      // A note of at least kNoteSize - 1 characters counts as cut by the field, so its kept matter
      // is only a prefix. It agrees when the part's matter starts with it: a full note holding the
      // first 200 characters of the part passes the prefix test where equality fails.
      const bool noteCut = boxes.bodyTag.note.size() >= box_tag::kNoteSize - 1;
      if (part.matter == kept || (noteCut && part.matter.compare(0, kept.size(), kept) == 0)) continue;
    }
    const std::string what = std::string(continued ? "a continued body" : "a body") + " of story " + code +
                             (part.exists ? " with a continuation part that is not its own"
                                          : " whose continuation part is not stored");
    // A flown part's text already stands on a page, so the body and the part are both left and
    // only the log records it.
    if (part.flown) {
      LogPageStory("not repaired: " + what + " (the part is flown)");
      continue;
    }
    // When the part cannot be deleted, the body keeps its cut and nothing is logged.
    if (part.exists && !DeleteContinuationStory(code, std::to_string(edition))) continue;
    if (continued) {
      // The note is cleared after the text is restored, so the next ReadContinuationNote on this
      // body answers false and the body counts as whole.
      RestoreKeptText(body, line, kept);
      BoxTag tag = boxes.bodyTag;
      tag.note.clear();
      WriteBoxTagValues(body, kScopeContent, tag);
      changed = true;
    }
    LogPageStory("repaired: " + what + "; the body holds its whole text and no part is stored");
  }
  // One save covers every restored body. Deleting a part beside a body that was already whole
  // changes no box and saves nothing.
  if (changed) SaveWhileWorking();
}

namespace {

// The outcomes of SettlePartStep; only kBodyHeldElsewhere and kPartDeleted stop a part's flow.
enum class PartStep { kMadeHere, kBodyHeldElsewhere, kPartDeleted, kKept };

// A step whose part stands on `page` and whose body is on another page: left alone while this host
// made it or another workstation holds the body's page (*holder names it); otherwise its workstation
// went before the body's page was saved with the cut, and the part is deleted unless it is flown.
PartStep SettlePartStep(const ContinuationStep& step, uint32_t edition, uint32_t page, std::string* holder) {
  const std::vector<std::string>& here = State().stories.continuationsInProgress;
  // A continuation this host started is still this host's to finish, whatever the holding of the
  // body's page.
  if (std::find(here.begin(), here.end(), step.code) != here.end()) return PartStep::kMadeHere;
  PageRef bodyPage;
  // Without a front page reference to derive the body's page from, the part is kept.
  if (!PageInFront(&bodyPage)) return PartStep::kKept;
  bodyPage.page = step.page;
  // The front page's reference is reused with the body's page number and that page's logical
  // number in the edition.
  bodyPage.logicalPage = db::LogicalPageNumber(edition, bodyPage.PageText());
  const Holding holding = HoldingOf(bodyPage, holder);
  // An unknown holding counts as held elsewhere, so nothing is deleted while the body's page might
  // still be being saved.
  if (holding == Holding::kElsewhere || holding == Holding::kUnknown) return PartStep::kBodyHeldElsewhere;
  const std::string what = "continuation part " + step.code + " of story " + step.storyCode + " on page " +
                           std::to_string(page) + ", whose body's page " + std::to_string(step.page) +
                           " was not saved with the cut";
  if (IsContinuationFlown(step.storyCode, edition)) {
    LogPageStory("not repaired: " + what + " (the part is flown)");
    return PartStep::kKept;
  }
  // A failed delete keeps the part and writes no log line.
  if (!DeleteContinuationStory(step.storyCode, std::to_string(edition))) return PartStep::kKept;
  LogPageStory("repaired: " + what + "; the part is deleted and the body keeps its whole text");
  return PartStep::kPartDeleted;
}

}  // namespace

void SettleContinuationSteps(uint32_t edition, uint32_t page) {
  std::vector<std::string>& here = State().stories.continuationsInProgress;
  // A step whose page equals this page has its body here; any other step has only its part here.
  for (const ContinuationStep& step : ContinuationStepsOn(edition, page)) {
    if (step.page == page) {
      // The page holds the body: RepairContinuedBodies has decided.
      if (EndContinuationStep(step.code))
        here.erase(std::remove(here.begin(), here.end(), step.code), here.end());
      continue;
    }
    std::string holder;
    // At an open the outcome and the holder are not used: the step is left, kept, or has its part
    // deleted and logged.
    SettlePartStep(step, edition, page, &holder);
  }
}

bool MayFlowContinuationPart(const std::string& code) {
  // With no database connection no step can be read, so the flow is allowed.
  if (db::MainConnection() == nullptr) return true;
  const CurrentPage& page = State().page;
  for (const ContinuationStep& step : ContinuationStepsOn(page.editionCode, page.pageId)) {
    // Codes are compared without regard to case. A step whose body is on this page is not a
    // part-only step and does not block the flow.
    if (strcasecmp(step.code.c_str(), code.c_str()) != 0 || step.page == page.pageId) continue;
    std::string holder;
    // The first step that blocks ends the check; kept and made-here steps let the loop go on to
    // the next step.
    switch (SettlePartStep(step, page.editionCode, page.pageId, &holder)) {
      case PartStep::kMadeHere:
      case PartStep::kKept:
        continue;
      case PartStep::kBodyHeldElsewhere:
        ShowMessage("Story " + code + " continues story " + step.storyCode + ", whose page " +
                        std::to_string(step.page) + " has not reached the server with the cut yet" +
                        (holder.empty() ? std::string() : " (held by " + holder + ")") +
                        ". It can be flown once that page is saved.",
                    "Continue Story");
        return false;
      case PartStep::kPartDeleted:
        ShowMessage("Story " + code + " is withdrawn: the page of the story it continues (page " +
                        std::to_string(step.page) +
                        ") was never saved with the cut, so that body keeps its whole text. Refresh the "
                        "Story Palette.",
                    "Continue Story");
        return false;
    }
  }
  return true;
}

void SettleSavedContinuations() {
  std::vector<std::string>& here = State().stories.continuationsInProgress;
  // Nothing is queried when this host has no continuation under way.
  if (here.empty() || db::MainConnection() == nullptr) return;
  const CurrentPage& page = State().page;
  for (const ContinuationStep& step : ContinuationStepsOn(page.editionCode, page.pageId)) {
    // Only a step this host made, whose body is on the page just saved, is ended. A record that
    // fails to end stays listed for the next save.
    if (step.page != page.pageId || std::find(here.begin(), here.end(), step.code) == here.end()) continue;
    if (EndContinuationStep(step.code))
      here.erase(std::remove(here.begin(), here.end(), step.code), here.end());
  }
}

// The order matters. Flags are normalised before the release reads the flown rows.
// RepairContinuedBodies must run before SettleContinuationSteps, because that call ends the steps
// whose body is here on the strength of the repair.
void ResetPageFlowFlags() {
  if (db::MainConnection() == nullptr) return;
  const CurrentPage& page = State().page;
  NormalisePageFlags(page.editionCode, page.pageId);
  ReleaseStoriesMissingFromPage(page.editionCode, page.pageId);
  RepairContinuedBodies(page.editionCode);
  SettleContinuationSteps(page.editionCode, page.pageId);
}

}  // namespace folio
