#include "host/text/layout.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "host/text/paragraph_setting.h"
#include "sdk/fixed.h"

// Horizontal scale: Pango scales no run horizontally, so a paragraph is set at its first character's
// scale: it is laid out at width / scale and drawn stretched by the scale. Mixed scales inside one
// paragraph take the first one.

namespace folio::host::text {
namespace {

constexpr double kMinimumSlot = 6.0;  // narrower pieces beside a runaround take no text (points)

}  // namespace

// Paragraphs measured and set for one story revision in one set of colours: a change of the box's
// depth or of the obstacles takes its lines again without measuring or breaking any paragraph anew.
struct SetParagraphs {
  // A box flowing around many obstacle positions could set a paragraph at many widths, so the sets
  // start again past this many.
  static constexpr size_t kMaxSets = 4096;
  // By the character measured from: a paragraph's start, or a line's start where the width changes
  // or a window of a long paragraph ends.
  std::map<int32_t, std::shared_ptr<const MeasuredParagraph>> measured;
  // By (first character, width, hyphenated lines just before it).
  std::map<std::tuple<int32_t, double, int>, std::unique_ptr<SetLines>> lines;
};

namespace {

// The lines of the paragraph from character `from` at this width: the ones set before when there are.
SetLines& LinesAt(SetParagraphs* set, const Story& story, int32_t paragraph, int32_t from, double width,
                  int hyphensBefore, const Colours& colours) {
  auto key = std::make_tuple(from, width, hyphensBefore);
  auto found = set->lines.find(key);
  if (found != set->lines.end()) return *found->second;
  if (set->lines.size() >= SetParagraphs::kMaxSets) set->lines.clear(), set->measured.clear();
  std::shared_ptr<const MeasuredParagraph>& measured = set->measured[from];
  if (!measured)
    measured = std::make_shared<const MeasuredParagraph>(MeasureParagraph(story, paragraph, colours, from));
  auto made = std::make_unique<SetLines>(measured, from, width, hyphensBefore);
  return *set->lines.emplace(key, std::move(made)).first->second;
}

Rect Normalised(const FolioBoxRecord& r) {
  Rect box{Fixed::toPoints(r.top), Fixed::toPoints(r.left), Fixed::toPoints(r.bottom),
           Fixed::toPoints(r.right)};
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  if (box.left > box.right) std::swap(box.left, box.right);
  return box;
}

// The widest free piece of [left, right) at vertical slot [top, bottom) beside the obstacles;
// *blockedUntil gets the lowest bottom of the obstacles in the way when nothing is free.
bool FreeSlot(double top, double bottom, double left, double right, const std::vector<Rect>& obstacles,
              double* x0, double* x1, double* blockedUntil) {
  std::vector<std::pair<double, double>> free = {{left, right}};
  double until = 1e30;
  for (const Rect& o : obstacles) {
    if (o.bottom <= top || o.top >= bottom || o.right <= left || o.left >= right) continue;
    until = std::min(until, o.bottom);
    std::vector<std::pair<double, double>> next;
    for (auto [a, b] : free) {
      if (o.left > a) next.push_back({a, std::min(b, o.left)});
      if (o.right < b) next.push_back({std::max(a, o.right), b});
    }
    free.swap(next);
  }
  double best = -1;
  for (auto [a, b] : free) {
    if (b - a > best) best = b - a, *x0 = a, *x1 = b;
  }
  *blockedUntil = until;
  return best >= std::min(kMinimumSlot, right - left);
}

}  // namespace

bool IsDingbatFont(const std::string& font) {
  // Asked for every character laid out: most names are ruled out by their first letter.
  if (font.empty() || std::strchr("ZzIiDd", font[0]) == nullptr) return false;
  for (const char* name : {"ZapfDingbats", "Zapf Dingbats", "ITC Zapf Dingbats", "Dingbats"}) {
    if (strcasecmp(name, font.c_str()) == 0) return true;
  }
  return false;
}

std::string MapFontFamily(const std::string& font, bool* known) {
  static const struct {
    const char* name;
    const char* family;
  } kFonts[] = {
      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},
      {"Liberation Sans", "Liberation Sans"},
      {"Times", "Liberation Serif"},
      {"Times New Roman", "Liberation Serif"},
      {"Liberation Serif", "Liberation Serif"},
      {"Courier", "Liberation Mono"},
      {"Courier New", "Liberation Mono"},
      {"Liberation Mono", "Liberation Mono"},
  };
  // Dingbats are shown through their Unicode code points (DingbatToCodePoint) in a font that has them.
  if (IsDingbatFont(font)) {
    if (known) *known = true;
    return "DejaVu Sans";
  }
  for (const auto& f : kFonts) {
    if (strcasecmp(f.name, font.c_str()) == 0) {
      if (known) *known = true;
      return f.family;
    }
  }
  if (known) *known = false;
  return "Liberation Sans";
}

