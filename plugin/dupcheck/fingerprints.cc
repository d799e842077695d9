/*
 * Turns stored matter into winnowed fingerprints and into the statements that store them.
 * PrintHashes hashes every run of kPrintLength characters through Mix, WindowMinima picks each
 * window's smallest with a deque of rising hashes, and Winnow keeps each picked position once,
 * with its hash folded to 32 bits and the hashes of its context. InsertPrintStatements then packs
 * the prints of a page's rows into multi-row inserts, split every perStatement prints, in the form
 * the dialect accepts.
 */
#include "plugin/dupcheck/fingerprints.h"

#include <algorithm>
#include <deque>

#include "plugin/db/sql_text.h"

namespace folio::dupcheck {

namespace {

// A strong mix of up to 8 characters, so that the smallest of a window is no more likely to be a
// common run than a rare one.
int64_t Mix(std::string_view text, size_t pos, size_t length) {
  uint64_t x = length;
  // Characters are packed one per byte, first highest; with 8 characters the starting length is
  // shifted out entirely, so it only tells shorter runs apart.
  for (size_t i = 0; i < length; ++i) x = x << 8 | static_cast<unsigned char>(text[pos + i]);
  x += 0x9E3779B97F4A7C15u;
  // Each xor-shift and multiply spreads every input bit over the whole word.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  x ^= x >> 31;
  return static_cast<int64_t>(x);
}

}  // namespace

int64_t PrintHashAt(std::string_view text, size_t pos) { return Mix(text, pos, kPrintLength); }

int32_t HashBefore(std::string_view text, size_t pos) {
  // The context before needs kContextLength whole characters: pos 5 gives 0, pos 8 hashes
  // characters 0 to 7.
  return pos >= kContextLength ? Stored(Mix(text, pos - kContextLength, kContextLength)) : 0;
}

int32_t HashAfter(std::string_view text, size_t pos) {
  const size_t from = pos + kPrintLength;
  // The context after starts past the fingerprint: in a 20-character text, pos 8 hashes characters
  // 12 to 19, while pos 9 would need character 20 and gives 0.
  return from + kContextLength <= text.size() ? Stored(Mix(text, from, kContextLength)) : 0;
}

std::vector<int64_t> PrintHashes(std::string_view text) {
  std::vector<int64_t> hashes;
  // A text of fewer than kPrintLength characters has no hash; one of exactly 4 has one.
  if (text.size() < kPrintLength) return hashes;
  hashes.reserve(text.size() - kPrintLength + 1);
  for (size_t pos = 0; pos + kPrintLength <= text.size(); ++pos) hashes.push_back(PrintHashAt(text, pos));
  return hashes;
}

std::vector<uint32_t> WindowMinima(const std::vector<int64_t>& hashes, int window) {
  std::vector<uint32_t> minima;
  if (window < 1 || hashes.size() < static_cast<size_t>(window)) return minima;
  const size_t w = static_cast<size_t>(window);
  minima.reserve(hashes.size() - w + 1);
  // Positions whose hash is smaller than every hash after them in the window, front the smallest.
  std::deque<uint32_t> rising;
  for (size_t i = 0; i < hashes.size(); ++i) {
    while (!rising.empty() && hashes[rising.back()] >= hashes[i]) rising.pop_back();
    rising.push_back(static_cast<uint32_t>(i));
    // At most one position leaves the window per step; with w = 3, position 0 drops out at i = 3.
    if (rising.front() + w <= i) rising.pop_front();
    // The first whole window ends at i = w - 1.
    if (i + 1 >= w) minima.push_back(rising.front());
  }
  return minima;
}

std::vector<Print> Winnow(std::string_view text, int window) {
  const std::vector<int64_t> hashes = PrintHashes(text);
  std::vector<Print> prints;
  for (uint32_t pos : WindowMinima(hashes, window)) {
    // The picked positions never go down, so comparing with the last kept one is enough to keep
    // each only once.
    if (prints.empty() || prints.back().pos != pos)
      prints.push_back({Stored(hashes[pos]), pos, HashBefore(text, pos), HashAfter(text, pos)});
  }
  return prints;
}

std::vector<std::string> InsertPrintStatements(const DbDialect& d, const std::string& edition,
                                               const std::string& page, const std::vector<RowPrints>& rows,
                                               size_t perStatement) {
  std::vector<std::string> statements;
  const std::string e = db::SqlNumber(edition) + "," + db::SqlNumber(page);
  std::string text;
  size_t inStatement = 0;
  // Adds nothing when the statement is empty, so the final call never emits an empty statement;
  // under Oracle it closes the subselect's parenthesis.
  auto finish = [&]() {
    if (inStatement == 0) return;
    if (d == DbDialect::kOracle) text += ")";
    statements.push_back(std::move(text));
    text.clear();
    inStatement = 0;
  };
  for (const RowPrints& row : rows) {
    const std::string id = db::SqlNumber(row.rowId);
    for (const Print& p : row.prints) {
      if (inStatement == perStatement) finish();
      const std::string values = e + "," + std::to_string(p.hash) + "," + id + "," + std::to_string(p.pos) +
                                 "," + std::to_string(p.before) + "," + std::to_string(p.after);
      // NOTE: Oracle has no list of value rows; it inserts the rows of one select.
      if (d == DbDialect::kOracle) {
        // Oracle gets insert ... select * from (select ... from dual union all select ... from
        // dual).
        text +=
            inStatement == 0
                ? "insert into duplicacyprint(editioncode,pageno,printhash,checkid,pos,hashbefore,hashafter) "
                  "select * from (select "
                : " union all select ";
        text += values + " from dual";
      } else {
        text += inStatement == 0
                    ? "insert into "
                      "duplicacyprint(editioncode,pageno,printhash,checkid,pos,hashbefore,hashafter) values ("
                    : ",(";
        text += values + ")";
      }
      ++inStatement;
    }
  }
  // The last statement holds the remainder; rows without prints give no statements.
  finish();
  return statements;
}

}  // namespace folio::dupcheck
