/*
 * Builds the page statements as text for the selected dialect. Most take a template with {slot}
 * marks from a three-entry DialectTexts table, pick the dialect's entry and fill the slots through
 * db::Fill. PageRow and DialogPages are assembled piece by piece because their joins and
 * conditions are optional. Numbers go in through db::SqlNumber and texts through
 * db::SqlLiteralFor. With DbDialect::kNone every builder returns an empty string.
 */
#include "plugin/pages/page_statements.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "plugin/db/sql_text.h"

namespace folio::page_sql {

namespace {

using db::DialectTexts;

// Slots: {E} edition, {P} physical page number, {L} logical page number, {W} work date, {I} issue
// date, {U} employee, {NAME} page file name, {DAY} weekday of the daily dummy, {T} a typed date,
// {NULLFN} the dialect's null function.

// NOTE: the three servers differ in the null function only (isnull, nvl, ifnull).
constexpr const char* kPageRowHead =
    "select c.dummypath, a.pageheight, a.pagewidth, a.gutterwidth, a.numcols, a.leftmargin, a.rightmargin, "
    "a.topmargin, a.bottommargin,a.pagereleasetime,a.colorpage,a.continuepage, a.libraryname,a.pageno,"
    "c.pagename,";
// Only the opening of the null function is given here; PageRow appends the subquery and closes the
// call with the fallback 'kel'.
constexpr DialectTexts kNullFunction = {"isnull(", "nvl(", "ifnull("};

// The edition goes in as a literal between quotes, not as a number.
constexpr DialectTexts kEditionRow = {
    "select edshortname,defaultpagecode,censhname from editions where editioncode='{E}'",
    "select edshortname,defaultpagecode,censhname from editions where editioncode='{E}'",
    "select edshortname,defaultpagecode,censhname from editions where editioncode='{E}'"};

constexpr DialectTexts kImportedName = {
    "select pagename from pageimporttable where Editioncode='{E}'and PageNo='{P}' and sdate = '{W}'",
    "select pagename from pageimporttable where Editioncode='{E}'and PageNo='{P}' and sdate = '{W}'",
    "select pagename from pageimporttable where Editioncode='{E}'and PageNo='{P}' and sdate = '{W}'"};

// The employee slot fills the column spelled empcpde.
constexpr DialectTexts kInsertImport = {
    "Insert into pageimporttable(editioncode,pageno,sdate,empcpde,pagename) "
    "Values('{E}','{P}','{W}','{U}','{NAME}')",
    "Insert into pageimporttable(editioncode,pageno,sdate,empcpde,pagename) "
    "Values('{E}','{P}','{W}','{U}','{NAME}')",
    "Insert into pageimporttable(editioncode,pageno,sdate,empcpde,pagename) "
    "Values('{E}','{P}','{W}','{U}','{NAME}')"};

// The flag is always 'Y', which the dialog's auto-import condition (d.flag='Y') looks for.
constexpr DialectTexts kInsertPpiDetails = {
    "Insert into ppi_details(editioncode,edshortname,centername,pagedate,flag,pageno,pagecode) "
    "Values('{E}','{SHORT}','{CENTRE}','{I}','Y','{P}','{PAGECODE}')",
    "Insert into ppi_details(editioncode,edshortname,centername,pagedate,flag,pageno,pagecode) "
    "Values('{E}','{SHORT}','{CENTRE}','{I}','Y','{P}','{PAGECODE}')",
    "Insert into ppi_details(editioncode,edshortname,centername,pagedate,flag,pageno,pagecode) "
    "Values('{E}','{SHORT}','{CENTRE}','{I}','Y','{P}','{PAGECODE}')"};

// Matched on edition and page only, with no day or date condition.
constexpr DialectTexts kNameDailyPage = {
    "Update layoutdailypagedummy set pagename='{NAME}' where editioncode='{E}' and pageno='{P}'",
    "Update layoutdailypagedummy set pagename='{NAME}' where editioncode='{E}' and pageno='{P}'",
    "Update layoutdailypagedummy set pagename='{NAME}' where editioncode='{E}' and pageno='{P}'"};

// Edition and page go in bare, as numbers, and only the edition's default page set (isdefault='y')
// is joined.
constexpr DialectTexts kSettingsFileName = {
    "select ININAME from layoutpagedummy a, editionpages b where a.editioncode={E} and "
    "b.editioncode=a.editioncode "
    "and b.isdefault='y' and a.pagecode=b.pagecode and a.pageno={P}",
    "select ININAME from layoutpagedummy a, editionpages b where a.editioncode={E} and "
    "b.editioncode=a.editioncode "
    "and b.isdefault='y' and a.pagecode=b.pagecode and a.pageno={P}",
    "select ININAME from layoutpagedummy a, editionpages b where a.editioncode={E} and "
    "b.editioncode=a.editioncode "
    "and b.isdefault='y' and a.pagecode=b.pagecode and a.pageno={P}"};

// Lists the page numbers of the default page set that carry continuepage='y'.
constexpr DialectTexts kContinuePages = {
    "select a.pageno from layoutpagedummy a,editionpages b where a.editioncode=b.editioncode and "
    "a.pagecode=b.pagecode and a.editioncode={E} and b.isdefault='y' and continuepage='y'",
    "select a.pageno from layoutpagedummy a,editionpages b where a.editioncode=b.editioncode and "
    "a.pagecode=b.pagecode and a.editioncode={E} and b.isdefault='y' and continuepage='y'",
    "select a.pageno from layoutpagedummy a,editionpages b where a.editioncode=b.editioncode and "
    "a.pagecode=b.pagecode and a.editioncode={E} and b.isdefault='y' and continuepage='y'"};

// Keyed by the logical number {L}, not the physical one, together with the work date.
constexpr DialectTexts kFindPreview = {
    "Select EditionCode From pagepreview Where EditionCode={E} and PageNo={L} and previewdate = '{W}'",
    "Select EditionCode From pagepreview Where EditionCode={E} and PageNo={L} and previewdate = '{W}'",
    "Select EditionCode From pagepreview Where EditionCode={E} and PageNo={L} and previewdate = '{W}'"};

// The edition and the logical number go in as numbers; the image path and the work date go in as
// literals.
constexpr DialectTexts kInsertPreview = {
    "Insert into pagepreview(Editioncode,PageNo,previewimagepath,previewdate) Values({E},{L},'{PATH}','{W}')",
    "Insert into pagepreview(Editioncode,PageNo,previewimagepath,previewdate) Values({E},{L},'{PATH}','{W}')",
    "Insert into pagepreview(Editioncode,PageNo,previewimagepath,previewdate) "
    "Values({E},{L},'{PATH}','{W}')"};

// The typed date is MM-DD-YYYY. NOTE: SQL Server converts it as it stands; Oracle and MySQL are told
// its form, and give the day before as a bare date.
constexpr DialectTexts kPreviousPageRow = {
    "select PageNo,DummyPath,ColorPage,Convert(datetime,'{T}')-1,datepart(dd,Convert(datetime,'{T}')-1) from "
    "layoutdailypagedummy where editioncode={E} and pageno={P}",
    "select PageNo,DummyPath,ColorPage,to_char(to_date('{T}','mm-dd-yyyy')-1,'dd-mon-yyyy'),"
    "to_char(to_date('{T}','mm-dd-yyyy')-1,'dd') from layoutdailypagedummy where editioncode={E} and "
    "pageno={P}",
    "select PageNo,DummyPath,ColorPage,date_sub(str_to_date('{T}','%m-%d-%Y'),interval 1 day),"
    "DATE_FORMAT(date_sub(str_to_date('{T}','%m-%d-%Y'),interval 1 day),'%d') from layoutdailypagedummy "
    "where editioncode={E} and pageno={P}"};

// The dialog's page list is built from parts: the head, the auto-import join, the released-only
// condition, the order.
constexpr const char* kDialogPagesHead =
    "select a.pageno, c.pagetitle from layoutcomposingright  a, editionpages b, layoutpagedummy c";
// It begins with " where", so it must follow the table list, including any appended ppi_details.
constexpr const char* kDialogPagesWhere =
    " where a.edorsupcode=b.editioncode and b.isdefault='y' and c.editioncode=b.editioncode and "
    "c.pagecode=b.pagecode and c.pageno=a.pageno and a.edorsupcode={E} and a.cperson='{U}'";
// Names alias d, which exists only when ", ppi_details d" was added, so both parts go in under
// autoImport. It keeps pages dated from the issue date on.
constexpr const char* kDialogPagesImported =
    " and d.editioncode=b.editioncode and d.pageno=a.pageno and d.flag='Y' and d.pagedate>= '{I}'";
// The lock row is kept under the logical number and the issue date (page_lock.h).
constexpr const char* kDialogPagesReleased =
    " and (select count(*) from pagerelease e  where e.EduOrSupCode=b.editioncode and "
    "e.pageno=c.logicalpageno"
    " and e.rdate is not null  and e.pagedate='{I}') > 0";

// Returns an empty string for kNone or an empty template. Otherwise the named slots are filled and
// the rest of the text is left as it stands.
std::string Build(std::string_view text, DbDialect d,
                  std::initializer_list<std::pair<std::string_view, std::string>> values) {
  if (d == DbDialect::kNone || text.empty()) return std::string();
  return db::Fill(text, values);
}

std::string Build(const DialectTexts& texts, DbDialect d,
                  std::initializer_list<std::pair<std::string_view, std::string>> values) {
  // Picks the dialect's entry first. An empty entry and kNone both come back as an empty string.
  return Build(db::Pick(texts, d), d, values);
}

}  // namespace

// Built by concatenation because the editions join and its column are optional. With withEdition
// false the text has 16 columns, otherwise 17.
std::string PageRow(DbDialect d, const std::string& edition, const std::string& page,
                    const std::string& workDate, int pageDay, bool withEdition) {
  // Checked here because this builder does not go through Build.
  if (d == DbDialect::kNone) return std::string();
  const std::string e = db::SqlNumber(edition), p = db::SqlNumber(page);
  std::string text = kPageRowHead;
  // The short name goes in right after c.pagename and before the imported-name column, so the
  // imported name is always last.
  if (withEdition) text += "d.edshortname,";
  // The subquery takes the imported name for this page and work date; the null function returns
  // 'kel' when there is none.
  text += std::string(db::Pick(kNullFunction, d)) +
          "(select pagename from pageimporttable where pageimporttable.editioncode=a.editioncode and "
          "pageimporttable.pageno=c.pageno and sdate='" +
          db::SqlLiteralFor(d, workDate) +
          "'),'kel') from layoutpagedummy a, editionpages b,layoutdailypagedummy c";
  // Alias d is joined only with its column, and the join conditions below are added under the same
  // flag.
  if (withEdition) text += ",editions d";
  text += " where a.editioncode=" + e +
          " and b.editioncode=a.editioncode and a.editioncode=c.editioncode and b.editioncode=c.editioncode";
  if (withEdition) {
    text +=
        " and a.editioncode=d.editioncode and b.editioncode=d.editioncode and c.editioncode=d.editioncode";
  }
  text +=
      " and b.isdefault='y' and a.pagecode=b.pagecode and a.pagecode=c.pagecode and b.pagecode=c.pagecode "
      "and a.pageno=" +
      p + " and c.pageno=" + p + " and c.pageday=" + std::to_string(pageDay);
  return text;
}

std::string EditionRow(DbDialect d, const std::string& edition) {
  // The edition is passed as a literal to match its quoted slot.
  return Build(kEditionRow, d, {{"E", db::SqlLiteralFor(d, edition)}});
}

std::string ImportedName(DbDialect d, const std::string& edition, const std::string& page,
                         const std::string& workDate) {
  // All three values go in as literals, matching the quoted slots.
  return Build(kImportedName, d,
               {{"E", db::SqlLiteralFor(d, edition)},
                {"P", db::SqlLiteralFor(d, page)},
                {"W", db::SqlLiteralFor(d, workDate)}});
}

std::string InsertImport(DbDialect d, const std::string& edition, const std::string& page,
                         const std::string& workDate, const std::string& employee,
                         const std::string& pageFileName) {
  return Build(kInsertImport, d,
               {{"E", db::SqlLiteralFor(d, edition)},
                {"P", db::SqlLiteralFor(d, page)},
                {"W", db::SqlLiteralFor(d, workDate)},
                {"U", db::SqlLiteralFor(d, employee)},
                {"NAME", db::SqlLiteralFor(d, pageFileName)}});
}

std::string InsertPpiDetails(DbDialect d, const std::string& edition, const std::string& shortName,
                             const std::string& centre, const std::string& issueDate, const std::string& page,
                             const std::string& pageCode) {
  // The issue date fills pagedate, which the dialog's auto-import condition later compares with
  // >=.
  return Build(kInsertPpiDetails, d,
               {{"E", db::SqlLiteralFor(d, edition)},
                {"SHORT", db::SqlLiteralFor(d, shortName)},
                {"CENTRE", db::SqlLiteralFor(d, centre)},
                {"I", db::SqlLiteralFor(d, issueDate)},
                {"P", db::SqlLiteralFor(d, page)},
                {"PAGECODE", db::SqlLiteralFor(d, pageCode)}});
}

std::string NameDailyPage(DbDialect d, const std::string& edition, const std::string& page,
                          const std::string& pageFileName) {
  return Build(kNameDailyPage, d,
               {{"NAME", db::SqlLiteralFor(d, pageFileName)},
                {"E", db::SqlLiteralFor(d, edition)},
                {"P", db::SqlLiteralFor(d, page)}});
}

std::string SettingsFileName(DbDialect d, const std::string& edition, const std::string& page) {
  // The slots are unquoted in the template, so both values go through SqlNumber.
  return Build(kSettingsFileName, d, {{"E", db::SqlNumber(edition)}, {"P", db::SqlNumber(page)}});
}

std::string ContinuePages(DbDialect d, const std::string& edition) {
  return Build(kContinuePages, d, {{"E", db::SqlNumber(edition)}});
}

std::string FindPreview(DbDialect d, const std::string& edition, const std::string& logicalPage,
                        const std::string& workDate) {
  // The edition and the logical number go in as numbers, and the work date as a literal.
  return Build(kFindPreview, d,
               {{"E", db::SqlNumber(edition)},
                {"L", db::SqlNumber(logicalPage)},
                {"W", db::SqlLiteralFor(d, workDate)}});
}

std::string InsertPreview(DbDialect d, const std::string& edition, const std::string& logicalPage,
                          const std::string& imagePath, const std::string& workDate) {
  return Build(kInsertPreview, d,
               {{"E", db::SqlNumber(edition)},
                {"L", db::SqlNumber(logicalPage)},
                {"PATH", db::SqlLiteralFor(d, imagePath)},
                {"W", db::SqlLiteralFor(d, workDate)}});
}

std::string PreviousPageRow(DbDialect d, const std::string& edition, const std::string& page,
                            const std::string& typedDate) {
  // The typed date is passed as a literal. Each dialect reads it as MM-DD-YYYY inside its own date
  // conversion.
  return Build(
      kPreviousPageRow, d,
      {{"T", db::SqlLiteralFor(d, typedDate)}, {"E", db::SqlNumber(edition)}, {"P", db::SqlNumber(page)}});
}

std::string DialogPages(DbDialect d, const std::string& edition, const std::string& employee, bool autoImport,
                        bool releasedOnly, const std::string& issueDate) {
  // Pieces are joined in a fixed order. For example, autoImport true and releasedOnly false give
  // head + ", ppi_details d" + where + imported condition + order by.
  std::string text = kDialogPagesHead;
  if (autoImport) text += ", ppi_details d";
  text += kDialogPagesWhere;
  if (autoImport) text += kDialogPagesImported;
  if (releasedOnly) text += kDialogPagesReleased;
  text += " order by LogicalPageNo";
  // The issue date {I} serves both the imported condition (>=) and the released condition (=).
  // When no dialect is selected, Build still returns an empty string, even though the assembled
  // text is not empty.
  return Build(text, d,
               {{"E", db::SqlNumber(edition)},
                {"U", db::SqlLiteralFor(d, employee)},
                {"I", db::SqlLiteralFor(d, issueDate)}});
}

}  // namespace folio::page_sql
