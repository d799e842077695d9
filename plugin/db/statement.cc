#include "plugin/db/statement.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "plugin/base/message_box.h"
#include "plugin/db/odbc.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/transaction.h"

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
  rc = SQLGetDiagRec(handleType, handle, 1, state, &native, message.data(),
                     static_cast<SQLSMALLINT>(message.size()), &length);
  if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) return d;
  d.state.assign(reinterpret_cast<const char*>(state), strnlen(reinterpret_cast<const char*>(state), 5));
  d.nativeCode = native;
  d.message = reinterpret_cast<const char*>(message.data());
  if (d.message.size() > maxMessage) d.message.resize(maxMessage);
  return d;
}

bool GaveWay(const Diagnostic& d) {
  return d.state == "40001" || d.nativeCode == 1213 || d.nativeCode == 1205;
}

SQLRETURN Checked(const char* call, SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc,
                  const std::string& detail) {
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
  if (connection == nullptr || (connection->connection == nullptr && connection->environment == nullptr))
    return;
  if (State().binding.host != nullptr)
    Host().CloseDbConnection(connection->environment, connection->connection);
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
  db.toldUnreachable = false;
  for (void*& s : db.mainStatements) {
    SQLHSTMT h = SQL_NULL_HSTMT;
    SQLRETURN rc = FOLIO_ODBC(SQLAllocHandle, SQL_HANDLE_DBC, db.main.connection, SQL_HANDLE_STMT,
                              db.main.connection, &h);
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
  if (State().dialect != DbDialect::kMySql || db.main.connection == nullptr) return;
  std::string mode;
  Statement s(db.main.connection, "C0");
  if (s.Execute("select @@SESSION.sql_mode") == kSqlError) return;
  s.BindText(1, &mode, 1000);
  if (s.Fetch() == kSqlSuccess) db.backslashIsText = mode.find("NO_BACKSLASH_ESCAPES") != std::string::npos;
}

namespace {

void StartCommand(DbState& db) {
  db.commandEntry = State().binding.entries;
  db.reconnectTried = false;
  db.unreachable = false;
  db.aliveChecked = false;
}

// A command begins with each entry from the host. Code run outside every entry and every command
// scope (tests, tools) counts each statement as a command of its own.
void StartImplicitCommand() {
  DbState& db = State().db;
  const uint64_t entry = State().binding.entries;
  if (entry != db.commandEntry || (db.commandDepth == 0 && entry == 0)) StartCommand(db);
}

// Tells the user once per command that the database cannot be reached.
void ReportUnreachable() {
  DbState& db = State().db;
  if (db.unreachable) return;
  db.unreachable = true;
  if (db.backgroundDepth > 0 && db.toldUnreachable) return;
  db.toldUnreachable = true;
  ShowMessage(kConnectFailed, "ERROR");
}

}  // namespace

bool ConnectionLost(const Diagnostic& d) {
  if (d.state.rfind("08", 0) == 0 || d.nativeCode == 2006 || d.nativeCode == 2013) return true;
  // MariaDB's driver reports a write to a closed server as HY000 with the system's words; a server
  // reached over TCP whose process died answers with a reset.
  for (const char* words :
       {"Broken pipe", "Connection reset", "gone away", "Lost connection", "Connection not open"}) {
    if (d.message.find(words) != std::string::npos) return true;
  }
  return false;
}

Diagnostic ConnectionDiagnostic(void* connection) {
  return ReadDiagnostic(SQL_HANDLE_DBC, connection, kDiagnosticMessageLength);
}

void ReportUnreachableOnce() { ReportUnreachable(); }

namespace {
// A connection found lost under a statement. Under a unit of work the runner decides: it opens the
// connection again and runs the unit once more when nothing of it reached the database, else tells
// it once. Elsewhere the command is told once.
void ReportLost() { NoteConnectionLost(false); }
}  // namespace

void NoteConnectionLost(bool afterSending) {
  DbState& db = State().db;
  if (db.unitDepth > 0) {
    if (!db.lostInUnit) db.lostAtStatement = db.unitStatementsSent + (afterSending ? 1 : 0);
    db.lostInUnit = true;
    return;
  }
  StartImplicitCommand();  // told once for each command, which may have opened no connection itself
  ReportUnreachable();
}

namespace {

// True for a statement that only reads (a query), which may be run again without a doubt.
bool ReadsOnly(const std::string& text) {
  size_t at = text.find_first_not_of(" \t\r\n(");
  if (at == std::string::npos) return false;
  std::string word;
  for (; at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])); ++at)
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
  return word == "select" || word == "show";
}

