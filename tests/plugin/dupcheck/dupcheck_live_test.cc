// The duplicate check against a private MariaDB database: the fingerprints find exactly what the
// literal statements find, the page's rows are stored whole or not at all, texts come back byte for
// byte, the fingerprints of purged rows go in later steps, and what each check came to is kept.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/dupcheck/check_result.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/matter.h"
#include "plugin/dupcheck/operations.h"
#include "tests/plugin/db/db_test_support.h"
#include "tests/plugin/dupcheck/generated_matter.h"

namespace folio::dupcheck {

void PrintTo(const Hit& h, std::ostream* os) {
  *os << "{box " << h.box << " piece " << h.piece << " \"" << h.shown << "\" " << h.edition << " p"
      << h.pageNo << " b" << h.boxId << "}";
}

namespace {

using testing::DbTest;

constexpr const char* kDsn = "t_dupcheck";
constexpr uint32_t kEdition = 1;

class Databases : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(testing::MakeDatabase(kDsn, true, "2026-12-05 10:00:00")); }
};
const auto* const kDatabases = ::testing::AddGlobalTestEnvironment(new Databases);

class DupCheckTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_TRUE(Connect(kDsn)) << Messages();
    ASSERT_TRUE(Run("delete from duplicacycheck"));
    ASSERT_TRUE(Run("delete from duplicacyprint"));
    ASSERT_TRUE(Run("delete from duplicacygrams"));
  }
  SearchRequest Request(uint32_t page, std::vector<BoxText> boxes, int m = 10, int M = 50) {
    SearchRequest r;
    r.edition = kEdition;
    r.page = page;
    r.boxes = std::move(boxes);
    r.minLength = m;
    r.maxLength = M;
    return r;
  }
  static BoxText Box(int32_t id, const std::string& text) { return {id, text, text.size()}; }
};

TEST_F(DupCheckTest, TheIndexFindsWhatTheStatementsFind) {
  testing::GeneratedDay day = testing::MakeDay(7, 24, 8, 700);
  for (size_t p = 0; p < day.pages.size(); ++p) {
    ASSERT_TRUE(StorePageRows(kEdition, static_cast<uint32_t>(p + 1), day.pages[p])) << Messages();
  }
  // A page of the other edition holding a whole page of this one: never a hit.
  ASSERT_TRUE(StorePageRows(2, 1, day.pages[0]));
  size_t found = 0;
  for (uint32_t page : {1u, 5u, 12u, 24u}) {
    SearchRequest request = Request(page, day.pages[page - 1]);
    std::vector<Hit> literal = SearchLiteral(db::MainConnection(), request);
    std::vector<Hit> indexed = SearchIndexed(db::MainConnection(), request);
    EXPECT_EQ(indexed, literal) << "page " << page;
    found += literal.size();
  }
  EXPECT_GT(found, 20u);  // the day was built with matter that stands twice
  // Short pieces (some too short for the index) and other lengths, on a page of short boxes.
  std::vector<BoxText> shortBoxes;
  for (const BoxText& b : day.pages[3]) shortBoxes.push_back(Box(b.boxId, b.text.substr(0, 60)));
  for (auto [m, M] : {std::pair{2, 9}, std::pair{3, 7}, std::pair{0, 13}}) {
    SearchRequest request = Request(4, shortBoxes, m, M);
    EXPECT_EQ(SearchIndexed(db::MainConnection(), request), SearchLiteral(db::MainConnection(), request))
        << m << " " << M;
  }
  EXPECT_EQ(Messages(), "");
}

