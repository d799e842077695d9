// The statements of the page exchange between centres, as text: the dialects that cannot run here,
// and values that carry quotes and backslashes.
#include "plugin/pages/transfer_statements.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"

namespace folio {
namespace {

// Single quotes are doubled in every dialect. Backslashes are doubled only for MySQL with this
// setting; SQL Server and Oracle keep them single. Oracle adds "from dual" and wraps dates in
// to_date. Numeric fields keep only the leading digits, so page "3 or 1=1" becomes 3 and centre "2
// x" becomes 2. An empty exclusion list becomes 0. The centre pages query bounds the day from
// 04:00:00 to 04:00:00 of the next date. kNone yields an empty statement.
TEST(TransferStatementTest, EveryDialect) {
  ScopedState scoped;
  State().db.backslashIsText = false;  // a server that reads \ as an escape: MariaDB doubles it
  const std::string path = "c:\\Layout'pages\\2026-12-05\\06122026-CTY-01.lyd";
  // Every field of the row is a string, including sno, edition and page, which the insert writes
  // as bare numbers.
  transfer_sql::QueueRow row;
  row.sno = 8;
  row.edition = "1";
  row.page = "3 or 1=1";
  row.date = "2026-12-05";
  row.centre = "2";
  row.pageName = "O'Hara.lyd";
  row.cfoFlag = "N";
  row.employee = "E001";
  const struct {
    DbDialect dialect;
    std::string text;
    const char* expected;
  } kCases[] = {
      {DbDialect::kMySql, transfer_sql::PageName(DbDialect::kMySql, path),
       "select getpagename('c:\\\\Layout''pages\\\\2026-12-05\\\\06122026-CTY-01.lyd') as FilePathIs"},
      {DbDialect::kSqlServer, transfer_sql::PageName(DbDialect::kSqlServer, path),
       "select getpagename('c:\\Layout''pages\\2026-12-05\\06122026-CTY-01.lyd') as FilePathIs"},
      {DbDialect::kOracle, transfer_sql::PageName(DbDialect::kOracle, path),
       "select getpagename('c:\\Layout''pages\\2026-12-05\\06122026-CTY-01.lyd') as FilePathIs from dual"},
      // Each excluded code is a number: what follows it is dropped.
      {DbDialect::kMySql, transfer_sql::TransferCentres(DbDialect::kMySql, "2' or '1'='1, 5"),
       "select centercode,description from ftpcenters where centercode not in(2,5)"},
      {DbDialect::kMySql, transfer_sql::TransferCentres(DbDialect::kMySql, ""),
       "select centercode,description from ftpcenters where centercode not in(0)"},
      {DbDialect::kOracle, transfer_sql::LastQueueNumber(DbDialect::kOracle),
       "select nvl(max(sno),0) from cfoautosent"},
      {DbDialect::kSqlServer, transfer_sql::LastQueueNumber(DbDialect::kSqlServer),
       "select isnull(max(sno),0) from cfoautosent"},
      {DbDialect::kMySql, transfer_sql::InsertQueueRow(DbDialect::kMySql, row),
       "Insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode) "
       "values(8,1,3,'2026-12-05','N','2','O''Hara.lyd','N','E001')"},
      {DbDialect::kOracle, transfer_sql::InsertQueueRow(DbDialect::kOracle, row),
       "Insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode) "
       "values(8,1,3,to_date('2026-12-05','yyyy-mm-dd'),'N','2','O''Hara.lyd','N','E001')"},
      {DbDialect::kOracle, transfer_sql::CentrePages(DbDialect::kOracle, "2026-12-05", "2026-12-06", "2 x"),
       "select sno,filepath1,Replace(Upper(pagename),'.LYD','') as pagename from centerlayoutpages where "
       "curdate >=to_date('2026-12-05 04:00:00','yyyy-mm-dd hh24:mi:ss') and "
       "curdate<=to_date('2026-12-06 04:00:00','yyyy-mm-dd hh24:mi:ss')and centercode =2 order by pagename"},
      {DbDialect::kNone, transfer_sql::UploadingCentres(DbDialect::kNone, "2026-12-05", "2026-12-06"), ""},
  };
  // The dialect is printed as a number so that a failure names which case failed.
  for (const auto& c : kCases) EXPECT_EQ(c.text, c.expected) << static_cast<int>(c.dialect);
}

}  // namespace
}  // namespace folio