TextLayout LayOut(const Story& story, const FolioBoxRecord& record, const std::vector<Rect>& obstacles,
                  const Colours& colours, bool unlimitedHeight, SetParagraphs* set) {
  TextLayout out;
  Rect box = Normalised(record);
  double innerTop = box.top + Fixed::toPoints(record.insetTop);
  double innerLeft = box.left + Fixed::toPoints(record.insetLeft);
  double innerRight = std::max(innerLeft + 1, box.right - Fixed::toPoints(record.insetRight));
  double innerBottom = unlimitedHeight ? 1e12 : box.bottom - Fixed::toPoints(record.insetBottom);
  int32_t columns = std::clamp(record.columns, 1, 64);
  double gutter = std::max(0.0, Fixed::toPoints(record.gutter));
  double columnWidth = std::max(1.0, (innerRight - innerLeft - (columns - 1) * gutter) / columns);
  double firstBaseline = std::max(0.0, Fixed::toPoints(record.firstBaseline));

  int32_t column = 0;
  double y = innerTop;
  bool columnEmpty = true;
  double lastHeight = 0;
  SetParagraphs own;
  if (set == nullptr) set = &own;
  for (int32_t p = 0; p < story.paragraphCount() && !out.overflow; ++p) {
    const int32_t paraEnd = story.paragraphEnd(p);
    const ParagraphAttrs& para = story.paragraph(p);
    CharAttrs base =
        paraEnd > story.paragraphStart(p) ? story.attrsAt(story.paragraphStart(p)) : story.insertionAttrs();
    double hscale = std::clamp(base.horizontalScale, 1.0, 1000.0) / 100.0;
    if (!columnEmpty) y += para.spaceBefore;
    SetLines* lines = nullptr;
    size_t index = 0;
    int hyphens = 0;  // lines in a row ending with a hyphen
    int32_t pos = story.paragraphStart(p);
    do {
      double estimate = lastHeight > 0 ? lastHeight : base.size * 1.2;
      double x0 = 0, x1 = 0;
      double colLeft = innerLeft + column * (columnWidth + gutter);
      double blockedUntil = 0;
      if (!FreeSlot(y, y + estimate, colLeft, colLeft + columnWidth, obstacles, &x0, &x1, &blockedUntil)) {
        y = std::max(y + 1, blockedUntil);
        if (y + estimate > innerBottom) {
          if (++column >= columns) {
            out.overflow = true;
            break;
          }
          y = innerTop, columnEmpty = true;
        }
        continue;
      }
      // The paragraph is broken again from this line on where the slot's width changes.
      double width = (x1 - x0) / hscale;
      if (lines == nullptr || std::fabs(width - lines->width()) > 0.01 || index >= lines->count()) {
        lines = &LinesAt(set, story, p, pos, width, hyphens, colours);
        index = 0;
        if (lines->count() == 0) break;
      }
      const SetLine& line = lines->line(index, story, colours);
      double height = para.leading > 0 ? para.leading : line.ascent + line.descent;
      double baseline = y + height - line.descent;
      // A lowered character (a byline's mark) deepens the line and so lifts its baseline under a set
      // leading: at the top of a column the letters would then stand above the box and be cut off.
      if (columnEmpty) baseline = std::max(baseline, y + line.inkTop);
      if (out.lines.empty() && firstBaseline > 0) baseline = std::max(baseline, innerTop + firstBaseline);
      if (baseline + line.descent > innerBottom + 0.01) {
        if (++column >= columns) {
          out.overflow = true;
          break;
        }
        y = innerTop, columnEmpty = true;
        continue;
      }
      LaidLine laid;
      laid.start = line.start;
      laid.end = std::max(line.end, line.start + (line.start < paraEnd ? 1 : 0));
      laid.column = column;
      laid.top = y;
      laid.height = baseline + line.descent - y;
      laid.baseline = baseline;
      const double scale = hscale * line.glyphScale;
      laid.horizontalScale = scale;
      laid.originX = x0 + line.originX * scale;
      laid.x = x0 + line.offset * scale;
      laid.width = line.width * scale;
      laid.slotRight = x1;
      laid.layout = line.layout;
      laid.layoutLine = 0;
      laid.justified = line.justified;
      laid.hyphenated = line.hyphenated;
      laid.wordSpace = line.wordSpace;
      laid.glyphScale = line.glyphScale;
      laid.letterSpace = line.letterSpace;
      out.lines.push_back(laid);
      hyphens = line.hyphenated ? hyphens + 1 : 0;
      y = baseline + line.descent;
      lastHeight = height;
      columnEmpty = false;
      pos = laid.end;
      ++index;
    } while (pos < paraEnd);
    if (!out.overflow) y += para.spaceAfter;
  }
  out.visibleEnd = out.lines.empty() ? 0 : out.lines.back().end;
  if (out.visibleEnd < story.size()) out.overflow = true;
  if (out.lines.empty()) {
    out.emptyBottom = unlimitedHeight ? 0 : innerBottom - innerTop;
  } else if (!unlimitedHeight) {
    const LaidLine& last = out.lines.back();
    out.emptyBottom = std::max(0.0, innerBottom - (last.top + last.height));
  }
  return out;
}

