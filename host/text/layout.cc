#include "host/text/layout.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "host/text/cp1252.h"
#include "sdk/fixed.h"

// Horizontal scale: Pango scales no run horizontally, so a paragraph is set at its first character's
// scale: it is laid out at width / scale and drawn stretched by the scale. Mixed scales inside one
// paragraph take the first one.

namespace folio::host::text {
namespace {

constexpr double kMinimumSlot = 6.0;  // narrower pieces beside a runaround take no text (points)

PangoContext* SharedContext() {
  static PangoContext* context = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72.0);
    PangoContext* ctx = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
  }();
  return context;
}

int ToPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }
double FromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }

PangoFontDescription* Describe(const CharAttrs& a) {
  PangoFontDescription* d = pango_font_description_new();
  std::string family = MapFontFamily(a.font);
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, std::max(0.5, a.size) * PANGO_SCALE);
  pango_font_description_set_weight(d, a.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, a.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

void Tint(const Colours& colours, const CharAttrs& a, guint16* rgb) {
  const Colour* c = colours.byId(a.colour);
  double shade = std::clamp(a.shade, 0, 100) / 100.0;
  double r = c ? c->red : 0, g = c ? c->green : 0, b = c ? c->blue : 0;
  auto mix = [&](double v) { return static_cast<guint16>(std::lround((1.0 - shade * (1.0 - v)) * 65535)); };
  rgb[0] = mix(r), rgb[1] = mix(g), rgb[2] = mix(b);
}

void Add(PangoAttrList* list, PangoAttribute* attr, int from, int to) {
  attr->start_index = from;
  attr->end_index = to;
  pango_attr_list_insert(list, attr);
}

// Attributes of characters [from, to) of the story, over their UTF-8 text.
PangoAttrList* Attributes(const Story& story, int32_t from, int32_t to, const Utf8Text& utf,
                          const Colours& colours) {
  PangoAttrList* list = pango_attr_list_new();
  int32_t run = from;
  while (run < to) {
    const CharAttrs& a = story.attrsAt(run);
    int32_t runEnd = run + 1;
    while (runEnd < to && story.attrsAt(runEnd) == a) ++runEnd;
    int b0 = utf.utf8Offset[run - from], b1 = utf.utf8Offset[runEnd - from];
    Add(list, pango_attr_font_desc_new(Describe(a)), b0, b1);
    if (a.underline) Add(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b0, b1);
    guint16 rgb[3];
    Tint(colours, a, rgb);
    Add(list, pango_attr_foreground_new(rgb[0], rgb[1], rgb[2]), b0, b1);
    if (a.tracking != 0)
      Add(list, pango_attr_letter_spacing_new(ToPango(a.tracking / 200.0 * a.size)), b0, b1);
    if (a.baselineOffset != 0) Add(list, pango_attr_rise_new(ToPango(a.baselineOffset * a.size)), b0, b1);
    if (a.baselineShift != 0) {
      bool up = a.baselineShift > 0;
      Add(list,
          pango_attr_baseline_shift_new(up ? PANGO_BASELINE_SHIFT_SUPERSCRIPT
                                           : PANGO_BASELINE_SHIFT_SUBSCRIPT),
          b0, b1);
      Add(list, pango_attr_font_scale_new(up ? PANGO_FONT_SCALE_SUPERSCRIPT : PANGO_FONT_SCALE_SUBSCRIPT), b0,
          b1);
    }
    run = runEnd;
  }
  return list;
}

// A Pango layout of part of one paragraph at one width, with each line's left offset.
//
// A piece holds a window of the paragraph, not all the rest of it: Pango shapes a run again from each
// break it makes inside it, so one long unbreakable word laid out whole costs the square of its length.
// A window ends anywhere; the line that reaches its end may have been cut by it and is taken from the
// next window instead, which starts at that line. The lines before it are the lines the whole paragraph
// would give, since each is decided by the text up to the following break, all inside the window.
struct Piece {
  std::shared_ptr<_PangoLayout> layout;
  Utf8Text utf;
  int32_t from = 0;  // story offset of the piece's first character
  int32_t to = 0;    // story offset just after its last character
  bool cut = false;  // the paragraph goes on after the piece
  double width = -1;
  std::vector<double> lineX;
  // Per line: the line set flush left in a layout of its own, where justifying would have spaced out
  // its letters (a justified line without a blank between words); empty otherwise.
  std::vector<std::shared_ptr<_PangoLayout>> flushLeft;
};

// Characters in a window: enough for many lines, so that the line dropped at its end costs little.
constexpr int32_t kFirstWindow = 1024;
constexpr int32_t kLinesPerWindow = 32;

Utf8Text StoryUtf8(const Story& story, int32_t from, int32_t to) {
  return ToUtf8(std::string_view(story.chars()).substr(from, to - from),
                [&](size_t i) { return IsDingbatFont(story.attrsAt(from + static_cast<int32_t>(i)).font); });
}

// A Pango layout of the story's characters [from, to) (their UTF-8 text utf), unwrapped, unaligned.
std::shared_ptr<_PangoLayout> TextLayoutOf(const Story& story, int32_t from, int32_t to, const Utf8Text& utf,
                                           const CharAttrs& base, const Colours& colours) {
  PangoLayout* layout = pango_layout_new(SharedContext());
  std::shared_ptr<_PangoLayout> owned(layout, [](PangoLayout* l) { g_object_unref(l); });
  PangoFontDescription* desc = Describe(base);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, utf.utf8.data(), static_cast<int>(utf.utf8.size()));
  PangoAttrList* attrs = Attributes(story, from, to, utf, colours);
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return owned;
}

