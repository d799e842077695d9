/*
 * Builds the SQL text of the duplicate check and runs none of it. Texts that differ by server are
 * DialectTexts of three variants, chosen by db::Pick and filled by db::Fill; numbers enter through
 * db::SqlNumber and text through db::SqlLiteralFor. The variants' syntax (top and getdate, rownum
 * and sysdate, limit and now) marks them as SQL Server, Oracle and MySQL texts. Builders without a
 * DialectTexts write MySQL syntax only.
 */
#include "plugin/dupcheck/check_sql.h"

#include "plugin/db/sql_text.h"
#include "plugin/dupcheck/page_grams.h"

namespace folio::dupcheck::sql {

namespace {

using db::DialectTexts;

// Quotes edition and page as strings, where kCancelPage below compares them as bare numbers.
constexpr DialectTexts kDeletePage = {"delete from duplicacycheck where editioncode='{E}' and pageno='{P}'",
                                      "delete from duplicacycheck where editioncode='{E}' and pageno='{P}'",
                                      "delete from duplicacycheck where editioncode='{E}' and pageno='{P}'"};

// Oracle's purge compares with midnight at the start of the work day.
constexpr DialectTexts kPurge = {"delete from duplicacycheck where storydate <'{W} 04:00:00'",
                                 "delete from duplicacycheck where storydate <to_date('{W}','dd-mm-yyyy')",
                                 "delete from duplicacycheck where storydate <'{W} 04:00:00'"};

// Head and tail wrap one {FIND} condition: rows of the edition whose matter holds the piece, less
// the box being checked, ordered by page and then by box.
constexpr const char* kSearchHead =
    "Select description,pageno,BoxUniqueID from duplicacycheck a,editions b where "
    "a.editioncode=b.editioncode and ";
constexpr const char* kSearchTail =
    " and not (a.pageno={P} and a.BoxUniqueID={B}) and a.EditionCode={E}"
    " order by a.pageno,a.BoxUniqueID";

// The Oracle variant looks in matter through matter3, the remainder form below only in matter and
// matter1; the other servers have one matter column.
constexpr DialectTexts kFind = {
    "charindex('{T}',matter)<>0",
    "(instr(matter,'{T}')<>0 or instr(matter1,'{T}')<>0 or instr(matter2,'{T}')<>0"
    " or instr(matter3,'{T}')<>0)",
    "instr(matter,'{T}')<>0"};
constexpr DialectTexts kFindRemainder = {"charindex('{T}',matter)<>0",
                                         "(instr(matter,'{T}')<>0 or instr(matter1,'{T}')<>0)",
                                         "instr(matter,'{T}')<>0"};

constexpr DialectTexts kCancelPage = {"Delete From duplicacycheck Where EditionCode={E} and PageNo={P}",
                                      "Delete From duplicacycheck Where EditionCode={E} and PageNo={P}",
                                      "Delete From duplicacycheck Where EditionCode={E} and PageNo={P}"};

constexpr DialectTexts kStoredMatter = {
    "select Matter from duplicacycheck where BoxUniqueID={B} and PageNo={P} and EditionCode={E}",
    "select Matter from duplicacycheck where BoxUniqueID={B} and PageNo={P} and EditionCode={E}",
    "select Matter from duplicacycheck where BoxUniqueID={B} and PageNo={P} and EditionCode={E}"};

// Fills every slot the texts might use, with unused arguments left empty. A dialect whose variant
// is empty yields an empty text, which callers get as is.
std::string Build(const DialectTexts& texts, const DbDialect& d, const std::string& edition,
                  const std::string& page, const std::string& boxId = "", const std::string& text = "",
                  const std::string& workDate = "") {
  std::string_view chosen = db::Pick(texts, d);
  if (chosen.empty()) return std::string();
  return db::Fill(chosen, {{"E", db::SqlNumber(edition)},
                           {"P", db::SqlNumber(page)},
                           {"B", db::SqlNumber(boxId)},
                           {"T", db::SqlLiteralFor(d, text)},
                           {"W", db::SqlLiteralFor(d, workDate)}});
}

}  // namespace

std::string DeletePage(const DbDialect& d, const std::string& edition, const std::string& page) {
  return Build(kDeletePage, d, edition, page);
}

// Only {W} is filled: the Oracle variant converts the work date with to_date in dd-mm-yyyy, and
// the others compare with 04:00:00 of that date.
std::string Purge(const DbDialect& d, const std::string& workDate) {
  return Build(kPurge, d, "", "", "", "", workDate);
}

// A bounded purge that deletes the oldest rows first, at most limit of them a statement.
std::string PurgeStep(const std::string& workDate, size_t limit) {
  return "delete from duplicacycheck where storydate <'" + db::SqlLiteralFor(DbDialect::kMySql, workDate) +
         " 04:00:00' order by storydate limit " + std::to_string(limit);
}

// Answers one row while any row before that time is left, and none once the purge is through.
std::string EarlierRowsLeft(const std::string& workDate) {
  return "select 1 from duplicacycheck where storydate <'" + db::SqlLiteralFor(DbDialect::kMySql, workDate) +
         " 04:00:00' limit 1";
}

// The smallest id stored from the work day's 04:00:00 on; min over no rows is NULL.
std::string FirstIdOfDay(const std::string& workDate) {
  return "select min(id) from duplicacycheck where storydate >='" +
         db::SqlLiteralFor(DbDialect::kMySql, workDate) + " 04:00:00'";
}

// row names the table or alias that the column is read from. With no work date the condition is
// empty, and callers leave it out, as FirstRowsIn does.
std::string StoredSince(const std::string& row, const std::string& workDate) {
  if (workDate.empty()) return std::string();
  return row + ".storydate>='" + db::SqlLiteralFor(DbDialect::kMySql, workDate) + " 04:00:00'";
}

std::string SearchPiece(const DbDialect& d, const std::string& edition, const std::string& page,
                        const std::string& boxId, const std::string& piece, bool remainder) {
  std::string_view find = db::Pick(remainder ? kFindRemainder : kFind, d);
  if (find.empty()) return std::string();
  // The piece is filled in last so that nothing in it is read as a slot.
  std::string text =
      db::Fill(std::string(kSearchHead) + "{FIND}" + kSearchTail,
               {{"P", db::SqlNumber(page)}, {"B", db::SqlNumber(boxId)}, {"E", db::SqlNumber(edition)}});
  // The condition's own {T} is filled before it goes in, for the same reason.
  return db::Fill(text, {{"FIND", db::Fill(find, {{"T", db::SqlLiteralFor(d, piece)}})}});
}

std::string CancelPage(const DbDialect& d, const std::string& edition, const std::string& page) {
  return Build(kCancelPage, d, edition, page);
}

std::string StoredMatter(const DbDialect& d, const std::string& edition, const std::string& page,
                         const std::string& boxId) {
  return Build(kStoredMatter, d, edition, page, boxId);
}

// One insert for all rows: each row shares edition, page, the server's current time and the
// window, and takes its box id and quoted matter from rows[i].
std::string InsertRows(const DbDialect& d, const std::string& edition, const std::string& page,
                       const std::vector<std::pair<std::string, std::string>>& rows, int window) {
  // The current time is each server's own expression; the rest is the same text.
  static constexpr DialectTexts kNow = {"getdate()", "sysdate", "now()"};
  const std::string head = db::SqlNumber(edition) + " , " + db::SqlNumber(page) + " , ";
  const std::string tail = ", " + std::string(db::Pick(kNow, d)) + ", " + std::to_string(window) + ")";
  // NOTE: Oracle has no list of value rows; it inserts the rows of one select.
  const bool oracle = d == DbDialect::kOracle;
  std::string text =
      "insert into duplicacycheck(editioncode, pageno, BoxUniqueID,Matter,storydate,printwindow) ";
  text += oracle ? "select * from (" : "values ";
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string values =
        head + db::SqlNumber(rows[i].first) + " , '" + db::SqlLiteralFor(d, rows[i].second) + "'" + tail;
    if (oracle) {
      // values ends with the ')' from tail, which Oracle's select must not have, so it is cut: two
      // rows give select * from (select E , P , B1 , 'M1', sysdate, W from dual union all select
      // ... from dual).
      text +=
          (i == 0 ? "select " : " union all select ") + values.substr(0, values.size() - 1) + " from dual";
    } else {
      // Each row gets its own opening parenthesis, and tail closes it: values (E , P , B1 , 'M1',
      // now(), W),(...).
      text += (i == 0 ? "(" : ",(") + values;
    }
  }
  if (oracle) text += ")";
  return text;
}

