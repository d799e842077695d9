// The duplicate search through the fingerprints of stored matter (fingerprints.h): one statement for
// the windows the edition's rows were stored with, a few for the fingerprints of the whole page
// that answer each candidate's page, box and text at the place found; the candidates are then
// compared with the pieces here, byte for byte.
//
// A piece at least as long as the guarantee of every row of the edition is asked for by one of the
// fingerprints of its own windows, which every row holding it has kept at the same place: one with
// the 8 characters before and after it where the piece holds them, found by the whole key. Under
// MariaDB a shorter piece (or any piece while rows stored without fingerprints remain) is looked
// for by the literal condition in the rows of the pages whose gram filters (page_grams.h) say they
// may hold it, and of every page without a filter for its rows; under the other servers by the
// literal statement.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "plugin/db/login.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/dupcheck/check_sql.h"
#include "plugin/dupcheck/fingerprints.h"
#include "plugin/dupcheck/matter.h"
#include "plugin/dupcheck/page_grams.h"

namespace folio::dupcheck {

namespace {

// Lookups per statement: short enough for every server's limits.
constexpr size_t kLookupsPerStatement = 500;
// Pieces looked for through the pages' gram filters in one statement.
constexpr size_t kScannedPerStatement = 100;

bool Fetched(int16_t rc) { return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; }

// A box of the edition, in the order the literal statement returns its rows.
struct StoredBox {
  int32_t pageNo = 0;
  int64_t boxId = 0;
  bool operator<(const StoredBox& o) const { return std::pair(pageNo, boxId) < std::pair(o.pageNo, o.boxId); }
};

struct PagePiece {
  size_t box = 0;
  Piece piece;
};

// Where to look for a piece: the fingerprint `first` at `offset` in the piece with the hashes of
// its context where the piece holds it (else 0).
struct Lookup {
  size_t piece = 0;
  int32_t first = 0;
  uint32_t offset = 0;
  int32_t before = 0, after = 0;
};

int64_t ToId(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The windows the edition's rows were stored with; false when they cannot be read. *unprinted
// tells whether some rows have no fingerprints.
bool ReadWindows(void* connection, const std::string& edition, std::set<int32_t>* windows, bool* unprinted) {
  db::Statement s(connection, "C12");
  if (!Fetched(s.Execute(sql::EditionWindows(edition)))) return false;
  int32_t window = 0;
  s.Bind(1, &window);
  while (Fetched(s.Fetch())) {
    if (window < 1)
      *unprinted = true;
    else
      windows->insert(window);
  }
  return true;
}

// The fingerprints every row stored with `window` keeps wherever it holds the text: the smallest
// of each of the text's windows, by position, as stored.
std::map<uint32_t, int32_t> GuaranteedPrints(const std::string& text, int window) {
  const std::vector<int64_t> hashes = PrintHashes(text);
  std::map<uint32_t, int32_t> prints;
  for (uint32_t pos : WindowMinima(hashes, window)) prints.emplace(pos, Stored(hashes[pos]));
  return prints;
}

// A fingerprint with the context the piece holds of it, as one number for counting on the page.
uint64_t SeekKey(int32_t hash, int32_t before, int32_t after) {
  auto bits = [](int32_t v) { return uint64_t{static_cast<uint32_t>(v)}; };
  return (bits(hash) * 1000003 + bits(before)) * 1000003 + bits(after);
}

// The lookup of one piece for the rows of one window: of its guaranteed fingerprints, one that
// the piece holds the context before of, and after as well where it can (the key then finds a run
// of up to 20 characters), the least frequent on the page among those (a fair guess at the least
// frequent in the day).
Lookup PlanLookup(size_t piece, const std::string& text, const std::map<uint32_t, int32_t>& prints,
                  const std::unordered_map<uint64_t, int>& onPage) {
  std::vector<std::tuple<int, int, uint32_t>> ranked;  // (context missing, frequency, position)
  for (const auto& [pos, hash] : prints) {
    const int32_t before = HashBefore(text, pos), after = HashAfter(text, pos);
    ranked.emplace_back((before == 0 ? 2 : 0) + (after == 0 ? 1 : 0), onPage.at(SeekKey(hash, before, after)),
                        pos);
  }
  const uint32_t pos = std::get<2>(*std::min_element(ranked.begin(), ranked.end()));
  return {piece, prints.at(pos), pos, HashBefore(text, pos), HashAfter(text, pos)};
}

// Runs the lookups: a list joined to the fingerprints by as much of the key as the pieces hold,
// and to the rows, for each candidate's box and its text where the piece would stand (only those
// the server finds equal to the piece, so that a run common in the day is not sent back from
// every box). Calls found(piece, box) for every candidate whose text is the piece's, byte for
// byte.
// Rows of earlier work days that the purge has not reached yet, passed over by the search: the
// work day, and the least id of its rows (below it only earlier days' rows stand). Empty when no
// such rows are left, as on every check of a day after its first few.
struct EarlierRows {
  std::string workDate;
  std::string firstId = "0";
};

template <typename Found>
void RunLookups(void* connection, const std::string& edition, const std::vector<PagePiece>& pieces,
                const std::vector<Lookup>& lookups, const EarlierRows& earlier, Found found) {
  const std::string since = sql::StoredSince("r", earlier.workDate);
  // The fingerprints of the earlier days' rows are passed over by their key (their ids are below the
  // day's first), so that those rows are not read only to be passed over.
  const std::string fromId = earlier.workDate.empty() ? "" : " and a.checkid>=" + db::SqlNumber(earlier.firstId);
  const std::string e = db::SqlNumber(edition);
  // Every lookup holds the context before its fingerprint (the others go by the gram filters).
  enum Kind { kWhole, kBefore };
  std::vector<size_t> kinds[2];
  for (size_t i = 0; i < lookups.size(); ++i) kinds[lookups[i].after == 0 ? kBefore : kWhole].push_back(i);
  // NOTE: straight_join keeps MariaDB from starting at a table: the list leads, each fingerprint is
  // found by the key, and the row read by its id.
  static const char* const kJoins[] = {" and a.printhash=q.h and a.hashbefore=q.hb and a.hashafter=q.ha",
                                       " and a.printhash=q.h and a.hashbefore=q.hb"};
  for (int kind : {kWhole, kBefore}) {
    const std::vector<size_t>& ids = kinds[kind];
    for (size_t from = 0; from < ids.size(); from += kLookupsPerStatement) {
      size_t to = std::min(ids.size(), from + kLookupsPerStatement);
      std::string list;
      for (size_t i = from; i < to; ++i) {
        const Lookup& l = lookups[ids[i]];
        const int64_t values[] = {static_cast<int64_t>(ids[i]),
                                  l.first,
                                  l.before,
                                  l.after,
                                  l.offset,
                                  static_cast<int64_t>(pieces[l.piece].piece.text.size())};
        static const char* const kNames[] = {" n", " h", " hb", " ha", " o", " l"};
        list += i == from ? "select " : " union all select ";
        for (size_t v = 0; v < 6; ++v)
          list += (v > 0 ? "," : "") + std::to_string(values[v]) + (i == from ? kNames[v] : "");
        list += ",'" + db::SqlLiteralFor(DbDialect::kMySql, pieces[l.piece].piece.text) +
                (i == from ? "' t" : "'");
      }
      db::Statement s(connection, "C13");
      const std::string text =
          "select straight_join q.n,r.pageno,r.BoxUniqueID,substring(r.Matter,a.pos-q.o+1,q.l) from (" +
          list + ") q join duplicacyprint a on a.editioncode=" + e + kJoins[kind] + fromId +
          " join duplicacycheck r on r.id=a.checkid and r.pageno=a.pageno where a.pos>=q.o and " +
          (since.empty() ? "" : since + " and ") + "substring(r.Matter,a.pos-q.o+1,q.l)=q.t collate latin1_bin";
      if (!Fetched(s.Execute(text))) continue;
      int32_t n = 0, pageNo = 0;
      std::string box;
      s.Bind(1, &n);
      s.Bind(2, &pageNo);
      s.BindText(3, &box, 21);
      while (Fetched(s.Fetch())) {
        if (n < 0 || static_cast<size_t>(n) >= lookups.size()) continue;
        const size_t piece = lookups[static_cast<size_t>(n)].piece;
        std::string stored;
        if (!s.GetLongText(4, &stored) || stored != pieces[piece].piece.text) continue;
        found(piece, StoredBox{pageNo, ToId(box)});
      }
    }
  }
}

// The first other box holding each of the pieces by the literal condition, in the order of page
// and box: the pages that may hold each piece by their gram filters (one reading of the edition's
// filters for the pieces of a statement), then the literal condition in only those pages' rows.
void FirstHolding(void* connection, const std::string& edition, const SearchRequest& request,
                  const std::vector<PagePiece>& pieces, const std::vector<size_t>& scanned,
                  const EarlierRows& earlier, std::map<size_t, StoredBox>* first) {
  const int gramLength = GramLengthFor(request.minLength);
  for (size_t from = 0; from < scanned.size(); from += kScannedPerStatement) {
    const size_t to = std::min(scanned.size(), from + kScannedPerStatement);
    std::vector<std::vector<uint64_t>> probes;
    // A literal ends at a zero byte: a piece holding one is looked for up to it.
    for (size_t i = from; i < to; ++i) {
      const std::string& text = pieces[scanned[i]].piece.text;
      probes.push_back(
          PieceGrams(std::string_view(text).substr(0, text.find('\0')), static_cast<size_t>(gramLength)));
    }
    std::vector<sql::PagesToRead> asked(to - from);
    {
      db::Statement s(connection, "C11");
      if (!Fetched(s.Execute(sql::PagesHolding(edition, gramLength, probes, earlier.firstId)))) continue;
      int32_t pageNo = 0;
      std::string flags;
      s.Bind(1, &pageNo);
      s.BindText(2, &flags, static_cast<int>(asked.size()) + 1);
      while (Fetched(s.Fetch())) {
        for (size_t i = 0; i < asked.size() && i < flags.size(); ++i)
          if (flags[i] == '1') asked[i].pages.push_back(pageNo);
      }
    }
    // Only the pieces that some page may hold, each with its pages.
    std::vector<size_t> which;
    std::vector<sql::PagesToRead> read;
    for (size_t i = 0; i < asked.size(); ++i) {
      if (asked[i].pages.empty()) continue;
      const PagePiece& p = pieces[scanned[from + i]];
      asked[i].boxId = std::to_string(request.boxes[p.box].boxId);
      asked[i].piece = p.piece.text;
      which.push_back(scanned[from + i]);
      read.push_back(std::move(asked[i]));
    }
    if (read.empty()) continue;
    db::Statement s(connection, "C11");
    if (!Fetched(s.Execute(sql::FirstRowsIn(edition, std::to_string(request.page), read, earlier.workDate))))
      continue;
    int32_t n = 0, pageNo = 0;
    std::string box;
    s.Bind(1, &n);
    s.Bind(2, &pageNo);
    s.BindText(3, &box, 21);
    while (Fetched(s.Fetch())) {
      if (n >= 0 && static_cast<size_t>(n) < which.size())
        first->emplace(which[static_cast<size_t>(n)], StoredBox{pageNo, ToId(box)});
    }
  }
}

// Under MariaDB, whether rows of days before the request's work day are still stored, and if so
// the least id of the day's rows; false when none of the day's rows are stored either (nothing can
// be found then).
bool FindEarlierRows(void* connection, const SearchRequest& request, EarlierRows* earlier) {
  if (State().dialect != DbDialect::kMySql || request.workDate.empty()) return true;
  {
    db::Statement s(connection, "C12");
    if (!Fetched(s.Execute(sql::EarlierRowsLeft(request.workDate))) || !Fetched(s.Fetch())) return true;
  }
  db::Statement s(connection, "C12");
  std::string id;
  if (!Fetched(s.Execute(sql::FirstIdOfDay(request.workDate)))) return true;
  s.BindText(1, &id, 21);
  if (!Fetched(s.Fetch()) || id.empty()) return false;
  earlier->workDate = request.workDate;
  earlier->firstId = id;
  return true;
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

  EarlierRows earlier;
  if (!FindEarlierRows(connection, request, &earlier)) return {};
  const std::string edition = std::to_string(request.edition);
  // The literal statement joins the edition's description: without it nothing is found.
  std::string editionName;
  {
    db::Statement s(connection, "C12");
    if (!Fetched(s.Execute(sql::EditionName(edition)))) return {};
    s.BindText(1, &editionName, db::kEditionNameBuffer);
    if (!Fetched(s.Fetch())) return {};
  }
  // A piece goes by its fingerprints only when it is as long as the longest guarantee among the
  // edition's rows, and every row has fingerprints.
  std::set<int32_t> windows;
  bool unprinted = false;
  if (!ReadWindows(connection, edition, &windows, &unprinted)) return {};
  const size_t longestGuarantee = windows.empty() ? 0 : static_cast<size_t>(GuaranteeOf(*windows.rbegin()));
  auto byPrints = [&](const Piece& p) {
    return !unprinted && p.text.size() >= longestGuarantee && p.text.size() >= kPrintLength &&
           p.text.find('\0') == std::string::npos;
  };

  std::vector<std::vector<std::map<uint32_t, int32_t>>> prints(pieces.size());  // per piece, per window
  std::unordered_map<uint64_t, int> onPage;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!byPrints(pieces[i].piece)) continue;
    for (int32_t w : windows) {
      prints[i].push_back(GuaranteedPrints(pieces[i].piece.text, w));
      const std::string& text = pieces[i].piece.text;
      for (const auto& [pos, hash] : prints[i].back())
        ++onPage[SeekKey(hash, HashBefore(text, pos), HashAfter(text, pos))];
    }
  }
  std::vector<Lookup> lookups;
  std::vector<size_t> byLiteral;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!byPrints(pieces[i].piece)) {
      byLiteral.push_back(i);
      continue;
    }
    // A piece none of whose guaranteed fingerprints has the context before it in the piece (one
    // shorter than a whole piece) goes by the gram filters: found by its fingerprint alone, it
    // would read every row of a common one.
    std::vector<Lookup> own;
    for (const auto& perWindow : prints[i])
      own.push_back(PlanLookup(i, pieces[i].piece.text, perWindow, onPage));
    if (std::any_of(own.begin(), own.end(), [](const Lookup& l) { return l.before == 0; })) {
      byLiteral.push_back(i);
    } else {
      lookups.insert(lookups.end(), own.begin(), own.end());
    }
  }

  // Per piece, the first box holding it in the order of page number and box id.
  std::map<size_t, StoredBox> first;
  const int32_t ownPage = static_cast<int32_t>(request.page);
  auto found = [&](size_t piece, const StoredBox& box) {
    if (box.pageNo == ownPage && box.boxId == request.boxes[pieces[piece].box].boxId) return;
    auto [it, added] = first.emplace(piece, box);
    if (!added && box < it->second) it->second = box;
  };
  RunLookups(connection, edition, pieces, lookups, earlier, found);

  // The pieces the fingerprints cannot promise to find (and those holding a zero byte, looked for up
  // to it as the literal statement does): under MariaDB the literal condition in the pages the gram
  // filters point to; under the other servers the literal statement itself.
  std::set<size_t> byStatement;
  std::vector<size_t> scanned;
  for (size_t i : byLiteral) {
    if (State().dialect != DbDialect::kMySql) {
      byStatement.insert(i);
    } else {
      scanned.push_back(i);
    }
  }
  FirstHolding(connection, edition, request, pieces, scanned, earlier, &first);

  std::vector<Hit> hits;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PagePiece& p = pieces[i];
    if (byStatement.count(i) != 0) {
      Hit hit;
      if (FindPieceLiteral(connection, request, p.box, p.piece, &hit)) hits.push_back(std::move(hit));
      continue;
    }
    auto at = first.find(i);
    if (at == first.end()) continue;
    Hit hit;
    hit.box = p.box;
    hit.piece = p.piece.index;
    hit.shown = TrimForDisplay(p.piece);
    hit.edition = editionName;
    hit.pageNo = std::to_string(at->second.pageNo).substr(0, 5);
    hit.boxId = static_cast<int32_t>(at->second.boxId);
    hits.push_back(std::move(hit));
  }
  return hits;
}

}  // namespace folio::dupcheck
