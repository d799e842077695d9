// How a box's text is cut into the pieces the duplicate check searches for, and how a found piece
// is shown in the hit list.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_PIECES_H_
#define FOLIOSET_PLUGIN_DUPCHECK_PIECES_H_

#include <string>
#include <vector>

namespace folio::dupcheck {

// Texts of at most this many characters are not stored.
inline constexpr size_t kShortestStoredText = 70;

// A box's text as stored and searched: every apostrophe becomes a hyphen, so that the text needs no
// quoting of its own and a stored text and a searched piece compare alike.
std::string MatterOf(const std::string& text);

struct Piece {
  std::string text;        // apostrophes already replaced
  int index = 0;           // 0, 1, ... in the box
  bool remainder = false;  // the piece after the last whole one
};

// The pieces of a text (apostrophes may still be in it) by the two "Duplicacy Check" settings:
// nothing for a text of minLength characters or fewer; else the whole pieces of maxLength
// characters, then the rest when it holds at least minLength characters. A maxLength below 1
// cuts nothing.
std::vector<Piece> CutPieces(const std::string& text, int minLength, int maxLength);

// A found piece as the hit list shows it: a whole piece loses its partial last word (from the last
// blank on), and every piece but a box's first starts at its first blank (its partial first word
// dropped). A piece that would lose everything is shown whole.
std::string TrimForDisplay(const Piece& piece);

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_PIECES_H_
