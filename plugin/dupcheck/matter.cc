#include "plugin/dupcheck/matter.h"

#include "plugin/db/login.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/gram_index.h"

namespace folio::dupcheck {

namespace {

bool Succeeded(int16_t rc) {
  return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo || rc == db::kSqlNoData;
}

// The text as it is stored: no apostrophes, and nothing from a zero byte on (a literal ends there).
std::string StoredText(const std::string& text) {
  std::string matter = MatterOf(text);
  return matter.substr(0, matter.find('\0'));
}

}  // namespace

bool StorePageRows(uint32_t edition, uint32_t page, const std::vector<BoxText>& boxes) {
  const DbDialect& d = State().dialect;
  const std::string e = std::to_string(edition), p = std::to_string(page);
  db::OwnConnection connection;
  if (!connection.open()) return false;
  // Two pages passed at once take neighbouring ranges of the table and can deadlock: the page that
  // gives way is stored again, whole.
  return db::RunTransaction(connection.handle(), [&] {
    {
      db::Statement remove(connection.handle(), "C10");
      if (!Succeeded(remove.Execute(sql::DeletePage(d, e, p)))) return false;
    }
    for (const BoxText& box : boxes) {
      if (box.length < kShortestStoredText) continue;
      const std::string matter = StoredText(box.text);
      const std::string boxId = std::to_string(box.boxId);
      {
        db::Statement insert(connection.handle(), "H20");
        if (!Succeeded(insert.Execute(sql::InsertRow(d, e, p, boxId, matter)))) return false;
      }
      std::string rowId;
      {
        db::Statement id(connection.handle(), "H21");
        if (!Succeeded(id.Execute(sql::LastRowId(d)))) return false;
        id.BindText(1, &rowId, 21);
        int16_t rc = id.Fetch();
        if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
      }
      for (const std::string& text : InsertGramStatements(d, e, rowId, GramsOf(matter))) {
        db::Statement grams(connection.handle(), "H22");
        if (!Succeeded(grams.Execute(text))) return false;
      }
    }
    return true;
  });
}

void PurgeOldRows(void* connection, const std::string& workDate) {
  db::Statement purge(connection, "C10");
  purge.Execute(sql::Purge(State().dialect, workDate));
}

bool FindPieceLiteral(void* connection, const SearchRequest& request, size_t box, const Piece& piece,
                      Hit* hit) {
  const BoxText& text = request.boxes[box];
  db::Statement search(connection, "C11");
  int16_t rc = search.Execute(sql::SearchPiece(State().dialect, std::to_string(request.edition),
                                               std::to_string(request.page), std::to_string(text.boxId),
                                               piece.text, piece.remainder));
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
    if (static_cast<long>(box.length) <= request.minLength) continue;
    for (const Piece& piece : CutPieces(box.text, request.minLength, request.maxLength)) {
      Hit hit;
      if (FindPieceLiteral(connection, request, b, piece, &hit)) hits.push_back(std::move(hit));
    }
  }
  return hits;
}

}  // namespace folio::dupcheck