int32_t LinesOfRoom(const FolioBoxRecord& record, const TextLayout& shown, double emptyLeading) {
  if (shown.overflow) return 0;
  const Rect r = Normalised(record);
  const double inner =
      r.bottom - Fixed::toPoints(record.insetBottom) - r.top - Fixed::toPoints(record.insetTop);
  const double leading = shown.lines.empty() ? emptyLeading : shown.lines.back().height;
  if (!(leading > 0)) return 0;
  const int32_t columns = std::clamp(record.columns, 1, 64);
  const int32_t reached = shown.lines.empty() ? 1 : shown.lines.back().column + 1;
  // A hundredth of a point is the layout's rounding, not room.
  const auto fits = [&](double depth) {
    return static_cast<int32_t>(std::floor((std::max(0.0, depth) + 0.01) / leading));
  };
  return fits(shown.emptyBottom) + (columns - reached) * fits(inner);
}

double TextHeightNeeded(const Story& story, const FolioBoxRecord& record, const std::vector<Rect>& obstacles,
                        const Colours& colours, SetParagraphs* set) {
  double insets = Fixed::toPoints(record.insetTop) + Fixed::toPoints(record.insetBottom);
  Rect box = Normalised(record);
  TextLayout tall = LayOut(story, record, obstacles, colours, true, set);
  if (tall.lines.empty()) return insets;
  double oneColumn =
      tall.lines.back().top + tall.lines.back().height - (box.top + Fixed::toPoints(record.insetTop));
  if (record.columns <= 1) return oneColumn + insets;
  // Several columns: the least height (to a hundredth of a point) at which nothing overflows.
  double low = oneColumn / record.columns, high = oneColumn + 1;
  FolioBoxRecord trial = record;
  for (int i = 0; i < 20 && high - low > 0.01; ++i) {
    double mid = (low + high) / 2;
    trial.bottom = Fixed::fromPoints(box.top + mid + insets);
    trial.top = Fixed::fromPoints(box.top);
    (LayOut(story, trial, obstacles, colours, false, set).overflow ? low : high) = mid;
  }
  return high + insets;
}

