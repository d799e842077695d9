// Cutting a box's text into pieces, trimming a found piece for the list, the grams of the index,
// and the statements of the three dialects.
#include "plugin/dupcheck/pieces.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/gram_index.h"

namespace folio::dupcheck {
namespace {

std::string Cut(const std::string& text, int m, int M) {
  std::string out;
  for (const Piece& p : CutPieces(text, m, M)) {
    out += "[" + std::to_string(p.index) + (p.remainder ? "r" : "") + ":" + p.text + "]";
  }
  return out;
}

TEST(PiecesTest, CutByTheTwoLengths) {
  const std::string abc = "abcdefghijklmnopqrstuvwxyz";  // 26
  static const struct {
    std::string text;
    int m, M;
    const char* expected;
  } kCases[] = {
      {abc, 5, 10, "[0:abcdefghij][1:klmnopqrst][2r:uvwxyz]"},
      {abc, 7, 10, "[0:abcdefghij][1:klmnopqrst]"},        // the 6-character rest is too short
      {abc, 6, 13, "[0:abcdefghijklm][1:nopqrstuvwxyz]"},  // no rest at all
      {abc, 26, 10, ""},                                   // not longer than the minimum
      {abc, 25, 100, "[0r:abcdefghijklmnopqrstuvwxyz]"},   // one piece, the rest, also the first
      {"it's Jo's", 3, 4, "[0:it-s][1: Jo-]"},             // apostrophes become hyphens
      {abc, 5, 0, ""},                                     // no piece length: nothing is cut
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Cut(c.text, c.m, c.M), c.expected) << c.text << " " << c.m << " " << c.M;
}

TEST(PiecesTest, TheExampleOfAHundredAndTwentyCharacters) {
  std::string text(120, 'x');
  std::vector<Piece> pieces = CutPieces(text, 10, 50);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2].text.size(), 20u);
  EXPECT_TRUE(pieces[2].remainder);
}

TEST(PiecesTest, TrimForDisplay) {
  static const struct {
    Piece piece;
    const char* shown;
  } kCases[] = {
      {{"the council met on Mon", 0, false}, "the council met on"},         // first: only the tail goes
      {{"ncil met on Monday to se", 1, false}, " met on Monday to"},        // later: head and tail
      {{"et late into the evening.", 2, true}, " late into the evening."},  // the rest keeps its tail
      {{"short rest", 0, true}, "short rest"},                              // first and rest: whole
      {{"nospacesatall", 3, false}, "nospacesatall"},
      {{"one blank", 3, false}, "one blank"},  // trimming would leave nothing: shown whole
  };
  for (const auto& c : kCases) EXPECT_EQ(TrimForDisplay(c.piece), c.shown) << c.piece.text;
}

TEST(GramIndexTest, GramsAndPrefixRanges) {
  EXPECT_EQ(GramAt("ABCDEFGHIJ", 0), 0x4142434445464748u);
  EXPECT_EQ(GramAt("ABCDEFGHIJ", 8), 0x494A000000000000u);  // zero bytes past the end
  EXPECT_EQ(GramAt("\xff\xfe", 0), 0xFFFE000000000000u);    // 8-bit bytes are unsigned
  std::vector<Gram> grams = GramsOf("0123456789");
  ASSERT_EQ(grams.size(), 3u);
  EXPECT_EQ(grams[1].pos, 4u);
  EXPECT_EQ(grams[2].value, GramAt("89", 0));
  auto [first, last] = PrefixRange("AB");
  EXPECT_EQ(first, 0x4142000000000000u);
  EXPECT_EQ(last, 0x4142FFFFFFFFFFFFu);
  auto whole = PrefixRange("ABCDEFGHXYZ");  // cut at 8 bytes: one number
  EXPECT_EQ(whole.first, whole.second);
  // A stored gram near the end of a text lies in the range of its prefix.
  auto tail = PrefixRange("89");
  EXPECT_GE(grams[2].value, tail.first);
  EXPECT_LE(grams[2].value, tail.second);
}

DbDialect Dialect(char which) {
  return which == 'S' ? DbDialect::kSqlServer : which == 'O' ? DbDialect::kOracle : DbDialect::kMySql;
}