std::string PageRowIds(const std::string& edition, const std::string& page) {
  return "select id,BoxUniqueID from duplicacycheck where editioncode=" + db::SqlNumber(edition) +
         " and pageno=" + db::SqlNumber(page) + " order by id";
}

std::string DeletePagePrints(const DbDialect& d, const std::string& edition, const std::string& page) {
  // The first part of the fingerprints' key: one range, read by no other table.
  static constexpr DialectTexts kTexts = {"delete from duplicacyprint where editioncode={E} and pageno={P}",
                                          "delete from duplicacyprint where editioncode={E} and pageno={P}",
                                          "delete from duplicacyprint where editioncode={E} and pageno={P}"};
  return Build(kTexts, d, edition, page);
}

// Check ids below the smallest id left in duplicacycheck belong to no stored row. Each is listed
// once, oldest first, at most limit of them; with duplicacycheck empty, coalesce gives {MAX}, so
// every check id counts.
std::string DeadRows(const DbDialect& d, size_t limit) {
  static constexpr DialectTexts kTexts = {
      "select top {N} checkid from duplicacyprint where checkid<(select coalesce(min(id),{MAX}) from "
      "duplicacycheck) group by checkid order by checkid",
      "select checkid from (select checkid from duplicacyprint where checkid<(select coalesce(min(id),{MAX}) "
      "from duplicacycheck) group by checkid order by checkid) where rownum<={N}",
      "select checkid from duplicacyprint where checkid<(select coalesce(min(id),{MAX}) from duplicacycheck) "
      "group by checkid order by checkid limit {N}"};
  return db::Fill(db::Pick(kTexts, d), {{"N", std::to_string(limit)}, {"MAX", "9223372036854775807"}});
}

