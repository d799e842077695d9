// The assignment statements of the three dialects, side by side.
#include <string_view>

#include "plugin/db/sql_text.h"
#include "plugin/stories/assignment.h"

namespace folio::story_sql {

namespace {

using db::DialectTexts;

// Slots: {C} story code, {V} version, {E} edition, {P} page, {NOW} the server's time, {W} and {I}
// the paper day's window (work date, issue date).

// The same text in every dialect.
constexpr DialectTexts Same(const char* text) { return {text, text, text}; }

constexpr DialectTexts kReadStoryFlag = Same(
    "select FLOW,pageno from storypageassignmentdetails  where storycode='{C}' and VersionCode={V} and "
    "Edsupcode={E} and (flow='Y' or flow='D' or flow='T')");
constexpr DialectTexts kFlownInEdition = Same(
    "select FLOW,pageno from storypageassignmentdetails  where storycode='{C}' and Edsupcode={E} and "
    "(flow='Y' )");
constexpr DialectTexts kPlacedInEdition = Same(
    "select FLOW,pageno from storypageassignmentdetails  where storycode='{C}' and Edsupcode={E} and "
    "(flow='Y' or flow='D' or flow='T')");
constexpr DialectTexts kFlagOnPage = Same(
    "Select flow from storypageassignmentdetails where storycode='{C}'and VersionCode={V} and edsupcode={E} "
    "and "
    "pageno={P}");
constexpr DialectTexts kKeepPageNumber = Same(
    "Update storypageassignmentdetails set pageno='{P}' where storycode='{C}'and VersionCode={V} and "
    "edsupcode={E} and pageno = {P}");
// The take's lock: every row of the story in the edition, held until the take ends, so that two
// workstations taking the same story for different pages do it one after the other. SQL Server
// asks for the lock on the table instead of after the statement.
constexpr DialectTexts kLockStoryRows = {
    "select FLOW,pageno from storypageassignmentdetails with (updlock, holdlock) where storycode='{C}' and "
    "Edsupcode={E}",
    "select FLOW,pageno from storypageassignmentdetails where storycode='{C}' and Edsupcode={E} for update",
    "select FLOW,pageno from storypageassignmentdetails where storycode='{C}' and Edsupcode={E} for update"};
// The take writes every row of the story in the edition (each flag to lower case, then back), so
// that two takes of one story always change the same rows: a cluster, where the locking read holds
// nothing on the other nodes, then refuses one of them at its commit and it runs again.
constexpr DialectTexts kWriteStoryRows[2] = {
    Same("Update storypageassignmentdetails set flow=lower(flow) where storycode='{C}' and Edsupcode={E}"),
    Same("Update storypageassignmentdetails set flow=upper(flow) where storycode='{C}' and Edsupcode={E}")};
// The stories marked flown on a page, for the open's comparison with the page's boxes.
constexpr DialectTexts kFlownOnPage = Same(
    "select storycode,VersionCode from storypageassignmentdetails where edsupcode={E} and pageno={P} and "
    "flow='Y'");
// Oracle names the column FlowTime and converts the time.
constexpr DialectTexts kMarkFlown = {
    "Update storypageassignmentdetails set Flow='Y',StoryFlowTime='{NOW}' where storycode='{C}'and "
    "VersionCode={V} and edsupcode={E} and pageno={P}",
    "Update storypageassignmentdetails set Flow='Y',FlowTime=to_date('{NOW}','dd-mon-yyyy hh24:mi:ss') where "
    "storycode='{C}'and VersionCode={V} and edsupcode={E} and pageno={P}",
    "Update storypageassignmentdetails set Flow='Y',StoryFlowTime='{NOW}' where storycode='{C}'and "
    "VersionCode={V} and edsupcode={E} and pageno={P}"};
constexpr DialectTexts kReleaseHold = Same(
    "Update storypageassignmentdetails set Flow='D'where storycode='{C}'and VersionCode={V} and "
    "edsupcode={E} "
    "and pageno={P} and Flow='Y'");
constexpr DialectTexts kReleaseFree = Same(
    "Update storypageassignmentdetails set Flow='N' where storycode='{C}' and VersionCode={V} and "
    "edsupcode={E} and pageno={P} and Flow='D'");
constexpr DialectTexts kResetOnPage = Same(
    "Update storypageassignmentdetails set flow='N' where StoryCode='{C}' and VersionCode={V} and "
    "EdSupCode={E} "
    "and PageNo={P}");
constexpr DialectTexts kResetOnPageAnyVersion = Same(
    "Update storypageassignmentdetails set flow='N' where StoryCode='{C}' and EdSupCode={E} and PageNo={P}");
constexpr DialectTexts kNormaliseAssigned = {
    "Update storypageassignmentdetails set Flow='N' where edsupcode={E} and pageno={P} and flow='N' and "
    "StoryFlowTime>='{W} 04:00:00' and StoryFlowTime<'{I} 04:00:00'",
    "Update storypageassignmentdetails set Flow='N' where edsupcode={E} and pageno={P} and flow='N' and "
    "FlowTime>=to_date('{W} 04:00:00','dd-mon-yyyy hh24:mi:ss') and FlowTime<to_date('{I} "
    "04:00:00','dd-mon-yyyy hh24:mi:ss')",
    "Update storypageassignmentdetails set Flow='N' where edsupcode={E} and pageno={P} and flow='N' and "
    "StoryFlowTime>='{W} 04:00:00' and StoryFlowTime<'{I} 04:00:00'"};
constexpr DialectTexts kNormaliseHeld = {
    "Update storypageassignmentdetails set Flow='Y' where edsupcode={E} and pageno={P} and flow='D' and "
    "StoryFlowTime>='{W} 04:00:00' and StoryFlowTime<'{I} 04:00:00'",
    "Update storypageassignmentdetails set Flow='Y' where edsupcode={E} and pageno={P} and flow='D' and "
    "FlowTime>=to_date('{W} 04:00:00','dd-mon-yyyy hh24:mi:ss') and FlowTime<to_date('{I} "
    "04:00:00','dd-mon-yyyy hh24:mi:ss')",
    "Update storypageassignmentdetails set Flow='Y' where edsupcode={E} and pageno={P} and flow='D' and "
    "StoryFlowTime>='{W} 04:00:00' and StoryFlowTime<'{I} 04:00:00'"};
constexpr DialectTexts kBodyColumns =
    Same("select cols from storyinfo where storycode='{C}' and Version={V}");
constexpr DialectTexts kFindSimilar =
    Same("select OldStoryCode,StoryCode from LocalStoryCheck where StoryCode='{C}' or OldStoryCode='{C}'");
constexpr DialectTexts kSimilarOldPlaced = Same(
    "select flow from storypageassignmentdetails  where storycode in (select storycode from  LocalStoryCheck "
    "where oldstorycode='{C}') and (flow='Y' or flow='D' or flow='T')");
constexpr DialectTexts kSimilarNewPlaced = Same(
    "select flow from storypageassignmentdetails  where storycode in (select storycode from  LocalStoryCheck "
    "where oldstorycode=(select oldstorycode from LocalStoryCheck where StoryCode='{C}')) and (flow='Y' or "
    "flow='D' or flow='T')");
// Every row of a group of similar stories (those LocalStoryCheck gives the old story {C}), each flag
// to lower case and back, as the take writes its own story's rows: two takes that check the same
// group change the same rows, so that one waits for the other (a cluster refuses one at commit).
constexpr DialectTexts kWriteSimilarRows[2] = {
    Same("Update storypageassignmentdetails set flow=lower(flow) where storycode in (select StoryCode from "
         "LocalStoryCheck where OldStoryCode='{C}')"),
    Same("Update storypageassignmentdetails set flow=upper(flow) where storycode in (select StoryCode from "
         "LocalStoryCheck where OldStoryCode='{C}')")};
// {C} is the continuation code here, {E} its edition.
constexpr DialectTexts kContinuationFlow =
    Same("select flow from storypageassignmentdetails where storycode='{C}' and edsupcode={E}");
constexpr DialectTexts kDeleteContinuation[] = {
    Same("delete from approvedstory where storycode='{C}'"),
    Same("delete from storyinfo where storycode='{C}'"),
    Same("delete from storypageassignmentdetails where storycode='{C}'"),
    Same("delete from storycontinuationtable where continuationstorycode='{C}'"),
    // The part's file is fetched from storyinfo2 like every story's: it goes with the part.
    Same("delete from storyinfo2 where storycode='{C}'"),
    // A part that goes ends the record of its continuation in progress.
    Same("delete from continuationstep where continuationstorycode='{C}'"),
};

std::string Build(const DialectTexts& texts, const DbDialect& d, const AssignmentValues& v) {
  std::string_view text = db::Pick(texts, d);
  if (text.empty()) return std::string();
  return db::Fill(text, {{"C", db::SqlLiteralFor(d, v.code)},
                         {"V", db::SqlNumber(v.version)},
                         {"E", db::SqlNumber(v.edition)},
                         {"P", db::SqlNumber(v.page)},
                         {"NOW", db::SqlLiteralFor(d, v.now)},
                         {"W", db::SqlLiteralFor(d, v.windowStart)},
                         {"I", db::SqlLiteralFor(d, v.windowEnd)}});
}

}  // namespace

std::string ReadStoryFlag(const DbDialect& d, const AssignmentValues& v) {
  return Build(kReadStoryFlag, d, v);
}
std::string FlownInEdition(const DbDialect& d, const AssignmentValues& v) {
  return Build(kFlownInEdition, d, v);
}
std::string PlacedInEdition(const DbDialect& d, const AssignmentValues& v) {
  return Build(kPlacedInEdition, d, v);
}
std::string FlagOnPage(const DbDialect& d, const AssignmentValues& v) { return Build(kFlagOnPage, d, v); }
std::string KeepPageNumber(const DbDialect& d, const AssignmentValues& v) {
  return Build(kKeepPageNumber, d, v);
}
std::string MarkFlown(const DbDialect& d, const AssignmentValues& v) { return Build(kMarkFlown, d, v); }
std::string LockStoryRows(const DbDialect& d, const AssignmentValues& v) {
  return Build(kLockStoryRows, d, v);
}
std::string WriteStoryRows(const DbDialect& d, const AssignmentValues& v, int step) {
  return Build(kWriteStoryRows[step], d, v);
}
std::string FlownOnPage(const DbDialect& d, const AssignmentValues& v) { return Build(kFlownOnPage, d, v); }
std::string ReleaseHold(const DbDialect& d, const AssignmentValues& v) { return Build(kReleaseHold, d, v); }
std::string ReleaseFree(const DbDialect& d, const AssignmentValues& v) { return Build(kReleaseFree, d, v); }
std::string ResetOnPage(const DbDialect& d, const AssignmentValues& v) {
  return Build(v.version == "0" ? kResetOnPageAnyVersion : kResetOnPage, d, v);
}
std::string NormaliseAssigned(const DbDialect& d, const AssignmentValues& v) {
  return Build(kNormaliseAssigned, d, v);
}
std::string NormaliseHeld(const DbDialect& d, const AssignmentValues& v) {
  return Build(kNormaliseHeld, d, v);
}
std::string BodyColumns(const DbDialect& d, const AssignmentValues& v) { return Build(kBodyColumns, d, v); }
std::string FindSimilar(const DbDialect& d, const AssignmentValues& v) { return Build(kFindSimilar, d, v); }
std::string WriteSimilarRows(const DbDialect& d, const AssignmentValues& v, int step) {
  return Build(kWriteSimilarRows[step], d, v);
}
std::string SimilarOldPlaced(const DbDialect& d, const AssignmentValues& v) {
  return Build(kSimilarOldPlaced, d, v);
}
std::string SimilarNewPlaced(const DbDialect& d, const AssignmentValues& v) {
  return Build(kSimilarNewPlaced, d, v);
}
std::string ContinuationFlow(const DbDialect& d, const AssignmentValues& v) {
  return Build(kContinuationFlow, d, v);
}
std::string DeleteContinuation(const DbDialect& d, const AssignmentValues& v, int step) {
  if (step < 0 || step >= kContinuationDeletes) return std::string();
  return Build(kDeleteContinuation[step], d, v);
}

}  // namespace folio::story_sql
