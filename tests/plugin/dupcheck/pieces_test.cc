// Cutting a box's text into pieces, trimming a found piece for the list, the fingerprints,
// and the statements of the three dialects.
#include "plugin/dupcheck/pieces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "plugin/base/state.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/fingerprints.h"
#include "plugin/dupcheck/page_grams.h"

namespace folio::dupcheck {
namespace {

// Renders each piece as "[index:text]", with an "r" after the index for the rest piece, so that a
// whole cut compares as one string; for example, a rest piece 2 holding "uvwxyz" shows as
// "[2r:uvwxyz]".
std::string Cut(const std::string& text, int m, int M) {
  std::string out;
  for (const Piece& p : CutPieces(text, m, M)) {
    out += "[" + std::to_string(p.index) + (p.remainder ? "r" : "") + ":" + p.text + "]";
  }
  return out;
}

// The cases show that full pieces are M characters long and that the piece left at the end is kept
// as the rest only when it is not shorter than m. With m 5 and M 10, the 26 letters give 10, 10
// and a 6-letter rest, and the rest is kept. With m 7, the same 6 letters are dropped.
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
  // Streams the text and both lengths on failure, so a failing row of the table can be told from
  // the others.
  for (const auto& c : kCases)
    EXPECT_EQ(Cut(c.text, c.m, c.M), c.expected) << c.text << " " << c.m << " " << c.M;
}

// Worked case: 120 characters with M 50 give two full pieces (100 characters) and 120 - 100 = 20
// left over. That is above the minimum of 10, so the third piece is kept and flagged as the rest.
TEST(PiecesTest, TheExampleOfAHundredAndTwentyCharacters) {
  std::string text(120, 'x');
  std::vector<Piece> pieces = CutPieces(text, 10, 50);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[2].text.size(), 20u);
  EXPECT_TRUE(pieces[2].remainder);
}

// The cases show trimming to word boundaries. The tail after the last blank goes unless the piece
// is the rest, and the head before the first blank goes unless the piece is the first. For "ncil
// met on Monday to se", "ncil" and "se" go, and the leading blank stays.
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
  // Streams the untrimmed text on failure, so the failing case is named.
  for (const auto& c : kCases) EXPECT_EQ(TrimForDisplay(c.piece), c.shown) << c.piece.text;
}

// WindowMinima returns one index per window of `window` consecutive hashes, so there are n -
// window + 1 entries, and repeats are not merged. For {5,3,3,7,1} with window 2, the windows give
// 1, 2 (the later 3 wins the tie), 2 and 4.
TEST(FingerprintTest, TheSmallestOfEachWindowTheRightmostOfEqualOnes) {
  static const struct {
    std::vector<int64_t> hashes;
    int window;
    std::vector<uint32_t> minima;
  } kCases[] = {
      {{5, 3, 3, 7, 1}, 2, {1, 2, 2, 4}},  // [3,3] keeps the later 3
      {{5, 3, 3, 7, 1}, 1, {0, 1, 2, 3, 4}},
      {{5, 3, 3, 7, 1}, 5, {4}},
      {{9, 8, 7, 6}, 3, {2, 3}},
      {{1, 2, 3, 4}, 3, {0, 1}},
      {{-4, 2, -4}, 2, {0, 2}},  // signed order
      {{1, 2}, 3, {}},           // no whole window
  };
  // Streams the window size with each mismatch, since the same hashes are tried with several
  // windows.
  for (const auto& c : kCases) EXPECT_EQ(WindowMinima(c.hashes, c.window), c.minima) << c.window;
}

