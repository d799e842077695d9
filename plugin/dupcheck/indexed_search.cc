// The duplicate search through the index of stored matter (gram_index.h): one statement for the
// edition's rows, a few for the grams of the whole page, a few for the candidate rows' texts; the
// candidates are then compared with the pieces here.
//
// For each residue of a piece, two of its grams are asked for together when it has two: the
// database returns only the rows holding both at the right distance, which leaves few candidates
// even for grams that stand everywhere. A residue with one gram (or only a prefix near the end of a
// short piece) asks for that one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "plugin/db/login.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/gram_index.h"
#include "plugin/dupcheck/matter.h"

namespace folio::dupcheck {

namespace {

// Lookups and ids per statement: short enough for every server's limits on list length.
constexpr size_t kLookupsPerStatement = 500;
constexpr size_t kIdsPerStatement = 500;

bool Fetched(int16_t rc) { return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; }

struct StoredRow {
  int32_t pageNo = 0;
  int64_t boxId = 0;
};

struct PagePiece {
  size_t box = 0;
  Piece piece;
};

// Where to look for one residue of one piece: grams in [first, last] at `offset` in the piece, and
// when `paired`, also the gram `second` at `offset + distance`.
struct Lookup {
  uint64_t first = 0, last = 0;
  size_t piece = 0;
  uint32_t offset = 0;
  bool paired = false;
  uint64_t second = 0;
  int32_t distance = 0;
};

// A place where a piece may stand: the row and the piece's first character in its text.
struct Candidate {
  size_t piece = 0;
  int64_t row = 0;
  uint32_t start = 0;
};

int64_t ToId(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }
std::string Stored(uint64_t gram) { return std::to_string(StoredGram(gram)); }

// The edition's rows by id; false when they cannot be read.
bool ReadRows(void* connection, const std::string& edition, std::unordered_map<int64_t, StoredRow>* rows) {
  db::Statement s(connection, "C12");
  if (!Fetched(s.Execute(sql::EditionRows(edition)))) return false;
  std::string id, box;
  int32_t pageNo = 0;
  s.BindText(1, &id, 21);
  s.Bind(2, &pageNo);
  s.BindText(3, &box, 21);
  while (Fetched(s.Fetch())) (*rows)[ToId(id)] = {pageNo, ToId(box)};
  return true;
}

// For each residue of the piece: its whole grams, the least frequent on the page itself first (a
// fair guess at the least frequent in the day), paired with the next; or the one gram or prefix.
void PlanLookups(const std::string& text, size_t piece, const std::unordered_map<uint64_t, int>& onPage,
                 std::vector<Lookup>* lookups) {
  for (size_t r = 0; r < kGramStep && r < text.size(); ++r) {
    std::vector<std::pair<int, size_t>> whole;  // (frequency on the page, position)
    for (size_t pos = r; pos + kGramLength <= text.size(); pos += kGramStep) {
      auto it = onPage.find(GramAt(text, pos));
      whole.emplace_back(it == onPage.end() ? 0 : it->second, pos);
    }
    std::sort(whole.begin(), whole.end());
    Lookup l;
    l.piece = piece;
    if (whole.empty()) {
      auto [first, last] = PrefixRange(std::string_view(text).substr(r));
      l.first = first, l.last = last, l.offset = static_cast<uint32_t>(r);
    } else {
      l.offset = static_cast<uint32_t>(whole[0].second);
      l.first = l.last = GramAt(text, whole[0].second);
      if (whole.size() > 1) {
        l.paired = true;
        l.second = GramAt(text, whole[1].second);
        l.distance = static_cast<int32_t>(whole[1].second) - static_cast<int32_t>(whole[0].second);
      }
    }
    lookups->push_back(l);
  }
}

// Runs a statement that answers (lookup number, row, position of the lookup's first gram).
void ReadMatches(void* connection, const std::string& text, const std::vector<Lookup>& lookups,
                 std::vector<Candidate>* candidates) {
  db::Statement s(connection, "C13");
  if (!Fetched(s.Execute(text))) return;
  std::string row;
  int32_t n = 0, pos = 0;
  s.Bind(1, &n);
  s.BindText(2, &row, 21);
  s.Bind(3, &pos);
  while (Fetched(s.Fetch())) {
    if (n < 0 || static_cast<size_t>(n) >= lookups.size()) continue;
    const Lookup& l = lookups[static_cast<size_t>(n)];
    if (static_cast<uint32_t>(pos) < l.offset) continue;
    candidates->push_back({l.piece, ToId(row), static_cast<uint32_t>(pos) - l.offset});
  }
}

// Every (piece, row, start) the lookups find.
std::vector<Candidate> FindCandidates(void* connection, const std::string& edition,
                                      const std::vector<Lookup>& lookups) {
  const std::string e = db::SqlNumber(edition);
  std::vector<size_t> paired, single;
  for (size_t i = 0; i < lookups.size(); ++i) (lookups[i].paired ? paired : single).push_back(i);
  std::vector<Candidate> candidates;
  for (size_t from = 0; from < paired.size(); from += kLookupsPerStatement) {
    size_t to = std::min(paired.size(), from + kLookupsPerStatement);
    std::string pairs;
    for (size_t i = from; i < to; ++i) {
      const Lookup& l = lookups[paired[i]];
      pairs += i == from ? "select " + std::to_string(paired[i]) + " n," + Stored(l.first) + " g1," +
                               Stored(l.second) + " g2," + std::to_string(l.distance) + " d"
                         : " union all select " + std::to_string(paired[i]) + "," + Stored(l.first) + "," +
                               Stored(l.second) + "," + std::to_string(l.distance);
    }
    // NOTE: straight_join keeps MariaDB from starting at a gram table: the list leads, each of its
    // grams is found by the key, and the second gram is checked by the whole key.
    ReadMatches(connection,
                "select straight_join q.n,a.checkid,a.pos from (" + pairs +
                    ") q join duplicacygram a on a.editioncode=" + e +
                    " and a.gram=q.g1 join duplicacygram b on b.editioncode=" + e +
                    " and b.gram=q.g2 and b.checkid=a.checkid and b.pos=a.pos+q.d",
                lookups, &candidates);
  }
  // Single grams and prefixes are asked for as constant ranges (a range joined to a list would make
  // the server read the whole edition for each), and the answers matched to the lookups here.
  for (size_t from = 0; from < single.size(); from += kLookupsPerStatement) {
    size_t to = std::min(single.size(), from + kLookupsPerStatement);
    std::string where;
    for (size_t i = from; i < to; ++i) {
      const Lookup& l = lookups[single[i]];
      if (i > from) where += " or ";
      where += l.first == l.last ? "gram=" + Stored(l.first)
                                 : "gram between " + Stored(l.first) + " and " + Stored(l.last);
    }
    db::Statement s(connection, "C13");
    if (!Fetched(s.Execute(sql::GramsIn(edition, where)))) continue;
    std::string gram, row;
    int32_t pos = 0;
    s.BindText(1, &gram, 24);
    s.BindText(2, &row, 21);
    s.Bind(3, &pos);
    std::vector<std::pair<int64_t, std::pair<int64_t, uint32_t>>> found;  // (stored gram, (row, pos))
    while (Fetched(s.Fetch())) {
      found.push_back({std::strtoll(gram.c_str(), nullptr, 10), {ToId(row), static_cast<uint32_t>(pos)}});
    }
    std::sort(found.begin(), found.end());
    for (size_t i = from; i < to; ++i) {
      const Lookup& l = lookups[single[i]];
      auto it = std::lower_bound(found.begin(), found.end(),
                                 std::pair(StoredGram(l.first), std::pair(INT64_MIN, 0u)));
      for (; it != found.end() && it->first <= StoredGram(l.last); ++it) {
        if (it->second.second < l.offset) continue;
        candidates.push_back({l.piece, it->second.first, it->second.second - l.offset});
      }
    }
  }
  return candidates;
}

// The stored texts of the rows.
std::unordered_map<int64_t, std::string> ReadTexts(void* connection, const std::vector<int64_t>& ids) {
  std::unordered_map<int64_t, std::string> texts;
  for (size_t from = 0; from < ids.size(); from += kIdsPerStatement) {
    size_t to = std::min(ids.size(), from + kIdsPerStatement);
    std::string list;
    for (size_t i = from; i < to; ++i) list += (i > from ? "," : "") + std::to_string(ids[i]);
    db::Statement s(connection, "C14");
    if (!Fetched(s.Execute(sql::MatterOfRows(list)))) continue;
    std::string id;
    s.BindText(1, &id, 21);
    while (Fetched(s.Fetch())) {
      std::string text;
      if (s.GetLongText(2, &text)) texts[ToId(id)] = std::move(text);
    }
  }
  return texts;
}

}  // namespace

std::vector<Hit> SearchIndexed(void* connection, const SearchRequest& request) {
  std::vector<PagePiece> pieces;
  for (size_t b = 0; b < request.boxes.size(); ++b) {
    const BoxText& box = request.boxes[b];
    if (static_cast<long>(box.length) <= request.minLength) continue;
    for (Piece& piece : CutPieces(box.text, request.minLength, request.maxLength))
      pieces.push_back({b, std::move(piece)});
  }
  if (pieces.empty()) return {};

  const std::string edition = std::to_string(request.edition);
  // The literal statement joins the edition's description: without it nothing is found.
  std::string editionName;
  {
    db::Statement s(connection, "C12");
    if (!Fetched(s.Execute(sql::EditionName(edition)))) return {};
    s.BindText(1, &editionName, db::kEditionNameBuffer);
    if (!Fetched(s.Fetch())) return {};
  }
  std::unordered_map<int64_t, StoredRow> rows;
  if (!ReadRows(connection, edition, &rows)) return {};

  // Pieces too short for the index, or holding a zero byte, go by their own statement.
  auto indexable = [](const Piece& p) {
    return p.text.size() >= kGramStep && p.text.find('\0') == std::string::npos;
  };
  std::unordered_map<uint64_t, int> onPage;
  for (const PagePiece& p : pieces) {
    const std::string& t = p.piece.text;
    for (size_t pos = 0; pos + kGramLength <= t.size(); ++pos) ++onPage[GramAt(t, pos)];
  }
  std::vector<Lookup> lookups;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (indexable(pieces[i].piece)) PlanLookups(pieces[i].piece.text, i, onPage, &lookups);
  }
  std::vector<Candidate> candidates;
  const int32_t ownPage = static_cast<int32_t>(request.page);
  for (const Candidate& c : FindCandidates(connection, edition, lookups)) {
    auto row = rows.find(c.row);
    if (row == rows.end()) continue;  // stored after the rows were read
    if (row->second.pageNo == ownPage && row->second.boxId == request.boxes[pieces[c.piece].box].boxId)
      continue;
    candidates.push_back(c);
  }
  std::vector<int64_t> ids;
  for (const Candidate& c : candidates) ids.push_back(c.row);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const std::unordered_map<int64_t, std::string> texts = ReadTexts(connection, ids);

