/*
 * Writes a page's box texts, their fingerprints and, under MariaDB, a gram filter of the page into
 * the database. It also clears rows and fingerprints left from earlier work days or from earlier
 * stores of a page, and searches the stored text one piece per statement. StorePageRows does its
 * whole write inside one transaction, on a connection it opens itself; the purge and search
 * functions use the caller's connection. Row ids are read back after the insert and paired with
 * the rows by position, so the fingerprints are keyed by row id. Dead fingerprints are not removed
 * with their rows: later checks delete them in bounded steps.
 */
#include "plugin/dupcheck/matter.h"

#include <algorithm>
#include <array>

#include "plugin/db/login.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/fingerprints.h"
#include "plugin/dupcheck/page_grams.h"

namespace folio::dupcheck {

namespace {

// A no-data result counts as success, so a delete or purge that matches no rows does not fail the
// step. FindPieceLiteral tests codes itself, because there no data means no hit.
bool Succeeded(int16_t rc) {
  return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo || rc == db::kSqlNoData;
}

// The text as it is stored: no apostrophes, and nothing from a zero byte on (a literal ends there).
std::string StoredText(const std::string& text) {
  std::string matter = MatterOf(text);
  return matter.substr(0, matter.find('\0'));
}

// Rows of matter per insert statement: about a megabyte of text.
constexpr size_t kRowBytesPerStatement = 1 << 20;

}  // namespace

// Boxes shorter than kShortestStoredText are not stored at all. The guarantee is raised to at
// least kPrintLength + 1 before it picks the winnowing window, so every row of the page is
// winnowed with that one window. A false from the lambda at any step ends it at once with false.
bool StorePageRows(uint32_t edition, uint32_t page, const std::vector<BoxText>& boxes, int guarantee,
                   int gramLength) {
  const DbDialect& d = State().dialect;
  const std::string e = std::to_string(edition), p = std::to_string(page);
  const int window = WindowFor(std::max(guarantee, static_cast<int>(kPrintLength) + 1));
  std::vector<std::pair<std::string, std::string>> rows;  // (box id, matter)
  for (const BoxText& box : boxes) {
    if (box.length >= kShortestStoredText) rows.emplace_back(std::to_string(box.boxId), StoredText(box.text));
  }
  db::OwnConnection connection;
  if (!connection.open()) return false;
  // Two pages passed at once take neighbouring ranges of the table and can deadlock: the page that
  // gives way is stored again, whole.
  return db::RunTransaction(connection, [&] {
    // Each statement is destroyed right after its one execution, before the next is made on the
    // same connection.
    auto run = [&](const std::string& text, const char* cursor) {
      db::Statement statement(connection.handle(), cursor);
      return Succeeded(statement.Execute(text));
    };
    // The old rows' fingerprints stay, dead (every lookup reaches the rows through them, and these
    // rows are gone): the following checks delete them a step at a time by a range of their key.
    if (!run(sql::DeletePage(d, e, p), "C10")) return false;
    // The page's gram filter (MariaDB only: elsewhere short pieces are read by the literal statement).
    const bool grams = d == DbDialect::kMySql;
    // A page with no stored box still loses its old rows and, under MariaDB, its gram filter, and
    // nothing is inserted.
    if (rows.empty()) return !grams || run(sql::DeletePageGrams(e, p), "C10");
    // The rows in statements of about a megabyte, then their ids in the same order.
    for (size_t from = 0; from < rows.size();) {
      // Each batch takes at least one row, however long, then adds rows while the total stays
      // under the limit: rows of 600, 500 and 300 KB go in as [600] and then [500, 300].
      size_t to = from, bytes = 0;
      while (to < rows.size() && (to == from || bytes + rows[to].second.size() < kRowBytesPerStatement))
        bytes += rows[to++].second.size();
      if (!run(sql::InsertRows(d, e, p, {rows.begin() + from, rows.begin() + to}, window), "H20"))
        return false;
      from = to;
    }
    std::vector<RowPrints> prints;
    {
      db::Statement ids(connection.handle(), "H21");
      if (!Succeeded(ids.Execute(sql::PageRowIds(e, p)))) return false;
      std::string id;
      ids.BindText(1, &id, 21);
      // Ids are paired with rows by position, so PageRowIds must return them in insertion order.
      // Fetching stops at rows.size(), so extra ids are ignored; too few ids fail the count check
      // below.
      while (prints.size() < rows.size()) {
        int16_t rc = ids.Fetch();
        if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) break;
        prints.push_back({id, Winnow(rows[prints.size()].second, window)});
      }
    }
    if (prints.size() != rows.size()) return false;
    for (const std::string& text : InsertPrintStatements(d, e, p, prints)) {
      if (!run(text, "H22")) return false;
    }
    if (!grams) return true;
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(row.second);
    // The filter uses the clamped run length (4 to 16) and is keyed by the first row's id.
    const int length = GramLengthFor(gramLength);
    return run(sql::StorePageGrams(e, p, prints.front().rowId, length,
                                   PageGrams(texts, static_cast<size_t>(length))),
               "H23");
  });
}