int32_t LinesLeftOver(const Story& story, const FolioBoxRecord& record, const std::vector<Rect>& obstacles,
                      const Colours& colours, const TextLayout& shown, SetParagraphs* set) {
  if (!shown.overflow) return 0;
  // The first column without an end: its lines past the last one shown are the ones left over.
  const TextLayout tall = LayOut(story, record, obstacles, colours, true, set);
  return static_cast<int32_t>(std::count_if(tall.lines.begin(), tall.lines.end(),
                                            [&](const LaidLine& l) { return l.start >= shown.visibleEnd; }));
}

bool LayoutCache::Key::same(const Key& other) const {
  return revision == other.revision && std::memcmp(&record, &other.record, sizeof record) == 0 &&
         obstacles == other.obstacles && colours == other.colours;
}

LayoutCache::Entry& LayoutCache::entry(uint32_t box, const Story& story, const FolioBoxRecord& record,
                                       const std::vector<Rect>& obstacles, const Colours& colours) {
  Key key;
  key.revision = story.revision();
  key.record = record;
  key.obstacles = obstacles;
  uint64_t h = 1469598103934665603ull;
  for (const Colour& c : colours.all()) {
    for (double v : {static_cast<double>(c.id), c.red, c.green, c.blue}) {
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  key.colours = h;
  Entry& e = entries_[box];
  if (!e.layout || !e.key.same(key)) {
    // Set paragraphs stay good while the text and colours do: only the geometry changed.
    if (!e.set || e.key.revision != key.revision || e.key.colours != key.colours)
      e.set = std::make_shared<SetParagraphs>();
    e.key = std::move(key);
    e.layout = std::make_shared<TextLayout>(LayOut(story, record, obstacles, colours, false, e.set.get()));
    e.heightKnown = false;
    e.overKnown = false;
    ++layoutsMade_;
    e.shortKnown = false;
  }
  return e;
}

void LayoutCache::keepOnly(const std::set<uint32_t>& boxes) {
  std::erase_if(entries_, [&](const auto& entry) { return !boxes.contains(entry.first); });
}

std::shared_ptr<const TextLayout> LayoutCache::get(uint32_t box, const Story& story,
                                                   const FolioBoxRecord& record,
                                                   const std::vector<Rect>& obstacles,
                                                   const Colours& colours) {
  return entry(box, story, record, obstacles, colours).layout;
}

int32_t LayoutCache::linesShort(uint32_t box, const Story& story, const FolioBoxRecord& record,
                                const std::vector<Rect>& obstacles, const Colours& colours) {
  Entry& e = entry(box, story, record, obstacles, colours);
  if (!e.shortKnown) {
    e.shortBy = LinesOfRoom(record, *e.layout, story.insertionAttrs().size * 1.2);
    e.shortKnown = true;
  }
  return e.shortBy;
}

double LayoutCache::textHeight(uint32_t box, const Story& story, const FolioBoxRecord& record,
                               const std::vector<Rect>& obstacles, const Colours& colours) {
  Entry& e = entry(box, story, record, obstacles, colours);
  if (!e.heightKnown) {
    e.height = TextHeightNeeded(story, record, obstacles, colours, e.set.get());
    e.heightKnown = true;
  }
  return e.height;
}

int32_t LayoutCache::linesOver(uint32_t box, const Story& story, const FolioBoxRecord& record,
                               const std::vector<Rect>& obstacles, const Colours& colours) {
  Entry& e = entry(box, story, record, obstacles, colours);
  if (!e.overKnown) {
    e.over = LinesLeftOver(story, record, obstacles, colours, *e.layout, e.set.get());
    e.overKnown = true;
  }
  return e.over;
}

}  // namespace folio::host::text
