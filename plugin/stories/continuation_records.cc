/*
 * Builds each continuation statement by filling a SQL template and runs the statements for a
 * continuation part. Build takes one ContinuationValues and fills every slot. Text goes through
 * the dialect's literal helper and numbers through SqlNumber. CreateContinuationRecords first
 * reads the continued story's row on the main connection and builds all statements. It then opens
 * a connection of its own and runs everything in one transaction, stopping at the first failure:
 * the delete of an earlier part, the four inserts, the three updates, the listing row and the step
 * record. The continuationstep rows written there are read back per page by ContinuationStepsOn
 * and removed by EndContinuationStep.
 */
#include "plugin/stories/continuation_records.h"

#include <strings.h>

#include <cstdlib>

#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/continuation_file.h"
#include "plugin/stories/story_file.h"
#include "win32/windows.h"

namespace folio {

namespace continuation_sql {

namespace {

// Slots: {K} the continuation code, {C} the continued story's code, {V} its version, {COLS} and
// {DEPTH} the continuation's columns and depth, {E} the edition, {P} the current page, {CP} the
// chosen page, {F} the file; the copied record's values by their column names. The dates {TD} and
// {SD} carry their own quotes: a date the continued story lacks is written as NULL, which a
// date column takes where an empty text is refused. {AD}, the part's approval time, is the story's
// date, else its tdate, else now: the palette lists a part by that time, and a NULL one by none.
constexpr const char* kInserts[] = {
    "Insert into storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate) values "
    "('{K}', "
    "1,{COLS},{DEPTH}, '{F}', 'Paginator',now(),now())",
    "Insert into storyinfo2 (storycode, version, styfile) values ('{K}', 1, '{F}')",
    "Insert into approvedstory (storycode, version) values ('{K}', 1)",
    "Insert into storypageassignmentdetails (storycode, versioncode, noofcols, depthofstory) values ('{K}', "
    "1,{COLS},{DEPTH})",
};
// The order of the select list is the order in which ReadContinuedStoryRow binds its targets by
// position, so a column added or moved here must move there too.
constexpr const char* kReadContinuedStory =
    "select a.comments, a.keywords, a.source, a.author, a.owner, a.priority, a.storydate, a.languagecode, "
    "a.assigned, a.tdate, a.author, a.deskcode, c.zone, c.edorsup, c.edsupcode, c.pagecode, c.pageno, "
    "c.flow, "
    "a.slug from storyinfo a, storypageassignmentdetails c where c.storycode=a.storycode and "
    "c.versioncode=a.version and a.storycode='{C}' and a.version={V} and c.edsupcode={E} and c.pageno={P}";
// These run after the inserts and overwrite the values the inserts gave, such as the now() dates.
// They put in the continued story's own values, while columns, depth, edition and chosen page
// still come from the dialog.
constexpr const char* kUpdates[] = {
    "update storyinfo set keywords='{keywords}', comments='{comments}', source='{source}', owner='{owner}', "
    "author='{author}', priority='{priority}', languagecode='{languagecode}', assigned='{assigned}', "
    "tdate={TD}, storydate={SD}, deskcode='{deskcode}', slug='{slug}' where storycode='{K}' and version=1",
    "update approvedstory set author='{author}', tdate={AD}, assignedby='{assignedby}', "
    "deskcode='{deskcode}' "
    "where storycode='{K}' and version=1",
    "update storypageassignmentdetails set zone='{zone}', noofcols='{COLS}', depthofstory='{DEPTH}', "
    "priority='{priority}', edsupcode='{E}', pageno='{CP}', edorsup='{edorsup}', flow=' ' where "
    "storycode='{K}' and versioncode=1",
};
// The continuation in progress: recorded in the part's unit, ended once the body's page is saved.
constexpr const char* kRecordStep =
    "insert into continuationstep (continuationstorycode, storycode, edsupcode, pageno, continuationpageno) "
    "values ('{K}', '{C}', {E}, {P}, {CP})";
// A step matches from either end, so the page holding the continued body and the page holding the
// part both see the same row.
constexpr const char* kStepsOnPage =
    "select continuationstorycode, storycode, pageno, continuationpageno from continuationstep where "
    "edsupcode={E} and (pageno={P} or continuationpageno={P})";
// The delete is keyed only by the part's code, so one call removes the step whatever its pages.
constexpr const char* kEndStep = "delete from continuationstep where continuationstorycode='{K}'";
constexpr const char* kListContinuation =
    "Insert into storycontinuationtable (storycode, continuationstorycode, pageno) values ('{C}', '{K}',  "
    "{CP})";

// An empty value becomes the bare word NULL with no quotes; any other value is quoted after the
// literal helper.
std::string DateOrNull(const DbDialect& d, const std::string& value) {
  return value.empty() ? "NULL" : "'" + db::SqlLiteralFor(d, value) + "'";
}

// One slot table serves every template, so each statement may use any of these names.
std::string Build(const char* text, const DbDialect& d, const ContinuationValues& v) {
  auto q = [&](const std::string& value) { return db::SqlLiteralFor(d, value); };
  const ContinuedStoryRow& r = v.row;
  // For {AD}, a set storyDate wins. With storyDate empty and tdate set, the quoted tdate is used.
  // With both empty, the unquoted now() is used.
  return db::Fill(text, {{"K", q(v.code)},
                         {"C", q(v.storyCode)},
                         {"V", db::SqlNumber(v.version)},
                         {"COLS", db::SqlNumber(v.columns)},
                         {"DEPTH", db::SqlNumber(v.depth)},
                         {"E", db::SqlNumber(v.edition)},
                         {"P", db::SqlNumber(v.currentPage)},
                         {"CP", db::SqlNumber(v.chosenPage)},
                         {"F", q(v.file)},
                         {"TD", DateOrNull(d, r.tdate)},
                         {"SD", DateOrNull(d, r.storyDate)},
                         {"AD", !r.storyDate.empty() ? DateOrNull(d, r.storyDate)
                                : !r.tdate.empty()   ? DateOrNull(d, r.tdate)
                                                     : std::string("now()")},
                         {"comments", q(r.comments)},
                         {"keywords", q(r.keywords)},
                         {"source", q(r.source)},
                         {"author", q(r.author)},
                         {"owner", q(r.owner)},
                         {"priority", q(r.priority)},
                         {"languagecode", q(r.languageCode)},
                         {"assigned", q(r.assigned)},
                         {"assignedby", q(r.assignedBy)},
                         {"deskcode", q(r.deskCode)},
                         {"zone", q(r.zone)},
                         {"edorsup", q(r.edOrSup)},
                         {"slug", q(r.slug)}});
}

}  // namespace

// There is one statement per kInserts entry, in array order, and CreateContinuationRecords runs
// them in that order.
std::vector<std::string> Inserts(const DbDialect& d, const ContinuationValues& v) {
  std::vector<std::string> out;
  for (const char* text : kInserts) out.push_back(Build(text, d, v));
  return out;
}

std::string ReadContinuedStory(const DbDialect& d, const ContinuationValues& v) {
  return Build(kReadContinuedStory, d, v);
}

// The statements come in kUpdates order: storyinfo, then approvedstory, then
// storypageassignmentdetails.
std::vector<std::string> Updates(const DbDialect& d, const ContinuationValues& v) {
  std::vector<std::string> out;
  for (const char* text : kUpdates) out.push_back(Build(text, d, v));
  return out;
}

std::string ListContinuation(const DbDialect& d, const ContinuationValues& v) {
  return Build(kListContinuation, d, v);
}

std::string RecordStep(const DbDialect& d, const ContinuationValues& v) { return Build(kRecordStep, d, v); }
std::string StepsOnPage(const DbDialect& d, const ContinuationValues& v) { return Build(kStepsOnPage, d, v); }
std::string EndStep(const DbDialect& d, const ContinuationValues& v) { return Build(kEndStep, d, v); }

}  // namespace continuation_sql

namespace {

// The trace files take the statement each step is about to run.
void Trace(const char* path, const std::string& text) { WriteTextFile(path, text, "w"); }

// Opens a cursor named C1 on the given connection. Audited statements go through ExecuteAudited.
// Any result other than kSqlError counts as success.
bool Run(void* connection, const std::string& text, bool logged) {
  db::Statement s(connection, "C1");
  return (logged ? s.ExecuteAudited(text) : s.Execute(text)) != db::kSqlError;
}

// The continued story's record and its assignment on the current page (empty values without one).
ContinuedStoryRow ReadContinuedStoryRow(const std::string& text) {
  // Every field starts empty and the function returns early when the select fails. The updates
  // then write empty texts, NULL for {TD} and {SD}, and now() for {AD}.
  ContinuedStoryRow r;
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(text) == db::kSqlError) return r;
  // Each target is bound to the next result column with its buffer size, so this list must follow
  // kReadContinuedStory's select order.
  struct Column {
    std::string* target;
    int size;
  } columns[] = {{&r.comments, 5000}, {&r.keywords, 5000}, {&r.source, 200},    {&r.author, 200},
                 {&r.owner, 200},     {&r.priority, 20},   {&r.storyDate, 20},  {&r.languageCode, 10},
                 {&r.assigned, 20},   {&r.tdate, 50},      {&r.assignedBy, 20}, {&r.deskCode, 10},
                 {&r.zone, 5},        {&r.edOrSup, 10},    {&r.edSupCode, 10},  {&r.pageCode, 10},
                 {&r.pageNo, 10},     {&r.flow, 10},       {&r.slug, 1000}};
  int n = 1;
  for (const Column& c : columns) s.BindText(n++, c.target, c.size);
  // Only the first row is fetched, and the fetch result is not checked.
  s.Fetch();
  return r;
}

}  // namespace

