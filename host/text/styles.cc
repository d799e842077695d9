/*
 * Keeps a document's style sheets and named colours in small vectors, searched from the front by
 * id or by case-insensitive name, and applies a style sheet to a story's paragraphs. Both define
 * methods update an entry of the same name in place, or else add one with an id one above the
 * highest in use. Both restore methods put back a loaded entry under its stored id.
 * ApplyStyleSheet writes the sheet's paragraph attributes into every paragraph the range touches,
 * writes its character attributes into those paragraphs' characters, and then bumps the story's
 * revision.
 */
#include "host/text/styles.h"

#include <strings.h>

#include <algorithm>

namespace folio::host::text {
namespace {

// Every name lookup, define and restore compares names through this, so "normal" finds "Normal".
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

// Normal gets id 1, which is also the default styleSheet and baseSheet of ParagraphAttrs, so a new
// story's paragraphs already refer to it.
StyleSheets::StyleSheets() { sheets_.push_back(StyleSheet{1, "Normal", CharAttrs{}, ParagraphAttrs{}}); }

const StyleSheet* StyleSheets::find(const std::string& name) const {
  for (const StyleSheet& sheet : sheets_) {
    if (SameName(sheet.name, name)) return &sheet;
  }
  return nullptr;
}

const StyleSheet* StyleSheets::byId(int32_t id) const {
  for (const StyleSheet& sheet : sheets_) {
    if (sheet.id == id) return &sheet;
  }
  return nullptr;
}

int32_t StyleSheets::define(const std::string& name, const CharAttrs& chars, const ParagraphAttrs& paragraph) {
  for (StyleSheet& sheet : sheets_) {
    if (SameName(sheet.name, name)) {
      sheet.chars = chars;
      sheet.paragraph = paragraph;
      // The stored styleSheet is forced to the sheet's own id, whatever the caller passed, so
      // copying sheet.paragraph into a paragraph also records which sheet it came from.
      sheet.paragraph.styleSheet = sheet.id;
      return sheet.id;
    }
  }
  // New ids go above the highest present: with Normal (1) and a restored sheet 7, the next sheet
  // defined gets 8.
  int32_t id = 1;
  for (const StyleSheet& sheet : sheets_) id = std::max(id, sheet.id);
  StyleSheet sheet{id + 1, name, chars, paragraph};
  sheet.paragraph.styleSheet = sheet.id;
  sheets_.push_back(sheet);
  return sheet.id;
}

void StyleSheets::restore(StyleSheet sheet) {
  for (StyleSheet& existing : sheets_) {
    // The first entry that matches by id or by name is replaced. Later entries that match only on
    // the other key stay.
    if (existing.id == sheet.id || SameName(existing.name, sheet.name)) {
      existing = std::move(sheet);
      return;
    }
  }
  sheets_.push_back(std::move(sheet));
}

void ApplyStyleSheet(Story& story, const StyleSheet* sheet, int32_t start, int32_t end) {
  story.clampSelection();
  int32_t first = story.paragraphOf(start);
  // An empty range covers the paragraph of start. A non-empty one stops at its last character, so
  // a selection ending just after a '\r' does not pull in the next paragraph.
  int32_t last = story.paragraphOf(end > start ? end - 1 : end);
  for (int32_t p = first; p <= last; ++p) {
    if (sheet == nullptr) {
      // With no sheet, baseSheet and all attributes are kept.
      story.paragraph(p).styleSheet = 0;
      continue;
    }
    story.paragraph(p) = sheet->paragraph;
    story.paragraph(p).styleSheet = sheet->id;
    // paragraphEnd includes the '\r', so the paragraph mark takes the sheet's attributes too. For
    // an empty last paragraph start equals end, and editAttrs then changes the insertion
    // attributes instead.
    story.editAttrs(story.paragraphStart(p), story.paragraphEnd(p), [&](CharAttrs& a) { a = sheet->chars; });
  }
  if (sheet != nullptr && story.size() == 0) story.insertionAttrs() = sheet->chars;
  story.touch();
}

Colours::Colours() {
  struct Fixed {
    const char* name;
    double r, g, b;
  };
  static const Fixed kFixed[] = {
      {"White", 1, 1, 1}, {"Black", 0, 0, 0},   {"Red", 1, 0, 0},     {"Green", 0, 1, 0},
      {"Blue", 0, 0, 1},  {"Cyan", 0, 1, 1},    {"Magenta", 1, 0, 1}, {"Yellow", 1, 1, 0},
      {"Registration", 0, 0, 0},
  };
  // Ids follow table order: White 1, Black 2 (the default CharAttrs colour) through Registration
  // 9.
  int32_t id = 1;
  for (const Fixed& f : kFixed) colours_.push_back(Colour{id++, f.name, f.r, f.g, f.b});
}

const Colour* Colours::find(const std::string& name) const {
  for (const Colour& colour : colours_) {
    if (SameName(colour.name, name)) return &colour;
  }
  return nullptr;
}

const Colour* Colours::byId(int32_t id) const {
  for (const Colour& colour : colours_) {
    if (colour.id == id) return &colour;
  }
  return nullptr;
}

int32_t Colours::define(const std::string& name, double red, double green, double blue) {
  for (Colour& colour : colours_) {
    if (SameName(colour.name, name)) {
      colour.red = red, colour.green = green, colour.blue = blue;
      return colour.id;
    }
  }
  // Starting from 0 means the first colour defined after the fixed ones gets 10.
  int32_t id = 0;
  for (const Colour& colour : colours_) id = std::max(id, colour.id);
  colours_.push_back(Colour{id + 1, name, red, green, blue});
  return id + 1;
}

void Colours::restore(Colour colour) {
  // The stored colour takes the place of the first colour of its id or its name; any other of its
  // name goes, so that a file naming "Red" under Black's id loads to one "Red" and saves as it was
  // read.
  auto same = [&colour](const Colour& existing) {
    return existing.id == colour.id || SameName(existing.name, colour.name);
  };
  // Nothing before first matches. Removal runs only after it, so first stays valid for the
  // assignment below.
  auto first = std::find_if(colours_.begin(), colours_.end(), same);
  if (first == colours_.end()) {
    colours_.push_back(std::move(colour));
    return;
  }
  colours_.erase(std::remove_if(std::next(first), colours_.end(), same), colours_.end());
  *first = std::move(colour);
}

}  // namespace folio::host::text
