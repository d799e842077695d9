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
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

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

// True when the database made the statement give way to another connection's work: a deadlock
// (SQLSTATE 40001, MariaDB 1213, also a cluster's conflict) or a lock wait that timed out (1205).
// Such a statement is run again (alone, or with its whole unit of work; transaction.h), and its
// driver message is never shown.
bool GaveWay(const Diagnostic& d);
// How often a statement outside a unit of work is run when it gives way.
inline constexpr int kStatementTries = 4;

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
// read). True when open. Once the user has logged in, a database that cannot be reached is told
// once per command ("Error in connecting to database."); before that the operation says what failed.
bool OpenConnection(DbConnection* out);
// Closes a connection opened by OpenConnection (or the utility connections) and clears it.
void CloseConnection(DbConnection* connection);
// An operation's own connection (OpenConnection), closed when it goes out of scope.
class OwnConnection {
 public:
  OwnConnection() { open_ = OpenConnection(&connection_); }
  ~OwnConnection() {
    if (open_) CloseConnection(&connection_);
  }
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;
  bool open() const { return open_; }
  void* handle() const { return connection_.connection; }
  // Closes the connection and opens a new one in its place (one found lost): true when open again.
  bool reopen() {
    if (open_) CloseConnection(&connection_);
    open_ = OpenConnection(&connection_);
    return open_;
  }

 private:
  DbConnection connection_;
  bool open_ = false;
};
// Opens the three utility connections (the first raw message does this) when they are not open yet.
// True when all three are open.
bool OpenUtilityConnections();

// One command of the user: each entry from the host (a menu command, a dialog event, a key, a
// timer; the entry guard counts them) is one, and so is a CommandScope. In a command the main
// connection is opened again at most once when found broken, and a database that stays unreachable
// is told once ("Error in connecting to database.", title "ERROR"); the command's further statements
// then fail at once without more messages. Scopes nest; the outermost one is the command.
// Statements run outside every entry and scope count as a command each.
class CommandScope {
 public:
  CommandScope();
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;
};
// A command the user did not ask for (the palette's idle tick, its automatic save): once the user
// has been told that the database cannot be reached, it fails as quietly as the rest of a command
// until the database is reached again. Opened inside a command or as one.
class BackgroundCommand {
 public:
  BackgroundCommand();
  ~BackgroundCommand();
  BackgroundCommand(const BackgroundCommand&) = delete;
  BackgroundCommand& operator=(const BackgroundCommand&) = delete;
};
// True inside a BackgroundCommand: what goes wrong is not told in a message box of its own.
bool InBackgroundCommand();
// True when the database was found unreachable in the current command (and the user was told).
bool DatabaseUnreachable();
// Tells the user once for the command that the database cannot be reached (a connection lost under a
// unit of work), in the system's words.
void ReportUnreachableOnce();
// A connection found lost outside a statement (refusing a unit's start, or at its commit:
// `afterSending`): told as a statement's loss is (ReportStatementError).
void NoteConnectionLost(bool afterSending);
// A diagnostic that says the connection itself is gone (the server stopped or restarted, a cluster
// node died or froze), as opposed to a statement the server refused.
bool ConnectionLost(const Diagnostic& d);
// The diagnostic of a connection handle (a failed commit, or a connection that refused a unit's start).
Diagnostic ConnectionDiagnostic(void* connection);
// Lets the current command reach for the database once more after it was found unreachable: for a
// last step that must not be left undone (a page given back as the host ends). Run it inside a
// BackgroundCommand, so that a second failure is not told twice.
void ForgetUnreachable();

// Shows a failed statement to the user: for rc -1 only, the first diagnostic record of the handle
// as two messages, the state titled "SQLState" and then the text (up to 500 characters) titled
// "Error". Every other result passes silently. A statement that gave way to another workstation's
// (GaveWay) is not shown this way: inside a unit of work it is silent (the unit is run again),
// elsewhere the user is told the database was busy.
void ReportStatementError(int16_t rc, void* statementHandle);

// Copies the text of a changing statement into "backuptable" on the main connection. The audit row
// is written whether or not the change itself succeeded.
void BackupStatement(const std::string& statementText);

// What a changing statement came to. kRefused: the database refused it by a unique key (SQLSTATE
// 23000) or a trigger (45000), an answer rather than a fault, so it is not reported.
enum class ChangeResult { kDone, kRefused, kError };

// A text column of a row: where the value goes and its buffer size (terminating zero included).
struct TextColumn {
  std::string* target;
  int size;
};

// The row helpers every area's statements go through (cursor names as the statement's owner gives
// them). A failed statement is reported as ReportStatementError says.
//   Runs a query and fetches its first row. True when a row came.
bool FetchOne(void* connection, const std::string& cursor, const std::string& text,
              const std::vector<TextColumn>& columns);
//   Runs a query and calls onRow after each row is fetched into the columns. Answers the result that
//   ended the list: 100 (no more rows), or the error or warning that broke it (not reported: the
//   caller says what a broken list means), or the failed execution's result.
int16_t ForEachRow(void* connection, const std::string& cursor, const std::string& text,
                   std::initializer_list<TextColumn> columns, const std::function<void()>& onRow);
//   Runs a changing statement; audited: copied to the audit table (BackupStatement) as well.
ChangeResult RunChange(void* connection, const std::string& cursor, const std::string& text, bool audited);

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
  // The same without the report (the connection is still opened again when found broken); for
  // callers that read the diagnostic themselves.
  int16_t ExecuteUnreported(const std::string& text);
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
  int16_t ExecuteOnce(std::string& run);
  bool Reallocate(void* connection);

  void* handle_ = nullptr;
  void* connection_ = nullptr;
  std::string cursorName_;
  Diagnostic allocationFailure_;  // why there is no handle
  std::deque<Binding> bindings_;  // stable addresses: ODBC writes into the buffers
};

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_STATEMENT_H_
