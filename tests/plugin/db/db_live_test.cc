// The database area against private MariaDB databases: the paper date with the server clock
// pinned on both sides of 04:00, login with hostile values, 8-bit text, rights and lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/rights.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "tests/plugin/db/db_test_support.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio {
namespace {

using testing::DbTest;

// The databases, each with its clock pinned, made once before any connection (the driver manager
// reads the data sources when it is first used).
struct Clock {
  const char* dsn;
  const char* clock;
};
constexpr Clock kClocks[] = {
    {"t_db_1205_0359", "2026-12-05 03:59:59"},
    {"t_db_1205_0400", "2026-12-05 04:00:00"},
    {"t_db_0301_0030", "2026-03-01 00:30:00"},
    {"t_db_0101_0100", "2027-01-01 01:00:00"},
};
constexpr const char* kDemo = "t_db_demo";
constexpr const char* kBroken = "t_db_broken";  // the demo with its editions table gone

class Databases : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const Clock& c : kClocks) ASSERT_TRUE(testing::MakeDatabase(c.dsn, false, c.clock)) << c.dsn;
    ASSERT_TRUE(testing::MakeDatabase(kDemo, true, "2026-12-05 10:00:00"));
    ASSERT_TRUE(testing::MakeDatabase(kBroken, true, "2026-12-05 10:00:00"));
  }
};
const auto* const kDatabases = ::testing::AddGlobalTestEnvironment(new Databases);

std::string Fields(const PaperDate& d) {
  return d.workDate + "|" + d.today + "|" + d.workDay + "|" + d.todayDay + "|" + d.issueDate + "|" + d.issueDay + "|" +
         d.issueMonth + "|" + d.issueYear + "|" + d.issueWeekday + "|" + d.monthName + "|" + d.timeOfDay + "|" +
         d.workYear;
}

using PaperDateTest = DbTest;

TEST_F(PaperDateTest, TheWorkDayTurnsAtFourByTheServerClock) {
  struct Case {
    const char* dsn;
    const char* pubType;
    const char* fields;  // the twelve fields, "|" between
  } cases[] = {
      // 03:59:59 on 5 December: still the work day of the 4th, for the paper of the 5th (a Saturday).
      {"t_db_1205_0359", "Morning", "2026-12-04|2026-12-05|04|05|2026-12-05|05|12|2026|6|Dec|03:59:59|2026"},
      {"t_db_1205_0400", "Morning", "2026-12-05|2026-12-05|05|05|2026-12-06|06|12|2026|0|Dec|04:00:00|2026"},
      // 00:30 on 1 March: the work day is the last of February, whose month MySQL names.
      {"t_db_0301_0030", "Morning", "2026-02-28|2026-03-01|28|01|2026-03-01|01|03|2026|0|Feb|00:30:00|2026"},
      // New Year's night: the work year is still the old one.
      {"t_db_0101_0100", "Morning", "2026-12-31|2027-01-01|31|01|2027-01-01|01|01|2027|5|Dec|01:00:00|2026"},
      // An evening paper is made on the day it carries, whatever the hour.
      {"t_db_1205_0359", "eVeNiNg", "2026-12-05|2026-12-05|05|05|2026-12-05|05|12|2026|6|Dec|03:59:59|2026"},
      {"t_db_1205_0400", "Evening", "2026-12-05|2026-12-05|05|05|2026-12-05|05|12|2026|6|Dec|04:00:00|2026"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Connect(c.dsn)) << Messages();
    State().startup.pubType = c.pubType;
    State().paperDate = PaperDate{};
    LoadPaperDate();
    EXPECT_EQ(Fields(State().paperDate), c.fields) << c.dsn << " " << c.pubType;
  }
  EXPECT_EQ(Messages(), "");
}

