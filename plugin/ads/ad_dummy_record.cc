/*
 * Records in table AdDummyInfo that an ad dummy was saved. The edition's name is first looked up
 * for its code, then a row with that code, the page number, the server time and the employee code
 * is inserted. Both SQL texts are built by the two builders below, with text values passed through
 * the dialect's literal quoting. RecordAdDummySave opens a connection of its own and runs the two
 * statements in that order.
 */
#include "plugin/ads/ad_dummy_record.h"

#include "plugin/ads/operations.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"

namespace folio {

namespace ad_dummy_record {

std::string EditionCodeText(const DbDialect& dialect, const std::string& editionName) {
  return "Select EditionCode from editions Where Description='" + db::SqlLiteralFor(dialect, editionName) +
         "'";
}

std::string InsertText(const DbDialect& dialect, const std::string& editionCode, const std::string& pageNo,
                       const std::string& now, const std::string& employeeCode) {
  return "Insert into AdDummyInfo (EditionCode,PageNo,AdDummySaveTime,AdUser) Values(" +
         db::SqlNumber(editionCode) + "," + db::SqlNumber(pageNo) + ",'" + db::SqlLiteralFor(dialect, now) +
         "','" + db::SqlLiteralFor(dialect, employeeCode) + "')";
}

}  // namespace ad_dummy_record

void RecordAdDummySave(const std::string& editionName, const std::string& pageNo) {
  db::OwnConnection connection;
  // When the connection cannot be opened, nothing is looked up or inserted.
  if (!connection.open()) return;
  const DbDialect& dialect = State().dialect;
  std::string now = ServerDateTime();
  std::string code;
  {
    db::Statement query(connection.handle(), "AD3");
    if (query.Execute(ad_dummy_record::EditionCodeText(dialect, editionName)) >= 0) {
      query.BindText(1, &code, 11);
      query.Fetch();
    }
  }
  // An edition name with no row, or a failed lookup, leaves code empty, and then no row is
  // inserted.
  if (!code.empty()) {
    db::Statement insert(connection.handle(), "AD4");
    insert.ExecuteAudited(
        ad_dummy_record::InsertText(dialect, code, pageNo, now, State().identity.employeeCode));
  }
}

}  // namespace folio
