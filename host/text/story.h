// The text of a text box: 8-bit characters (code page 1252) with character attributes per character
// and paragraph attributes per paragraph. A paragraph ends with '\r'.
#ifndef FOLIOSET_HOST_TEXT_STORY_H_
#define FOLIOSET_HOST_TEXT_STORY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folio::host::text {

struct CharAttrs {
  std::string font = "Arial";
  double size = 12.0;          // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int32_t colour = 2;          // colour id (Black)
  int32_t shade = 100;         // percent
  double horizontalScale = 100.0;  // percent
  double tracking = 0.0;       // 1/200 em
  int32_t baselineShift = 0;   // 1 superscript, -1 subscript
  double baselineOffset = 0.0;  // raised (> 0) or lowered (< 0) by this part of the size
  bool operator==(const CharAttrs&) const = default;
};

struct ParagraphAttrs {
  int32_t styleSheet = 1;      // id of the paragraph's style sheet ("Normal"); 0 none
  // The style sheet whose character attributes the text stands on: what differs from them is the
  // text's local styling. Taking the style sheet off (0) keeps it, so that the next one applied
  // knows which attributes are local.
  int32_t baseSheet = 1;
  int32_t alignment = 0;       // 0 left, 1 centre, 2 right, 3 justified
  double leading = 0.0;        // points; 0 = automatic
  double spaceBefore = 0.0;
  double spaceAfter = 0.0;
  // Hyphenation: 0 none, 1 at the dictionary's points, 2 the same but never on the line before the
  // last (a caption's last line is not a word's tail).
  int32_t hyphenation = 1;
  std::string language;         // of the hyphenation dictionary ("en-US", "en-GB"); US English when empty
  // The house's settings for narrow news columns.
  int32_t hyphenMinWord = 5;    // letters of the shortest word hyphenated
  int32_t hyphenMinBefore = 2;  // fewest letters before a break
  int32_t hyphenMinAfter = 2;   // fewest letters after it
  int32_t hyphensInRow = 2;     // most lines in a row that end with a hyphen; 0: no limit
  bool hyphenateCapitals = false;  // words with a capital first letter are left whole unless this is set
  // ...or, in justified text, where leaving them whole would leave a line loose.
  bool hyphenateCapitalsIfLoose = true;
  // Justified lines: word spaces, percent of the natural space, between the least and the most the
  // line breaking aims for. Where they alone cannot fill (or tighten) a line, its glyphs are scaled
  // horizontally within glyphScaleMin..glyphScaleMax (percent), then its letters spaced within
  // letterSpaceMin..letterSpaceMax (percent of the size, negative tightens); only then do the word
  // spaces go beyond their most.
  double wordSpaceMin = 80.0;
  double wordSpaceMax = 133.0;
  double glyphScaleMin = 97.0;
  double glyphScaleMax = 103.0;
  double letterSpaceMin = -3.0;
  double letterSpaceMax = 6.0;
  bool operator==(const ParagraphAttrs&) const = default;
};

class Story {
 public:
  const std::string& chars() const { return chars_; }
  int32_t size() const { return static_cast<int32_t>(chars_.size()); }
  // Attributes of character i; the insertion attributes when the story is empty.
  const CharAttrs& attrsAt(int32_t i) const;
  // Replaces [start, end) with text; the new characters take the attributes of the first replaced
  // character, or at an insertion point the insertion attributes (those of the character before it,
  // as select() sets them, changed by attribute edits made at the insertion point).
  void replace(int32_t start, int32_t end, std::string_view text);
  void replace(int32_t start, int32_t end, std::string_view text, const CharAttrs& attrs);
  // Changes the attributes of [start, end) (of the insertion attributes when empty).
  template <typename F>
  void editAttrs(int32_t start, int32_t end, F&& edit) {
    if (start >= end) {
      edit(insertion_);
      touch();
      return;
    }
    for (int32_t i = start < 0 ? 0 : start; i < end && i < size(); ++i) edit(attrs_[i]);
    touch();
  }
  CharAttrs& insertionAttrs() { return insertion_; }
  const CharAttrs& insertionAttrs() const { return insertion_; }
  const std::vector<CharAttrs>& attrs() const { return attrs_; }
  const std::vector<ParagraphAttrs>& paragraphs() const { return paragraphs_; }

  // Replaces the whole story (document loading). Attribute and paragraph counts that do not match the
  // text are padded or cut: attrs to one per character, paragraphs to one more than the '\r' count.
  void assign(std::string chars, std::vector<CharAttrs> attrs, std::vector<ParagraphAttrs> paragraphs,
              const CharAttrs& insertion);
  // Offsets of paragraph p: its first character and just after its '\r' (or the end of the text).
  int32_t paragraphStart(int32_t p) const;
  int32_t paragraphEnd(int32_t p) const;
  // Sets the selection; at an insertion point the insertion attributes become those of the character
  // before it (of the first character at the start of the text).
  void select(int32_t start, int32_t end);
  // The attributes new text at the selection takes.
  const CharAttrs& selectionAttrs() const;
  // Clamps the selection into the text.
  void clampSelection();

  // Paragraph index of a character, and the attributes of paragraph p (0-based).
  int32_t paragraphOf(int32_t offset) const;
  int32_t paragraphCount() const;
  ParagraphAttrs& paragraph(int32_t p);
  const ParagraphAttrs& paragraph(int32_t p) const;

  // Selection within the story (start == end: insertion point).
  int32_t selectionStart = 0;
  int32_t selectionEnd = 0;

  // Changes on every edit. Revisions come from one counter for the whole run, so two stories share
  // a revision only when one is a copy of the other: layout caches key on it.
  uint64_t revision() const { return revision_; }
  void touch();

 private:
  std::string chars_;
  std::vector<CharAttrs> attrs_;
  std::vector<ParagraphAttrs> paragraphs_ = {ParagraphAttrs{}};
  CharAttrs insertion_;
  uint64_t revision_ = NextRevision();
  static uint64_t NextRevision();
};

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_STORY_H_