// Whether the driver finds the main connection dead (MariaDB's driver pings the server; a frozen
// server answers within the data source's read time-out).
bool MainConnectionDead() {
  SQLUINTEGER dead = SQL_CD_FALSE;
  void* connection = State().db.main.connection;
  return connection != nullptr &&
         SQL_SUCCEEDED(SQLGetConnectAttr(static_cast<SQLHDBC>(connection), SQL_ATTR_CONNECTION_DEAD, &dead,
                                         0, nullptr)) &&
         dead == SQL_CD_TRUE;
}

// Opens the main connection again, once per command. The main statements of the old connection
// are gone with it (only the login uses them).
bool ReconnectMain() {
  DbState& db = State().db;
  db.reconnectTried = true;
  if (State().binding.host == nullptr) return false;
  DropMainStatements();
  CloseConnection(&db.main);
  const StartupSettings& s = State().startup;
  DbConnection opened;
  if (Host().OpenDbConnection(s.dsn.c_str(), s.uid.c_str(), s.pwd.c_str(), &opened.environment,
                              &opened.connection) == 0 ||
      opened.connection == nullptr) {
    return false;
  }
  db.main = opened;
  db.toldUnreachable = false;
  LearnLiteralRules();
  return true;
}

}  // namespace

BackgroundCommand::BackgroundCommand() { ++State().db.backgroundDepth; }

BackgroundCommand::~BackgroundCommand() { --State().db.backgroundDepth; }

bool InBackgroundCommand() { return State().db.backgroundDepth > 0; }

CommandScope::CommandScope() {
  DbState& db = State().db;
  if (db.commandDepth++ == 0) StartCommand(db);
}

CommandScope::~CommandScope() { --State().db.commandDepth; }

bool DatabaseUnreachable() { return State().db.unreachable; }

void ForgetUnreachable() { State().db.unreachable = false; }

