/*
 * Cuts a box's text into fixed-length pieces for storage and search, and trims a found piece for
 * display. CutPieces applies MatterOf before cutting, so every piece already has hyphens in place
 * of apostrophes.
 */
#include "plugin/dupcheck/pieces.h"

#include <algorithm>

namespace folio::dupcheck {

std::string MatterOf(const std::string& text) {
  std::string matter = text;
  std::replace(matter.begin(), matter.end(), '\'', '-');
  return matter;
}

std::vector<Piece> CutPieces(const std::string& text, int minLength, int maxLength) {
  std::vector<Piece> pieces;
  const long length = static_cast<long>(text.size());
  if (length <= minLength || maxLength < 1) return pieces;
  const std::string matter = MatterOf(text);
  // With 250 characters, minLength 70 and maxLength 100, there are two whole pieces (0-99 and
  // 100-199); the 50 left over are fewer than 70, so they are dropped.
  const long whole = length / maxLength;
  for (long k = 0; k < whole; ++k) {
    pieces.push_back({matter.substr(static_cast<size_t>(k * maxLength), static_cast<size_t>(maxLength)),
                      static_cast<int>(k), false});
  }
  const long rest = length - whole * maxLength;
  if (rest >= minLength) {
    pieces.push_back({matter.substr(static_cast<size_t>(whole * maxLength)), static_cast<int>(whole), true});
  }
  return pieces;
}

std::string TrimForDisplay(const Piece& piece) {
  const std::string& t = piece.text;
  size_t begin = 0, end = t.size();
  if (piece.index > 0) {
    size_t blank = t.find(' ');
    if (blank != std::string::npos) begin = blank;
  }
  if (!piece.remainder) {
    size_t blank = t.rfind(' ');
    if (blank != std::string::npos) end = blank;
  }
  // A piece with only one blank that is neither first nor the remainder has begin equal to end and
  // is shown whole.
  if (begin >= end) return t;
  return t.substr(begin, end - begin);
}

}  // namespace folio::dupcheck