TEST(CheckStatementTest, EveryDialect) {
  ScopedState state;
  State().db.backslashIsText = false;
  static const struct {
    const char* name;
    char dialect;
    std::string text;
    const char* expected;
  } kCases[] = {
      {"delete", 'M', sql::DeletePage(Dialect('M'), "1", "3"),
       "delete from duplicacycheck where editioncode='1' and pageno='3'"},
      {"insert", 'M', sql::InsertRow(Dialect('M'), "1", "3", "17", "a\\b \xe9"),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate) values (1 , 3 , 17 , "
       "'a\\\\b \xe9', now())"},
      {"insert", 'S', sql::InsertRow(Dialect('S'), "1", "3", "17", "a\\b"),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate) values (1 , 3 , 17 , "
       "'a\\b', getdate())"},
      {"insert", 'O', sql::InsertRow(Dialect('O'), "1", "3", "17", "x"),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate) values (1 , 3 , 17 , "
       "'x', sysdate)"},
      {"purge", 'M', sql::Purge(Dialect('M'), "2026-12-05"),
       "delete from duplicacycheck where storydate <'2026-12-05 04:00:00'"},
      {"purge", 'S', sql::Purge(Dialect('S'), "2026-12-05"),
       "delete from duplicacycheck where storydate <'2026-12-05 04:00:00'"},
      {"purge", 'O', sql::Purge(Dialect('O'), "05-12-2026"),
       "delete from duplicacycheck where storydate <to_date('05-12-2026','dd-mm-yyyy')"},
      {"search", 'M', sql::SearchPiece(Dialect('M'), "1", "3", "17", "a {E} piece", false),
       "Select description,pageno,BoxUniqueID from duplicacycheck a,editions b where "
       "a.editioncode=b.editioncode "
       "and instr(matter,'a {E} piece')<>0 and not (a.pageno=3 and a.BoxUniqueID=17) and a.EditionCode=1 "
       "order by "
       "a.pageno,a.BoxUniqueID"},
      {"search", 'S', sql::SearchPiece(Dialect('S'), "1", "3", "17", "100% [sic]", false),
       "Select description,pageno,BoxUniqueID from duplicacycheck a,editions b where "
       "a.editioncode=b.editioncode "
       "and charindex('100% [sic]',matter)<>0 and not (a.pageno=3 and a.BoxUniqueID=17) and a.EditionCode=1 "
       "order "
       "by a.pageno,a.BoxUniqueID"},
      {"search", 'O', sql::SearchPiece(Dialect('O'), "1", "3", "17", "p", false),
       "Select description,pageno,BoxUniqueID from duplicacycheck a,editions b where "
       "a.editioncode=b.editioncode "
       "and (instr(matter,'p')<>0 or instr(matter1,'p')<>0 or instr(matter2,'p')<>0 or "
       "instr(matter3,'p')<>0) and "
       "not (a.pageno=3 and a.BoxUniqueID=17) and a.EditionCode=1 order by a.pageno,a.BoxUniqueID"},
      {"search rest", 'O', sql::SearchPiece(Dialect('O'), "1", "3", "17", "p", true),
       "Select description,pageno,BoxUniqueID from duplicacycheck a,editions b where "
       "a.editioncode=b.editioncode "
       "and (instr(matter,'p')<>0 or instr(matter1,'p')<>0) and not (a.pageno=3 and a.BoxUniqueID=17) and "
       "a.EditionCode=1 order by a.pageno,a.BoxUniqueID"},
      {"cancel", 'O', sql::CancelPage(Dialect('O'), "1", "3 or 1=1"),
       "Delete From duplicacycheck Where EditionCode=1 and PageNo=3"},
      {"matter", 'M', sql::StoredMatter(Dialect('M'), "1", "3", "17"),
       "select Matter from duplicacycheck where BoxUniqueID=17 and PageNo=3 and EditionCode=1"},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.text, c.expected) << c.name << " " << c.dialect;
  std::vector<std::string> grams = InsertGramStatements(Dialect('M'), "1", "9", {{5, 0}, {6, 4}, {7, 8}}, 2);
  ASSERT_EQ(grams.size(), 2u);
  // Stored with the top bit flipped: 5 is -9223372036854775803.
  EXPECT_EQ(grams[0],
            "insert into duplicacygram(editioncode,gram,checkid,pos) values (1,-9223372036854775803,9,0),"
            "(1,-9223372036854775802,9,4)");
  EXPECT_EQ(
      InsertGramStatements(Dialect('O'), "1", "9", {{0x8000000000000005u, 0}})[0],
      "insert into duplicacygram(editioncode,gram,checkid,pos) select * from (select 1,5,9,0 from dual)");
  EXPECT_LT(StoredGram(0x41FFFFFFFFFFFFFFu), StoredGram(0x4200000000000000u));  // order kept
  EXPECT_LT(StoredGram(0x7FFFFFFFFFFFFFFFu), StoredGram(0x8000000000000000u));
}

}  // namespace
}  // namespace folio::dupcheck
