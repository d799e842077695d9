/*
 * Reads and changes the flow flags of story rows, using statements that story_sql builds for the
 * current dialect. Each entry point first fills AssignmentValues from the open page, and some then
 * replace the edition and page. It then either fetches the first row or runs an audited change on
 * the main connection. TakeStory opens its own connection and runs one transaction: an optional
 * check of similar stories, a locking read, the row writes, the flown mark and a read-back that
 * can make the take run once more. Deleting a continuation part checks its flag first and then
 * removes all of its rows in one transaction.
 */
#include "plugin/stories/assignment.h"

#include <strings.h>

#include "plugin/base/message_box.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "win32/windows.h"

namespace folio {

namespace {

// The version defaults to "0" and the window comes from the paper date. The now field stays empty
// unless the caller sets it, as TakeStory does.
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

// Both success codes count as a fetched row. No-data and errors do not.
bool Fetched(int16_t rc) { return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; }

// Runs a query and fetches its first row into the bound targets. True when a row came back.
template <class BindFn>
bool FirstRow(const std::string& text, BindFn bind) {
  // Build gives an empty text when the dialect has no statement, and that reads as no row without
  // touching the database.
  if (text.empty()) return false;
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(text) == db::kSqlError) return false;
  // Binding happens between Execute and Fetch, so the targets receive the first row only. Any
  // later rows are never fetched.
  bind(s);
  return Fetched(s.Fetch());
}

void RunChange(const std::string& text) {
  if (text.empty()) return;
  db::Statement s(db::MainConnection(), "C1");
  // The caller gets no result. The statement runs on the main connection and is copied to the
  // audit table.
  s.ExecuteAudited(text);
}

// A flag and page number row.
bool FlagRow(const std::string& text, std::string* flag, int32_t* page) {
  // Column 1 is the flow flag, read into a buffer of 51, and column 2 is the page number.
  return FirstRow(text, [&](db::Statement& s) {
    s.BindText(1, flag, 51);
    s.Bind(2, page);
  });
}

}  // namespace

// When no row is found the result keeps its defaults: placed false, flag "N", page 0. Only 'Y',
// 'D' and 'T' rows of this version count, so a row ('D', 12) gives placed true, flag "D" and page
// 12.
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

// Only a 'Y' row counts, and State().stories.flownPage changes only when one is found.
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
  // The page pointer may be null when the caller only needs the yes or no.
  if (page != nullptr) *page = found;
  return true;
}

// The given edition and page replace the open page's values. The result is empty when there is no
// row or the query fails.
std::string ReadFlagOnPage(const std::string& code, int32_t version, uint32_t edition, uint32_t page) {
  AssignmentValues v = Values(code, std::to_string(version));
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  std::string flag;
  FirstRow(story_sql::FlagOnPage(State().dialect, v), [&](db::Statement& s) { s.BindText(1, &flag, 51); });
  return flag;
}

namespace {
// Shown after TakeStory's transaction when the read-back found no 'Y' on both runs.
void ReportNotOnThisPage(const std::string& code) {
  ShowMessage(("Story " + code + " is not assigned to this page any more: it is not marked as flown. "
               "Refresh the Story Palette.")
                  .c_str(),
              "Error");
}
}  // namespace

namespace {

// Inside the take's unit, on its connection: whether a story similar to `code` (the old story of a
// group in LocalStoryCheck, or one of its new ones) is placed. The group's rows are written first,
// so that another take checking the same group waits for this one, or collides with it at commit.
// False with *failed set when a statement failed.
bool SimilarStoryPlaced(void* connection, const AssignmentValues& v, bool* failed) {
  // failed starts out true, so every early return below reports a failed statement.
  const DbDialect d = State().dialect;
  *failed = true;
  std::string oldCode, newCode;
  {
    db::Statement find(connection, "C1");
    if (find.Execute(story_sql::FindSimilar(d, v)) == db::kSqlError) return false;
    find.BindText(1, &oldCode, 51);
    find.BindText(2, &newCode, 51);
    const int16_t rc = find.Fetch();
    // A story with no LocalStoryCheck row has no group, and that is not a failure.
    if (rc == db::kSqlNoData) {
      *failed = false;
      return false;
    }
    if (!Fetched(rc)) return false;
  }
  // The comparison ignores case. When the code is the pair's new story, the new-story query is
  // used; otherwise the old-story query is used.
  const bool isNew = strcasecmp(newCode.c_str(), v.code.c_str()) == 0;
  const bool isOld = !isNew && strcasecmp(oldCode.c_str(), v.code.c_str()) == 0;
  // A row that matches neither column under this comparison counts as no group.
  if (!isNew && !isOld) {
    *failed = false;
    return false;
  }
  // The writes are keyed on the old story, so a take of the old story and a take of any new one
  // change the same rows.
  AssignmentValues group = v;
  group.code = oldCode;
  for (int step = 0; step < story_sql::kStoryRowWrites; ++step) {
    db::Statement s(connection, "C1");
    if (s.Execute(story_sql::WriteSimilarRows(d, group, step)) == db::kSqlError) return false;
  }
  db::Statement read(connection, "C1");
  if (read.Execute(isOld ? story_sql::SimilarOldPlaced(d, v) : story_sql::SimilarNewPlaced(d, v)) ==
      db::kSqlError)
    return false;
  std::string flag;
  read.BindText(1, &flag, 51);
  const int16_t rc = read.Fetch();
  // No data is a successful read that means nothing placed. Any other non-success code is a
  // failure.
  if (rc != db::kSqlNoData && !Fetched(rc)) return false;
  *failed = false;
  return Fetched(rc);
}

}  // namespace

