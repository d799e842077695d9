/*
 * Turns page template requests into SQL text for the selected database dialect. Each statement is
 * a constant with brace-named slots. Those the servers word differently are DialectTexts triples
 * chosen by db::Pick; the rest serve all three servers. Build returns an empty string when no
 * dialect is selected or the text is empty, and otherwise hands the slots to db::Fill. BuildRow
 * fills every slot from a TemplateRow and BuildKey fills only edition, page set and page, so each
 * public function pairs one text with one of these fillers.
 */
#include "plugin/pages/template_statements.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "plugin/db/sql_text.h"

namespace folio::template_sql {

namespace {

using db::DialectTexts;

// Slots: {E} edition, {PC} page set, {P} page number, {NAME} template name, {FORMER} the former
// template name, {TITLE} page title, {L} {R} {T} {B} margins, {H} height, {W} width, {C} columns,
// {G} gutter, {TIME} release time, {DAY} weekday of a day's page.

constexpr const char* kPageSets = "select pagecode, noofpages from pagecodes order by noofpages";

// NOTE: the servers differ in how the hour and minute of the release time are taken.
constexpr DialectTexts kTemplateFields = {
    "select leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth, "
    "pagetitle, datepart(hh, pagereleasetime), datepart(mi, pagereleasetime) from layoutpagedummy where "
    "editioncode={E} and pagecode={PC} and pageno={P}",
    "select leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth, "
    "pagetitle, to_number(to_char(pagereleasetime, 'HH24')), to_number(to_char(pagereleasetime, 'MI')) from "
    "layoutpagedummy where editioncode={E} and pagecode={PC} and pageno={P}",
    "select leftmargin, rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth, "
    "pagetitle, hour(pagereleasetime), minute(pagereleasetime) from layoutpagedummy where "
    "editioncode={E} and pagecode={PC} and pageno={P}"};

// Unlike kTemplateFields it reads only the name column, selected by the same three-part key.
constexpr const char* kTemplateName =
    "select dummypath from layoutpagedummy where editioncode = {E} and pagecode={PC} and pageno={P}";

// The row's own page is left out of the count. With edition 1, page set 2 and page 3, a row for
// page 4 of that set carrying the name counts; the row for page 3 itself does not.
constexpr const char* kOtherPagesNamed =
    "select count(*) from layoutpagedummy where dummypath='{NAME}' and not (editioncode={E} and "
    "pagecode={PC} and pageno={P})";

// The quotes around {NAME} and {TITLE} stand in the text itself, so the filled literal goes
// between them. The release time and logicalpageno are not touched here; the time is written by
// kSetReleaseTime.
constexpr const char* kUpdateTemplate =
    "update layoutpagedummy set dummypath='{NAME}' , pagetitle='{TITLE}' , leftmargin={L} , rightmargin={R} "
    ", "
    "topmargin={T} , bottommargin={B} , pageheight={H} , pagewidth={W} , numcols={C} , gutterwidth={G} "
    "where editioncode={E}  and pagecode={PC}  and pageno={P}";

// {P} is filled once and lands in both pageno and logicalpageno.
constexpr const char* kInsertTemplate =
    "insert into layoutpagedummy (editioncode, pagecode, pageno, dummypath, pagetitle, leftmargin, "
    "rightmargin, topmargin, bottommargin, pageheight, pagewidth, numcols, gutterwidth, logicalpageno) "
    "VALUES "
    "({E} , {PC} , {P} , '{NAME}' , '{TITLE}' , {L} , {R} , {T} , {B} , {H} , {W} , {C} , {G} , {P})";

// The page set is part of the condition: a page's release time in one page set is not another's.
// NOTE: Oracle keeps the time in a date, told its form.
constexpr DialectTexts kSetReleaseTime = {
    "update layoutpagedummy set pagereleasetime='{TIME}'  where editioncode={E}  and pagecode={PC}  and "
    "pageno={P}",
    "update layoutpagedummy set pagereleasetime=to_date('{TIME}', 'HH24:MI')  where editioncode={E}  and "
    "pagecode={PC}  and pageno={P}",
    "update layoutpagedummy set pagereleasetime='{TIME}'  where editioncode={E}  and pagecode={PC}  and "
    "pageno={P}"};

// The condition has no pageno, so every page of the edition and page set takes these lengths and
// columns, while the name and title of each row stay as they are.
constexpr const char* kSetAllPageProperties =
    "update layoutpagedummy set leftmargin={L} , rightmargin={R} , topmargin={T} , bottommargin={B} , "
    "pageheight={H} , pagewidth={W} , numcols={C} , gutterwidth={G} where editioncode={E}  and pagecode={PC}";

// Only day's pages still on the former name, or on none, move. With former name A and new name B,
// rows holding A, null or an empty name become B; a row holding C keeps C.
constexpr const char* kFollowTemplate =
    "update layoutdailypagedummy set dummypath='{NAME}' where editioncode={E} and pagecode={PC} and "
    "pageno={P} and (dummypath='{FORMER}' or dummypath is null or dummypath='')";

// Gives one row per weekday that has a day's page for this key, and no rows when there are none.
constexpr const char* kDailyPageDays =
    "select pageday from layoutdailypagedummy where editioncode={E} and pagecode={PC} and pageno={P}";

// {DAY} comes from an int through std::to_string rather than through the literal or number
// helpers.
constexpr const char* kInsertDailyPage =
    "insert into layoutdailypagedummy (editioncode, pagecode, pageno, pageday, dummypath) VALUES "
    "({E} , {PC} , {P} , {DAY} , '{NAME}')";

// Takes an already chosen text, so callers holding DialectTexts run db::Pick before calling.
std::string Build(std::string_view text, DbDialect d,
                  std::initializer_list<std::pair<std::string_view, std::string>> values) {
  // The dialect is tested before the text, so with kNone the result is empty even for a statement
  // that serves every dialect.
  if (d == DbDialect::kNone || text.empty()) return std::string();
  return db::Fill(text, values);
}

// Every slot of a template row, filled.
std::string BuildRow(std::string_view text, DbDialect d, const TemplateRow& row,
                     const std::string& former = "", int pageDay = 0) {
  // Every row statement gets the whole slot list, whether or not its text uses a given slot. Codes
  // and the column count go through SqlNumber, while margins, height, width and gutter go through
  // SqlDecimal.
  return Build(text, d,
               {{"E", db::SqlNumber(row.edition)},
                {"PC", db::SqlNumber(row.pageSet)},
                {"P", db::SqlNumber(row.page)},
                {"NAME", db::SqlLiteralFor(d, row.name)},
                {"FORMER", db::SqlLiteralFor(d, former)},
                {"TITLE", db::SqlLiteralFor(d, row.title)},
                {"L", db::SqlDecimal(row.left)},
                {"R", db::SqlDecimal(row.right)},
                {"T", db::SqlDecimal(row.top)},
                {"B", db::SqlDecimal(row.bottom)},
                {"H", db::SqlDecimal(row.height)},
                {"W", db::SqlDecimal(row.width)},
                {"C", db::SqlNumber(row.columns)},
                {"G", db::SqlDecimal(row.gutter)},
                {"DAY", std::to_string(pageDay)}});
}

// Serves the statements that address one template by its key and carry nothing else.
std::string BuildKey(std::string_view text, DbDialect d, const std::string& edition,
                     const std::string& pageSet, const std::string& page) {
  return Build(text, d,
               {{"E", db::SqlNumber(edition)}, {"PC", db::SqlNumber(pageSet)}, {"P", db::SqlNumber(page)}});
}

}  // namespace

// Has no slots, but the empty list still passes through Build, so kNone gives an empty string.
std::string PageSets(DbDialect d) { return Build(kPageSets, d, {}); }

std::string TemplateFields(DbDialect d, const std::string& edition, const std::string& pageSet,
                           const std::string& page) {
  // The eleven columns come back in a fixed order: four margins, height, width, columns, gutter
  // and title, then the release hour and minute as numbers in every dialect.
  return BuildKey(db::Pick(kTemplateFields, d), d, edition, pageSet, page);
}

std::string TemplateName(DbDialect d, const std::string& edition, const std::string& pageSet,
                         const std::string& page) {
  return BuildKey(kTemplateName, d, edition, pageSet, page);
}

std::string OtherPagesNamed(DbDialect d, const TemplateRow& row) {
  // This text uses only {NAME}, {E}, {PC} and {P}.
  return BuildRow(kOtherPagesNamed, d, row);
}

std::string UpdateTemplate(DbDialect d, const TemplateRow& row) { return BuildRow(kUpdateTemplate, d, row); }

std::string InsertTemplate(DbDialect d, const TemplateRow& row) { return BuildRow(kInsertTemplate, d, row); }

// The time enters as a literal in all three dialects. Only the Oracle text wraps it in to_date
// with the HH24:MI format, so there it has to be in hh:mm form.
std::string SetReleaseTime(DbDialect d, const std::string& edition, const std::string& pageSet,
                           const std::string& page, const std::string& time) {
  return Build(db::Pick(kSetReleaseTime, d), d,
               {{"TIME", db::SqlLiteralFor(d, time)},
                {"E", db::SqlNumber(edition)},
                {"PC", db::SqlNumber(pageSet)},
                {"P", db::SqlNumber(page)}});
}

std::string SetAllPageProperties(DbDialect d, const TemplateRow& row) {
  return BuildRow(kSetAllPageProperties, d, row);
}

std::string FollowTemplate(DbDialect d, const TemplateRow& row, const std::string& formerName) {
  // formerName fills {FORMER}, while the row's own name fills {NAME}.
  return BuildRow(kFollowTemplate, d, row, formerName);
}

std::string DailyPageDays(DbDialect d, const std::string& edition, const std::string& pageSet,
                          const std::string& page) {
  return BuildKey(kDailyPageDays, d, edition, pageSet, page);
}

std::string InsertDailyPage(DbDialect d, const TemplateRow& row, int pageDay) {
  // The former name is passed empty because this text has no {FORMER} slot; pageDay fills {DAY}.
  return BuildRow(kInsertDailyPage, d, row, "", pageDay);
}

}  // namespace folio::template_sql
