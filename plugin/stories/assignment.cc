#include "plugin/stories/assignment.h"

#include <strings.h>

#include "plugin/base/message_box.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "win32/windows.h"

namespace folio {

namespace {

AssignmentValues Values(const std::string& code, const std::string& version = "0") {
  AssignmentValues v;
  v.code = code;
  v.version = version;
  v.edition = std::to_string(State().page.editionCode);
  v.page = std::to_string(State().page.pageId);
  v.windowStart = State().paperDate.workDate;
  v.windowEnd = State().paperDate.issueDate;
  return v;
}

bool Fetched(int16_t rc) { return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; }

// Runs a query and fetches its first row into the bound targets. True when a row came back.
template <class BindFn>
bool FirstRow(const std::string& text, BindFn bind) {
  if (text.empty()) return false;
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(text) == db::kSqlError) return false;
  bind(s);
  return Fetched(s.Fetch());
}

void RunChange(const std::string& text) {
  if (text.empty()) return;
  db::Statement s(db::MainConnection(), "C1");
  s.ExecuteAudited(text);
}

// A flag and page number row.
bool FlagRow(const std::string& text, std::string* flag, int32_t* page) {
  return FirstRow(text, [&](db::Statement& s) {
    s.BindText(1, flag, 51);
    s.Bind(2, page);
  });
}

}  // namespace

StoryFlag ReadStoryFlag(const std::string& code, int32_t version) {
  StoryFlag result;
  std::string flag;
  int32_t page = 0;
  if (FlagRow(story_sql::ReadStoryFlag(State().dialect, Values(code, std::to_string(version))), &flag,
              &page)) {
    result.placed = true;
    result.flag = flag;
    result.page = page;
  }
  return result;
}

bool IsStoryFlownInEdition(const std::string& code) {
  std::string flag;
  int32_t page = 0;
  if (!FlagRow(story_sql::FlownInEdition(State().dialect, Values(code)), &flag, &page)) return false;
  State().stories.flownPage = page;
  return true;
}

bool IsPlacedInEdition(const std::string& code, int32_t* page) {
  std::string flag;
  int32_t found = 0;
  if (!FlagRow(story_sql::PlacedInEdition(State().dialect, Values(code)), &flag, &found)) return false;
  if (page != nullptr) *page = found;
  return true;
}

std::string ReadFlagOnPage(const std::string& code, int32_t version, uint32_t edition, uint32_t page) {
  AssignmentValues v = Values(code, std::to_string(version));
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  std::string flag;
  FirstRow(story_sql::FlagOnPage(State().dialect, v), [&](db::Statement& s) { s.BindText(1, &flag, 51); });
  return flag;
}

bool MarkStoryFlown(const std::string& code, int32_t version, bool keepPageNumber) {
  AssignmentValues v = Values(code, std::to_string(version));
  v.now = ServerDateTime();
  if (keepPageNumber) RunChange(story_sql::KeepPageNumber(State().dialect, v));
  RunChange(story_sql::MarkFlown(State().dialect, v));
  const CurrentPage& page = State().page;
  if (strcasecmp(ReadFlagOnPage(code, version, page.editionCode, page.pageId).c_str(), "Y") == 0) return true;
  ShowMessage(("Story " + code + " is not assigned to this page any more: it is not marked as flown. "
               "Refresh the Story Palette.")
                  .c_str(),
              "Error");
  return false;
}

void ReleaseStoryFromPage(const std::string& code, int32_t version) {
  AssignmentValues v = Values(code, std::to_string(version));
  RunChange(story_sql::ReleaseHold(State().dialect, v));
  RunChange(story_sql::ReleaseFree(State().dialect, v));
}

void ResetStoryOnPage(const std::string& code, const std::string& version, uint32_t edition, uint32_t page) {
  AssignmentValues v = Values(code, version);
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  RunChange(story_sql::ResetOnPage(State().dialect, v));
}

void NormalisePageFlags(uint32_t edition, uint32_t page) {
  AssignmentValues v = Values("");
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  RunChange(story_sql::NormaliseAssigned(State().dialect, v));
  RunChange(story_sql::NormaliseHeld(State().dialect, v));
}

void ResetPageFlowFlags() {
  if (db::MainConnection() == nullptr) return;
  NormalisePageFlags(State().page.editionCode, State().page.pageId);
}

int32_t ReadBodyColumns(const std::string& code, int32_t version) {
  int32_t cols = 0;
  FirstRow(story_sql::BodyColumns(State().dialect, Values(code, std::to_string(version))),
           [&](db::Statement& s) { s.Bind(1, &cols); });
  return cols < 1 ? 2 : cols;
}

void FindSimilarStory(const std::string& code, bool* isOld, bool* isNew) {
  *isOld = *isNew = false;
  std::string oldCode, newCode;
  bool found = FirstRow(story_sql::FindSimilar(State().dialect, Values(code)), [&](db::Statement& s) {
    s.BindText(1, &oldCode, 51);
    s.BindText(2, &newCode, 51);
  });
  if (!found) return;
  if (strcasecmp(newCode.c_str(), code.c_str()) == 0) {
    *isNew = true;
  } else if (strcasecmp(oldCode.c_str(), code.c_str()) == 0) {
    *isOld = true;
  }
}

bool IsSimilarStoryPlaced(const std::string& code, bool isOld, bool isNew) {
  std::string text;
  if (isOld) {
    text = story_sql::SimilarOldPlaced(State().dialect, Values(code));
  } else if (isNew) {
    text = story_sql::SimilarNewPlaced(State().dialect, Values(code));
  } else {
    return false;
  }
  std::string flag;
  return FirstRow(text, [&](db::Statement& s) { s.BindText(1, &flag, 51); });
}

void RefuseFlownContinuation() {
  ShowMessage("The Story has been flown on continuation page. It cannot be deleted", "Error");
  State().story.storyNotDeletable = true;
}

bool DeleteContinuationStory(const std::string& code, const std::string& continuationEdition) {
  AssignmentValues v = Values(code + "-" + continuationEdition);
  v.edition = continuationEdition;
  std::string flag;
  FirstRow(story_sql::ContinuationFlow(State().dialect, v),
           [&](db::Statement& s) { s.BindText(1, &flag, 51); });
  if (strcasecmp(flag.c_str(), "y") == 0) {
    RefuseFlownContinuation();
    return false;
  }
  for (int step = 0; step < story_sql::kContinuationDeletes; ++step)
    RunChange(story_sql::DeleteContinuation(State().dialect, v, step));
  return true;
}

}  // namespace folio