// The promise the check relies on: wherever a run of guarantee characters stands in a stored text,
// the text kept every fingerprint the run alone chooses, at the same place. Texts of few letters
// repeat runs and hashes, which is where a careless choice among equal hashes would break it.
TEST(FingerprintTest, EveryRunOfTheGuaranteeKeepsItsOwnFingerprints) {
  // Fixed seed, so the same texts are drawn on every run.
  std::mt19937 rng(5);
  for (int guarantee : {kShortestGuarantee, 40, 63}) {
    // The window is chosen so that a run of exactly `guarantee` characters yields exactly one
    // window of hashes, as asserted below.
    const int window = WindowFor(guarantee);
    // "ab" makes equal runs and equal hashes frequent. The second alphabet adds a blank, an 8-bit
    // byte and an apostrophe.
    for (const char* letters : {"ab", "abcdefgh \xe9'"}) {
      std::string text;
      for (int i = 0; i < 600; ++i) text += letters[rng() % std::strlen(letters)];
      std::map<uint32_t, int64_t> kept;
      // The fingerprints Winnow keeps for the whole text, keyed by their position in it.
      for (const Print& p : Winnow(text, window)) kept[p.pos] = p.hash;
      // Tries every start at which a whole run fits inside the 600 characters.
      for (size_t start = 0; start + static_cast<size_t>(guarantee) <= text.size(); ++start) {
        const std::string run = text.substr(start, static_cast<size_t>(guarantee));
        const std::vector<int64_t> hashes = PrintHashes(run);
        // The single fingerprint the run would choose on its own, at a position relative to the
        // run's start.
        const std::vector<uint32_t> own = WindowMinima(hashes, window);
        ASSERT_EQ(own.size(), 1u);  // a run of the guarantee is exactly one window
        // Adding the run's start turns that position into one in the whole text, where Winnow must
        // have kept a fingerprint.
        auto at = kept.find(static_cast<uint32_t>(start) + own[0]);
        ASSERT_NE(at, kept.end()) << guarantee << " at " << start;
        // Winnow's hashes pass through Stored, so the run's raw hash is put through Stored before
        // comparing.
        EXPECT_EQ(at->second, Stored(hashes[own[0]]));
      }
    }
  }
  // A whole piece less the context before its fingerprint; never below the shortest.
  EXPECT_EQ(GuaranteeFor(10, 50), 42);
  // A larger minimum piece length does not change the guarantee here: 30 gives the same 42 as 10.
  EXPECT_EQ(GuaranteeFor(30, 50), 42);
  // With pieces of at most 20 characters, the computed value would fall below the floor, so
  // kShortestGuarantee is returned instead.
  EXPECT_EQ(GuaranteeFor(10, 20), kShortestGuarantee);
  // GuaranteeOf undoes WindowFor for a guarantee of 40.
  EXPECT_EQ(GuaranteeOf(WindowFor(40)), 40);
  // A print hash depends only on the characters at its position, not on what surrounds them, and
  // it is case-sensitive.
  EXPECT_EQ(PrintHashAt("xxABCDxx", 2), PrintHashAt("ABCD", 0));
  EXPECT_NE(PrintHashAt("ABCD", 0), PrintHashAt("ABCd", 0));
  // The context of a fingerprint: 8 characters before it and 8 after its own 4.
  const std::string text = "0123456789abcdefghij";
  // At position 8 the context before is "01234567". At 7 only seven characters precede, so the
  // hash is 0.
  EXPECT_EQ(HashBefore(text, 8), HashBefore("01234567", 8));
  EXPECT_EQ(HashBefore(text, 7), 0);
  // At 8 the fingerprint is "89ab" and the context after is "cdefghij", ending exactly at the
  // text's 20th character. At 9 the context would need a 21st character, so the hash is 0.
  EXPECT_EQ(HashAfter(text, 8), HashAfter("89abcdefghij", 0));
  EXPECT_EQ(HashAfter(text, 9), 0);
}

// Maps 'S' to SQL Server and 'O' to Oracle; any other letter gives MySQL.
DbDialect Dialect(char which) {
  return which == 'S' ? DbDialect::kSqlServer : which == 'O' ? DbDialect::kOracle : DbDialect::kMySql;
}

