// The fingerprints of stored matter that let the duplicate check find the rows holding a piece
// without reading every row of the day.
//
// Every run of kPrintLength characters of a text has a hash. Of every window of w consecutive
// hashes the smallest is kept (the rightmost of equal ones), with its position: so any run of at
// least w + kPrintLength - 1 characters (the guarantee) that two texts share holds the same window
// in both, and with it the same kept fingerprint at the same place in the run. A text keeps about
// 2/(w + 1) of its positions. Each kept fingerprint also carries the hashes of the kContextLength
// characters before and after it (0 where the text has none), so that a piece that holds them asks
// for a run of up to 20 characters while the index keeps one row per fingerprint.
// A piece at least as long as a row's guarantee is found through the fingerprints of its own
// windows; the rows they point to are then compared with the piece byte for byte, so a hit is a
// hit exactly when the literal statement would find it.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_FINGERPRINTS_H_
#define FOLIOSET_PLUGIN_DUPCHECK_FINGERPRINTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/base/state.h"

namespace folio::dupcheck {

inline constexpr size_t kPrintLength = 4;
inline constexpr size_t kContextLength = 8;
// The shortest guarantee a row is stored with: every character less keeps more fingerprints (at
// 16 one position in seven), and every fingerprint is a row to write at each pass of its page.
inline constexpr int kShortestGuarantee = 16;

// The fingerprints and their context as the database keeps them: 32 bits of each hash (two runs that
// share them are told apart by the comparison of the text).
struct Print {
  int32_t hash = 0;
  uint32_t pos = 0;
  int32_t before = 0, after = 0;  // of the context, 0 where the text has none
};

// The guarantee rows are stored with under the two "Duplicacy Check" settings: "Maximum Length"
// less the kContextLength characters before a fingerprint, never below kShortestGuarantee. Every
// whole piece then holds a window of the guarantee after its first kContextLength characters, so
// one fingerprint of each stored run of it comes with the context before it, found by the key's
// first part. The shorter pieces (a box's last piece, at most one a box) are found through the
// pages' gram filters (page_grams.h); the least length does not change the guarantee.
constexpr int GuaranteeFor(int /*minLength*/, int maxLength) {
  const int guarantee = maxLength - static_cast<int>(kContextLength);
  return guarantee > kShortestGuarantee ? guarantee : kShortestGuarantee;
}
// The window w for a guarantee, and back.
constexpr int WindowFor(int guarantee) { return guarantee - static_cast<int>(kPrintLength) + 1; }
constexpr int GuaranteeOf(int window) { return window + static_cast<int>(kPrintLength) - 1; }

// The hash of the kPrintLength characters at pos (the text must hold them): the windows' order.
int64_t PrintHashAt(std::string_view text, size_t pos);
// A hash as the database keeps it.
constexpr int32_t Stored(int64_t hash) { return static_cast<int32_t>(hash ^ (hash >> 32)); }
// The stored hash of the context before the fingerprint at pos, and after it; 0 where the text
// has none.
int32_t HashBefore(std::string_view text, size_t pos);
int32_t HashAfter(std::string_view text, size_t pos);
// The hash of every position of the text that has kPrintLength characters from it on.
std::vector<int64_t> PrintHashes(std::string_view text);
// For each window of `window` consecutive hashes, the position of its smallest (the rightmost of
// equal ones); empty when the text holds no whole window.
std::vector<uint32_t> WindowMinima(const std::vector<int64_t>& hashes, int window);
// The fingerprints a stored text keeps: each selected position once, in order.
std::vector<Print> Winnow(std::string_view text, int window);

// The rows of a page's fingerprints, for the statements that store them.
struct RowPrints {
  std::string rowId;
  std::vector<Print> prints;
};
// The statements that store the fingerprints of the page's rows, at most `perStatement` each.
std::vector<std::string> InsertPrintStatements(const DbDialect& d, const std::string& edition,
                                               const std::string& page, const std::vector<RowPrints>& rows,
                                               size_t perStatement = 5000);

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_FINGERPRINTS_H_
