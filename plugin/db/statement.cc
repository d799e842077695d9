#include "plugin/db/statement.h"

#include "plugin/db/odbc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugin/base/message_box.h"
#include "plugin/db/sql_text.h"

namespace folio::db {

namespace {

constexpr const char* kConnectFailed = "Error in connecting to database.";
constexpr size_t kDiagnosticMessageLength = 500;
constexpr SQLLEN kLongTextPiece = 4096;

std::string TraceLine(const char* call, SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc,
                      const std::string& detail) {
  std::string line = call;
  if (!detail.empty()) line += " " + detail;
  line += " -> " + std::to_string(rc);
  if (rc != SQL_SUCCESS && rc != SQL_NO_DATA && handle != nullptr) {
    Diagnostic d = ReadDiagnostic(handleType, handle, kDiagnosticMessageLength);
    if (!d.state.empty()) line += " " + d.state + " " + d.message;
  }
  return line;
}

}  // namespace

Diagnostic ReadDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, size_t maxMessage) {
  Diagnostic d;
  if (handle == nullptr) return d;
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLCHAR probe[1] = {};
  // The diagnostics reader is the one ODBC call not routed through Checked: it is what Checked uses.
  SQLRETURN rc = SQLGetDiagRec(handleType, handle, 1, state, &native, probe, 0, &length);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return d;
  std::vector<SQLCHAR> message(static_cast<size_t>(length) + 1, 0);
  rc = SQLGetDiagRec(handleType, handle, 1, state, &native, message.data(), static_cast<SQLSMALLINT>(message.size()),
                     &length);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return d;
  d.state.assign(reinterpret_cast<const char*>(state), strnlen(reinterpret_cast<const char*>(state), 5));
  d.nativeCode = native;
  d.message = reinterpret_cast<const char*>(message.data());
  if (d.message.size() > maxMessage) d.message.resize(maxMessage);
  return d;
}

SQLRETURN Checked(const char* call, SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc, const std::string& detail) {
  auto& trace = State().db.trace;
  if (trace) {
    trace(TraceLine(call, handleType, handle, rc, detail));
  } else if (const char* file = std::getenv("FOLIO_ODBC_TRACE"); file != nullptr && *file != '\0') {
    if (FILE* f = std::fopen(file, "a")) {
      std::string line = TraceLine(call, handleType, handle, rc, detail) + "\n";
      std::fwrite(line.data(), 1, line.size(), f);
      std::fclose(f);
    }
  }
  return rc;
}

// ---- Connections ----------------------------------------------------------------------------------

void* MainConnection() { return State().db.main.connection; }

void DropMainStatements() {
  for (void*& s : State().db.mainStatements) {
    if (s != nullptr) FOLIO_ODBC(SQLFreeHandle, SQL_HANDLE_STMT, nullptr, SQL_HANDLE_STMT, s);
    s = nullptr;
  }
}

void CloseConnection(DbConnection* connection) {
  if (connection == nullptr || (connection->connection == nullptr && connection->environment == nullptr)) return;
  if (State().binding.host != nullptr) Host().CloseDbConnection(connection->environment, connection->connection);
  *connection = DbConnection{};
}

int ConnectMainDatabase(const std::string& dsn, const std::string& user, const std::string& password) {
  DbState& db = State().db;
  // A second connect (another login try, the ad dummy check) replaces the first instead of leaving
  // it open for the rest of the run.
  DropMainStatements();
  CloseConnection(&db.main);
  auto fail = [] {
    ShowMessage(kConnectFailed, "ERROR");
    return 0;
  };
  if (State().binding.host == nullptr) return fail();
  DbConnection opened;
  if (Host().OpenDbConnection(dsn.c_str(), user.c_str(), password.c_str(), &opened.environment,
                              &opened.connection) == 0 ||
      opened.connection == nullptr) {
    return fail();
  }
  db.main = opened;
  for (void*& s : db.mainStatements) {
    SQLHSTMT h = SQL_NULL_HSTMT;
    SQLRETURN rc = FOLIO_ODBC(SQLAllocHandle, SQL_HANDLE_DBC, db.main.connection, SQL_HANDLE_STMT, db.main.connection, &h);
    if (!SQL_SUCCEEDED(rc)) {
      DropMainStatements();
      CloseConnection(&db.main);
      return fail();
    }
    s = h;
  }
  LearnLiteralRules();
  return 1;
}

void LearnLiteralRules() {
  DbState& db = State().db;
  db.backslashIsText = false;
  if (!State().dialect.mySql || db.main.connection == nullptr) return;
  std::string mode;
  Statement s(db.main.connection, "C0");
  if (s.Execute("select @@SESSION.sql_mode") == kSqlError) return;
  s.BindText(1, &mode, 1000);
  if (s.Fetch() == kSqlSuccess) db.backslashIsText = mode.find("NO_BACKSLASH_ESCAPES") != std::string::npos;
}