std::string DeletePrintsOf(const std::string& ids) {
  return "delete from duplicacyprint where checkid in (" + ids + ")";
}

std::string PagesWithDeadPrints(const DbDialect& d, size_t limit) {
  // Both sides read by the first parts of their keys (one dive per page); a page without rows has
  // every fingerprint it shows dead, up to the last one.
  static constexpr const char* kPages =
      "select p.editioncode,p.pageno,coalesce(r.f,p.l+1) b from (select editioncode,pageno,min(checkid) o,"
      "max(checkid) l from duplicacyprint group by editioncode,pageno) p left join (select editioncode,"
      "pageno,min(id) f from duplicacycheck group by editioncode,pageno) r on r.editioncode=p.editioncode "
      "and r.pageno=p.pageno where r.f is null or p.o<r.f";
  // p holds each page's oldest and newest printed check id, and r its first stored row id; b is
  // the bound below which prints are dead. Prints 5 to 20 with first row 12 give b = 12, and 5 <
  // 12 lists the page; with no rows, b = 21.
  static constexpr DialectTexts kTexts = {"select top {N} * from ({Q}) d order by editioncode,pageno",
                                          "select * from ({Q} order by p.editioncode,p.pageno) where rownum<={N}",
                                          "{Q} order by p.editioncode,p.pageno limit {N}"};
  return db::Fill(db::Pick(kTexts, d), {{"N", std::to_string(limit)}, {"Q", kPages}});
}