TEST_F(PaperDateTest, OtherDateOperationsAtThreeFiftyNine) {
  ASSERT_TRUE(Connect("t_db_1205_0359"));
  LoadPaperDate();
  // MySQL gives the calendar date here, without the 04:00 shift.
  EXPECT_EQ(WorkDateNow(), "2026-12-05");
  EXPECT_EQ(NextWorkDateNow(), "2026-12-06");
  EXPECT_EQ(ServerDateTime(), "2026-12-05 03:59:59");

  // A chosen issue date: fields 1-9 for it, 10-12 as they were.
  LoadPaperDateFor("2027-01-01");
  EXPECT_EQ(Fields(State().paperDate), "2026-12-31|2027-01-01|31|01|2027-01-01|01|01|2027|5|Dec|03:59:59|2026");
  State().startup.pubType = "Evening";
  LoadPaperDateFor("2027-01-01");
  EXPECT_EQ(State().paperDate.workDate, "2027-01-01");
  EXPECT_EQ(State().paperDate.issueDate, "2027-01-01");
  State().startup.pubType = "Morning";
  LoadPaperDate();

  struct Days {
    const char* pageDate;
    int offset;
  } days[] = {{"2026-12-03", 2}, {"2026-12-05", 0}, {"2026-12-07", -2}};
  for (const Days& d : days) {
    DaysFromIssueDate(d.pageDate);
    EXPECT_EQ(State().paperDate.pageDateOffset, d.offset) << d.pageDate;
  }

  struct IsDate {
    const char* text;
    bool date;
  } dates[] = {{"12-05-2026", true}, {"02-29-2028", true}, {"02-29-2026", false}, {"13-45-2026", false},
               {"", false},          {"x') or ('1'='1", false}, {"12-05-2026' or '1'='1", false}, {"\\", false}};
  for (const IsDate& d : dates) EXPECT_EQ(IsServerDate(d.text), d.date) << d.text;
  EXPECT_EQ(Messages(), "");
}

TEST_F(PaperDateTest, WindowKeepsFourToFour) {
  ASSERT_TRUE(Connect("t_db_1205_0359"));
  LoadPaperDate();  // work day 4 December
  const std::string rows =
      "select group_concat(t order by t separator ',') from (select '2026-12-04 03:59:59' t union all select "
      "'2026-12-04 04:00:00' union all select '2026-12-05 03:59:59' union all select '2026-12-05 04:00:00') "
      "x "
      "where 1=1";
  EXPECT_EQ(Value(rows + PaperDayWindow("t")), "2026-12-04 04:00:00,2026-12-05 03:59:59");
}

using LoginTest = DbTest;

TEST_F(LoginTest, DemoUserAndWrongPasswords) {
  State().startup.dsn = kDemo;
  EXPECT_FALSE(CheckLogin("demo", "wrong"));
  EXPECT_FALSE(CheckLogin("demo", ""));  // the demo password is not NULL
  EXPECT_TRUE(State().identity.employeeCode.empty());
  // Another site's user of the same name is another user.
  State().startup.serverName = "elsewhere";
  EXPECT_FALSE(CheckLogin("demo", "demo"));
  State().startup.serverName = "newsroom";
  ASSERT_TRUE(CheckLogin("demo", "demo"));
  EXPECT_EQ(State().identity.employeeCode, "E001");
  EXPECT_EQ(State().identity.groupCode, "1");
  EXPECT_EQ(State().identity.loginName, "demo");
  EXPECT_EQ(Messages(), "");
  // The main connection stays open for the rest of the run; its statements are dropped.
  EXPECT_NE(db::MainConnection(), nullptr);
  for (void* s : State().db.mainStatements) EXPECT_EQ(s, nullptr);
  EXPECT_EQ(Value("select count(*) from employee"), "3");
}

