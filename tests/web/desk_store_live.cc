// The story desk on a private demo newsroom (its clock pinned to 10:00 on 5 December 2026): a
// reporter's story approved and assigned by the desk's chief is listed by the plug-in's own palette
// statement; an approved story edited becomes a new version; two editors on one story; a unit that
// gave way to another connection is run again whole; every change is logged with who and when.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "plugin/stories/palette_sql.h"
#include "web/server/desk/desk_store.h"

namespace folio::desk {
namespace {

constexpr const char* kDsn = "t_desk";
const companion::DatabaseLogin kLogin{kDsn, "folio", "folio"};

class DeskStoreLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
    const char* dir = std::getenv("NEWSROOM_DB_DIR");
    ASSERT_TRUE(script != nullptr && dir != nullptr) << "run under the newsroom_db fixture";
    const std::string command = std::string(script) + " newdb '" + dir + "' " + kDsn +
                                " --demo --clock '2026-12-05 10:00:00' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(db_.Open(kLogin, false, &error)) << error;
    ASSERT_TRUE(store_.FindEmployee("demo", &reporter_, &error)) << error;
    ASSERT_TRUE(store_.FindEmployee("chief", &chief_, &error)) << error;
    reporter_.machine = "WEB-01";
    chief_.machine = "WEB-02";
  }
  // The rows of a statement, one line each, columns joined by "|".
  std::string Rows(const std::string& statement, const std::vector<std::string>& parameters = {}) {
    std::vector<companions::Row> rows;
    std::string error, out;
    EXPECT_TRUE(db_.Query(statement.c_str(), parameters, &rows, &error)) << error;
    for (const auto& row : rows) {
      for (size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i];
      out += "\n";
    }
    return out;
  }
  static Story Draft(const std::string& headline) {
    Story s;
    s.headlines = {headline};
    s.byline = "By Dana Demo";
    s.body = {{desk::Run{"The new ferry is "}, desk::Run{"very", false, true}, desk::Run{" fast."}}};
    s.columns = 2;
    s.lines = 12;
    return s;
  }

  companions::NewsroomDb db_;
  DeskStore store_{db_};
  Employee reporter_, chief_;
};

TEST_F(DeskStoreLive, AReportersStoryApprovedAndAssignedIsOnThePagesPalette) {
  Outcome saved = store_.Save(reporter_, Draft("Night ferry returns"), 0);
  ASSERT_TRUE(saved.ok()) << saved.message;
  const std::string code = saved.data["code"];
  EXPECT_EQ(code, "D261205-1");
  EXPECT_EQ(saved.data["version"], 1);

  Outcome refused = store_.Approve(reporter_, code);
  EXPECT_EQ(refused.end, UnitEnd::kRefused);
  EXPECT_EQ(refused.message, "Only the desk's chiefs (group 3) approve stories.");
  EXPECT_EQ(store_.Assign(chief_, code, 1, 2, "High", "").message,
            "Approve the story before it is assigned to a page.");
  ASSERT_TRUE(store_.Approve(chief_, code).ok());
  EXPECT_EQ(store_.Assign(chief_, code, 1, 99, "High", "").message, "Edition 1 has no page 99.");
  Outcome assigned = store_.Assign(chief_, code, 1, 2, "High", "CTY-1007");
  ASSERT_TRUE(assigned.ok()) << assigned.message;

  // The palette of City page 2 lists it with the demo's stories of the page, as flowable ('N').
  const std::string palette = Rows(palette_sql::StoryList(DbDialect::kMySql, "1", "2", "2026-12-05", "2026-12-06"));
  EXPECT_NE(palette.find("|" + code + "|1|N\n"), std::string::npos) << palette;
  EXPECT_NE(palette.find("|CTY-1007|1|N\n"), std::string::npos) << palette;
  EXPECT_EQ(Rows("select OldStoryCode, StoryCode from LocalStoryCheck where StoryCode = ?", {code}),
            "CTY-1007|" + code + "\n");
  nlohmann::json opened;
  std::string why;
  ASSERT_TRUE(store_.LoadStory("CTY-1007", &opened, &why)) << why;
  EXPECT_EQ(opened["similar"], (nlohmann::json::array({{{"old", "CTY-1007"}, {"new", code}}})));

  nlohmann::json list, page;
  std::string error;
  ASSERT_TRUE(store_.ListStories(1, "2026-12-05", &list, &error)) << error;
  bool listed = false;
  for (const auto& row : list)
    if (row["code"] == code) {
      listed = true;
      EXPECT_EQ(row["state"], "assigned");
      EXPECT_EQ(row["headline"], "Night ferry returns");
      EXPECT_EQ(row["size"], (nlohmann::json{{"columns", 2}, {"lines", 12}}));
    }
  EXPECT_TRUE(listed) << list.dump();
  ASSERT_TRUE(store_.PageStories(1, 2, "2026-12-05", &page, &error)) << error;
  EXPECT_EQ(page["room"], 8 * 145);
  EXPECT_GE(page["used"].get<int>(), 24);

  // Edited after approval: a new version, the approved one left as the pages have it.
  Story changed = Draft("Night ferry returns on Monday");
  changed.code = code;
  Outcome second = store_.Save(reporter_, changed, saved.data["revision"]);
  ASSERT_TRUE(second.ok()) << second.message;
  EXPECT_EQ(second.data["version"], 2);
  EXPECT_EQ(Rows("select version, status from storyinfo where storycode = ? order by version", {code}),
            "1|Approved\n2|Draft\n");
  EXPECT_EQ(Rows("select version from approvedstory where storycode = ?", {code}), "1\n");
  // Approving version 2 takes the page's assignment along, not yet flown.
  ASSERT_TRUE(store_.Approve(chief_, code).ok());
  EXPECT_EQ(Rows("select versioncode, pageno, flow from storypageassignmentdetails where storycode = ?", {code}),
            "2|2|N\n");

  ASSERT_TRUE(store_.Unassign(chief_, code, 1).ok());
  EXPECT_EQ(store_.Unassign(chief_, code, 1).message, "The story is not assigned in this edition.");

  EXPECT_EQ(Rows("select employeecode, machine, action, detail from desklog where storycode = ? order by id", {code}),
            "E001|WEB-01|save|version 1 written\n"
            "E002|WEB-02|approve|version 1 approved\n"
            "E002|WEB-02|assign|version 1 to edition 1 page 2 (High), replaces CTY-1007\n"
            "E001|WEB-01|save|version 2 written\n"
            "E002|WEB-02|approve|version 2 approved\n"
            "E002|WEB-02|unassign|taken off edition 1\n");
}

