// The login check and the stored permission.
#include <strings.h>

#include "plugin/db/login.h"
#include "plugin/db/rights.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"

namespace folio {

namespace {
// Looked up only under MySQL, and compared case-insensitively by MayReleaseForCentreDesk.
constexpr const char* kCentreDeskPermission = "Ci";
// Compared as exact text with the stored group code by MaySaveTemplates and MayFreeHeldPages.
constexpr const char* kTemplateGroup = "3";

// Cuts to at most length characters; shorter text comes back whole, so 60 characters cut to 49
// become 49, and 10 stay 10.
std::string CutTo(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}
}  // namespace

// Each value goes through SqlLiteralFor for the dialect before it is spliced in. Of the three
// columns, CheckLogin binds only the first two.
std::string LoginText(const DbDialect& dialect, const std::string& userCode, const std::string& password) {
  std::string text =
      "select EmployeeCode, Groupcode,(select layoutversion from versiondetails) from employee where "
      "UserCode='" +
      db::SqlLiteralFor(dialect, userCode);
  // No password typed: only a row whose password is NULL (an empty string is a different password).
  if (password.empty()) return text + "' and Password is null";
  return text + "' and Password='" + db::SqlLiteralFor(dialect, password) + "'";
}

std::string PermissionText(const DbDialect& dialect, const std::string& employeeCode) {
  // Only MySQL gets a statement; the empty text tells LoadPermission to clear the code.
  if (dialect != DbDialect::kMySql) return std::string();
  return "select permissioncode from userpermissions where employeecode='" +
         db::SqlLiteralFor(dialect, employeeCode) + "' and permissioncode='" + kCentreDeskPermission + "'";
}

bool CheckLogin(const std::string& userName, const std::string& password) {
  const StartupSettings& settings = State().startup;
  // For example, user "user1" on server "srv" is looked up as "user1@srv".
  std::string userCode = userName + "@" + settings.serverName;
  // A failed connection answers false before any identity field changes.
  if (db::ConnectMainDatabase(settings.dsn, settings.uid, settings.pwd) == 0) return false;

  std::string employeeCode, groupCode;
  int16_t rc = db::kSqlError;
  {
    db::Statement s = db::Statement::Adopt(State().db.mainStatements[0], "C1");
    State().db.mainStatements[0] = nullptr;  // dropped with s
    // When Execute fails, rc stays kSqlError, so the login is refused.
    if (s.Execute(LoginText(State().dialect, userCode, password)) != db::kSqlError) {
      s.BindText(1, &employeeCode, 50);
      s.BindText(2, &groupCode, 50);
      rc = s.Fetch();
    }
  }
  db::DropMainStatements();
  // Only the first fetched row counts; no row or an error answers false and leaves the identity as
  // it was.
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
  Identity& identity = State().identity;
  // The buffers are bound with 50, and both codes are stored cut to 49 characters.
  identity.employeeCode = CutTo(employeeCode, 49);
  identity.groupCode = CutTo(groupCode, 49);
  identity.loginName = userName;
  return true;
}

void LoadPermission() {
  Identity& identity = State().identity;
  const DbDialect& dialect = State().dialect;
  // With no dialect selected no statement is chosen and the code stays as it was.
  if (dialect == DbDialect::kNone) return;
  std::string text = PermissionText(dialect, identity.employeeCode);
  // Oracle and SQL Server land here, so any earlier code is wiped.
  if (text.empty()) {
    identity.permissionCode.clear();
    return;
  }
  std::string code;
  db::Statement s(db::MainConnection(), "C21");
  s.Execute(text);
  s.BindText(1, &code, 10);
  s.Fetch();
  identity.permissionCode = code;
}

bool MayReleaseForCentreDesk() {
  // Case-insensitive, so "ci" or "CI" also passes.
  return strcasecmp(State().identity.permissionCode.c_str(), kCentreDeskPermission) == 0;
}

// Exact, case-sensitive match, so "03" or " 3" does not pass.
bool MaySaveTemplates() { return State().identity.groupCode == kTemplateGroup; }

bool MayFreeHeldPages() { return State().identity.groupCode == kTemplateGroup; }

}  // namespace folio
