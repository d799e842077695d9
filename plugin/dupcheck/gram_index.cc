/*
 * Indexes matter by 8-byte grams taken at every fourth position, and writes the statements that
 * store a row's grams. PrefixRange turns the shorter tail of a piece into the range of gram values
 * it can match, and StoredGram keeps their order as signed numbers.
 */
#include "plugin/dupcheck/gram_index.h"

#include "plugin/db/sql_text.h"

namespace folio::dupcheck {

uint64_t GramAt(std::string_view text, size_t pos) {
  uint64_t value = 0;
  for (size_t i = 0; i < kGramLength; ++i) {
    // Past the end the bytes are zero: "ab" at pos 0 puts 'a' in the top byte, 'b' next, then six
    // zero bytes.
    uint64_t byte = pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
    value = value << 8 | byte;
  }
  return value;
}

std::vector<Gram> GramsOf(std::string_view matter) {
  std::vector<Gram> grams;
  grams.reserve(matter.size() / kGramStep + 1);
  // A 10-character matter gives grams at 0, 4 and 8, the last padded with six zero bytes.
  for (size_t pos = 0; pos < matter.size(); pos += kGramStep) {
    grams.push_back({GramAt(matter, pos), static_cast<uint32_t>(pos)});
  }
  return grams;
}

std::pair<uint64_t, uint64_t> PrefixRange(std::string_view prefix) {
  size_t k = prefix.size() < kGramLength ? prefix.size() : kGramLength;
  uint64_t first = GramAt(prefix.substr(0, k), 0);
  size_t freeBits = 8 * (kGramLength - k);
  // The unset low bytes may hold anything: a 3-byte prefix leaves 40 free bits, all set in last;
  // with 8 bytes the shift by 64 is avoided.
  uint64_t last = freeBits == 0 ? first : first | ((uint64_t{1} << freeBits) - 1);
  return {first, last};
}

// Flipping the top bit maps unsigned 0 to the least signed value, so signed comparison keeps the
// unsigned order.
int64_t StoredGram(uint64_t gram) { return static_cast<int64_t>(gram ^ (uint64_t{1} << 63)); }

std::vector<std::string> InsertGramStatements(const DbDialect& d, const std::string& edition,
                                              const std::string& rowId, const std::vector<Gram>& grams,
                                              size_t perStatement) {
  std::vector<std::string> statements;
  const std::string e = db::SqlNumber(edition);
  const std::string id = db::SqlNumber(rowId);
  // Each chunk of up to perStatement grams is one statement; no grams, no statement.
  for (size_t from = 0; from < grams.size(); from += perStatement) {
    size_t to = std::min(grams.size(), from + perStatement);
    std::string text = "insert into duplicacygram(editioncode,gram,checkid,pos) ";
    // NOTE: Oracle has no list of value rows; it inserts the rows of one select.
    text += (d == DbDialect::kOracle) ? "select * from (" : "values ";
    for (size_t i = from; i < to; ++i) {
      std::string row = e + "," + std::to_string(StoredGram(grams[i].value)) + "," + id + "," +
                        std::to_string(grams[i].pos);
      if ((d == DbDialect::kOracle)) {
        text += (i == from ? "select " : " union all select ") + row + " from dual";
      } else {
        text += (i == from ? "(" : ",(") + row + ")";
      }
    }
    // Closes the Oracle subselect opened above.
    if ((d == DbDialect::kOracle)) text += ")";
    statements.push_back(std::move(text));
  }
  return statements;
}

}  // namespace folio::dupcheck