TEST_F(DupCheckTest, OtherBoxesAndPagesAreFoundTheBoxItselfIsNot) {
  const std::string story = "The harbour bridge will reopen to traffic on Monday after a refit of its deck.";
  const std::string other = "Council members weighed roads against schools until late in the evening again.";
  // Page 1 box 23 and page 12 box 3 would read alike as one run of digits ("123").
  ASSERT_TRUE(StorePageRows(kEdition, 1, {Box(23, story), Box(40, other)}));
  ASSERT_TRUE(StorePageRows(kEdition, 12, {Box(3, story)}));
  for (auto search : {&SearchLiteral, &SearchIndexed}) {
    std::vector<Hit> hits = search(db::MainConnection(), Request(1, {Box(23, story), Box(40, other)}));
    ASSERT_EQ(hits.size(), 2u);  // the story's two pieces, each on page 12; "other" stands only once
    EXPECT_EQ(hits[0].pageNo, "12");
    EXPECT_EQ(hits[0].edition, "City Edition");
    EXPECT_EQ(hits[0].boxId, 3);
    EXPECT_EQ(hits[0].shown, "The harbour bridge will reopen to traffic on");
    // The same text in another box of the same page is found.
    hits = search(db::MainConnection(), Request(12, {Box(3, story), Box(9, other)}));
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[2].pageNo, "1");
    EXPECT_EQ(hits[2].boxId, 40);
  }
}

TEST_F(DupCheckTest, TextComesBackByteForByte) {
  const std::string text =
      "Mrs O'Neil's caf\xe9 \\ \"quoted\" \x80\x81\xff ends with a backslash and enough length\\";
  ASSERT_TRUE(StorePageRows(kEdition, 2, {Box(5, text)}));
  EXPECT_EQ(Value("select Matter from duplicacycheck where pageno=2 and BoxUniqueID=5"), MatterOf(text));
  // Searched with its apostrophes as hyphens, the stored text is found from another box.
  for (auto search : {&SearchLiteral, &SearchIndexed}) {
    EXPECT_EQ(search(db::MainConnection(), Request(3, {Box(6, text)})).size(), 2u);
  }
}

TEST_F(DupCheckTest, APageIsStoredWholeOrNotAtAll) {
  const std::string first = std::string(80, 'a') + " the first version of the page";
  ASSERT_TRUE(StorePageRows(kEdition, 4, {Box(1, first), Box(2, first + " again")}));
  ASSERT_TRUE(
      Run("create trigger dup_refuse before insert on duplicacycheck for each row begin "
          "if new.BoxUniqueID = 666 then signal sqlstate '45000' set message_text = 'refused'; end if; end"));
  const std::string second = std::string(80, 'b') + " the second version of the page";
  messages_.clear();
  EXPECT_FALSE(StorePageRows(kEdition, 4, {Box(1, second), Box(666, second), Box(3, second)}));
  EXPECT_NE(Messages().find("refused"), std::string::npos);
  EXPECT_EQ(Value("select count(*) from duplicacycheck where pageno=4"), "2");
  EXPECT_EQ(Value("select Matter from duplicacycheck where pageno=4 and BoxUniqueID=1"), first);
  // The fingerprints of the first version, and none left over from the refused one.
  const int window = WindowFor(GuaranteeFor(10, 50));
  const size_t prints = Winnow(first, window).size() + Winnow(first + " again", window).size();
  EXPECT_EQ(Value("select count(*) from duplicacyprint"), std::to_string(prints));
  EXPECT_EQ(Value("select count(*) from duplicacyprint p join duplicacycheck d on d.id=p.checkid where "
                  "d.pageno=4 and d.printwindow=" +
                  std::to_string(window)),
            std::to_string(prints));
  ASSERT_TRUE(Run("drop trigger dup_refuse"));
  // Short texts are not stored; an empty page leaves no rows, and its fingerprints only until a
  // check's step.
  EXPECT_TRUE(StorePageRows(kEdition, 4, {Box(1, std::string(69, 'x'))}));
  EXPECT_EQ(Value("select count(*) from duplicacycheck where pageno=4"), "0");
  EXPECT_EQ(Value("select count(*) from duplicacyprint"), std::to_string(prints));
  DeleteDeadPagePrints(db::MainConnection(), 1);
  EXPECT_EQ(Value("select count(*) from duplicacyprint"), "0");
}

