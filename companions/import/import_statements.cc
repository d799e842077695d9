#include "companions/import/import_statements.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "plugin/db/sql_text.h"

namespace folio::import_sql {

namespace {

using db::DialectTexts;

// Slots: {CENTRES} quoted centre codes, {PENDING} the pending clause, {SNO} a queue number,
// {FLAG} a flag, {E} an edition code.

// NOTE: the day is read as yyyy-mm-dd in every dialect (SQL Server's style 120, Oracle's to_char).
constexpr DialectTexts kCentreQueue = {
    "select sno,editioncode,pagecode,convert(varchar(10),cfodate,120),pagename,flag,empcode from cfoautosent "
    "where centername in({CENTRES}){PENDING} order by sno",
    "select sno,editioncode,pagecode,to_char(cfodate,'yyyy-mm-dd'),pagename,flag,empcode from cfoautosent "
    "where centername in({CENTRES}){PENDING} order by sno",
    "select sno,editioncode,pagecode,date_format(cfodate,'%Y-%m-%d'),pagename,flag,empcode from cfoautosent "
    "where centername in({CENTRES}){PENDING} order by sno"};

// NOTE: SQL Server locks the row with a table hint, the others with "for update".
constexpr DialectTexts kClaimRow = {"select flag from cfoautosent with (updlock, rowlock) where sno={SNO}",
                                    "select flag from cfoautosent where sno={SNO} for update",
                                    "select flag from cfoautosent where sno={SNO} for update"};

constexpr DialectTexts kMarkRow = {"update cfoautosent set flag='{FLAG}' where sno={SNO}",
                                   "update cfoautosent set flag='{FLAG}' where sno={SNO}",
                                   "update cfoautosent set flag='{FLAG}' where sno={SNO}"};

// NOTE: Oracle reads a date literal only through to_date.
constexpr DialectTexts kAutoImportRows = {
    "select count(*) from ppi_details where editioncode={E} and pageno={P} and pagedate='{I}'",
    "select count(*) from ppi_details where editioncode={E} and pageno={P} and "
    "pagedate=to_date('{I}','yyyy-mm-dd')",
    "select count(*) from ppi_details where editioncode={E} and pageno={P} and pagedate='{I}'"};

constexpr DialectTexts kEditionName = {"select description from editions where editioncode={E}",
                                       "select description from editions where editioncode={E}",
                                       "select description from editions where editioncode={E}"};

std::string Build(const DialectTexts& texts, DbDialect d,
                  std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string_view text = db::Pick(texts, d);
  if (d == DbDialect::kNone || text.empty()) return std::string();
  return db::Fill(text, values);
}

// The centre codes as quoted numbers (the queue keeps them as text): a setting never adds to the
// statement.
std::string QuotedNumbers(DbDialect d, const std::string& codes) {
  std::string out;
  size_t start = 0;
  while (start <= codes.size()) {
    size_t comma = codes.find(',', start);
    if (comma == std::string::npos) comma = codes.size();
    if (!out.empty()) out += ",";
    out +=
        "'" + db::SqlLiteralFor(d, db::SqlNumber(std::string_view(codes).substr(start, comma - start))) + "'";
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::string CentreQueue(DbDialect d, const std::string& centres, bool pendingOnly) {
  return Build(
      kCentreQueue, d,
      {{"CENTRES", QuotedNumbers(d, centres)}, {"PENDING", pendingOnly ? " and flag in('N','H')" : ""}});
}

std::string ClaimRow(DbDialect d, int sno) { return Build(kClaimRow, d, {{"SNO", std::to_string(sno)}}); }

std::string MarkRow(DbDialect d, int sno, char flag) {
  return Build(kMarkRow, d,
               {{"SNO", std::to_string(sno)}, {"FLAG", db::SqlLiteralFor(d, std::string(1, flag))}});
}

std::string AutoImportRows(DbDialect d, const std::string& edition, const std::string& page,
                           const std::string& issueDate) {
  return Build(
      kAutoImportRows, d,
      {{"E", db::SqlNumber(edition)}, {"P", db::SqlNumber(page)}, {"I", db::SqlLiteralFor(d, issueDate)}});
}

std::string EditionName(DbDialect d, const std::string& edition) {
  return Build(kEditionName, d, {{"E", db::SqlNumber(edition)}});
}

}  // namespace folio::import_sql