bool OpenConnection(DbConnection* out) {
  *out = DbConnection{};
  if (State().binding.host == nullptr) return false;
  const StartupSettings& s = State().startup;
  DbConnection c;
  if (Host().OpenDbConnection(s.dsn.c_str(), s.uid.c_str(), s.pwd.c_str(), &c.environment, &c.connection) == 0 ||
      c.connection == nullptr) {
    return false;
  }
  *out = c;
  return true;
}

bool OpenUtilityConnections() {
  bool all = true;
  for (DbConnection& c : State().db.utility) {
    if (c.connection == nullptr && !OpenConnection(&c)) all = false;
  }
  return all;
}

// ---- Errors and the audit copy --------------------------------------------------------------------

namespace {
void ShowDiagnostic(const Diagnostic& d) {
  ShowMessage(d.state, "SQLState");
  ShowMessage(d.message, "Error");
}
}  // namespace

void ReportStatementError(int16_t rc, void* statementHandle) {
  if (rc != kSqlError) return;
  ShowDiagnostic(ReadDiagnostic(SQL_HANDLE_STMT, statementHandle, kDiagnosticMessageLength));
}

void BackupStatement(const std::string& statementText) {
  Statement audit(MainConnection(), "C1");
  // The statement's own quotes and backslashes are escaped once more here, so that the row holds
  // the text exactly as it was run.
  audit.Execute("Insert into backuptable(sqlstatement)Values('" + SqlLiteral(statementText) + "')");
}

// ---- Statement ------------------------------------------------------------------------------------

Statement::Statement(void* connection, const std::string& cursorName) : cursorName_(cursorName) {
  if (connection == nullptr) {
    allocationFailure_ = {"08003", 0, "Not connected to the database."};
    return;
  }
  SQLHSTMT h = SQL_NULL_HSTMT;
  SQLRETURN rc = FOLIO_ODBC_DETAIL(cursorName, SQLAllocHandle, SQL_HANDLE_DBC, connection, SQL_HANDLE_STMT, connection, &h);
  if (!SQL_SUCCEEDED(rc)) {
    allocationFailure_ = ReadDiagnostic(SQL_HANDLE_DBC, connection, kDiagnosticMessageLength);
    if (allocationFailure_.state.empty()) allocationFailure_ = {"HY000", 0, "The statement could not be allocated."};
    return;
  }
  handle_ = h;
  std::string name = cursorName;
  FOLIO_ODBC_DETAIL(name, SQLSetCursorName, SQL_HANDLE_STMT, handle_, handle_, reinterpret_cast<SQLCHAR*>(name.data()),
                    SQL_NTS);
}

Statement Statement::Adopt(void* statementHandle, const std::string& cursorName) {
  Statement s;
  s.cursorName_ = cursorName;
  if (statementHandle == nullptr) {
    s.allocationFailure_ = {"08003", 0, "Not connected to the database."};
    return s;
  }
  s.handle_ = statementHandle;
  std::string name = cursorName;
  FOLIO_ODBC_DETAIL(name, SQLSetCursorName, SQL_HANDLE_STMT, s.handle_, s.handle_,
                    reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS);
  return s;
}

Statement::Statement(Statement&& other) noexcept
    : handle_(other.handle_),
      cursorName_(std::move(other.cursorName_)),
      allocationFailure_(std::move(other.allocationFailure_)) {
  other.handle_ = nullptr;
  // Bindings point into the other statement's buffers; a moved statement starts unbound.
  if (handle_ != nullptr && !other.bindings_.empty()) FOLIO_ODBC(SQLFreeStmt, SQL_HANDLE_STMT, handle_, handle_, SQL_UNBIND);
  other.bindings_.clear();
}

Statement::~Statement() {
  if (handle_ != nullptr) FOLIO_ODBC_DETAIL(cursorName_, SQLFreeStmt, SQL_HANDLE_STMT, handle_, handle_, SQL_DROP);
}

void Statement::FailUnallocated() {
  State().db.lastReturnCode = kSqlError;
  ShowDiagnostic(allocationFailure_);
}

int16_t Statement::Execute(const std::string& text) {
  if (handle_ == nullptr) {
    FailUnallocated();
    return kSqlError;
  }
  std::string run(text.c_str());  // cut at the first NUL
  SQLRETURN rc = FOLIO_ODBC_DETAIL(cursorName_ + " " + run, SQLExecDirect, SQL_HANDLE_STMT, handle_, handle_,
                                   reinterpret_cast<SQLCHAR*>(run.data()), SQL_NTS);
  State().db.lastReturnCode = rc;
  ReportStatementError(rc, handle_);
  return rc;
}

