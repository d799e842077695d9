// The editions and pages the logged-in employee may compose (layoutcomposingright).
#include "plugin/base/message_box.h"
#include "plugin/db/login.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"

namespace folio {

namespace {

// One row of a list: true to go on, false at the end of the list. The first row missing makes the
// list empty; a row that comes with an error or a warning is shown and ends the list.
enum class Row { kRow, kEnd, kBroken };

// Only kSqlSuccess is a row. A warning or an error shows the message and gives kBroken, which
// every loop here stops on just as it stops on kEnd.
Row FetchListRow(db::Statement& s) {
  int16_t rc = s.Fetch(false);
  if (rc == db::kSqlSuccess) return Row::kRow;
  if (rc == db::kSqlNoData) return Row::kEnd;
  ShowMessage("Error in Extracting Data From Database", "ReraVeroviridazEdada");
  return Row::kBroken;
}

// Read from the shared state each time a statement is built, so it follows the latest successful
// login.
const std::string& Employee() { return State().identity.employeeCode; }

}  // namespace

// The subquery takes the distinct edition codes in the employee's rights; the outer query returns
// code and description for those, sorted by description.
std::string EmployeeEditionsText(const DbDialect& dialect, const std::string& employeeCode) {
  return "select editioncode,description from editions where editioncode in(select distinct(EdorsupCode)from "
         "layoutcomposingright where Cperson='" +
         db::SqlLiteralFor(dialect, employeeCode) + "') order by description";
}

std::string EmployeeEditionCodesText(const DbDialect& dialect, const std::string& employeeCode) {
  return "select distinct(EdorsupCode)from layoutcomposingright where Cperson='" +
         db::SqlLiteralFor(dialect, employeeCode) + "'";
}

std::string EditionDescriptionText(uint32_t editionCode) {
  return "Select Description from editions where EditionCode=" + db::SqlNumber(editionCode);
}

std::string DefaultPageCodeText(uint32_t editionCode) {
  return "Select Pagecode from editionpages where EditionCode=" + db::SqlNumber(editionCode) +
         " and Isdefault='y'";
}

std::string EmployeePagesText(const DbDialect& dialect, const std::string& employeeCode, uint32_t editionCode,
                              uint32_t pageCode) {
  return "Select PageNo from layoutcomposingright where CPerson='" +
         db::SqlLiteralFor(dialect, employeeCode) + "' and EdorsupCode=" + db::SqlNumber(editionCode) +
         " and Pagecode=" + db::SqlNumber(pageCode);
}

// Rows are appended, not cleared. The bound row is overwritten by each fetch, and push_back copies
// it, so each entry keeps its own fetch's values.
bool ReadEmployeeEditions(std::vector<EditionRow>* rows) {
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(EmployeeEditionsText(State().dialect, Employee())) == db::kSqlError) return false;
  EditionRow row;
  s.Bind(1, &row.code);
  s.BindText(2, &row.description, db::kEditionNameBuffer);
  // any tells whether at least one row arrived; it is false for an empty list or a failed Execute.
  bool any = false;
  while (FetchListRow(s) == Row::kRow) {
    rows->push_back(row);
    any = true;
  }
  return any;
}

// Two statements share the main connection: "C1" walks the codes, and "C2" looks up each code's
// description inside the loop.
bool ReadEmployeeEditionsByCode(std::vector<EditionRow>* rows) {
  db::Statement codes(db::MainConnection(), "C1");
  if (codes.Execute(EmployeeEditionCodesText(State().dialect, Employee())) == db::kSqlError) return false;
  uint32_t code = 0;
  codes.Bind(1, &code);
  bool any = false;
  while (FetchListRow(codes) == Row::kRow) {
    EditionRow row;
    row.code = code;
    // Built inside the loop, so each code gets a fresh statement that ends with its iteration.
    db::Statement name(db::MainConnection(), "C2");
    name.Execute(EditionDescriptionText(code));
    name.BindText(1, &row.description, db::kEditionNameBuffer);
    // A code without a name ends the list; a name that cannot be read is told, as a broken row is.
    if (FetchListRow(name) != Row::kRow) break;
    rows->push_back(row);
    any = true;
  }
  return any;
}

// The Execute result is not looked at; the answer rests on the fetch alone.
bool ReadDefaultPageCode(uint32_t editionCode, uint32_t* pageCode) {
  db::Statement s(db::MainConnection(), "C1");
  s.Execute(DefaultPageCodeText(editionCode));
  s.Bind(1, pageCode);
  int16_t rc = s.Fetch();
  // Unlike the list reads, a fetch with a warning still counts as found.
  return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
}

bool ReadEmployeePages(uint32_t editionCode, uint32_t pageCode, std::vector<uint32_t>* pages) {
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(EmployeePagesText(State().dialect, Employee(), editionCode, pageCode)) == db::kSqlError)
    return false;
  uint32_t page = 0;
  s.Bind(1, &page);
  bool any = false;
  while (FetchListRow(s) == Row::kRow) {
    pages->push_back(page);
    any = true;
  }
  return any;
}

namespace {
// The read runs before the list is cleared. The list gets whatever rows the read collected, even
// when it stopped at a broken row, and the answer is the read's own.
bool FillEditions(int32_t dialog, int32_t item, bool (*read)(std::vector<EditionRow>*)) {
  std::vector<EditionRow> rows;
  bool any = read(&rows);
  Host().ListClear(dialog, item);
  for (const EditionRow& row : rows) {
    // For example, code 12 named "City" becomes the row "12\tCity".
    Host().ListAddRow(dialog, item, (std::to_string(row.code) + "\t" + row.description).c_str());
  }
  return any;
}
}  // namespace

bool FillEditionList(int32_t dialog, int32_t item) {
  return FillEditions(dialog, item, &ReadEmployeeEditions);
}

bool FillEditionListByCode(int32_t dialog, int32_t item) {
  return FillEditions(dialog, item, &ReadEmployeeEditionsByCode);
}

bool FillPageList(int32_t dialog, int32_t item, uint32_t editionCode, uint32_t pageCode) {
  std::vector<uint32_t> pages;
  bool any = ReadEmployeePages(editionCode, pageCode, &pages);
  Host().ListClear(dialog, item);
  // For example, page 4 becomes the row "4".
  for (uint32_t page : pages) Host().ListAddRow(dialog, item, std::to_string(page).c_str());
  return any;
}

}  // namespace folio