// Pango justifies a line that has no blank between words (one long word in a narrow column) by
// spacing out its letters; a newspaper column sets such a line flush left. The piece's last line is
// left alone: Pango does not justify a paragraph's last line, and a window's last line is set again
// in the next window.
void SetWordLinesFlushLeft(Piece* piece, const Story& story, const CharAttrs& base, const Colours& colours) {
  PangoLayout* layout = piece->layout.get();
  const int lines = pango_layout_get_line_count(layout);
  const std::string& text = piece->utf.utf8;
  for (int i = 0; i + 1 < lines; ++i) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    int b0 = line->start_index, b1 = line->start_index + line->length, end = b1;
    while (end > b0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (end == b0 || text.find_first_of(" \t", b0) < static_cast<size_t>(end)) continue;
    const int32_t c0 = piece->from + piece->utf.charAt[b0], c1 = piece->from + piece->utf.charAt[b1];
    piece->flushLeft.resize(static_cast<size_t>(lines));
    piece->flushLeft[i] = TextLayoutOf(story, c0, c1, StoryUtf8(story, c0, c1), base, colours);
  }
}

Piece MakePiece(const Story& story, int32_t from, int32_t to, double width, const CharAttrs& base,
                const ParagraphAttrs& para, const Colours& colours) {
  Piece piece;
  piece.from = from;
  piece.to = to;
  piece.width = width;
  piece.utf = StoryUtf8(story, from, to);
  piece.layout = TextLayoutOf(story, from, to, piece.utf, base, colours);
  PangoLayout* layout = piece.layout.get();
  pango_layout_set_width(layout, std::max(1, ToPango(width)));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  static const PangoAlignment kAlign[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT,
                                          PANGO_ALIGN_LEFT};
  pango_layout_set_alignment(layout, kAlign[std::clamp(para.alignment, 0, 3)]);
  pango_layout_set_justify(layout, para.alignment == 3);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    piece.lineX.push_back(FromPango(logical.x));
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  if (para.alignment == 3) SetWordLinesFlushLeft(&piece, story, base, colours);
  return piece;
}

}  // namespace

struct SetParagraphs {
  // A story's pieces number a few per paragraph and width; a box flowing around many obstacle
  // positions could make more, so the set starts again past this many.
  static constexpr size_t kMaxPieces = 4096;
  std::map<std::tuple<int32_t, int32_t, double>, Piece> pieces;  // by (from, to, width)
};