// Storing a page again leaves its old fingerprints in place: they name rows that are gone, so they
// are never a hit (not even where they would come first), and a check's step deletes them while
// the page's new ones, a page being stored meanwhile and the other pages keep theirs.
TEST_F(DupCheckTest, APageStoredAgainLeavesDeadFingerprintsToACheck) {
  const std::string gone = "the first version of page three, replaced before the check reads the page";
  const std::string shared = "a story that page three carried first and page eight still carries today";
  const std::string now = "the second version of page three holds other matter in the same box of it";
  ASSERT_TRUE(StorePageRows(kEdition, 3, {Box(1, gone), Box(2, shared)}));
  ASSERT_TRUE(StorePageRows(kEdition, 8, {Box(5, shared)}));
  ASSERT_TRUE(StorePageRows(kEdition, 3, {Box(1, now)}));
  auto prints = [&](const std::string& where) {
    return Value("select count(*) from duplicacyprint where " + where);
  };
  const std::string live = prints("checkid in (select id from duplicacycheck where pageno=3)");
  const std::string eight = prints("pageno=8");
  EXPECT_NE(prints("pageno=3"), live);  // the first version's, dead
  // The old text is found nowhere; the shared one on page 8 (page 3's dead box 2 would come first).
  SearchRequest request = Request(9, {Box(1, gone), Box(2, shared)});
  std::vector<Hit> hits = SearchIndexed(db::MainConnection(), request);
  EXPECT_EQ(hits, SearchLiteral(db::MainConnection(), request));
  ASSERT_EQ(hits.size(), 2u);
  for (const Hit& hit : hits) EXPECT_EQ(std::tuple(hit.box, hit.pageNo, hit.boxId), std::tuple(1u, "8", 5));

  const int all = std::stoi(prints("pageno=3"));
  DeleteDeadPagePrints(db::MainConnection(), 10, 5);  // a step of five
  EXPECT_EQ(prints("pageno=3"), std::to_string(all - 5));

  // Page 3 is being stored a third time on another connection, not committed yet.
  db::OwnConnection other;
  ASSERT_TRUE(other.open());
  {
    db::Transaction storing(other.handle());
    ASSERT_TRUE(storing.ok());
    db::Statement remove(other.handle(), "T1");
    ASSERT_EQ(remove.Execute(sql::DeletePage(DbDialect::kMySql, "1", "3")), db::kSqlSuccess);
    db::Statement insert(other.handle(), "T2");
    ASSERT_EQ(insert.Execute(sql::InsertRows(DbDialect::kMySql, "1", "3", {{"4", now}}, 13)),
              db::kSqlSuccess);
    db::Statement print(other.handle(), "T3");
    ASSERT_EQ(print.Execute("insert into duplicacyprint select 1,3,7,id,0,0,0 from duplicacycheck where "
                            "pageno=3 and BoxUniqueID=4"),
              db::kSqlSuccess);
    DeleteDeadPagePrints(db::MainConnection(), 10);  // the first version's only, without waiting
    ASSERT_TRUE(storing.Commit());
  }
  EXPECT_EQ(prints("pageno=3"), std::to_string(std::stoi(live) + 1));
  EXPECT_EQ(prints("pageno=8"), eight);
  DeleteDeadPagePrints(db::MainConnection(), 10);  // the second version's, now dead
  EXPECT_EQ(prints("pageno=3"), "1");
  EXPECT_EQ(prints("pageno=8"), eight);
  EXPECT_EQ(Messages(), "");
}