TEST_F(LoginTest, HostileNamesAndPasswordsNeverChangeTheStatement) {
  ASSERT_TRUE(Connect(kDemo));
  struct Employee {
    const char* code;
    const char* user;      // as typed; stored with "@newsroom"
    const char* password;  // nullptr: NULL
  } employees[] = {
      {"H1", "o'brien", "it's"},          {"H2", "back\\slash", "trailing\\"},
      {"H3", "quote\\'mix", "\\'"},       {"H4", "nopass", nullptr},
      {"H5", "emptypass", ""},            {"H6", "\xe9l\xe8ve", "\xff\x80\x9f"},
  };
  for (const Employee& e : employees) {
    std::string password = e.password ? "'" + db::SqlLiteral(e.password) + "'" : "NULL";
    ASSERT_TRUE(Run("insert into employee(EmployeeCode,UserCode,Password,Groupcode) values('" + db::SqlLiteral(e.code) +
                    "','" + db::SqlLiteral(std::string(e.user) + "@newsroom") + "'," + password + ",'1')"))
        << Messages();
  }
  State().startup.dsn = kDemo;
  struct Try {
    const char* user;
    const char* password;
    const char* employee;  // empty: refused
  } tries[] = {
      {"o'brien", "it's", "H1"},
      {"back\\slash", "trailing\\", "H2"},
      {"quote\\'mix", "\\'", "H3"},
      {"nopass", "", "H4"},       // an empty password finds the NULL one
      {"emptypass", "", ""},      // ... and not an empty one
      {"\xe9l\xe8ve", "\xff\x80\x9f", "H6"},
      {"demo", "' or '1'='1", ""},
      {"demo", "x' or 'x'='x", ""},
      {"demo' or '1'='1", "anything", ""},
      {"demo@newsroom' -- ", "", ""},
      {"demo", "demo\\", ""},
      {"demo\\", "demo", ""},
      {"demo", "\\' or 1=1 -- ", ""},
      {"' or 1=1 or UserCode='", "' or '1'='1", ""},
      {"o'brien", "it''s", ""},  // quotes are not doubled twice: the typed '' is two quotes
  };
  for (const Try& t : tries) {
    State().identity = Identity{};
    bool in = CheckLogin(t.user, t.password);
    EXPECT_EQ(in, *t.employee != '\0') << t.user << " / " << t.password;
    EXPECT_EQ(State().identity.employeeCode, t.employee) << t.user << " / " << t.password;
  }
  // No statement failed: a changed statement would have been reported.
  EXPECT_EQ(Messages(), "");
}