// A bounded delete of one page's prints below bound; MySQL takes them oldest first, by check id
// and then position.
std::string DeletePagePrintsBelow(const DbDialect& d, const std::string& edition, const std::string& page,
                                  const std::string& bound, size_t limit) {
  static constexpr DialectTexts kTexts = {
      "delete top ({N}) from duplicacyprint where editioncode={E} and pageno={P} and checkid<{B}",
      "delete from duplicacyprint where editioncode={E} and pageno={P} and checkid<{B} and rownum<={N}",
      "delete from duplicacyprint where editioncode={E} and pageno={P} and checkid<{B} order by checkid,pos "
      "limit {N}"};
  return db::Fill(db::Pick(kTexts, d), {{"E", db::SqlNumber(edition)},
                                        {"P", db::SqlNumber(page)},
                                        {"B", db::SqlNumber(bound)},
                                        {"N", std::to_string(limit)}});
}

// replace into writes over an existing row with the same key, and checkedat takes the server's
// time.
std::string RecordResult(const std::string& edition, const std::string& page, const std::string& workDate,
                         int hits, bool passed) {
  return "replace into duplicacyresult(editioncode,pageno,workdate,hits,outcome,checkedat) values (" +
         db::SqlNumber(edition) + "," + db::SqlNumber(page) + ",'" +
         db::SqlLiteralFor(DbDialect::kMySql, workDate) + "'," + std::to_string(hits) + ",'" +
         (passed ? "passed" : "cancelled") + "',now())";
}

// Only a row still marked passed changes; a cancelled or missing result is left alone, and the
// update matches nothing.
std::string WithdrawResult(const std::string& edition, const std::string& page, const std::string& workDate) {
  return "update duplicacyresult set outcome='cancelled' where editioncode=" + db::SqlNumber(edition) +
         " and pageno=" + db::SqlNumber(page) + " and workdate='" +
         db::SqlLiteralFor(DbDialect::kMySql, workDate) + "' and outcome='passed'";
}

std::string DeleteResultsBefore(const std::string& firstKeptDay, size_t limit) {
  return "delete from duplicacyresult where workdate<'" + db::SqlLiteralFor(DbDialect::kMySql, firstKeptDay) +
         "' order by workdate limit " + std::to_string(limit);
}

std::string EditionWindows(const std::string& edition) {
  // Grouped by both parts of the key: the server then reads one entry a window (a loose scan),
  // not every row of the day.
  return "select printwindow from duplicacycheck where editioncode=" + db::SqlNumber(edition) +
         " group by editioncode,printwindow";
}

std::string EditionName(const std::string& edition) {
  return "select description from editions where editioncode=" + db::SqlNumber(edition);
}

// The bytes go in as a hex literal x'..', two lowercase digits a byte, high half first, so byte
// 0xA3 becomes "a3". gramsize keeps the byte count that PagesHolding reads back.
std::string StorePageGrams(const std::string& edition, const std::string& page, const std::string& firstId,
                           int gramLength, const std::string& grams) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * grams.size());
  for (unsigned char c : grams) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return "replace into duplicacygrams(editioncode,pageno,firstid,gramlength,gramsize,grams,storydate) values "
         "(" +
         db::SqlNumber(edition) + "," + db::SqlNumber(page) + "," + db::SqlNumber(firstId) + "," +
         std::to_string(gramLength) + "," + std::to_string(grams.size()) + ",x'" + hex + "',now())";
}

std::string DeletePageGrams(const std::string& edition, const std::string& page) {
  return "delete from duplicacygrams where editioncode=" + db::SqlNumber(edition) +
         " and pageno=" + db::SqlNumber(page);
}