namespace {

// The piece of [from, to) at this width: the one set before when there is one.
// cut: the paragraph goes on after `to` (the piece is a window of a longer paragraph).
const Piece& PieceAt(SetParagraphs* set, Piece* own, const Story& story, int32_t from, int32_t to,
                     double width, const CharAttrs& base, const ParagraphAttrs& para, const Colours& colours,
                     bool cut) {
  auto make = [&] {
    Piece made = MakePiece(story, from, to, width, base, para, colours);
    made.cut = cut;
    return made;
  };
  if (set == nullptr) return *own = make();
  auto key = std::make_tuple(from, to, width);
  auto found = set->pieces.find(key);
  if (found != set->pieces.end()) return found->second;
  if (set->pieces.size() >= SetParagraphs::kMaxPieces) set->pieces.clear();
  return set->pieces.emplace(key, make()).first->second;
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
  const std::string& chars = story.chars();
  for (int32_t p = 0; p < story.paragraphCount() && !out.overflow; ++p) {
    int32_t ps = story.paragraphStart(p);
    int32_t paraEnd = story.paragraphEnd(p);
    int32_t pe = (paraEnd > ps && chars[paraEnd - 1] == '\r') ? paraEnd - 1 : paraEnd;
    const ParagraphAttrs& para = story.paragraph(p);
    CharAttrs base = paraEnd > ps ? story.attrsAt(ps) : story.insertionAttrs();
    double hscale = std::clamp(base.horizontalScale, 1.0, 1000.0) / 100.0;
    if (!columnEmpty) y += para.spaceBefore;
    Piece own;
    const Piece* piece = nullptr;
    int32_t pieceLine = 0;
    int32_t pos = ps;
    int32_t window = kFirstWindow;
    bool renew = false;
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
      double width = (x1 - x0) / hscale;
      if (piece == nullptr || renew || std::fabs(width - piece->width) > 0.01) {
        int32_t to = pe - pos > window ? pos + window : pe;
        piece = &PieceAt(set, &own, story, pos, to, width, base, para, colours, to < pe);
        pieceLine = 0;
        renew = false;
      }
      PangoLayoutLine* line = pango_layout_get_line_readonly(piece->layout.get(), pieceLine);
      if (line == nullptr) break;
      if (piece->cut && piece->from + piece->utf.charAt[line->start_index + line->length] >= piece->to) {
        // The window's end cut this line: lay it out again from its start in a new window, a larger
        // one when this line filled the window alone.
        int32_t lineStart = piece->from + piece->utf.charAt[line->start_index];
        if (pieceLine == 0)
          window *= 2;
        else
          window = std::max(window, (lineStart - piece->from) / pieceLine * kLinesPerWindow);
        pos = lineStart;
        renew = true;
        continue;
      }
      PangoRectangle ink, logical;
      pango_layout_line_get_extents(line, &ink, &logical);
      double ascent = FromPango(-logical.y), descent = FromPango(logical.height + logical.y);
      double height = para.leading > 0 ? para.leading : ascent + descent;
      double baseline = y + height - descent;
      // A lowered character (a byline's mark) deepens the line and so lifts its baseline under a set
      // leading: at the top of a column the letters would then stand above the box and be cut off.
      if (columnEmpty) baseline = std::max(baseline, y + FromPango(-ink.y));
      if (out.lines.empty() && firstBaseline > 0) baseline = std::max(baseline, innerTop + firstBaseline);
      if (baseline + descent > innerBottom + 0.01) {
        if (++column >= columns) {
          out.overflow = true;
          break;
        }
        y = innerTop, columnEmpty = true;
        continue;
      }
      LaidLine laid;
      laid.start = piece->from + piece->utf.charAt[line->start_index];
      laid.end = piece->from + piece->utf.charAt[line->start_index + line->length];
      if (laid.end <= laid.start && laid.start < pe) laid.end = laid.start + 1;
      if (laid.end >= pe) laid.end = paraEnd;
      laid.column = column;
      laid.top = y;
      laid.height = baseline + descent - y;
      laid.baseline = baseline;
      laid.horizontalScale = hscale;
      laid.originX = x0 + piece->lineX[pieceLine] * hscale - FromPango(logical.x) * hscale;
      laid.x = x0 + piece->lineX[pieceLine] * hscale;
      laid.width = FromPango(logical.width) * hscale;
      laid.layout = piece->layout;
      laid.layoutLine = pieceLine;
      if (static_cast<size_t>(pieceLine) < piece->flushLeft.size() && piece->flushLeft[pieceLine]) {
        PangoLayoutLine* plain = pango_layout_get_line_readonly(piece->flushLeft[pieceLine].get(), 0);
        PangoRectangle plainLogical;
        pango_layout_line_get_extents(plain, nullptr, &plainLogical);
        laid.layout = piece->flushLeft[pieceLine];
        laid.layoutLine = 0;
        laid.originX = x0 + piece->lineX[pieceLine] * hscale - FromPango(plainLogical.x) * hscale;
        laid.width = FromPango(plainLogical.width) * hscale;
      }
      out.lines.push_back(laid);
      y = baseline + descent;
      lastHeight = height;
      columnEmpty = false;
      pos = laid.end;
      ++pieceLine;
    } while (pos < pe);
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
    ++layoutsMade_;
  }
  return e;
}

std::shared_ptr<const TextLayout> LayoutCache::get(uint32_t box, const Story& story,
                                                   const FolioBoxRecord& record,
                                                   const std::vector<Rect>& obstacles,
                                                   const Colours& colours) {
  return entry(box, story, record, obstacles, colours).layout;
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

}  // namespace folio::host::text