TEST_F(DupCheckTest, ThePurgeLeavesTheFingerprintsToLaterSteps) {
  const std::string old =
      "yesterday's page: its rows go with the purge and their fingerprints in steps after it";
  const std::string today = "the page passed today keeps its row and its fingerprints through the purge";
  ASSERT_TRUE(StorePageRows(kEdition, 6, {Box(1, old), Box(2, old + " and a second box")}));
  ASSERT_TRUE(Run("update duplicacycheck set storydate='2026-12-05 03:59:59' where pageno=6"));
  ASSERT_TRUE(Run("update duplicacygrams set storydate='2026-12-05 03:59:59' where pageno=6"));
  ASSERT_TRUE(StorePageRows(kEdition, 7, {Box(1, today)}));
  auto prints = [&](const char* where) {
    return Value(
        std::string("select count(*) from duplicacyprint p join duplicacycheck d on d.id=p.checkid ") +
        where);
  };
  const std::string todays = prints("where d.pageno=7"),
                    secondBox = prints("where d.pageno=6 and d.BoxUniqueID=2");
  {
    db::Statement purge(db::MainConnection(), "C10");
    ASSERT_EQ(purge.Execute(sql::Purge(DbDialect::kMySql, "2026-12-05")), db::kSqlSuccess);
  }
  DeleteDeadPrints(db::MainConnection(), 1);  // a row at a time, the oldest first
  EXPECT_EQ(Value("select count(*) from duplicacyprint"),
            std::to_string(std::stoi(todays) + std::stoi(secondBox)));
  PurgeOldRows(db::MainConnection(), "2026-12-05");  // the check's purge with its step: the rest
  EXPECT_EQ(Value("select count(*) from duplicacycheck"), "1");
  EXPECT_EQ(Value("select group_concat(pageno) from duplicacygrams"), "7");
  EXPECT_EQ(Value("select count(*) from duplicacyprint"), todays);
  // Today's text is found (its piece and its remainder, on page 7); yesterday's is gone.
  std::vector<Hit> hits = SearchIndexed(db::MainConnection(), Request(9, {Box(1, today), Box(2, old)}));
  ASSERT_EQ(hits.size(), 2u);
  for (const Hit& hit : hits)
    EXPECT_EQ(std::pair(hit.box, hit.pageNo), std::pair(size_t{0}, std::string("7")));
}

// A page being stored while a check deletes dead fingerprints keeps its own: the rows it has not
// committed yet are not taken for rows that are gone, even when no other row is left.
TEST_F(DupCheckTest, APageBeingStoredKeepsItsFingerprints) {
  const std::string text =
      "a page passed at the moment another workstation's check cleans up after the purge";
  db::OwnConnection other;
  ASSERT_TRUE(other.open());
  {
    db::Transaction storing(other.handle());
    ASSERT_TRUE(storing.ok());
    db::Statement insert(other.handle(), "T1");
    ASSERT_EQ(insert.Execute(sql::InsertRows(DbDialect::kMySql, "1", "5", {{"3", text}}, 13)),
              db::kSqlSuccess);
    db::Statement print(other.handle(), "T2");
    ASSERT_EQ(
        print.Execute("insert into duplicacyprint select 1,5,7,id,0,0,0 from duplicacycheck where pageno=5"),
        db::kSqlSuccess);
    DeleteDeadPrints(db::MainConnection(), 100);  // sees neither the row nor its fingerprint
    DeleteDeadPagePrints(db::MainConnection(), 100);
    ASSERT_TRUE(storing.Commit());
  }
  EXPECT_EQ(Value("select count(*) from duplicacyprint"), "1");
  EXPECT_EQ(Messages(), "");  // nor waited for the page's locks
}

// Text of letters and blanks drawn at random: no run of ten characters stands in two such texts
// unless it was put there.
std::string Unshared(std::mt19937& rng, size_t length) {
  std::string text;
  while (text.size() < length) text += "abcdefghijklmnopqrstuvwxyz "[rng() % 27];
  return text;
}