// A page's gram filter holds every run of every piece of its texts, wherever the piece stands (at
// a text's start, its end, across the whole text); a piece shorter than a run asks for nothing.
TEST(GramFilterTest, APageHoldsEveryPieceOfItsTexts) {
  // Fixed seed. The character set drawn from below includes an embedded zero byte as its twelfth
  // character.
  std::mt19937 rng(3);
  std::vector<std::string> texts;
  // Lengths 9 and 10 sit just below and at the length checked at the end of this test; 2000 gives
  // a long text.
  for (size_t length : {size_t{9}, size_t{10}, size_t{75}, size_t{2000}}) {
    std::string text;
    while (text.size() < length) text += "abcdefgh \xe9'\0"[rng() % 12];
    texts.push_back(text);
  }
  for (int q : {GramLengthFor(10), GramLengthFor(2), GramLengthFor(40)}) {
    // One filter is built from all four texts together, as for a page.
    const std::string grams = PageGrams(texts, static_cast<size_t>(q));
    for (const std::string& text : texts) {
      // Piece lengths run from q upward in steps of 13, capped at 49 characters or the text's
      // length.
      for (size_t length = static_cast<size_t>(q); length <= std::min<size_t>(text.size(), 49);
           length += 13) {
        for (size_t at = 0; at + length <= text.size(); ++at) {
          const std::vector<uint64_t> asked = PieceGrams(text.substr(at, length), static_cast<size_t>(q));
          // Any piece at least q characters long must ask for at least one gram.
          ASSERT_FALSE(asked.empty());
          // Every asked gram must be set in the page's filter: a piece of the page is never
          // reported absent.
          for (uint64_t hash : asked)
            ASSERT_TRUE(GramsHold(grams, hash)) << q << " " << length << " at " << at;
        }
      }
    }
  }
  // One character short of the gram length asks for nothing; exactly the gram length asks for one
  // gram.
  EXPECT_TRUE(PieceGrams("abcdefghi", 10).empty());
  EXPECT_EQ(PieceGrams("abcdefghij", 10).size(), 1u);
  EXPECT_EQ(PageGrams({}, 10).size(), 64u);  // an empty page still has its array: nothing set
}