// Each statement sits in its own scope, so it is finished before the next is made. No result is
// checked: a failing step leaves its rows for a later check. Other dialects purge all earlier days
// at once; MariaDB purges only `rows` of them.
void PurgeOldRows(void* connection, const std::string& workDate, size_t rows) {
  {
    db::Statement purge(connection, "C10");
    purge.Execute(State().dialect == DbDialect::kMySql ? sql::PurgeStep(workDate, rows)
                                                       : sql::Purge(State().dialect, workDate));
  }
  if (State().dialect == DbDialect::kMySql) {
    db::Statement purge(connection, "C10");
    purge.Execute(sql::PurgeGrams(workDate, kDeadRowsPerCheck));
  }
  DeleteDeadPrints(connection, kDeadRowsPerCheck);
  DeleteDeadPagePrints(connection, 1, kDeadPrintsPerCheck);
}

void DeleteDeadPagePrints(void* connection, size_t pages, size_t prints) {
  // All (edition, page, bound) triples are read before any delete, so the reading statement is
  // gone before the deletes run on the same connection. Each delete is limited to at most `prints`
  // fingerprints.
  std::vector<std::array<std::string, 3>> found;  // (edition, page, bound)
  {
    db::Statement read(connection, "C10");
    if (!Succeeded(read.Execute(sql::PagesWithDeadPrints(State().dialect, pages)))) return;
    std::array<std::string, 3> row;
    for (int c = 0; c < 3; ++c) read.BindText(c + 1, &row[c], 21);
    for (int16_t rc = read.Fetch(); rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; rc = read.Fetch())
      found.push_back(row);
  }
  for (const auto& [edition, page, bound] : found) {
    db::Statement remove(connection, "C10");
    remove.Execute(sql::DeletePagePrintsBelow(State().dialect, edition, page, bound, prints));
  }
}

void DeleteDeadPrints(void* connection, size_t rows) {
  // Ids are joined into one comma list, each passed through SqlNumber (7 and 9 give "7,9"), so a
  // single statement deletes them all. When nothing is found, no delete is run.
  std::string ids;
  {
    db::Statement read(connection, "C10");
    if (!Succeeded(read.Execute(sql::DeadRows(State().dialect, rows)))) return;
    std::string id;
    read.BindText(1, &id, 21);
    for (int16_t rc = read.Fetch(); rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; rc = read.Fetch())
      ids += (ids.empty() ? "" : ",") + db::SqlNumber(id);
  }
  if (ids.empty()) return;
  db::Statement remove(connection, "C10");
  remove.Execute(sql::DeletePrintsOf(ids));
}

bool FindPieceLiteral(void* connection, const SearchRequest& request, size_t box, const Piece& piece,
                      Hit* hit) {
  const BoxText& text = request.boxes[box];
  db::Statement search(connection, "C11");
  int16_t rc = search.Execute(sql::SearchPiece(State().dialect, std::to_string(request.edition),
                                               std::to_string(request.page), std::to_string(text.boxId),
                                               piece.text, piece.remainder));
  // Here no data from Execute is a miss, unlike Succeeded. *hit is written only after a row was
  // fetched, so it stays untouched on a miss.
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
  Hit found;
  search.BindText(1, &found.edition, db::kEditionNameBuffer);
  search.BindText(2, &found.pageNo, 6);
  search.Bind(3, &found.boxId);
  rc = search.Fetch();
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
  found.box = box;
  found.piece = piece.index;
  found.shown = TrimForDisplay(piece);
  *hit = std::move(found);
  return true;
}

std::vector<Hit> SearchLiteral(void* connection, const SearchRequest& request) {
  std::vector<Hit> hits;
  for (size_t b = 0; b < request.boxes.size(); ++b) {
    const BoxText& box = request.boxes[b];
    // The cast compares the size_t length with the int bound as signed numbers, so a negative
    // minLength does not turn into a huge bound. Hits come in box order, then piece order.
    if (static_cast<long>(box.length) <= request.minLength) continue;
    for (const Piece& piece : CutPieces(box.text, request.minLength, request.maxLength)) {
      Hit hit;
      if (FindPieceLiteral(connection, request, b, piece, &hit)) hits.push_back(std::move(hit));
    }
  }
  return hits;
}

}  // namespace folio::dupcheck
