// Per-document style sheets and named colours.
#ifndef FOLIOSET_HOST_TEXT_STYLES_H_
#define FOLIOSET_HOST_TEXT_STYLES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/text/story.h"

namespace folio::host::text {

struct StyleSheet {
  int32_t id = 0;
  std::string name;
  CharAttrs chars;
  ParagraphAttrs paragraph;
  bool operator==(const StyleSheet&) const = default;
};

// "Normal" (id 1) is always present. Names compare without regard to case.
class StyleSheets {
 public:
  StyleSheets();
  const StyleSheet* find(const std::string& name) const;
  const StyleSheet* byId(int32_t id) const;
  // Adds or replaces a style sheet by name; returns its id.
  int32_t define(const std::string& name, const CharAttrs& chars, const ParagraphAttrs& paragraph);
  const std::vector<StyleSheet>& all() const { return sheets_; }
  // Puts a style sheet back with its own id (document loading); replaces one of that id or name.
  void restore(StyleSheet sheet);

 private:
  std::vector<StyleSheet> sheets_;
};

// Applies a style sheet to every paragraph touched by [start, end) (the insertion point's paragraph when
// start == end): the paragraphs take its paragraph attributes and their characters its character
// attributes. A null sheet ("no style sheet") only clears the paragraphs' style sheet id.
void ApplyStyleSheet(Story& story, const StyleSheet* sheet, int32_t start, int32_t end);

struct Colour {
  int32_t id = 0;
  std::string name;
  double red = 0, green = 0, blue = 0;  // 0..1
  bool operator==(const Colour&) const = default;
};

// Named colours; "None" is id 0 and not stored. White (1), Black (2), Red, Green, Blue, Cyan, Magenta,
// Yellow and Registration are always present. Names compare without regard to case.
class Colours {
 public:
  Colours();
  const Colour* find(const std::string& name) const;
  const Colour* byId(int32_t id) const;
  int32_t define(const std::string& name, double red, double green, double blue);
  const std::vector<Colour>& all() const { return colours_; }
  void restore(Colour colour);  // document loading, as StyleSheets::restore

 private:
  std::vector<Colour> colours_;
};

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_STYLES_H_
