// The import's statements as text: the dialects that cannot run here, and a centre setting that
// tries to add to a statement.
#include "companions/import/import_statements.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"

namespace folio {
namespace {

TEST(ImportStatementTest, EveryDialect) {
  // The state object lives for the whole test, so every builder call in kCases runs while it
  // exists.
  ScopedState scoped;
  // Each row pairs a statement built by a helper with the exact text expected. The comparison is
  // of whole strings, so spacing, case and quoting all matter.
  const struct {
    std::string text;
    const char* expected;
  } kCases[] = {
      {import_sql::CentreQueue(DbDialect::kMySql, "2", true),
       "select sno,editioncode,pagecode,date_format(cfodate,'%Y-%m-%d'),pagename,flag,empcode from "
       "cfoautosent "
       "where centername in('2') and flag in('N','H') order by sno"},
      {import_sql::CentreQueue(DbDialect::kSqlServer, "2", false),
       "select sno,editioncode,pagecode,convert(varchar(10),cfodate,120),pagename,flag,empcode from "
       "cfoautosent "
       "where centername in('2') order by sno"},
      {import_sql::CentreQueue(DbDialect::kOracle, "2,3", true),
       "select sno,editioncode,pagecode,to_char(cfodate,'yyyy-mm-dd'),pagename,flag,empcode from cfoautosent "
       "where centername in('2','3') and flag in('N','H') order by sno"},
      // Each centre code is a number: what follows it is dropped.
      {import_sql::CentreQueue(DbDialect::kMySql, "2' or '1'='1, 5", false),
       "select sno,editioncode,pagecode,date_format(cfodate,'%Y-%m-%d'),pagename,flag,empcode from "
       "cfoautosent "
       "where centername in('2','5') order by sno"},
      {import_sql::ClaimRow(DbDialect::kMySql, 12), "select flag from cfoautosent where sno=12 for update"},
      {import_sql::ClaimRow(DbDialect::kSqlServer, 12),
       "select flag from cfoautosent with (updlock, rowlock) where sno=12"},
      {import_sql::MarkRow(DbDialect::kOracle, 12, import_sql::kHeldHere),
       "update cfoautosent set flag='H' where sno=12"},
      {import_sql::EditionName(DbDialect::kMySql, "2 or 1=1"),
       "select description from editions where editioncode=2"},
      {import_sql::AutoImportRows(DbDialect::kOracle, "2", "4", "2026-12-06"),
       "select count(*) from ppi_details where editioncode=2 and pageno=4 and "
       "pagedate=to_date('2026-12-06','yyyy-mm-dd')"},
  };
  // The builders run when kCases is initialised, so this loop only compares texts that are already
  // built.
  for (const auto& c : kCases) EXPECT_EQ(c.text, c.expected);
  // kNone selects no dialect, and the builder then returns an empty string instead of a statement.
  EXPECT_EQ(import_sql::CentreQueue(DbDialect::kNone, "2", true), "");
}

}  // namespace
}  // namespace folio