// The purge takes a day's rows a step at a time; until it has taken them all, the check passes
// over them (by fingerprint, by gram filter and by the literal condition alike), while the day's
// rows, on a page of their own or beside earlier rows of theirs, are found.
TEST_F(DupCheckTest, RowsOfEarlierDaysAreNotFoundWhileThePurgeTakesThemInSteps) {
  std::mt19937 rng(13);
  const std::string old = Unshared(rng, 230), today = Unshared(rng, 230);
  // Page 6 and page 7 yesterday; page 7 passed again today.
  ASSERT_TRUE(StorePageRows(kEdition, 6, {Box(1, old), Box(2, Unshared(rng, 100)), Box(3, Unshared(rng, 100))}));
  ASSERT_TRUE(StorePageRows(kEdition, 7, {Box(1, old)}));
  ASSERT_TRUE(Run("update duplicacycheck set storydate='2026-12-05 03:59:59'"));
  ASSERT_TRUE(Run("update duplicacygrams set storydate='2026-12-05 03:59:59'"));
  ASSERT_TRUE(StorePageRows(kEdition, 7, {Box(4, today)}));
  // The checked page holds both texts: four whole pieces and a last one of 30 characters each.
  SearchRequest request = Request(9, {Box(1, old), Box(2, today)});
  request.workDate = "2026-12-05";
  for (auto [step, left] : {std::pair(0, 3), std::pair(2, 1), std::pair(2, 0)}) {
    PurgeOldRows(db::MainConnection(), "2026-12-05", static_cast<size_t>(step));
    EXPECT_EQ(Value("select count(*) from duplicacycheck where storydate<'2026-12-05 04:00:00'"),
              std::to_string(left));
    std::vector<Hit> hits = SearchIndexed(db::MainConnection(), request);
    ASSERT_EQ(hits.size(), 5u) << left << " rows of yesterday left";
    for (const Hit& hit : hits)
      EXPECT_EQ(std::tuple(hit.box, hit.pageNo, hit.boxId), std::tuple(1u, "7", 4)) << hit.piece;
  }
  // Yesterday's rows only: nothing is found.
  ASSERT_TRUE(StorePageRows(kEdition, 6, {Box(1, old)}));
  ASSERT_TRUE(Run("update duplicacycheck set storydate='2026-12-05 03:59:59'"));
  request.workDate = "2026-12-05";
  EXPECT_EQ(SearchIndexed(db::MainConnection(), request), std::vector<Hit>{});
  request.workDate.clear();  // every stored row counts
  EXPECT_EQ(SearchIndexed(db::MainConnection(), request).size(), 10u);
  EXPECT_EQ(Messages(), "");
}

// Days where the only shared text is one piece of the checked box, exactly as long as the pieces
// the check must find, standing in a stored box at its start, at its end, at every offset around
// the places the fingerprints are kept, and the remainder of exactly the least length.
TEST_F(DupCheckTest, TheShortestPiecesAreFoundWhereverTheyStand) {
  std::mt19937 rng(11);
  static const struct {
    int m, M, guarantee;  // settings of the check; the guarantee the rows were stored with
  } kSettings[] = {{10, 50, GuaranteeFor(10, 50)},
                   {10, 20, 16},
                   {20, 50, GuaranteeFor(20, 50)},
                   {5, 50, 40},
                   {5, 30, 40},
                   {12, 16, 16}};
  for (const auto& setting : kSettings) {
    const size_t M = static_cast<size_t>(setting.M);
    // Three whole pieces and a remainder of exactly the least length.
    const std::string checked = Unshared(rng, 3 * M + static_cast<size_t>(setting.m));
    const std::string piece = checked.substr(M, M), remainder = checked.substr(3 * M);
    const int guarantee = setting.guarantee;
    std::vector<std::pair<std::string, std::string>> placements;  // (where, stored text)
    const std::string before = Unshared(rng, 200), after = Unshared(rng, 200);
    placements.push_back({"start", piece + after});
    placements.push_back({"end", before + piece});
    placements.push_back({"remainder at the end", before + remainder});
    placements.push_back({"remainder at the start", remainder + after});
    for (size_t offset = 90; offset < 90 + 2 * static_cast<size_t>(WindowFor(guarantee)); offset += 3)
      placements.push_back({"at " + std::to_string(offset), before.substr(0, offset) + piece + after});
    for (const auto& [where, stored] : placements) {
      ASSERT_TRUE(Run("delete from duplicacycheck"));
      ASSERT_TRUE(StorePageRows(kEdition, 1, {Box(5, checked)}, guarantee, setting.m));
      ASSERT_TRUE(
          StorePageRows(kEdition, 2, {Box(7, Unshared(rng, 300)), Box(9, stored)}, guarantee, setting.m));
      SearchRequest request = Request(1, {Box(5, checked)}, setting.m, setting.M);
      std::vector<Hit> literal = SearchLiteral(db::MainConnection(), request);
      ASSERT_EQ(literal.size(), 1u) << where;
      EXPECT_EQ(literal[0].boxId, 9);
      EXPECT_EQ(SearchIndexed(db::MainConnection(), request), literal) << setting.M << " " << where;
    }
  }
  // The test sees a broken index: without the stored box's fingerprints the piece is missed.
  ASSERT_TRUE(Run("delete from duplicacycheck"));
  const std::string checked = Unshared(rng, 160);
  ASSERT_TRUE(StorePageRows(kEdition, 1, {Box(5, checked)}));
  ASSERT_TRUE(StorePageRows(kEdition, 2, {Box(9, Unshared(rng, 93) + checked.substr(50, 50))}));
  ASSERT_TRUE(Run("delete p from duplicacyprint p join duplicacycheck d on d.id=p.checkid where d.pageno=2"));
  SearchRequest request = Request(1, {Box(5, checked)});
  EXPECT_EQ(SearchLiteral(db::MainConnection(), request).size(), 1u);
  EXPECT_NE(SearchIndexed(db::MainConnection(), request), SearchLiteral(db::MainConnection(), request));
}