// For example, story AB12 in edition 3 gives AB12-3. A story has one code per edition, which is
// why a new part replaces an earlier one.
std::string ContinuationCode(const std::string& storyCode, uint32_t edition) {
  return storyCode + "-" + std::to_string(edition);
}

// Walks the rows of the flow query and returns true at the first flag equal to y in any case. The
// end of the rows or a fetch error gives false.
bool IsContinuationFlown(const std::string& storyCode, uint32_t edition) {
  AssignmentValues v;
  v.code = ContinuationCode(storyCode, edition);
  v.edition = std::to_string(edition);
  std::string flag;
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(story_sql::ContinuationFlow(State().dialect, v)) == db::kSqlError) return false;
  s.BindText(1, &flag, 51);
  while (true) {
    int16_t rc = s.Fetch();
    if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
    if (strcasecmp(flag.c_str(), "y") == 0) return true;
  }
}

// The flown check comes first, so a refusal reads and writes nothing. The database is touched only
// after every statement has been built.
bool CreateContinuationRecords(const std::string& storyCode, int32_t version, int32_t depth,
                               const std::string& columns, const std::string& chosenPage) {
  const CurrentPage& page = State().page;
  const DbDialect& dialect = State().dialect;
  if (IsContinuationFlown(storyCode, page.editionCode)) {
    ShowMessage("The Story has already been continue. First Discontinue the Story", "Error");
    return false;
  }
  std::string file;
  // FALSE lets the copy replace an existing copy. The part's file is therefore whatever the
  // continuation file holds at this moment.
  if (!CopyFileA(kContinuationFileSource, kContinuationFileCopy, FALSE) ||
      !ReadTextFile(kContinuationFileCopy, &file)) {
    ShowMessage("Error in opening file", "Message");
    return false;
  }
  ContinuationValues v;
  v.storyCode = storyCode;
  v.version = std::to_string(version);
  v.code = ContinuationCode(storyCode, page.editionCode);
  v.columns = columns;
  v.depth = std::to_string(depth);
  v.edition = std::to_string(page.editionCode);
  v.currentPage = std::to_string(page.pageId);
  v.chosenPage = chosenPage;
  v.file = FromDiskLineEnds(file);

  // The continued story's record is read first; the earlier part's deletion and every row of the
  // new part are then one unit of work: a part is stored whole or not at all.
  std::string read = continuation_sql::ReadContinuedStory(dialect, v);
  // The read statement is traced before it runs, so the trace holds it even when the read fails.
  Trace(kContinuedStoryTrace, read);
  v.row = ReadContinuedStoryRow(read);
  std::vector<std::string> inserts = continuation_sql::Inserts(dialect, v);
  std::vector<std::string> updates = continuation_sql::Updates(dialect, v);
  // Only the last insert and the first update go to the continuation trace; the approval update
  // has its own trace.
  Trace(kContinuationTrace, inserts.back());
  Trace(kContinuationTrace, updates[0]);
  Trace(kContinuationApprovalTrace, updates[1]);
  // The transaction runs on this connection rather than the main one, so the earlier read on the
  // main connection is not part of the unit.
  db::OwnConnection connection;
  if (!connection.open()) return false;
  return db::RunTransaction(connection, [&] {
    // The earlier part with the same code is removed first, so that the inserts do not meet its
    // rows.
    if (!DeleteContinuationRows(connection.handle(), storyCode, v.edition)) return false;
    for (const std::string& text : inserts) {
      if (!Run(connection.handle(), text, true)) return false;
    }
    for (const std::string& text : updates) {
      if (!Run(connection.handle(), text, true)) return false;
    }
    // The listing row and the step record run unaudited, after every audited row.
    return Run(connection.handle(), continuation_sql::ListContinuation(dialect, v), false) &&
           Run(connection.handle(), continuation_sql::RecordStep(dialect, v), false);
  });
}

