/*
 * Builds the SQL text of the page exchange between centres for the selected dialect. Every
 * statement is a DialectTexts triple, even where the three texts agree, so a single Build picks
 * the text with db::Pick and fills it through db::Fill. Build returns an empty string when no
 * dialect is selected. Dates, paths and names enter through db::SqlLiteralFor, codes through
 * db::SqlNumber, and the excluded centre list through NumberList, one number per comma-separated
 * piece. The paper day is the window from 04:00 of one day to 04:00 of the next, with both ends
 * included.
 */
#include "plugin/pages/transfer_statements.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "plugin/db/sql_text.h"

namespace folio::transfer_sql {

namespace {

using db::DialectTexts;

// Slots: {D1} the paper day, {D2} the day after, {C} a centre code, {X} the excluded codes, {PATH} a
// page file path, and the queue row's {SNO} {E} {P} {W} {CENTRE} {NAME} {CFO} {U}.

// NOTE: Oracle reads a date-time literal only through to_date.
constexpr DialectTexts kUploadingCentres = {
    "select centercode,description from centers where centercode in(select distinct centercode from "
    "centerlayoutpages where curdate>='{D1} 04:00:00' and curdate<='{D2} 04:00:00')order by description",
    "select centercode,description from centers where centercode in(select distinct centercode from "
    "centerlayoutpages where curdate>=to_date('{D1} 04:00:00','yyyy-mm-dd hh24:mi:ss') and "
    "curdate<=to_date('{D2} 04:00:00','yyyy-mm-dd hh24:mi:ss'))order by description",
    "select centercode,description from centers where centercode in(select distinct centercode from "
    "centerlayoutpages where curdate>='{D1} 04:00:00' and curdate<='{D2} 04:00:00')order by description"};

// Uses the same window and dialect split as kUploadingCentres, narrowed to one centre. The name is
// upper-cased before '.LYD' is replaced, so a lower-case suffix is removed as well.
constexpr DialectTexts kCentrePages = {
    "select sno,filepath1,Replace(Upper(pagename),'.LYD','') as pagename from centerlayoutpages where "
    "curdate >='{D1} 04:00:00' and curdate<='{D2} 04:00:00'and centercode ={C} order by pagename",
    "select sno,filepath1,Replace(Upper(pagename),'.LYD','') as pagename from centerlayoutpages where "
    "curdate >=to_date('{D1} 04:00:00','yyyy-mm-dd hh24:mi:ss') and "
    "curdate<=to_date('{D2} 04:00:00','yyyy-mm-dd hh24:mi:ss')and centercode ={C} order by pagename",
    "select sno,filepath1,Replace(Upper(pagename),'.LYD','') as pagename from centerlayoutpages where "
    "curdate >='{D1} 04:00:00' and curdate<='{D2} 04:00:00'and centercode ={C} order by pagename"};

// {X} is filled by NumberList, so it is a comma-separated run of numbers.
constexpr DialectTexts kTransferCentres = {
    "select centercode,description from ftpcenters where centercode not in({X})",
    "select centercode,description from ftpcenters where centercode not in({X})",
    "select centercode,description from ftpcenters where centercode not in({X})"};

// NOTE: Oracle selects a function's value from dual.
constexpr DialectTexts kPageName = {"select getpagename('{PATH}') as FilePathIs",
                                    "select getpagename('{PATH}') as FilePathIs from dual",
                                    "select getpagename('{PATH}') as FilePathIs"};

// NOTE: the three servers differ in the null function only (isnull, nvl, ifnull).
constexpr DialectTexts kLastQueueNumber = {"select isnull(max(sno),0) from cfoautosent",
                                           "select nvl(max(sno),0) from cfoautosent",
                                           "select ifnull(max(sno),0) from cfoautosent"};

// NOTE: Oracle reads a date literal only through to_date.
constexpr DialectTexts kInsertQueueRow = {
    "Insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode) "
    "values({SNO},{E},{P},'{W}','N','{CENTRE}','{NAME}','{CFO}','{U}')",
    "Insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode) "
    "values({SNO},{E},{P},to_date('{W}','yyyy-mm-dd'),'N','{CENTRE}','{NAME}','{CFO}','{U}')",
    "Insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode) "
    "values({SNO},{E},{P},'{W}','N','{CENTRE}','{NAME}','{CFO}','{U}')"};

// The text is picked before the dialect test, so the test covers both kNone and a triple whose
// picked text is empty.
std::string Build(const DialectTexts& texts, DbDialect d,
                  std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string_view text = db::Pick(texts, d);
  if (d == DbDialect::kNone || text.empty()) return std::string();
  return db::Fill(text, values);
}

// Each code of a comma-separated list as a number, so that a setting can never add to the statement.
std::string NumberList(const std::string& codes) {
  // Splits on each comma and rebuilds the list with a comma between the numbers. For example,
  // "3,5" gives SqlNumber of "3", a comma, then SqlNumber of "5". The loop ends when start reaches
  // 4, past the end of that three-character input.
  std::string out;
  size_t start = 0;
  // The test is <= so that the piece after the last comma is taken. An empty input or a trailing
  // comma therefore passes one empty piece to SqlNumber.
  while (start <= codes.size()) {
    size_t comma = codes.find(',', start);
    if (comma == std::string::npos) comma = codes.size();
    // The comma goes before every piece except the first.
    if (!out.empty()) out += ",";
    out += db::SqlNumber(std::string_view(codes).substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::string UploadingCentres(DbDialect d, const std::string& day, const std::string& nextDay) {
  // Both days enter as literals inside the quotes of the text, where the 04:00:00 time follows
  // them.
  return Build(kUploadingCentres, d,
               {{"D1", db::SqlLiteralFor(d, day)}, {"D2", db::SqlLiteralFor(d, nextDay)}});
}

std::string CentrePages(DbDialect d, const std::string& day, const std::string& nextDay,
                        const std::string& centre) {
  return Build(kCentrePages, d,
               {{"D1", db::SqlLiteralFor(d, day)},
                {"D2", db::SqlLiteralFor(d, nextDay)},
                {"C", db::SqlNumber(centre)}});
}

std::string TransferCentres(DbDialect d, const std::string& excluded) {
  return Build(kTransferCentres, d, {{"X", NumberList(excluded)}});
}

std::string PageName(DbDialect d, const std::string& path) {
  return Build(kPageName, d, {{"PATH", db::SqlLiteralFor(d, path)}});
}

// Has no slots; on an empty queue the null function makes the answer 0 instead of null.
std::string LastQueueNumber(DbDialect d) { return Build(kLastQueueNumber, d, {}); }

std::string InsertQueueRow(DbDialect d, const QueueRow& row) {
  // sno is an int and enters through std::to_string. The flag column is fixed at 'N' in the text
  // itself, and the date enters as a literal that the Oracle text reads with the yyyy-mm-dd
  // format.
  return Build(kInsertQueueRow, d,
               {{"SNO", std::to_string(row.sno)},
                {"E", db::SqlNumber(row.edition)},
                {"P", db::SqlNumber(row.page)},
                {"W", db::SqlLiteralFor(d, row.date)},
                {"CENTRE", db::SqlLiteralFor(d, row.centre)},
                {"NAME", db::SqlLiteralFor(d, row.pageName)},
                {"CFO", db::SqlLiteralFor(d, row.cfoFlag)},
                {"U", db::SqlLiteralFor(d, row.employee)}});
}

}  // namespace folio::transfer_sql