  // Per piece, the first row holding it in the order of page number and box id.
  std::map<size_t, StoredRow> first;
  for (const Candidate& c : candidates) {
    auto text = texts.find(c.row);
    if (text == texts.end()) continue;
    const std::string& piece = pieces[c.piece].piece.text;
    const std::string& stored = text->second;
    if (c.start + piece.size() > stored.size() ||
        std::memcmp(stored.data() + c.start, piece.data(), piece.size()) != 0) {
      continue;
    }
    const StoredRow& row = rows.at(c.row);
    auto [it, added] = first.emplace(c.piece, row);
    if (!added && std::pair(row.pageNo, row.boxId) < std::pair(it->second.pageNo, it->second.boxId))
      it->second = row;
  }

  std::vector<Hit> hits;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PagePiece& p = pieces[i];
    if (!indexable(p.piece)) {
      Hit hit;
      if (FindPieceLiteral(connection, request, p.box, p.piece, &hit)) hits.push_back(std::move(hit));
      continue;
    }
    auto found = first.find(i);
    if (found == first.end()) continue;
    Hit hit;
    hit.box = p.box;
    hit.piece = p.piece.index;
    hit.shown = TrimForDisplay(p.piece);
    hit.edition = editionName;
    hit.pageNo = std::to_string(found->second.pageNo).substr(0, 5);
    hit.boxId = static_cast<int32_t>(found->second.boxId);
    hits.push_back(std::move(hit));
  }
  return hits;
}

}  // namespace folio::dupcheck