std::string PurgeGrams(const std::string& workDate, size_t limit) {
  return "delete from duplicacygrams where storydate <'" + db::SqlLiteralFor(DbDialect::kMySql, workDate) +
         " 04:00:00' limit " + std::to_string(limit);
}

// One answer row per page of the edition: its number and a string of '1' and '0', one per probe in
// probe order. A '1' means that every hash half found its bit set, or that the page has no
// matching grams row, or that the probe had no hashes.
std::string PagesHolding(const std::string& edition, int gramLength,
                         const std::vector<std::vector<uint64_t>>& probes, const std::string& firstId) {
  const std::string e = db::SqlNumber(edition);
  std::string flags;
  for (const std::vector<uint64_t>& hashes : probes) {
    std::string test = "g.pageno is null";
    if (!hashes.empty()) {
      test += " or (";
      bool first = true;
      for (uint64_t hash : hashes) {
        // Each 64-bit hash is tested as its low and then its high 32-bit half, and all tests are
        // joined by and.
        for (uint32_t half : {static_cast<uint32_t>(hash), static_cast<uint32_t>(hash >> 32)}) {
          // The byte tested is ((half>>3) & (gramsize-1)) counted from 1, and GramMask(half) picks
          // the bits tested in it: half 100 with gramsize 64 gives 12 & 63 = 12, so byte 13.
          test += std::string(first ? "" : " and ") + "(ascii(substring(g.grams,((" + std::to_string(half) +
                  ">>3)&(g.gramsize-1))+1,1))&" + std::to_string(GramMask(half)) + ")<>0";
          first = false;
        }
      }
      test += ")";
    } else {
      test += " or 1";
    }
    flags += (flags.empty() ? "" : ",") + ("if(" + test + ",'1','0')");
  }
  // With no probes, concat gets one empty string, so each page still comes back, with an empty
  // flag string.
  if (flags.empty()) flags = "''";
  // r takes each page's smallest row id, counting from firstId unless that is 0. Grams join only
  // when their firstid equals that id, so grams stored for earlier rows of the page count as
  // missing.
  return "select r.pageno,concat(" + flags +
         ") from (select pageno,min(id) f from duplicacycheck where editioncode=" + e +
         (db::SqlNumber(firstId) == "0" ? "" : " and id>=" + db::SqlNumber(firstId)) +
         " group by pageno) r left join duplicacygrams g on g.editioncode=" + e +
         " and g.pageno=r.pageno and g.firstid=r.f and g.gramlength=" + std::to_string(gramLength);
}

// One limited subquery per asked piece, tagged with its index n and joined by union all. Each
// finds the first row, by page and then box, whose matter holds the piece, within the asked pages
// (all pages when none are given), from the work day on, leaving out the piece's own box.
std::string FirstRowsIn(const std::string& edition, const std::string& page,
                        const std::vector<PagesToRead>& asked, const std::string& workDate) {
  const std::string since = StoredSince("duplicacycheck", workDate);
  std::string text;
  for (size_t n = 0; n < asked.size(); ++n) {
    const PagesToRead& a = asked[n];
    std::string pages;
    for (int32_t p : a.pages) pages += (pages.empty() ? "" : ",") + std::to_string(p);
    text += (n == 0 ? "(select " : " union all (select ") + std::to_string(n) +
            " n,pageno,BoxUniqueID from duplicacycheck where editioncode=" + db::SqlNumber(edition) +
            (pages.empty() ? "" : " and pageno in (" + pages + ")") + (since.empty() ? "" : " and " + since) +
            " and instr(Matter,'" +
            db::SqlLiteralFor(DbDialect::kMySql, a.piece) + "')<>0 and not (pageno=" + db::SqlNumber(page) +
            " and BoxUniqueID=" + db::SqlNumber(a.boxId) + ") order by pageno,BoxUniqueID limit 1)";
  }
  return text;
}

}  // namespace folio::dupcheck::sql