// Every byte that latin1 holds goes in through the literal helper and comes back unchanged, also
// read in pieces as a long column; the audit copy holds a statement exactly as it was run. Both
// ways a MariaDB server can read a backslash: as text (the newsroom server) and as an escape.
TEST_F(LoginTest, TextRoundTripsByteForByte) {
  ASSERT_TRUE(Connect(kDemo));
  EXPECT_TRUE(State().db.backslashIsText);  // the newsroom server runs with NO_BACKSLASH_ESCAPES
  std::string all;
  for (int b = 1; b <= 255; ++b) all += static_cast<char>(b);
  std::string hex;
  for (unsigned char c : all) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", c);
    hex += two;
  }
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += all;  // 10200 bytes: several pieces

  struct Mode {
    const char* setMode;  // nullptr: as the server runs
    bool backslashIsText;
  } modes[] = {{nullptr, true}, {"set session sql_mode='STRICT_TRANS_TABLES'", false}};
  int id = 900000;  // ten apart per mode: the audit rows take the ids after the highest
  for (const Mode& m : modes) {
    if (m.setMode != nullptr) {
      ASSERT_TRUE(Run(m.setMode));
      db::LearnLiteralRules();
    }
    ASSERT_EQ(State().db.backslashIsText, m.backslashIsText);
    id += 10;
    const std::string row = std::to_string(id), longRow = std::to_string(id + 1);
    ASSERT_TRUE(Run("insert into backuptable(id,sqlstatement) values(" + row + ",'" + db::SqlLiteral(all) + "')")) << Messages();
    ASSERT_TRUE(Run("insert into backuptable(id,sqlstatement) values(" + longRow + ",'" + db::SqlLiteral(longText) + "')"));
    EXPECT_EQ(Value("select hex(sqlstatement) from backuptable where id=" + row), hex) << m.backslashIsText;
    EXPECT_TRUE(Value("select sqlstatement from backuptable where id=" + row, 300) == all) << m.backslashIsText;
    {
      db::Statement s(db::MainConnection(), "T2");
      s.Execute("select sqlstatement from backuptable where id=" + longRow);
      ASSERT_EQ(s.Fetch(), db::kSqlSuccess);
      std::string read;
      ASSERT_TRUE(s.GetLongText(1, &read));
      EXPECT_EQ(read.size(), longText.size());
      EXPECT_TRUE(read == longText) << m.backslashIsText;
    }

    const std::string name = "O'Br\\ien \xe9\\";
    const std::string change =
        "update employee set Firstname='" + db::SqlLiteral(name) + "' where EmployeeCode='E003'";
    {
      db::Statement s(db::MainConnection(), "C1");
      EXPECT_EQ(s.ExecuteAudited(change), db::kSqlSuccess);
    }
    EXPECT_EQ(Value("select Firstname from employee where EmployeeCode='E003'"), name);
    EXPECT_EQ(Value("select sqlstatement from backuptable order by id desc limit 1", 2000), change);
  }
  EXPECT_EQ(Messages(), "");

  // A failing change is reported and still copied.
  {
    db::Statement s(db::MainConnection(), "C1");
    EXPECT_EQ(s.ExecuteAudited("update nosuchtable set x='1'"), db::kSqlError);
  }
  EXPECT_EQ(Value("select sqlstatement from backuptable order by id desc limit 1"), "update nosuchtable set x='1'");
  ASSERT_EQ(messages_.size(), 2u) << Messages();
  EXPECT_EQ(messages_[0].first, "SQLState");
  EXPECT_EQ(messages_[0].second, "42S02");
  EXPECT_EQ(messages_[1].first, "Error");
  EXPECT_NE(messages_[1].second.find("nosuchtable"), std::string::npos);
}

using RightsTest = DbTest;

TEST_F(RightsTest, PermissionAndComposingRightsOfEachEmployee) {
  State().startup.dsn = kDemo;
  struct Case {
    const char* user;
    const char* permission;
    const char* editions;        // code:name, sorted by name
    const char* pagesOfEdition;  // the employee's pages of the first edition's default page set
  } cases[] = {
      {"demo", "", "1:City Edition,2:Metro Edition,3:Weekend Supplement,", "1,2,3,4,5,6,7,8,"},
      {"chief", "Ci", "1:City Edition,2:Metro Edition,3:Weekend Supplement,", "1,2,3,4,5,6,7,8,"},
      {"maya", "", "2:Metro Edition,", "1,2,3,4,"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CheckLogin(c.user, c.user)) << c.user;
    LoadPermission();
    EXPECT_EQ(State().identity.permissionCode, c.permission) << c.user;
    EXPECT_EQ(MayReleaseForCentreDesk(), std::string(c.user) == "chief") << c.user;
    EXPECT_EQ(MaySaveTemplates(), std::string(c.user) == "chief") << c.user;

    std::vector<EditionRow> sorted, byCode;
    EXPECT_TRUE(ReadEmployeeEditions(&sorted));
    EXPECT_TRUE(ReadEmployeeEditionsByCode(&byCode));
    std::string editions, editionsByCode;
    for (const EditionRow& e : sorted) editions += std::to_string(e.code) + ":" + e.description + ",";
    for (const EditionRow& e : byCode) editionsByCode += std::to_string(e.code) + ":" + e.description + ",";
    EXPECT_EQ(editions, c.editions) << c.user;
    EXPECT_EQ(editionsByCode, c.editions) << c.user;

    uint32_t pageCode = 0;
    ASSERT_TRUE(ReadDefaultPageCode(sorted.at(0).code, &pageCode));
    EXPECT_EQ(pageCode, 1u);
    ASSERT_TRUE(FillPageList(1, 7, sorted.at(0).code, pageCode));
    std::string pages;
    for (const std::string& row : host_.lists[7]) pages += row + ",";
    EXPECT_EQ(pages, c.pagesOfEdition) << c.user;
  }
  ASSERT_TRUE(FillEditionList(1, 5));
  EXPECT_EQ(host_.lists[5], (std::vector<std::string>{"2\tMetro Edition"}));

  // Under Oracle and SQL Server nobody has the stored permission, and nothing is asked.
  ASSERT_TRUE(CheckLogin("chief", "chief"));
  State().dialect = DbDialect::kOracle;
  LoadPermission();
  EXPECT_EQ(State().identity.permissionCode, "");
  State().dialect = DbDialect::kMySql;

  // An employee without rights: empty lists, answered false.
  State().identity.employeeCode = "nobody' or '1'='1";
  host_.lists[5] = {"stale"};
  EXPECT_FALSE(FillEditionList(1, 5));
  EXPECT_TRUE(host_.lists[5].empty());
  std::vector<uint32_t> none;
  EXPECT_FALSE(ReadEmployeePages(1, 1, &none));
  EXPECT_EQ(Messages(), "");
}

