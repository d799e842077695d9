// The index of stored matter that lets the duplicate check find the rows holding a piece without
// reading every row of the day.
//
// When a row is stored, the 8 bytes of its matter at every position divisible by 4 are stored with
// it as one number (first byte highest; near the end fewer bytes, padded with zeros). A piece of at
// least 4 characters that stands in a row at position x covers one such position x + r for a
// residue r in 0..3, and with it every x + r + 4j inside the piece: so for each residue one gram of
// the piece (or, near the piece's end, a prefix of one, which is a range of numbers) finds every row
// that can hold the piece. The candidates are then compared with the stored text, so a hit is a
// hit exactly when the literal statement would find it, and the first by page and box is the one
// the literal statement returns first.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_GRAM_INDEX_H_
#define FOLIOSET_PLUGIN_DUPCHECK_GRAM_INDEX_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugin/base/state.h"

namespace folio::dupcheck {

inline constexpr size_t kGramLength = 8;
inline constexpr size_t kGramStep = 4;

struct Gram {
  uint64_t value = 0;
  uint32_t pos = 0;
};

// The gram of text at pos (zero bytes past the end).
uint64_t GramAt(std::string_view text, size_t pos);
// Every gram a stored text is indexed by.
std::vector<Gram> GramsOf(std::string_view matter);
// The numbers of every gram that begins with prefix (1 to 8 bytes): [first, last].
std::pair<uint64_t, uint64_t> PrefixRange(std::string_view prefix);
// The gram as the database keeps it: a signed BIGINT in the same order (the top bit flipped), so
// that every value is a plain signed number in a statement.
int64_t StoredGram(uint64_t gram);

// The statements that store a row's grams, at most `perStatement` grams each.
std::vector<std::string> InsertGramStatements(const DbDialect& d, const std::string& edition,
                                              const std::string& rowId, const std::vector<Gram>& grams,
                                              size_t perStatement = 2000);

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_GRAM_INDEX_H_