int16_t Statement::ExecuteAudited(const std::string& text) {
  int16_t rc = Execute(text);
  BackupStatement(text);
  State().db.lastReturnCode = rc;
  return rc;
}

void Statement::BindColumn(Binding& b) {
  if (handle_ == nullptr) return;
  FOLIO_ODBC_DETAIL(cursorName_ + " " + std::to_string(b.column), SQLBindCol, SQL_HANDLE_STMT, handle_, handle_,
                    static_cast<SQLUSMALLINT>(b.column), b.cType, b.buffer.data(), static_cast<SQLLEN>(b.buffer.size()),
                    reinterpret_cast<SQLLEN*>(&b.indicator));
}

template <class T>
void Statement::BindNumber(int column, T* target) {
  Binding& b = bindings_.emplace_back();
  b.column = column;
  b.cType = SqlCType<T>::value;
  b.buffer.assign(sizeof(T), '\0');
  b.target = target;
  BindColumn(b);
}

void Statement::Bind(int column, uint32_t* target) { BindNumber(column, target); }
void Statement::Bind(int column, int32_t* target) { BindNumber(column, target); }
void Statement::Bind(int column, double* target) { BindNumber(column, target); }

void Statement::BindText(int column, std::string* target, int bufferSize) {
  Binding& b = bindings_.emplace_back();
  b.column = column;
  b.cType = SQL_C_CHAR;
  b.buffer.assign(static_cast<size_t>(bufferSize > 1 ? bufferSize : 2), '\0');
  b.target = target;
  BindColumn(b);
}

void Statement::Copy(const Binding& b) {
  const bool null = b.indicator == SQL_NULL_DATA;
  switch (b.cType) {
    case SQL_C_CHAR: {
      auto* s = static_cast<std::string*>(b.target);
      // The driver cuts at the buffer; the terminating zero ends the text.
      *s = null ? std::string() : std::string(b.buffer.data(), strnlen(b.buffer.data(), b.buffer.size() - 1));
      break;
    }
    case SQL_C_ULONG: {
      uint32_t v = 0;
      if (!null) std::memcpy(&v, b.buffer.data(), sizeof v);
      *static_cast<uint32_t*>(b.target) = v;
      break;
    }
    case SQL_C_SLONG: {
      int32_t v = 0;
      if (!null) std::memcpy(&v, b.buffer.data(), sizeof v);
      *static_cast<int32_t*>(b.target) = v;
      break;
    }
    case SQL_C_DOUBLE: {
      double v = 0;
      if (!null) std::memcpy(&v, b.buffer.data(), sizeof v);
      *static_cast<double*>(b.target) = v;
      break;
    }
    default:
      break;
  }
}

int16_t Statement::Fetch(bool reportErrors) {
  if (handle_ == nullptr) {
    State().db.lastReturnCode = kSqlError;
    return kSqlError;
  }
  for (Binding& b : bindings_) std::memset(b.buffer.data(), 0, b.buffer.size());
  SQLRETURN rc = FOLIO_ODBC_DETAIL(cursorName_, SQLFetch, SQL_HANDLE_STMT, handle_, handle_);
  State().db.lastReturnCode = rc;
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
    for (const Binding& b : bindings_) Copy(b);
  } else if (reportErrors) {
    ReportStatementError(rc, handle_);
  }
  return rc;
}

bool Statement::GetLongText(int column, std::string* out) {
  out->clear();
  if (handle_ == nullptr) return false;
  std::vector<char> piece(static_cast<size_t>(kLongTextPiece));
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = FOLIO_ODBC_DETAIL(cursorName_ + " " + std::to_string(column), SQLGetData, SQL_HANDLE_STMT, handle_,
                                     handle_, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, piece.data(),
                                     kLongTextPiece, &indicator);
    if (rc == SQL_NO_DATA) return true;
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
      ReportStatementError(rc, handle_);
      return false;
    }
    if (indicator == SQL_NULL_DATA) return true;
    // A piece that did not hold the rest is full (less its terminating zero); the last one holds
    // what its indicator says.
    size_t n = (indicator == SQL_NO_TOTAL || indicator >= kLongTextPiece) ? static_cast<size_t>(kLongTextPiece - 1)
                                                                          : static_cast<size_t>(indicator);
    out->append(piece.data(), n);
    if (rc == SQL_SUCCESS) return true;
  }
}

void Statement::CloseCursor() {
  if (handle_ == nullptr) return;
  FOLIO_ODBC_DETAIL(cursorName_, SQLCloseCursor, SQL_HANDLE_STMT, handle_, handle_);
  FOLIO_ODBC_DETAIL(cursorName_, SQLFreeStmt, SQL_HANDLE_STMT, handle_, handle_, SQL_UNBIND);
  bindings_.clear();
}

}  // namespace folio::db

static_assert(sizeof(SQLLEN) == sizeof(int64_t), "the binding indicator is an SQLLEN");