bool OpenConnection(DbConnection* out) {
  *out = DbConnection{};
  if (State().binding.host == nullptr) return false;
  StartImplicitCommand();
  const bool loggedIn = State().identity.loggedIn;
  // Known to be down in this command: no second wait for the driver's time-out.
  if (loggedIn && State().db.unreachable) return false;
  const StartupSettings& s = State().startup;
  DbConnection c;
  if (Host().OpenDbConnection(s.dsn.c_str(), s.uid.c_str(), s.pwd.c_str(), &c.environment, &c.connection) ==
          0 ||
      c.connection == nullptr) {
    if (loggedIn) ReportUnreachable();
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
  Diagnostic d = ReadDiagnostic(SQL_HANDLE_STMT, statementHandle, kDiagnosticMessageLength);
  // A connection lost under the statement (a server or cluster node that died or froze), or one the
  // driver can no longer say anything about, is the database out of reach: told once for the
  // command in the system's words, never in the driver's, never as two empty boxes.
  if (ConnectionLost(d) || (d.state.empty() && d.message.empty())) {
    ReportLost();
    return;
  }
  if (!GaveWay(d)) {
    ShowDiagnostic(d);
    return;
  }
  // The statement gave way to another workstation's work: the unit it belongs to is run again
  // (RunTransaction); outside one it has been run again already.
  if (!State().db.gaveWayInUnit) ReportBusy();
}

void BackupStatement(const std::string& statementText) {
  if (State().db.auditHeld) {
    State().db.heldAudit.push_back(statementText);
    return;
  }
  Statement audit(MainConnection(), "C1");
  // The statement's own quotes and backslashes are escaped once more here, so that the row holds
  // the text exactly as it was run.
  audit.Execute("Insert into backuptable(sqlstatement)Values('" + SqlLiteral(statementText) + "')");
}

// ---- Statement ------------------------------------------------------------------------------------

Statement::Statement(void* connection, const std::string& cursorName) : cursorName_(cursorName) {
  DbState& db = State().db;
  if (connection == nullptr && State().identity.loggedIn) {
    // The main connection was lost earlier (and could not be opened again then): try once more.
    StartImplicitCommand();
    if (!db.unreachable && !db.reconnectTried && ReconnectMain()) {
      connection = db.main.connection;
    } else {
      ReportUnreachable();
      allocationFailure_ = {};  // told already
      return;
    }
  }
  if (Reallocate(connection) || connection == nullptr || connection != db.main.connection ||
      !ConnectionLost(allocationFailure_)) {
    return;
  }
  // The main connection is known to the driver as gone: open it again once in this command.
  StartImplicitCommand();
  if (!db.unreachable && !db.reconnectTried && ReconnectMain() && Reallocate(db.main.connection)) return;
  ReportUnreachable();
  allocationFailure_ = {};  // told already
}

bool Statement::Reallocate(void* connection) {
  connection_ = connection;
  if (connection == nullptr) {
    allocationFailure_ = {"08003", 0, "Not connected to the database."};
    return false;
  }
  SQLHSTMT h = SQL_NULL_HSTMT;
  SQLRETURN rc = FOLIO_ODBC_DETAIL(cursorName_, SQLAllocHandle, SQL_HANDLE_DBC, connection, SQL_HANDLE_STMT,
                                   connection, &h);
  if (!SQL_SUCCEEDED(rc)) {
    allocationFailure_ = ReadDiagnostic(SQL_HANDLE_DBC, connection, kDiagnosticMessageLength);
    if (allocationFailure_.state.empty())
      allocationFailure_ = {"HY000", 0, "The statement could not be allocated."};
    return false;
  }
  handle_ = h;
  std::string name = cursorName_;
  FOLIO_ODBC_DETAIL(name, SQLSetCursorName, SQL_HANDLE_STMT, handle_, handle_,
                    reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS);
  return true;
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
      connection_(other.connection_),
      cursorName_(std::move(other.cursorName_)),
      allocationFailure_(std::move(other.allocationFailure_)) {
  other.handle_ = nullptr;
  // Bindings point into the other statement's buffers; a moved statement starts unbound.
  if (handle_ != nullptr && !other.bindings_.empty())
    FOLIO_ODBC(SQLFreeStmt, SQL_HANDLE_STMT, handle_, handle_, SQL_UNBIND);
  other.bindings_.clear();
}

Statement::~Statement() {
  if (handle_ != nullptr)
    FOLIO_ODBC_DETAIL(cursorName_, SQLFreeStmt, SQL_HANDLE_STMT, handle_, handle_, SQL_DROP);
}

void Statement::FailUnallocated() {
  State().db.lastReturnCode = kSqlError;
  if (allocationFailure_.state.empty()) return;
  if (ConnectionLost(allocationFailure_)) {
    ReportLost();
    return;
  }
  ShowDiagnostic(allocationFailure_);
}

int16_t Statement::ExecuteOnce(std::string& run) {
  if (State().db.beforeStatement) State().db.beforeStatement(run);
  return FOLIO_ODBC_DETAIL(cursorName_ + " " + run, SQLExecDirect, SQL_HANDLE_STMT, handle_, handle_,
                           reinterpret_cast<SQLCHAR*>(run.data()), SQL_NTS);
}

int16_t Statement::Execute(const std::string& text) {
  int16_t rc = ExecuteUnreported(text);
  if (handle_ != nullptr) ReportStatementError(rc, handle_);
  return rc;
}

int16_t Statement::ExecuteUnreported(const std::string& text) {
  DbState& db = State().db;
  const bool onMain = connection_ != nullptr && connection_ == db.main.connection;
  if (onMain) StartImplicitCommand();
  if (handle_ == nullptr || (onMain && db.unreachable)) {
    FailUnallocated();
    return kSqlError;
  }
  std::string run(text.c_str());  // cut at the first NUL
  if (onMain && !db.aliveChecked && !ReadsOnly(run)) {
    // A connection that died while idle (a server restart, a node that went) is opened again before
    // the change is sent: a change that was sent is never run again (below).
    db.aliveChecked = true;
    if (MainConnectionDead()) {
      FOLIO_ODBC_DETAIL(cursorName_, SQLFreeHandle, SQL_HANDLE_STMT, handle_, SQL_HANDLE_STMT, handle_);
      handle_ = nullptr;
      if (db.reconnectTried || !ReconnectMain() || !Reallocate(db.main.connection)) {
        ReportUnreachable();
        db.lastReturnCode = kSqlError;
        return kSqlError;
      }
    }
  }
  if (db.unitDepth > 0 && connection_ == db.unitConnection) ++db.unitStatementsSent;
  int16_t rc = ExecuteOnce(run);
  if (rc == kSqlError && onMain &&
      ConnectionLost(ReadDiagnostic(SQL_HANDLE_STMT, handle_, kDiagnosticMessageLength))) {
    // The server went away (a restart, a node that died or stopped answering): open the main
    // connection again and run the statement on it; when that fails the user hears it once for the
    // command, not the driver's messages. A change is not run again: it was sent, and whether the
    // server made it before the connection was lost is unknown (a read time-out leaves it running
    // on a frozen node, to be committed when the node comes back). The command stops there as for a
    // database out of reach; the next one works on the new connection.
    FOLIO_ODBC_DETAIL(cursorName_, SQLFreeHandle, SQL_HANDLE_STMT, handle_, SQL_HANDLE_STMT, handle_);
    handle_ = nullptr;
    const bool runAgain = ReadsOnly(run);
    if (!db.reconnectTried && ReconnectMain() && runAgain && Reallocate(db.main.connection)) {
      rc = ExecuteOnce(run);
    } else {
      ReportUnreachable();
      db.lastReturnCode = kSqlError;
      return kSqlError;
    }
  }
  if (rc == kSqlError && handle_ != nullptr &&
      GaveWay(ReadDiagnostic(SQL_HANDLE_STMT, handle_, kDiagnosticMessageLength))) {
    // Another workstation's work held the rows. Inside a unit of work the database has rolled the
    // whole unit back, which runs again as a whole; a statement on its own simply runs again.
    db.gaveWayInUnit = InTransaction(connection_);
    for (int tries = 1; !db.gaveWayInUnit && tries < kStatementTries; ++tries) {
      rc = ExecuteOnce(run);
      if (rc != kSqlError || !GaveWay(ReadDiagnostic(SQL_HANDLE_STMT, handle_, kDiagnosticMessageLength)))
        break;
    }
    if (rc == kSqlError) db.gaveWay = true;
  }
  db.lastReturnCode = rc;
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
  FOLIO_ODBC_DETAIL(cursorName_ + " " + std::to_string(b.column), SQLBindCol, SQL_HANDLE_STMT, handle_,
                    handle_, static_cast<SQLUSMALLINT>(b.column), b.cType, b.buffer.data(),
                    static_cast<SQLLEN>(b.buffer.size()), reinterpret_cast<SQLLEN*>(&b.indicator));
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
      // The driver cuts at the buffer; the length it reports keeps a zero inside the text (which
      // callers can then refuse) instead of cutting the text there.
      const size_t room = b.buffer.size() - 1;
      size_t length = strnlen(b.buffer.data(), room);
      if (!null && b.indicator > static_cast<int64_t>(length))
        length = std::min(room, static_cast<size_t>(b.indicator));
      *s = null ? std::string() : std::string(b.buffer.data(), length);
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
    SQLRETURN rc = FOLIO_ODBC_DETAIL(cursorName_ + " " + std::to_string(column), SQLGetData, SQL_HANDLE_STMT,
                                     handle_, handle_, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR,
                                     piece.data(), kLongTextPiece, &indicator);
    if (rc == SQL_NO_DATA) return true;
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
      ReportStatementError(rc, handle_);
      return false;
    }
    if (indicator == SQL_NULL_DATA) return true;
    // A piece that did not hold the rest is full (less its terminating zero); the last one holds
    // what its indicator says.
    size_t n = (indicator == SQL_NO_TOTAL || indicator >= kLongTextPiece)
                   ? static_cast<size_t>(kLongTextPiece - 1)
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

// ---- Row helpers ----------------------------------------------------------------------------------

namespace {
bool Fetched(int16_t rc) { return rc == kSqlSuccess || rc == kSqlSuccessWithInfo; }
}  // namespace

bool FetchOne(void* connection, const std::string& cursor, const std::string& text,
              const std::vector<TextColumn>& columns) {
  if (text.empty()) return false;
  Statement s(connection, cursor);
  if (!Fetched(s.Execute(text))) return false;
  int column = 1;
  for (const TextColumn& c : columns) s.BindText(column++, c.target, c.size);
  return Fetched(s.Fetch());
}

int16_t ForEachRow(void* connection, const std::string& cursor, const std::string& text,
                   std::initializer_list<TextColumn> columns, const std::function<void()>& onRow) {
  Statement s(connection, cursor);
  int16_t rc = s.Execute(text);
  if (!Fetched(rc)) return rc;
  int column = 1;
  for (const TextColumn& c : columns) s.BindText(column++, c.target, c.size);
  for (;;) {
    rc = s.Fetch(false);
    if (rc != kSqlSuccess) return rc;
    onRow();
  }
}

ChangeResult RunChange(void* connection, const std::string& cursor, const std::string& text, bool audited) {
  Statement s(connection, cursor);
  int16_t rc = s.ExecuteUnreported(text);
  if (audited) BackupStatement(text);
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) return ChangeResult::kDone;
  if (!s.ok()) return ChangeResult::kError;  // told already
  Diagnostic d = ReadDiagnostic(SQL_HANDLE_STMT, s.handle(), kDiagnosticMessageLength);
  if (d.state == "23000" || d.state == "45000") return ChangeResult::kRefused;
  // A deadlock inside a unit of work: the unit runs again (RunTransaction) without a word.
  if (GaveWay(d) && State().db.gaveWayInUnit) return ChangeResult::kError;
  ReportStatementError(static_cast<int16_t>(rc), s.handle());
  return ChangeResult::kError;
}

}  // namespace folio::db

static_assert(sizeof(SQLLEN) == sizeof(int64_t), "the binding indicator is an SQLLEN");
