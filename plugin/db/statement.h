// Connections and the statement life cycle. Every query and change of the plug-in runs through a
// Statement: allocate on a connection, name the cursor, execute (errors reported to the user),
// optionally copy a change to the audit table, bind and fetch, close the cursor or drop.
//
// Statement texts are built by concatenation; every value placed between single quotes goes
// through SqlLiteral (sql_text.h), every number through SqlNumber.
#ifndef FOLIOSET_PLUGIN_DB_STATEMENT_H_
#define FOLIOSET_PLUGIN_DB_STATEMENT_H_

#include <cstdint>
#include <deque>
#include <string>

#include "plugin/base/state.h"

namespace folio::db {

// ODBC results as callers test them (State().db.lastReturnCode holds the last one).
inline constexpr int16_t kSqlSuccess = 0;
inline constexpr int16_t kSqlSuccessWithInfo = 1;
inline constexpr int16_t kSqlNoData = 100;
inline constexpr int16_t kSqlError = -1;

// A diagnostic record: the five-character state, the driver's native code, the message.
struct Diagnostic {
  std::string state;
  int32_t nativeCode = 0;
  std::string message;
};

// Opens the main connection with the host's utility service (OpenDbConnection) and allocates its
// three main statements. A main connection opened before is closed first. On any failure shows
// "Error in connecting to database." (title "ERROR") and returns 0; 1 on success.
int ConnectMainDatabase(const std::string& dsn, const std::string& user, const std::string& password);
// Asks a MariaDB server (MySQL dialect) on the main connection how it reads a backslash inside a
// literal, for SqlLiteral. Done by ConnectMainDatabase.
void LearnLiteralRules();
// The main connection's ODBC connection handle (null before login).
void* MainConnection();
// Drops the three main statements (login does this after its one query).
void DropMainStatements();

// A connection of an operation's own, with the settings' DSN, user and password (the start-up
// read). No message: the operation that opens it says what failed. True when open.
bool OpenConnection(DbConnection* out);
// Closes a connection opened by OpenConnection (or the utility connections) and clears it.
void CloseConnection(DbConnection* connection);
// Opens the three utility connections when they are not open yet. True when all three are open.
bool OpenUtilityConnections();

// Shows a failed statement to the user: for rc -1 only, the first diagnostic record of the handle
// as two messages, the state titled "SQLState" and then the text (up to 500 characters) titled
// "Error". Every other result passes silently.
void ReportStatementError(int16_t rc, void* statementHandle);

// Copies the text of a changing statement into "backuptable" on the main connection. The audit row
// is written whether or not the change itself succeeded.
void BackupStatement(const std::string& statementText);

class Statement {
 public:
  // Allocates a statement on the connection and sets its cursor name. A null connection, or one
  // that refuses the statement, makes every later call fail with -1 after one error report.
  Statement(void* connection, const std::string& cursorName);
  // Takes over a statement allocated before (one of the main statements).
  static Statement Adopt(void* statementHandle, const std::string& cursorName);
  ~Statement();  // drops the statement
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  bool ok() const { return handle_ != nullptr; }
  void* handle() const { return handle_; }

  // SQLExecDirect, then ReportStatementError. The text is cut at its first NUL. Returns the result,
  // also kept as State().db.lastReturnCode.
  int16_t Execute(const std::string& text);
  // Execute, then BackupStatement with the same text.
  int16_t ExecuteAudited(const std::string& text);

  // Binds a result column (1-based). Text is read into a buffer of bufferSize characters with the
  // terminating zero, so at most bufferSize - 1 characters arrive. A NULL reads as empty text or 0.
  // The target is written at each successful fetch only.
  void BindText(int column, std::string* target, int bufferSize);
  void Bind(int column, uint32_t* target);
  void Bind(int column, int32_t* target);
  void Bind(int column, double* target);
  // SQLFetch; on 0 or 1 copies the bound columns to their targets. Returns the result, also kept as
  // State().db.lastReturnCode. Reports an error (-1) when reportErrors is set.
  int16_t Fetch(bool reportErrors = true);
  // Reads a long text column of the current row with SQLGetData, in pieces. False on error.
  bool GetLongText(int column, std::string* out);
  // Closes the cursor and forgets the bindings, so that the statement can run the next text.
  void CloseCursor();

 private:
  struct Binding {
    int column = 0;
    int16_t cType = 0;
    std::string buffer;
    int64_t indicator = 0;  // SQLLEN
    void* target = nullptr;
  };
  Statement() = default;
  void BindColumn(Binding& b);
  template <class T>
  void BindNumber(int column, T* target);
  void Copy(const Binding& b);
  void FailUnallocated();

  void* handle_ = nullptr;
  std::string cursorName_;
  Diagnostic allocationFailure_;  // why there is no handle
  std::deque<Binding> bindings_;  // stable addresses: ODBC writes into the buffers
};

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_STATEMENT_H_