// A page's gram filter speaks only for the rows it was written with: a filter left from an earlier
// version of the page hides nothing of the rows stored after it, and a broken filter (no bit set)
// makes the last piece of a box go missing, which the test sees.
TEST_F(DupCheckTest, APagesGramFilterSpeaksOnlyForItsOwnRows) {
  std::mt19937 rng(12);
  const std::string checked = Unshared(rng, 112);  // two whole pieces and a last one of 12
  const std::string holding = Unshared(rng, 60) + checked.substr(100) + Unshared(rng, 60);
  ASSERT_TRUE(StorePageRows(kEdition, 1, {Box(5, checked)}));
  ASSERT_TRUE(StorePageRows(kEdition, 2, {Box(9, Unshared(rng, 120))}));
  ASSERT_TRUE(Run("create temporary table saved_grams select * from duplicacygrams where pageno=2"));
  ASSERT_TRUE(StorePageRows(kEdition, 2, {Box(9, holding)}));
  const SearchRequest request = Request(1, {Box(5, checked)});
  const std::vector<Hit> literal = SearchLiteral(db::MainConnection(), request);
  ASSERT_EQ(literal.size(), 1u);
  EXPECT_EQ(SearchIndexed(db::MainConnection(), request), literal);
  // The first version's filter back, as a workstation that writes no filters would leave it.
  ASSERT_TRUE(Run("replace into duplicacygrams select * from saved_grams"));
  EXPECT_EQ(SearchIndexed(db::MainConnection(), request), literal);
  ASSERT_TRUE(StorePageRows(kEdition, 2, {Box(9, holding)}));
  ASSERT_TRUE(Run("update duplicacygrams set grams=repeat(char(0),gramsize) where pageno=2"));
  EXPECT_NE(SearchIndexed(db::MainConnection(), request), literal);
  ASSERT_TRUE(Run("drop temporary table saved_grams"));
}

// Rows stored before the rows had fingerprints are read whole until they are stored again.
TEST_F(DupCheckTest, RowsWithoutFingerprintsAreStillSearched) {
  const std::string story =
      "Rows of an older schema have no fingerprints, and their matter is still found by the check.";
  ASSERT_TRUE(StorePageRows(kEdition, 2, {Box(9, story)}));
  ASSERT_TRUE(Run("update duplicacycheck set printwindow=null"));
  ASSERT_TRUE(Run("delete from duplicacyprint"));
  SearchRequest request = Request(1, {Box(5, story)});
  std::vector<Hit> literal = SearchLiteral(db::MainConnection(), request);
  EXPECT_EQ(literal.size(), 2u);
  EXPECT_EQ(SearchIndexed(db::MainConnection(), request), literal);
}

