// The assignment statements of the three dialects, as text.
#include <gtest/gtest.h>

#include "plugin/stories/assignment.h"

namespace folio {
namespace {

// 'S' gives SQL Server and 'O' gives Oracle; any other letter, 'M' included, falls through to
// MySQL.
DbDialect Dialect(char which) {
  return which == 'S' ? DbDialect::kSqlServer : which == 'O' ? DbDialect::kOracle : DbDialect::kMySql;
}

// These fixed values fill every statement below; window dates become bounds at 04:00:00, so
// 2026-12-05 to 2026-12-06 turns into '2026-12-05 04:00:00' and '2026-12-06 04:00:00'.
AssignmentValues Values() {
  AssignmentValues v;
  v.code = "NAT-0101";
  v.version = "2";
  v.edition = "1";
  v.page = "3";
  v.now = "2026-12-05 10:00:00";
  v.windowStart = "2026-12-05";
  v.windowEnd = "2026-12-06";
  return v;
}

TEST(AssignmentStatementTest, EveryDialect) {
  using Builder = std::string (*)(const DbDialect&, const AssignmentValues&);
  // Each row names a builder, the dialect letters it must give the same text for, and that text
  // with its spacing exactly as built. Oracle's timed rows use FlowTime with to_date, the others
  // StoryFlowTime with plain literals. SQL Server locks rows with "with (updlock, holdlock)", the
  // others with "for update".
  static const struct {
    Builder build;
    const char* dialects;
    const char* expected;
  } kCases[] = {
      {story_sql::ReadStoryFlag, "SOM",
       "select FLOW,pageno from storypageassignmentdetails  where storycode='NAT-0101' and VersionCode=2 and "
       "Edsupcode=1 and (flow='Y' or flow='D' or flow='T')"},
      {story_sql::FlownInEdition, "SOM",
       "select FLOW,pageno from storypageassignmentdetails  where storycode='NAT-0101' and Edsupcode=1 and "
       "(flow='Y' )"},
      {story_sql::PlacedInEdition, "M",
       "select FLOW,pageno from storypageassignmentdetails  where storycode='NAT-0101' and Edsupcode=1 and "
       "(flow='Y' or flow='D' or flow='T')"},
      {story_sql::FlagOnPage, "SOM",
       "Select flow from storypageassignmentdetails where storycode='NAT-0101'and VersionCode=2 and "
       "edsupcode=1 "
       "and pageno=3"},
      {story_sql::KeepPageNumber, "SOM",
       "Update storypageassignmentdetails set pageno='3' where storycode='NAT-0101'and VersionCode=2 and "
       "edsupcode=1 and pageno = 3"},
      {story_sql::MarkFlown, "SM",
       "Update storypageassignmentdetails set Flow='Y',StoryFlowTime='2026-12-05 10:00:00' where "
       "storycode='NAT-0101'and VersionCode=2 and edsupcode=1 and pageno=3"},
      {story_sql::MarkFlown, "O",
       "Update storypageassignmentdetails set Flow='Y',FlowTime=to_date('2026-12-05 10:00:00','dd-mon-yyyy "
       "hh24:mi:ss') where storycode='NAT-0101'and VersionCode=2 and edsupcode=1 and pageno=3"},
      {story_sql::LockStoryRows, "OM",
       "select FLOW,pageno from storypageassignmentdetails where storycode='NAT-0101' and Edsupcode=1 for "
       "update"},
      {story_sql::LockStoryRows, "S",
       "select FLOW,pageno from storypageassignmentdetails with (updlock, holdlock) where "
       "storycode='NAT-0101' "
       "and Edsupcode=1"},
      {story_sql::FlownOnPage, "SOM",
       "select storycode,VersionCode from storypageassignmentdetails where edsupcode=1 and pageno=3 and "
       "flow='Y'"},
      {story_sql::ReleaseHold, "SOM",
       "Update storypageassignmentdetails set Flow='D'where storycode='NAT-0101'and VersionCode=2 and "
       "edsupcode=1 and pageno=3 and Flow='Y'"},
      {story_sql::ReleaseFree, "SOM",
       "Update storypageassignmentdetails set Flow='N' where storycode='NAT-0101' and VersionCode=2 and "
       "edsupcode=1 and pageno=3 and Flow='D'"},
      {story_sql::ResetOnPage, "SOM",
       "Update storypageassignmentdetails set flow='N' where StoryCode='NAT-0101' and VersionCode=2 and "
       "EdSupCode=1 and PageNo=3"},
      {story_sql::NormaliseAssigned, "SM",
       "Update storypageassignmentdetails set Flow='N' where edsupcode=1 and pageno=3 and flow='N' and "
       "StoryFlowTime>='2026-12-05 04:00:00' and StoryFlowTime<'2026-12-06 04:00:00'"},
      {story_sql::NormaliseHeld, "O",
       "Update storypageassignmentdetails set Flow='Y' where edsupcode=1 and pageno=3 and flow='D' and "
       "FlowTime>=to_date('2026-12-05 04:00:00','dd-mon-yyyy hh24:mi:ss') and FlowTime<to_date('2026-12-06 "
       "04:00:00','dd-mon-yyyy hh24:mi:ss')"},
      {story_sql::NormaliseHeld, "S",
       "Update storypageassignmentdetails set Flow='Y' where edsupcode=1 and pageno=3 and flow='D' and "
       "StoryFlowTime>='2026-12-05 04:00:00' and StoryFlowTime<'2026-12-06 04:00:00'"},
      {story_sql::BodyColumns, "SOM", "select cols from storyinfo where storycode='NAT-0101' and Version=2"},
      {story_sql::FindSimilar, "M",
       "select OldStoryCode,StoryCode from LocalStoryCheck where StoryCode='NAT-0101' or "
       "OldStoryCode='NAT-0101'"},
      {story_sql::SimilarOldPlaced, "S",
       "select flow from storypageassignmentdetails  where storycode in (select storycode from  "
       "LocalStoryCheck "
       "where oldstorycode='NAT-0101') and (flow='Y' or flow='D' or flow='T')"},
      {story_sql::SimilarNewPlaced, "M",
       "select flow from storypageassignmentdetails  where storycode in (select storycode from  "
       "LocalStoryCheck "
       "where oldstorycode=(select oldstorycode from LocalStoryCheck where StoryCode='NAT-0101')) and "
       "(flow='Y' "
       "or flow='D' or flow='T')"},
      {story_sql::ContinuationFlow, "M",
       "select flow from storypageassignmentdetails where storycode='NAT-0101' and edsupcode=1"},
  };
  for (const auto& c : kCases) {
    // Values() is rebuilt for each call, so no builder sees another's changes.
    for (const char* d = c.dialects; *d; ++d) EXPECT_EQ(c.build(Dialect(*d), Values()), c.expected) << *d;
  }
  // With no dialect chosen, a builder returns empty text.
  EXPECT_EQ(story_sql::ReadStoryFlag(DbDialect::kNone, Values()), "");
}

TEST(AssignmentStatementTest, AnyVersionAndContinuationDeletes) {
  AssignmentValues v = Values();
  // A version of "0" leaves the VersionCode condition out of ResetOnPage entirely.
  v.version = "0";
  EXPECT_EQ(story_sql::ResetOnPage(Dialect('M'), v),
            "Update storypageassignmentdetails set flow='N' where StoryCode='NAT-0101' and EdSupCode=1 and "
            "PageNo=3");
  // Indexes 0 to 5 of DeleteContinuation give one delete each, matched by storycode or, for the
  // two continuation tables, by continuationstorycode.
  const char* kDeletes[] = {
      "delete from approvedstory where storycode='NAT-0101'",
      "delete from storyinfo where storycode='NAT-0101'",
      "delete from storypageassignmentdetails where storycode='NAT-0101'",
      "delete from storycontinuationtable where continuationstorycode='NAT-0101'",
      "delete from storyinfo2 where storycode='NAT-0101'",
      "delete from continuationstep where continuationstorycode='NAT-0101'",
  };
  for (int i = 0; i < 6; ++i) EXPECT_EQ(story_sql::DeleteContinuation(Dialect('O'), v, i), kDeletes[i]);
  // An index past the six gives empty text.
  EXPECT_EQ(story_sql::DeleteContinuation(Dialect('O'), v, 6), "");
}

// A quote or backslash in a code, or text in a number slot, never changes a statement.
TEST(AssignmentStatementTest, HostileValues) {
  AssignmentValues v = Values();
  // The code holds quotes and a trailing backslash, while the number slots hold digits followed by
  // other text.
  v.code = "X' or '1'='1\\";
  v.version = "2 or 1=1";
  v.page = "3;drop table x";
  // In MySQL each quote and each backslash is doubled, and the number slots keep only their
  // leading digits: "2 or 1=1" gives 2 and "3;drop table x" gives 3.
  EXPECT_EQ(
      story_sql::FlagOnPage(Dialect('M'), v),
      "Select flow from storypageassignmentdetails where storycode='X'' or ''1''=''1\\\\'and VersionCode=2 "
      "and edsupcode=1 and pageno=3");
  // SQL Server doubles the quotes but leaves the backslash single.
  EXPECT_EQ(story_sql::BodyColumns(Dialect('S'), v),
            "select cols from storyinfo where storycode='X'' or ''1''=''1\\' and Version=2");
}

}  // namespace
}  // namespace folio