StoryTake TakeStory(const std::string& code, int32_t version, bool keepPageNumber, bool checkSimilar) {
  StoryTake take;
  AssignmentValues v = Values(code, std::to_string(version));
  // The server's time is what MarkFlown writes as the flow time.
  v.now = ServerDateTime();
  const DbDialect d = State().dialect;
  // A separate connection keeps the take's unit of work and locks apart from the main connection.
  db::OwnConnection connection;
  // If the connection cannot be opened, the result is kError and nothing is tried.
  if (!connection.open()) return take;
  bool notOnThisPage = false;
  bool readAgain = false;
  auto change = [&](const std::string& text) {
    db::Statement s(connection.handle(), "C1");
    return s.ExecuteAudited(text) != db::kSqlError;
  };
  // RunTransaction can call the body again, so each run resets the take. readAgain lives outside
  // the body, which lets it survive from one run to the next.
  const bool done = db::RunTransaction(connection, [&] {
    take = StoryTake{};
    notOnThisPage = false;
    if (checkSimilar) {
      bool failed = false;
      // This commits with nothing taken. The group's rows were set to lower case and back, so
      // their flags are as they were.
      if (SimilarStoryPlaced(connection.handle(), v, &failed)) {
        take.result = StoryTake::kSimilarFlown;
        return true;  // the group's rows are as they were
      }
      if (failed) return false;
    }
    {
      db::Statement lock(connection.handle(), "C1");
      if (lock.Execute(story_sql::LockStoryRows(d, v)) == db::kSqlError) return false;
      std::string flag;
      int32_t page = 0;
      lock.BindText(1, &flag, 51);
      lock.Bind(2, &page);
      // Every locked row is read, and the first row flagged 'Y' in any case sets kFlown and its
      // page. For example, rows ('N',3) and ('Y',7) give kFlown with flownPage 7.
      for (int16_t rc = lock.Fetch(); rc != db::kSqlNoData; rc = lock.Fetch()) {
        if (!Fetched(rc)) return false;
        if (take.result != StoryTake::kFlown && strcasecmp(flag.c_str(), "Y") == 0) {
          take.result = StoryTake::kFlown;
          take.flownPage = page;
        }
      }
    }
    // Returning true commits an unchanged unit, which ends the locks.
    if (take.result == StoryTake::kFlown) return true;  // nothing changed; the locks go
    for (int step = 0; step < story_sql::kStoryRowWrites; ++step) {
      db::Statement s(connection.handle(), "C1");
      if (s.Execute(story_sql::WriteStoryRows(d, v, step)) == db::kSqlError) return false;
    }
    if (keepPageNumber && !change(story_sql::KeepPageNumber(d, v))) return false;
    if (!change(story_sql::MarkFlown(d, v))) return false;
    // The mark must have found the story's row on this page: one transferred meanwhile has none.
    {
      db::Statement read(connection.handle(), "C1");
      std::string flag;
      if (read.Execute(story_sql::FlagOnPage(d, v)) == db::kSqlError) return false;
      read.BindText(1, &flag, 51);
      const int16_t rc = read.Fetch();
      // No row, or a flag other than 'Y', means the mark touched nothing on this page.
      if (!Fetched(rc) || strcasecmp(flag.c_str(), "Y") != 0) {
        // On a cluster another node's commit of this story can roll this unit back under it, and
        // the read then finds the rows as they were: the take runs once more to see which it was.
        if (!readAgain) {
          // On the first miss, the flag set here and the false return make the transaction run
          // again. A second miss is taken as a real transfer.
          readAgain = true;
          State().db.gaveWay = true;
          return false;
        }
        notOnThisPage = true;
        return false;  // rolled back: nothing taken
      }
    }
    take.result = StoryTake::kTaken;
    return true;
  });
  // Any failed or rolled-back transaction gives kError, even after a partial result was set inside
  // it.
  if (!done) take = StoryTake{};
  if (notOnThisPage) ReportNotOnThisPage(code);
  // Only kFlown records its page in the shared state.
  if (take.result == StoryTake::kFlown) State().stories.flownPage = take.flownPage;
  return take;
}