TEST_F(DeskStoreLive, TwoEditorsNeverOverwriteEachOther) {
  Outcome saved = store_.Save(reporter_, Draft("Market hall"), 0);
  ASSERT_TRUE(saved.ok()) << saved.message;
  const std::string code = saved.data["code"];
  store_.Release(reporter_, code);

  // Both open the story at the same revision; the chief holds it first.
  ASSERT_TRUE(store_.Hold(chief_, code).ok());
  Outcome held = store_.Hold(reporter_, code);
  EXPECT_EQ(held.end, UnitEnd::kRefused);
  EXPECT_EQ(held.message.rfind("The story is being edited by Carl Chief (since ", 0), 0u) << held.message;

  Story chiefs = Draft("Market hall opens");
  chiefs.code = code;
  ASSERT_TRUE(store_.Save(chief_, chiefs, 1).ok());
  store_.Release(chief_, code);
  // The reporter's save was made on revision 1: refused, the chief's change kept.
  Story reporters = Draft("Market hall closes");
  reporters.code = code;
  Outcome lost = store_.Save(reporter_, reporters, 1);
  EXPECT_EQ(lost.end, UnitEnd::kRefused);
  EXPECT_EQ(lost.message.rfind("Carl Chief changed this story at ", 0), 0u) << lost.message;
  EXPECT_NE(Rows("select styfile from storyinfo2 where storycode = ?", {code}).find("Market hall opens"),
            std::string::npos);
}

TEST_F(DeskStoreLive, AUnitThatGaveWayIsRunAgainWhole) {
  // Another workstation holds the row the unit needs until the unit's first try has given way.
  companions::NewsroomDb other;
  std::string error;
  ASSERT_TRUE(other.Open(kLogin, false, &error)) << error;
  std::vector<companions::Row> rows;
  ASSERT_TRUE(other.Begin(&error));
  ASSERT_TRUE(other.Query("select * from employee where EmployeeCode = 'E003' for update", {}, &rows, &error));
  ASSERT_TRUE(db_.Query("set session innodb_lock_wait_timeout = 1", {}, &rows, &error)) << error;
  int tries = 0;
  const UnitEnd end = RunUnit(
      db_,
      [&](companions::NewsroomDb& db, std::string*) {
        if (tries == 2) other.Rollback();
        std::vector<companions::Row> none;
        std::string why;
        return db.Query("insert into desklog (storycode, employeecode, action, loggedat) values ('RETRY', 'E001', "
                        "'try', now())",
                        {}, &none, &why) &&
               db.Query("select * from employee where EmployeeCode = 'E003' for update", {}, &none, &why);
      },
      &error, &tries);
  EXPECT_EQ(end, UnitEnd::kCommitted) << error;
  EXPECT_EQ(tries, 2);
  // The first try's row went with its rollback.
  EXPECT_EQ(Rows("select count(*) from desklog where storycode = 'RETRY'"), "1\n");
}

}  // namespace
}  // namespace folio::desk