// What a check came to is kept per page and work day; the day's last check counts.
TEST_F(DupCheckTest, TheCheckResultIsKeptPerPageAndDay) {
  ASSERT_TRUE(Run("delete from duplicacyresult"));
  struct Case {
    uint32_t page;
    const char* day;
    int hits;
    bool passed;
    const char* row;  // hits/outcome as stored
  };
  const Case cases[] = {
      {2, "2026-12-05", 0, true, "0/passed"},
      {3, "2026-12-05", 3, true, "3/passed"},
      {3, "2026-12-05", 2, false, "2/cancelled"},  // passed again and cancelled: replaces the first
      {3, "2026-12-04", 1, true, "1/passed"},      // another day is a row of its own
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RecordCheckResult(db::MainConnection(), {kEdition, c.page, c.day, c.hits, c.passed}))
        << Messages();
    EXPECT_EQ(Value("select concat(hits,'/',outcome) from duplicacyresult where editioncode=1 and pageno=" +
                    std::to_string(c.page) + " and workdate='" + c.day + "'"),
              c.row);
  }
  EXPECT_EQ(Value("select count(*) from duplicacyresult"), "3");
  EXPECT_EQ(Messages(), "");
}

// The pass stopped after the check (collect for output answered No): the day's result of that page
// says cancelled; other pages and days keep theirs.
TEST_F(DupCheckTest, APassStoppedAfterTheCheckIsRecordedCancelled) {
  ASSERT_TRUE(Run("delete from duplicacyresult"));
  for (auto [page, day] : {std::pair{3u, "2026-12-05"}, {4u, "2026-12-05"}, {3u, "2026-12-04"}})
    ASSERT_TRUE(RecordCheckResult(db::MainConnection(), {kEdition, page, day, 2, true}));
  State().page.editionCode = kEdition;
  State().paperDate.workDate = "2026-12-05";
  RemovePageText(3);
  EXPECT_EQ(Value("select group_concat(pageno,' ',workdate,' ',hits,'/',outcome order by pageno,workdate) "
                  "from duplicacyresult"),
            "3 2026-12-04 2/passed,3 2026-12-05 2/cancelled,4 2026-12-05 2/passed");
  EXPECT_EQ(Messages(), "");
}

// Results of days more than "KeepDays" (14) days before the day checked are deleted by the checks
// that write results, a step at each: the day at the limit and newer days stay.
TEST_F(DupCheckTest, OldResultsAreDeletedInSteps) {
  ASSERT_TRUE(Run("delete from duplicacyresult"));
  // Old days beyond one step, then the limit's day (2026-11-21 for a check of 2026-12-05) and a later one.
  ASSERT_TRUE(
      Run("insert into duplicacyresult(editioncode,pageno,workdate,hits,outcome) "
          "with recursive n(i) as (select 1 union all select i+1 from n where i<" +
          std::to_string(kOldResultsPerCheck + 50) +
          ") select 1, i, date_sub('2026-11-20', interval i mod 40 day), 0, 'passed' from n"));
  ASSERT_TRUE(
      Run("insert into duplicacyresult(editioncode,pageno,workdate,hits,outcome) values "
          "(1,1,'2026-11-21',0,'passed'),(1,1,'2026-12-20',0,'passed')"));
  const std::string old = "select count(*) from duplicacyresult where workdate<'2026-11-21'";
  ASSERT_TRUE(RecordCheckResult(db::MainConnection(), {kEdition, 9, "2026-12-05", 0, true}));
  EXPECT_EQ(Value(old), "50");  // one step
  ASSERT_TRUE(RecordCheckResult(db::MainConnection(), {kEdition, 9, "2026-12-05", 1, true}));
  EXPECT_EQ(Value(old), "0");
  EXPECT_EQ(Value("select group_concat(workdate order by workdate) from duplicacyresult"),
            "2026-11-21,2026-12-05,2026-12-20");
}

// A result that cannot be written is logged, never put to the user: the pass goes on.
TEST_F(DupCheckTest, AResultThatCannotBeWrittenIsNotShown) {
  ASSERT_TRUE(Run("rename table duplicacyresult to duplicacyresult_away"));
  const bool written = RecordCheckResult(db::MainConnection(), {kEdition, 4, "2026-12-05", 1, true});
  ASSERT_TRUE(Run("rename table duplicacyresult_away to duplicacyresult"));
  EXPECT_FALSE(written);
  EXPECT_EQ(Messages(), "");
}

}  // namespace
}  // namespace folio::dupcheck