TEST(CheckStatementTest, EveryDialect) {
  ScopedState state;
  // With backslashIsText false, the MySQL insert doubles each backslash, while the SQL Server
  // insert leaves it single.
  State().db.backslashIsText = false;
  // The purge cases add 04:00:00 to the date, except Oracle, which parses it with to_date. The
  // Oracle search scans matter through matter3, but only matter and matter1 for the rest. A page
  // key like "3 or 1=1" comes out as 3.
  static const struct {
    const char* name;
    char dialect;
    std::string text;
    const char* expected;
  } kCases[] = {
      {"delete", 'M', sql::DeletePage(Dialect('M'), "1", "3"),
       "delete from duplicacycheck where editioncode='1' and pageno='3'"},
      {"insert", 'M', sql::InsertRows(Dialect('M'), "1", "3", {{"17", "a\\b \xe9"}}, 13),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate,printwindow) values (1 "
       ", 3 , "
       "17 , 'a\\\\b \xe9', now(), 13)"},
      {"insert", 'S', sql::InsertRows(Dialect('S'), "1", "3", {{"17", "a\\b"}}, 13),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate,printwindow) values (1 "
       ", 3 , "
       "17 , 'a\\b', getdate(), 13)"},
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
  // Each mismatch is labelled with the case's name and dialect letter.
  for (const auto& c : kCases) EXPECT_EQ(c.text, c.expected) << c.name << " " << c.dialect;
  // The page's rows and fingerprints: one statement each, found and deleted by the page's key.
  static const struct {
    // InsertPrintStatements puts at most the given count of prints into each statement. With 2,
    // the third print is alone in statement [1], and each print lists hash, pos, hash before and
    // hash after. DeadRows counts a checkid as dead below the smallest live id, and the largest
    // int64 stands in when the table is empty. In FirstRowsIn, quotes are doubled, and an empty
    // page list drops the pageno filter.
    const char* name;
    std::string text;
    const char* expected;
  } kStoreCases[] = {
      {"rows M", sql::InsertRows(Dialect('M'), "1", "3", {{"17", "it-s a\\b"}, {"18", "x"}}, 33),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate,printwindow) values "
       "(1 , 3 , 17 , 'it-s a\\\\b', now(), 33),(1 , 3 , 18 , 'x', now(), 33)"},
      {"rows O", sql::InsertRows(Dialect('O'), "1", "3", {{"17", "a"}, {"18", "b"}}, 33),
       "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate,printwindow) select * "
       "from (select 1 , 3 , 17 , 'a', sysdate, 33 from dual union all select 1 , 3 , 18 , 'b', sysdate, 33 "
       "from dual)"},
      {"prints M",
       InsertPrintStatements(Dialect('M'), "1", "3",
                             {{"9", {{-5, 0, 0, 1}, {6, 4, 2, 3}}}, {"10", {{7, 8, 4, 0}}}}, 2)[1],
       "insert into duplicacyprint(editioncode,pageno,printhash,checkid,pos,hashbefore,hashafter) values "
       "(1,3,7,10,8,4,0)"},
      {"prints O", InsertPrintStatements(Dialect('O'), "1", "3", {{"9", {{-5, 0, 0, 1}, {6, 4, 2, 3}}}})[0],
       "insert into duplicacyprint(editioncode,pageno,printhash,checkid,pos,hashbefore,hashafter) select * "
       "from "
       "(select 1,3,-5,9,0,0,1 from dual union all select 1,3,6,9,4,2,3 from dual)"},
      {"page prints M", sql::DeletePagePrints(Dialect('M'), "1", "3 or 1=1"),
       "delete from duplicacyprint where editioncode=1 and pageno=3"},
      {"dead M", sql::DeadRows(Dialect('M'), 100),
       "select checkid from duplicacyprint where checkid<(select coalesce(min(id),9223372036854775807) from "
       "duplicacycheck) group by checkid order by checkid limit 100"},
      {"dead S", sql::DeadRows(Dialect('S'), 100),
       "select top 100 checkid from duplicacyprint where checkid<(select "
       "coalesce(min(id),9223372036854775807) "
       "from duplicacycheck) group by checkid order by checkid"},
      {"dead O", sql::DeadRows(Dialect('O'), 100),
       "select checkid from (select checkid from duplicacyprint where checkid<(select "
       "coalesce(min(id),9223372036854775807) from duplicacycheck) group by checkid order by checkid) where "
       "rownum<=100"},
      {"dead prints", sql::DeletePrintsOf("4,5"), "delete from duplicacyprint where checkid in (4,5)"},
      {"dead pages M", sql::PagesWithDeadPrints(Dialect('M'), 2),
       "select p.editioncode,p.pageno,coalesce(r.f,p.l+1) b from (select editioncode,pageno,min(checkid) o,"
       "max(checkid) l from duplicacyprint group by editioncode,pageno) p left join (select editioncode,"
       "pageno,min(id) f from duplicacycheck group by editioncode,pageno) r on r.editioncode=p.editioncode "
       "and r.pageno=p.pageno where r.f is null or p.o<r.f order by p.editioncode,p.pageno limit 2"},
      {"dead of page M", sql::DeletePagePrintsBelow(Dialect('M'), "1", "3 or 1=1", "40 or 1=1", 9),
       "delete from duplicacyprint where editioncode=1 and pageno=3 and checkid<40 order by checkid,pos "
       "limit 9"},
      {"dead of page S", sql::DeletePagePrintsBelow(Dialect('S'), "1", "3", "40", 9),
       "delete top (9) from duplicacyprint where editioncode=1 and pageno=3 and checkid<40"},
      {"dead of page O", sql::DeletePagePrintsBelow(Dialect('O'), "1", "3", "40", 9),
       "delete from duplicacyprint where editioncode=1 and pageno=3 and checkid<40 and rownum<=9"},
      {"first in pages", sql::FirstRowsIn("1", "3", {{"17", "a'b", {4, 9}}, {"18 or 1=1", "c", {}}}),
       "(select 0 n,pageno,BoxUniqueID from duplicacycheck where editioncode=1 and pageno in (4,9) and "
       "instr(Matter,'a''b')<>0 and not (pageno=3 and BoxUniqueID=17) order by pageno,BoxUniqueID limit 1) "
       "union "
       "all (select 1 n,pageno,BoxUniqueID from duplicacycheck where editioncode=1 and instr(Matter,'c')<>0 "
       "and "
       "not (pageno=3 and BoxUniqueID=18) order by pageno,BoxUniqueID limit 1)"},
  };
  // Each mismatch is labelled with its case name only, since the dialect is part of the name.
  for (const auto& c : kStoreCases) EXPECT_EQ(c.text, c.expected) << c.name;
}

}  // namespace
}  // namespace folio::dupcheck
