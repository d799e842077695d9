// The ad flow's and the ad dummy save's statements, in the three dialects.
#include <gtest/gtest.h>

#include "plugin/ads/ad_dummy_record.h"
#include "plugin/ads/ad_flow_stamp.h"

namespace folio {
namespace {

// Maps the loop indices 0, 1 and 2 to SQL Server, Oracle and MySQL, in that order.
DbDialect Dialect(int which) {
  const DbDialect dialects[] = {DbDialect::kSqlServer, DbDialect::kOracle, DbDialect::kMySql};
  return dialects[which];
}

// The work day runs from 04:00 on the work date to 04:00 on the issue date. Oracle wraps each time
// in to_date, while SQL Server and MySQL get the same plain quoted text. The select finds the page
// only when its news flow came after its start time.
TEST(AdStatements, FlowStampLooksForTodaysNewsFlowThenWritesTodaysRowOnly) {
  PaperDate date;
  date.workDate = "2026-12-05";
  date.issueDate = "2026-12-06";
  const char* select[] = {
      "Select EduOrSupCode From pagerelease Where EduOrSupCode=1 and PageNo=3 and PageStartTime>='2026-12-05 "
      "04:00:00'and PageStartTime<'2026-12-06 04:00:00' and NewsDummyFlowTime>PageStartTime",
      "Select EduOrSupCode From pagerelease Where EduOrSupCode=1 and PageNo=3 and "
      "PageStartTime>=to_date('2026-12-05 "
      "04:00:00','dd-mon-yyyy hh24:mi:ss') and PageStartTime<to_date('2026-12-06 04:00:00','dd-mon-yyyy "
      "hh24:mi:ss') and NewsDummyFlowTime>PageStartTime",
      "Select EduOrSupCode From pagerelease Where EduOrSupCode=1 and PageNo=3 and PageStartTime>='2026-12-05 "
      "04:00:00'and PageStartTime<'2026-12-06 04:00:00' and NewsDummyFlowTime>PageStartTime"};
  // The update stamps FlowAdDummyTime only on rows whose start time lies in that day window.
  const char* update[] = {
      "Update pagerelease Set FlowAdDummyTime='2026-12-05 10:00:00' where EduOrSupCode=1 and PageNo=3 and "
      "PageStartTime>='2026-12-05 04:00:00'and PageStartTime<'2026-12-06 04:00:00'",
      "Update pagerelease Set FlowAdDummyTime=to_date('2026-12-05 10:00:00','dd-mm-yyyy hh24:mi:ss') where "
      "EduOrSupCode=1 and PageNo=3 and PageStartTime>=to_date('2026-12-05 04:00:00','dd-mon-yyyy "
      "hh24:mi:ss') and "
      "PageStartTime<to_date('2026-12-06 04:00:00','dd-mon-yyyy hh24:mi:ss')",
      "Update pagerelease Set FlowAdDummyTime='2026-12-05 10:00:00' where EduOrSupCode=1 and PageNo=3 and "
      "PageStartTime>='2026-12-05 04:00:00'and PageStartTime<'2026-12-06 04:00:00'"};
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(ad_flow_stamp::NewsFlowedText(Dialect(d), date, 1, 3), select[d]) << d;
    EXPECT_EQ(ad_flow_stamp::StampText(Dialect(d), date, "2026-12-05 10:00:00", 1, 3), update[d]) << d;
  }
  // No dialect gives an empty statement.
  EXPECT_EQ(ad_flow_stamp::NewsFlowedText(DbDialect::kNone, date, 1, 3), "");
}

// Text values become quoted literals with each single quote doubled, so City's becomes 'City''s'.
// Number values keep only their leading number, so "3; drop table x" becomes 3 and the edition
// code "1" becomes 1.
TEST(AdStatements, SaveRecordTakesItsValuesAsLiteralsAndNumbers) {
  DbDialect mySql = Dialect(2);
  EXPECT_EQ(ad_dummy_record::EditionCodeText(mySql, "City's Edition"),
            "Select EditionCode from editions Where Description='City''s Edition'");
  EXPECT_EQ(ad_dummy_record::InsertText(mySql, "1", "3; drop table x", "2026-12-05 10:00:00", "E0'1"),
            "Insert into AdDummyInfo (EditionCode,PageNo,AdDummySaveTime,AdUser) "
            "Values(1,3,'2026-12-05 10:00:00','E0''1')");
}

}  // namespace
}  // namespace folio