void ReportStoryTakenElsewhere(int32_t page) {
  ShowMessage("This story was flown on page " + std::to_string(page) +
                  " from another workstation a moment ago. It is not flown here.",
              "Story Flown");
}

void ReleaseStoryFromPage(const std::string& code, int32_t version) {
  AssignmentValues v = Values(code, std::to_string(version));
  // This is done in two audited statements: 'Y' becomes 'D', then 'D' becomes 'N'. A 'T' row is
  // left as it is.
  RunChange(story_sql::ReleaseHold(State().dialect, v));
  RunChange(story_sql::ReleaseFree(State().dialect, v));
}

void ResetStoryOnPage(const std::string& code, const std::string& version, uint32_t edition, uint32_t page) {
  AssignmentValues v = Values(code, version);
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  // A version of "0" selects the statement that matches every version on the page.
  RunChange(story_sql::ResetOnPage(State().dialect, v));
}

void NormalisePageFlags(uint32_t edition, uint32_t page) {
  // The code stays empty because neither statement uses it. Both statements only touch rows whose
  // flow time falls between 04:00 on the work date and 04:00 on the issue date.
  AssignmentValues v = Values("");
  v.edition = std::to_string(edition);
  v.page = std::to_string(page);
  RunChange(story_sql::NormaliseAssigned(State().dialect, v));
  RunChange(story_sql::NormaliseHeld(State().dialect, v));
}

int32_t ReadBodyColumns(const std::string& code, int32_t version) {
  int32_t cols = 0;
  FirstRow(story_sql::BodyColumns(State().dialect, Values(code, std::to_string(version))),
           [&](db::Statement& s) { s.Bind(1, &cols); });
  // With no row, cols stays 0. So 0 or a negative value gives 2, and 3 gives 3.
  return cols < 1 ? 2 : cols;
}

void RefuseFlownContinuation() {
  ShowMessage(kFlownContinuationRefusal, "Error");
  // Marking the story not deletable vetoes a deletion that is under way.
  State().story.storyNotDeletable = true;
}

bool DeleteContinuationStory(const std::string& code, const std::string& continuationEdition) {
  // The part's code is the story code, a dash and the edition, for example "A12" and "5" give
  // "A12-5". The part's edition replaces the open one.
  AssignmentValues v = Values(code + "-" + continuationEdition);
  v.edition = continuationEdition;
  std::string flag;
  FirstRow(story_sql::ContinuationFlow(State().dialect, v),
           [&](db::Statement& s) { s.BindText(1, &flag, 51); });
  // Only the first row's flag is checked, and any case of 'y' counts as flown. With no row the
  // flag stays empty and the delete goes ahead.
  if (strcasecmp(flag.c_str(), "y") == 0) {
    RefuseFlownContinuation();
    return false;
  }
  db::OwnConnection connection;
  if (!connection.open()) return false;
  // All the deletes share one transaction, so one failure rolls all of them back.
  return db::RunTransaction(
      connection, [&] { return DeleteContinuationRows(connection.handle(), code, continuationEdition); });
}

bool DeleteContinuationRows(void* connection, const std::string& code,
                            const std::string& continuationEdition) {
  AssignmentValues v = Values(code + "-" + continuationEdition);
  v.edition = continuationEdition;
  // The deletes run in the order of kContinuationDeletes and stop at the first error.
  for (int step = 0; step < story_sql::kContinuationDeletes; ++step) {
    db::Statement s(connection, "C1");
    if (s.ExecuteAudited(story_sql::DeleteContinuation(State().dialect, v, step)) == db::kSqlError)
      return false;
  }
  return true;
}

}  // namespace folio
