/*
 * Writes into pagerelease the time the ads were flowed onto a page, limited to the paper day's
 * rows of that page. StampAdFlowTime turns the page id into a logical page number and runs
 * NewsFlowedText's select first. It runs StampText's update only when that select executes and its
 * fetch reports no data. Both texts are empty for DbDialect::kNone, and an empty select ends the
 * work before any statement is made.
 */
#include "plugin/ads/ad_flow_stamp.h"

#include "plugin/ads/operations.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"

namespace folio {

namespace ad_flow_stamp {

namespace {

std::string PageClause(uint32_t edition, uint32_t logicalPage) {
  return "EduOrSupCode=" + db::SqlNumber(edition) + " and PageNo=" + db::SqlNumber(logicalPage);
}

}  // namespace

std::string NewsFlowedText(const DbDialect& dialect, const PaperDate& date, uint32_t edition,
                           uint32_t logicalPage) {
  if (dialect == DbDialect::kNone) return std::string();
  // The window on PageStartTime keeps the select to the paper date's day, the same window the
  // update uses.
  return "Select EduOrSupCode From pagerelease Where " + PageClause(edition, logicalPage) +
         PaperDayWindowFor(dialect, date, "PageStartTime") + " and NewsDummyFlowTime>PageStartTime";
}

// The time goes into today's row only: the page's rows of earlier days keep their own times.
std::string StampText(const DbDialect& dialect, const PaperDate& date, const std::string& now,
                      uint32_t edition, uint32_t logicalPage) {
  std::string value;
  // Oracle gets the time converted with to_date in day-month-year order. The other dialects get
  // the quoted text as it is.
  if (dialect == DbDialect::kOracle) {
    value = "to_date('" + db::SqlLiteralFor(dialect, now) + "','dd-mm-yyyy hh24:mi:ss')";
  } else if (dialect != DbDialect::kNone) {
    value = "'" + db::SqlLiteralFor(dialect, now) + "'";
  } else {
    return std::string();
  }
  return "Update pagerelease Set FlowAdDummyTime=" + value + " where " + PageClause(edition, logicalPage) +
         PaperDayWindowFor(dialect, date, "PageStartTime");
}

}  // namespace ad_flow_stamp

void StampAdFlowTime(uint32_t editionCode, uint32_t pageId) {
  void* connection = db::MainConnection();
  if (connection == nullptr) return;  // no database in this run
  std::string now = ServerDateTime();
  // The paper date is loaded before State().paperDate is read by both texts.
  LoadPaperDate();
  uint32_t logical = db::LogicalPageNumber(editionCode, std::to_string(pageId));
  const DbDialect& dialect = State().dialect;
  std::string select = ad_flow_stamp::NewsFlowedText(dialect, State().paperDate, editionCode, logical);
  if (select.empty()) return;
  {
    db::Statement query(connection, "AD1");
    if (query.Execute(select) < 0) return;
    std::string code;
    query.BindText(1, &code, 11);
    // A fetch that finds a row, or that fails, returns here, so the stamp is written only when no
    // such row exists.
    if (query.Fetch() != db::kSqlNoData) return;
  }
  db::Statement update(connection, "AD2");
  update.ExecuteAudited(ad_flow_stamp::StampText(dialect, State().paperDate, now, editionCode, logical));
}

}  // namespace folio
