// The lock statements of the three dialects, as text.
#include "plugin/pages/page_lock.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"

namespace folio {
namespace {

DbDialect Dialect(char which) {
  DbDialect d = which == 'S'   ? DbDialect::kSqlServer
                : which == 'O' ? DbDialect::kOracle
                : which == 'M' ? DbDialect::kMySql
                               : DbDialect::kNone;
  return d;
}

// Every case builds its statement from this one fixed set of lock inputs, so each expected text
// can be read against it: edition 1, page 3, issue date 2026-12-06, user E001, machine WS-A and
// clock 2026-12-05 10:00:00.
LockValues Values() {
  LockValues v;
  v.edition = "1";
  v.page = "3";
  v.pageDate = "2026-12-06";
  v.user = "E001";
  // The machine name is what a take writes into the holder column. That column is status1 under
  // MySQL and SQL Server and status under Oracle, as the take rows show.
  v.machine = "WS-A";
  // The clock value fills PageStartTime, Rdate and HeldSince. Under Oracle it is wrapped in
  // to_date with the 'dd-mon-yyyy hh24:mi:ss' mask; the other dialects write it as a quoted
  // literal.
  v.now = "2026-12-05 10:00:00";
  return v;
}

// Each row pins the exact text of one builder in one dialect, spacing included, so any change to a
// statement's wording or quoting fails here. The dialects also differ in how they write numbers.
// For example, PageHolder quotes EduOrSupCode='1' under MySQL and Oracle but writes EduOrSupCode=1
// under SQL Server.
TEST(LockStatementTest, EveryDialect) {
  using Builder = std::string (*)(const DbDialect&, const LockValues&);
  // Every builder has the same (dialect, values) signature, so any of them fits the
  // function-pointer column of this table.
  static const struct {
    const char* name;
    Builder build;
    char dialect;
    const char* expected;
  } kCases[] = {
      {"holder", lock_sql::PageHolder, 'M',
       "select status1,concat(employee.Firstname, '  ', employee.Lastname),userid from pagerelease,employee "
       "where "
       "Userid=employee.employeecode and  EduOrSupCode='1' and PageNo='3' and pagedate = '2026-12-06'"},
      {"holder", lock_sql::PageHolder, 'S',
       "select status1,employee.Firstname + '  ' + employee.Lastname,userid from pagerelease,employee where "
       "userid=employee.employeecode and EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06'"},
      {"holder", lock_sql::PageHolder, 'O',
       "select status,employee.Firstname || '  ' || employee.Lastname,userid from pagerelease,employee where "
       "Userid=employee.employeecode and  EduOrSupCode='1'and PageNo='3' and pagedate = '2026-12-06'"},
      {"status", lock_sql::PageStatus, 'S',
       "select machine,user_name from pagerelease where EduOrSupCode=1 and PageNo=3 and pagedate = "
       "'2026-12-06'"},
      {"ad flow", lock_sql::AdFlowStatus, 'S',
       "select ad_flow_status from pagerelease where EduOrSupCode=1 and PageNo=3 and pagedate = "
       "'2026-12-06'"},
      {"ad flow", lock_sql::AdFlowStatus, 'M',
       "select ad_flow_status from pagerelease where EduOrSupCode='1'and PageNo='3' and pagedate = "
       "'2026-12-06'"},
      {"released", lock_sql::IsPageReleased, 'M',
       "Select EduOrSupCode From pagerelease Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06' "
       "and "
       "RDate>PageStartTime"},
      // The take matches only a free row (empty, or NULL as other programs leave it) or one this
      // workstation and user hold, in every dialect.
      {"take", lock_sql::Take, 'M',
       "Update pagerelease Set userid='E001',status1='WS-A' Where EduOrSupCode=1 and PageNo=3 and pagedate = "
       "'2026-12-06' and (userid='' or userid is null or (userid='E001' and status1='WS-A'))"},
      {"take", lock_sql::Take, 'O',
       "Update pagerelease Set userid='E001',status='WS-A' Where EduOrSupCode=1 and PageNo=3 and pagedate = "
       "'2026-12-06' and (userid='' or userid is null or (userid='E001' and status='WS-A'))"},
      // Under SQL Server the take writes the holder, not the release time.
      {"take", lock_sql::Take, 'S',
       "Update pagerelease Set userid='E001',status1='WS-A' Where EduOrSupCode=1 and PageNo=3 and pagedate = "
       "'2026-12-06' and (userid='' or userid is null or (userid='E001' and status1='WS-A'))"},
      {"insert", lock_sql::Insert, 'M',
       "Insert into pagerelease(EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status1,ad_flow_status,"
       "pagedate) Values(1,3,'2026-12-05 10:00:00','E001','E001','WS-A','Y','2026-12-06')"},
      {"insert", lock_sql::Insert, 'O',
       "Insert into pagerelease(EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status,ad_flow_status,"
       "pagedate) Values(1,3,to_date('2026-12-05 10:00:00','dd-mon-yyyy "
       "hh24:mi:ss'),'E001','E001','WS-A','Y',"
       "'2026-12-06')"},
      {"stamp", lock_sql::Stamp, 'M',
       "update pagerelease set user_name='E001',machine='WS-A' Where EduOrSupCode=1 and PageNo=3 and "
       "pagedate = "
       "'2026-12-06' and userid='E001' and status1='WS-A'"},
      {"stamp", lock_sql::Stamp, 'S',
       "Update pagerelease Set user_name='E001',machine='WS-A' Where EduOrSupCode=1 and PageNo=3 and "
       "pagedate = "
       "'2026-12-06' and userid='E001' and status1='WS-A'"},
      {"give back", lock_sql::GiveBack, 'M',
       "Update pagerelease Set userid='',status1='',flowaddummytime=now() Where EduOrSupCode=1 and PageNo=3 "
       "and "
       "pagedate = '2026-12-06' and userid='E001' and status1='WS-A'"},
      {"give back", lock_sql::GiveBack, 'O',
       "Update pagerelease set userid='',status='' Where EduOrSupCode=1 and PageNo=3 and pagedate = "
       "'2026-12-06' "
       "and userid='E001' and status='WS-A'"},
      {"holder row", lock_sql::Holder, 'O',
       "Select status,userid From pagerelease Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06'"},
      // The holder's time is written only on the row this workstation and user hold.
      {"held since", lock_sql::StampHeldSince, 'M',
       "Update pagerelease Set HeldSince='2026-12-05 10:00:00' Where EduOrSupCode=1 and PageNo=3 and "
       "pagedate "
       "= '2026-12-06' and userid='E001' and status1='WS-A'"},
      {"held since", lock_sql::StampHeldSince, 'O',
       "Update pagerelease Set HeldSince=to_date('2026-12-05 10:00:00','dd-mon-yyyy hh24:mi:ss') Where "
       "EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06' and userid='E001' and status='WS-A'"},
      {"holder since", lock_sql::HolderSince, 'S',
       "Select status1,userid,HeldSince,HolderAlive,datediff(second,HolderAlive,getdate()) From pagerelease "
       "Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06'"},
      // The holder read of a copy to the server keeps the row locked until the copy is done.
      {"holder locked", lock_sql::HolderLocked, 'M',
       "Select status1,userid From pagerelease Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06' "
       "for update"},
      {"holder locked", lock_sql::HolderLocked, 'S',
       "Select status1,userid From pagerelease with (updlock, rowlock) Where EduOrSupCode=1 and PageNo=3 and "
       "pagedate = '2026-12-06'"},
      {"holder since", lock_sql::HolderSince, 'O',
       "Select status,userid,to_char(HeldSince,'dd-mon-yyyy hh24:mi:ss'),to_char(HolderAlive,'dd-mon-yyyy "
       "hh24:mi:ss'),round((sysdate-HolderAlive)*86400) From pagerelease Where EduOrSupCode=1 and PageNo=3 and "
       "pagedate = '2026-12-06'"},
  };
  // Values() is rebuilt for each case, so no case sees another's inputs. The case name and dialect
  // letter are streamed into a failure so it points to its row.
  for (const auto& c : kCases) {
    EXPECT_EQ(c.build(Dialect(c.dialect), Values()), c.expected) << c.name << " " << c.dialect;
  }
}

// ReleaseForProduction takes a page path as a third argument. An empty path leaves pagename out of
// the Set list. A non-empty path is appended as pagename with each single quote doubled, so O'Hara
// is written as O''Hara.
TEST(LockStatementTest, ReleaseForProductionInEveryDialect) {
  static const struct {
    char dialect;
    const char* path;
    const char* expected;
  } kCases[] = {
      {'M', "",
       "Update pagerelease Set release_page='Y',Rdate='2026-12-05 10:00:00' Where EduOrSupCode=1 and "
       "PageNo=3 and pagedate = '2026-12-06'"},
      {'S', "",
       "Update pagerelease Set release_page='Y',Rdate='2026-12-05 10:00:00' Where EduOrSupCode=1 and "
       "PageNo=3 and pagedate = '2026-12-06'"},
      {'O', "",
       "Update pagerelease Set release_page='Y',Rdate=to_date('2026-12-05 10:00:00','dd-mon-yyyy "
       "hh24:mi:ss') Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06'"},
      {'S', "s:\\Layoutpages\\O'Hara.lyd",
       "Update pagerelease Set release_page='Y',Rdate='2026-12-05 "
       "10:00:00',pagename='s:\\Layoutpages\\O''Hara.lyd' "
       "Where EduOrSupCode=1 and PageNo=3 and pagedate = '2026-12-06'"},
  };
  for (const auto& c : kCases) {
    // The dialect letter alone identifies the failing row, since no dialect repeats with the same
    // path.
    EXPECT_EQ(lock_sql::ReleaseForProduction(Dialect(c.dialect), Values(), c.path), c.expected) << c.dialect;
  }
}

// Inputs that carry quotes or trailing SQL must stay inside their own slot. This is checked on the
// SQL Server take.
TEST(LockStatementTest, ValuesCannotAddToTheStatement) {
  LockValues v = Values();
  v.machine = "A' or '1'='1";
  v.page = "3 or 1=1";
  std::string text = lock_sql::Take(Dialect('S'), v);
  // Every single quote in the machine name is doubled, so "A' or '1'='1" stays one string literal:
  // 'A'' or ''1''=''1'.
  EXPECT_NE(text.find("status1='A'' or ''1''=''1'"), std::string::npos) << text;
  // The page goes into a number slot, so only its leading number survives: "3 or 1=1" becomes
  // PageNo=3 followed directly by the next condition.
  EXPECT_NE(text.find("PageNo=3 and"), std::string::npos) << text;
  // With no dialect the builder produces no statement at all.
  EXPECT_EQ(lock_sql::Take(DbDialect::kNone, v), "");
}

}  // namespace
}  // namespace folio