// The code-first edition list reads each name on its own: a name that cannot be read is told, as
// the sorted list tells a broken row, and the list ends there.
TEST_F(RightsTest, CodeFirstEditionListTellsAFailedNameRead) {
  State().startup.dsn = kBroken;
  ASSERT_TRUE(CheckLogin("demo", "demo"));
  ASSERT_TRUE(Run("rename table editions to editions_gone"));
  messages_.clear();
  std::vector<EditionRow> rows;
  EXPECT_FALSE(ReadEmployeeEditionsByCode(&rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_NE(Messages().find("[ReraVeroviridazEdada] Error in Extracting Data From Database\n"),
            std::string::npos)
      << Messages();
  Run("rename table editions_gone to editions");
}

// An edition's name is read whole, up to the 99 characters its column holds: a longer name than
// the read buffer once ended the list there, so that no edition after it could be opened.
TEST_F(RightsTest, EditionListsReadTheWholeName) {
  State().startup.dsn = kBroken;
  ASSERT_TRUE(CheckLogin("demo", "demo"));
  const std::string longName = "Metro Edition " + std::string(85, 'x');
  ASSERT_EQ(longName.size(), 99u);
  ASSERT_TRUE(Run("update editions set Description='" + longName + "' where EditionCode=2"));
  messages_.clear();
  for (bool (*read)(std::vector<EditionRow>*) : {&ReadEmployeeEditions, &ReadEmployeeEditionsByCode}) {
    std::vector<EditionRow> rows;
    EXPECT_TRUE(read(&rows));
    std::string editions;
    for (const EditionRow& e : rows) editions += std::to_string(e.code) + ":" + e.description + ",";
    EXPECT_EQ(editions, "1:City Edition,2:" + longName + ",3:Weekend Supplement,");
  }
  EXPECT_EQ(Messages(), "");
  Run("update editions set Description='Metro Edition' where EditionCode=2");
}

TEST_F(RightsTest, LogicalPageNumberAndPageCount) {
  ASSERT_TRUE(Connect(kDemo));
  EXPECT_EQ(db::LogicalPageNumber(1, "3"), 3u);
  EXPECT_EQ(db::LogicalPageNumber(2, "8"), 8u);
  EXPECT_EQ(Messages(), "");
  // No dummy row: the page id itself, and the user is told to set the number by hand.
  EXPECT_EQ(db::LogicalPageNumber(1, "42"), 42u);
  EXPECT_EQ(Messages(), "[ReraVeroviridazEdada] Error in Extracting Page No. Set The Page Number Manually.\n");
  messages_.clear();
  // Text after the number is not part of the statement.
  EXPECT_EQ(db::LogicalPageNumber(1, "5 or 1=1"), 5u);
  EXPECT_EQ(Messages(), "");

  EXPECT_EQ(db::EditionPageCount(1), 8u);
  EXPECT_EQ(db::EditionPageCount(2), 8u);
  EXPECT_EQ(db::EditionPageCount(99), 0u);
  EXPECT_EQ(Messages(), "");
}

TEST_F(RightsTest, StatementErrorsAreReportedOnceAndEveryCallIsTraced) {
  ASSERT_TRUE(Connect(kDemo));
  std::vector<std::string> trace;
  State().db.trace = [&trace](const std::string& line) { trace.push_back(line); };
  {
    db::Statement s(db::MainConnection(), "C7");
    EXPECT_EQ(s.Execute("select nosuchcolumn from employee"), db::kSqlError);
  }
  {
    db::Statement s(db::MainConnection(), "C8");
    s.Execute("select EmployeeCode from employee where EmployeeCode='none'");
    std::string code;
    s.BindText(1, &code, 50);
    EXPECT_EQ(s.Fetch(), db::kSqlNoData);  // no data is no error
    EXPECT_EQ(State().db.lastReturnCode, db::kSqlNoData);
  }
  State().db.trace = nullptr;
  ASSERT_EQ(messages_.size(), 2u) << Messages();
  EXPECT_EQ(messages_[0], (std::pair<std::string, std::string>{"SQLState", "42S22"}));
  EXPECT_EQ(messages_[1].first, "Error");
  std::string all;
  for (const std::string& line : trace) all += line + "\n";
  for (const char* call : {"SQLAllocHandle C7 -> 0", "SQLSetCursorName C7 -> 0",
                           "SQLExecDirect C7 select nosuchcolumn from employee -> -1 42S22", "SQLFreeStmt C7 -> 0",
                           "SQLBindCol C8 1 -> 0", "SQLFetch C8 -> 100"}) {
    EXPECT_NE(all.find(call), std::string::npos) << call << "\n" << all;
  }
}

// A change that waits on rows another workstation holds gives way when the wait times out: it is
// run again, and the user never sees the driver's words; when every try gives way the user is told
// the database was busy.
TEST_F(DbTest, AChangeThatGivesWayIsRunAgainWithoutTheDriversWords) {
  ASSERT_TRUE(Connect(kDemo)) << Messages();
  ASSERT_TRUE(Run("set session innodb_lock_wait_timeout=1"));
  const std::string change = "update editions set description=description where editioncode=1";
  struct Case {
    int releasedBeforeTry;  // the other workstation lets the row go before this try (0: never)
    db::ChangeResult result;
    const char* told;
  } cases[] = {
      {2, db::ChangeResult::kDone, ""},
      {0, db::ChangeResult::kError,
       "[Database Busy] The database was busy with another workstation's change and could not finish this "
       "one. "
       "Please try again.\n"},
  };
  for (const Case& c : cases) {
    messages_.clear();
    testing::HeldRows held("select editioncode from editions where editioncode=1 for update");
    ASSERT_TRUE(held.held());
    int tries = 0;
    State().db.beforeStatement = [&](const std::string& text) {
      if (text == change && ++tries == c.releasedBeforeTry) held.Release();
    };
    EXPECT_EQ(db::RunChange(db::MainConnection(), "T1", change, false), c.result) << c.releasedBeforeTry;
    State().db.beforeStatement = nullptr;
    EXPECT_EQ(tries, c.releasedBeforeTry == 0 ? db::kStatementTries : c.releasedBeforeTry);
    EXPECT_EQ(Messages(), c.told);
  }
}

// A unit of work run again after it gave way copies its audited changes to the audit table once:
// those of the try that committed, or of the last try when none did; never once per try.
TEST_F(DbTest, AUnitRunAgainCopiesItsChangesToTheAuditTableOnce) {
  ASSERT_TRUE(Connect(kDemo)) << Messages();
  const std::string change = "update editions set description=description where editioncode=2";
  const std::string copies =
      "select count(*) from backuptable where sqlstatement='" + db::SqlLiteral(change) + "'";
  struct Case {
    int releasedBeforeTry;  // the other workstation lets the row go before this try (0: never)
    bool committed;
  } cases[] = {{2, true}, {0, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Run("delete from backuptable"));
    db::OwnConnection own;
    ASSERT_TRUE(own.open());
    ASSERT_EQ(db::RunChange(own.handle(), "T1", "set session innodb_lock_wait_timeout=1", false),
              db::ChangeResult::kDone);
    testing::HeldRows held("select editioncode from editions where editioncode=2 for update");
    ASSERT_TRUE(held.held());
    int tries = 0;
    State().db.beforeStatement = [&](const std::string& text) {
      if (text == change && ++tries == c.releasedBeforeTry) held.Release();
    };
    EXPECT_EQ(db::RunTransaction(own,
                                 [&] {
                                   db::Statement s(own.handle(), "T1");
                                   return s.ExecuteAudited(change) != db::kSqlError;
                                 }),
              c.committed);
    State().db.beforeStatement = nullptr;
    EXPECT_EQ(tries, c.releasedBeforeTry == 0 ? db::kTransactionTries : c.releasedBeforeTry);
    EXPECT_EQ(Value(copies), "1") << "released before try " << c.releasedBeforeTry;
  }
}

// A unit of work whose connection the server dropped (a restart, a cluster node gone; here a KILL
// from another connection) at a chosen point. Killed while it waited between two units, or just
// before the unit's first statement, nothing of the unit reached the server: the unit runs again on a
// new connection, without a word. Killed inside the unit, the unit is not run again (its first part
// was sent) and the user is told once, in the system's words, never the driver's.
TEST_F(DbTest, AUnitWhoseConnectionWasLostRunsAgainOnlyWhenNothingOfItWasSent) {
  ASSERT_TRUE(Connect(kDemo)) << Messages();
  ASSERT_TRUE(Run("create table if not exists unit_probe (n int)"));
  const std::string first = "insert into unit_probe values (1)", second = "insert into unit_probe values (2)";
  struct Case {
    const char* name;
    const char* killedBefore;  // the unit's statement the connection is killed before; null: between units
    bool committed;
    int runs;  // of the unit's work (-1: not counted: the lost connection may refuse the unit's start)
    const char* told;
  } cases[] = {
      {"between units", nullptr, true, -1, ""},
      {"before the unit's first statement", "insert into unit_probe values (1)", true, 2, ""},
      {"inside the unit", "insert into unit_probe values (2)", false, 1,
       "[ERROR] Error in connecting to database.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    ASSERT_TRUE(Run("delete from unit_probe"));
    int runs = 0;
    bool committed = false;
    {
      db::CommandScope command;  // the user's command: told at most once in it
      db::OwnConnection own;
      ASSERT_TRUE(own.open());
      std::string id;
      auto killOwn = [&] { ASSERT_TRUE(Run("kill connection " + id)); };
      // The unit before: the connection is used, then kept while the user goes on.
      ASSERT_TRUE(db::RunTransaction(own, [&] {
        return db::FetchOne(own.handle(), "T1", "select connection_id()", {{&id, 21}});
      }));
      if (c.killedBefore == nullptr) killOwn();
      bool killing = false;
      State().db.beforeStatement = [&](const std::string& text) {
        if (killing || c.killedBefore == nullptr || text != c.killedBefore) return;
        killing = true;
        killOwn();
      };
      committed = db::RunTransaction(own, [&] {
        ++runs;
        db::Statement a(own.handle(), "T1");
        if (a.Execute(first) == db::kSqlError) return false;
        db::Statement b(own.handle(), "T1");
        return b.Execute(second) != db::kSqlError;
      });
      State().db.beforeStatement = nullptr;
    }
    EXPECT_EQ(committed, c.committed);
    if (c.runs >= 0) {
      EXPECT_EQ(runs, c.runs);
    }
    EXPECT_EQ(Value("select count(*) from unit_probe"), c.committed ? "2" : "0");
    EXPECT_EQ(Messages(), c.told);
  }
}

}  // namespace
}  // namespace folio
