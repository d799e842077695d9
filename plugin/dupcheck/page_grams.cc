/*
 * Builds and queries a Bloom-style filter with two bits per run. PageGrams hashes every run of
 * `length` characters of a page's texts and sets the bits chosen by the two 32-bit halves of each
 * hash. PieceGrams gives a few hashes of a searched piece, and GramsHold tests each of them
 * against a stored array. The array size is a power of two, which the mask in GramByte needs. The
 * page and the piece must be hashed with the same run length.
 */
#include "plugin/dupcheck/page_grams.h"

#include <algorithm>

namespace folio::dupcheck {

namespace {

// The smallest power of two of bytes with four bits a run, at least 64 bytes.
uint32_t ArrayBytes(size_t runs) {
  // Doubles from 64 until there is at least half a byte per run: 1000 runs give 512 bytes (4096
  // bits, about four a run), while 100 runs stay at 64. The size stops at 2^30 bytes.
  uint32_t bytes = 64;
  while (bytes * 2u < runs && bytes < (1u << 30)) bytes *= 2;
  return bytes;
}

void Set(std::string& grams, uint32_t half) {
  const uint32_t bytes = static_cast<uint32_t>(grams.size());
  grams[GramByte(half, bytes)] = static_cast<char>(grams[GramByte(half, bytes)] | GramMask(half));
}

bool IsSet(std::string_view grams, uint32_t half) {
  const uint32_t bytes = static_cast<uint32_t>(grams.size());
  return (static_cast<unsigned char>(grams[GramByte(half, bytes)]) & GramMask(half)) != 0;
}

}  // namespace

uint64_t GramHash(std::string_view text, size_t pos, size_t length) {
  // FNV-1a over the run, then a strong mix so that both halves are as good as the whole.
  uint64_t x = 0xcbf29ce484222325u;
  for (size_t i = 0; i < length; ++i) x = (x ^ static_cast<unsigned char>(text[pos + i])) * 0x100000001b3u;
  // The SplitMix64 finalizer spreads the FNV result, so the two halves, used as separate bit
  // indexes, do not follow each other.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

std::string PageGrams(const std::vector<std::string>& texts, size_t length) {
  size_t runs = 0;
  // Runs are counted first so the array is sized once: a 12-character text with length 10 has 3
  // runs, and a text shorter than 10 has none.
  for (const std::string& text : texts) runs += text.size() >= length ? text.size() - length + 1 : 0;
  std::string grams(ArrayBytes(runs), '\0');
  for (const std::string& text : texts) {
    for (size_t pos = 0; pos + length <= text.size(); ++pos) {
      const uint64_t hash = GramHash(text, pos, length);
      Set(grams, static_cast<uint32_t>(hash));
      Set(grams, static_cast<uint32_t>(hash >> 32));
    }
  }
  return grams;
}

bool GramsHold(std::string_view grams, uint64_t hash) {
  // An empty array holds no hash.
  return !grams.empty() && IsSet(grams, static_cast<uint32_t>(hash)) &&
         IsSet(grams, static_cast<uint32_t>(hash >> 32));
}

std::vector<uint64_t> PieceGrams(std::string_view piece, size_t length, size_t most) {
  std::vector<uint64_t> hashes;
  if (length == 0 || piece.size() < length || most == 0) return hashes;
  const size_t last = piece.size() - length;  // the last run's position
  const size_t count = std::min(most, last + 1);
  for (size_t i = 0; i < count; ++i) {
    // Positions are spread evenly from 0 to last: a 30-character piece with runs of 10 gives last
    // 20 and positions 0, 6, 13 and 20. Equal hashes are kept once, so fewer than `most` may come
    // back.
    const size_t pos = count == 1 ? 0 : i * last / (count - 1);
    const uint64_t hash = GramHash(piece, pos, length);
    if (std::find(hashes.begin(), hashes.end(), hash) == hashes.end()) hashes.push_back(hash);
  }
  return hashes;
}

}  // namespace folio::dupcheck
