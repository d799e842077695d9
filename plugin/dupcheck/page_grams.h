// The gram filter of a stored page: which pages of the edition can hold a piece too short for the
// fingerprints (fingerprints.h), without reading their text.
//
// Every run of q characters of the page's stored texts is hashed twice into one bit array of the
// page; a page holding a piece has both bits of every run of q characters of the piece set. So the
// pages whose bits are all set for a few runs spread over the piece are all the pages that can
// hold it (with a few that do not): the check reads only their rows. The array has four to eight
// bits a run of the page (a power of two of bytes), so that a run's two bits are both set by
// chance on at most about one page in seven, and two runs' on one in forty.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_PAGE_GRAMS_H_
#define FOLIOSET_PLUGIN_DUPCHECK_PAGE_GRAMS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folio::dupcheck {

// The longest run the filter hashes: longer runs would not make it much sharper.
inline constexpr int kLongestGram = 16;
// The run length q for a "Minimun Length": the shortest piece the check searches holds one run.
constexpr int GramLengthFor(int minLength) {
  return minLength < 4 ? 4 : minLength > kLongestGram ? kLongestGram : minLength;
}

// The hash of the `length` characters at pos; its two 32-bit halves choose the two bits.
uint64_t GramHash(std::string_view text, size_t pos, size_t length);

// The page's bit array for runs of `length` characters of its texts (texts shorter than a run add
// nothing); never empty.
std::string PageGrams(const std::vector<std::string>& texts, size_t length);

// True when both bits of the hash are set in the array.
bool GramsHold(std::string_view grams, uint64_t hash);

// The hashes of up to `most` runs of `length` characters spread over the piece (its first, its
// last, and some between); empty when the piece is shorter than a run.
std::vector<uint64_t> PieceGrams(std::string_view piece, size_t length, size_t most = 4);

// A bit of the array for a hash half: the byte (from 0) and the mask in it, for an array of
// `bytes` bytes (a power of two).
constexpr uint32_t GramByte(uint32_t half, uint32_t bytes) { return (half >> 3) & (bytes - 1); }
constexpr uint32_t GramMask(uint32_t half) { return 1u << (half & 7); }

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_PAGE_GRAMS_H_