// Only the edition and the page are set, which are the {E} and {P} that StepsOnPage uses.
std::vector<ContinuationStep> ContinuationStepsOn(uint32_t edition, uint32_t page) {
  ContinuationValues v;
  v.edition = std::to_string(edition);
  v.currentPage = std::to_string(page);
  std::vector<ContinuationStep> steps;
  std::string code, storyCode, bodyPage, partPage;
  // Each row is read into buffers of 61 and 12 characters. Pages are parsed with atoi, so text
  // that is not a number reads as 0.
  db::ForEachRow(
      db::MainConnection(), "C1", continuation_sql::StepsOnPage(State().dialect, v),
      {{&code, 61}, {&storyCode, 61}, {&bodyPage, 12}, {&partPage, 12}}, [&] {
        // The edition comes from the argument, not from the row.
        steps.push_back({code, storyCode, edition, static_cast<uint32_t>(std::atoi(bodyPage.c_str())),
                         static_cast<uint32_t>(std::atoi(partPage.c_str()))});
      });
  return steps;
}

// Only a kDone result from RunChange counts as ended; any other outcome gives false.
bool EndContinuationStep(const std::string& continuationCode) {
  ContinuationValues v;
  v.code = continuationCode;
  return db::RunChange(db::MainConnection(), "C1", continuation_sql::EndStep(State().dialect, v), true) ==
         db::ChangeResult::kDone;
}

}  // namespace folio
