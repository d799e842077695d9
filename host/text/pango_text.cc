/*
 * Builds Pango layouts for ranges of a story's characters. One shared context sets text at 72 dpi
 * with metric hinting and glyph rounding off, so a Pango unit is a fixed fraction of a point.
 * StoryUtf8 turns the story's characters into UTF-8, passing along which of them sit in dingbat
 * fonts. TextLayoutOf then joins that text, with an optional suffix, to a base font and one set of
 * attributes per run of equal character attributes. HyphenWidth measures a lone hyphen through the
 * same path and caches the result per font, size, weight, style and tracking.
 */
#include "host/text/pango_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "host/text/layout.h"

namespace folio::host::text {
namespace {

// The caller owns and frees the returned description. The size is absolute and at least 0.5 point,
// so a zero or negative size still gives a usable font.
PangoFontDescription* Describe(const CharAttrs& a) {
  PangoFontDescription* d = pango_font_description_new();
  std::string family = MapFontFamily(a.font);
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, std::max(0.5, a.size) * PANGO_SCALE);
  pango_font_description_set_weight(d, a.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, a.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// Blends the colour toward white by its shade. For example, a component of 0.5 at shade 40 gives 1
// − 0.4 × 0.5 = 0.8, which is 52428. Shade 0 is always white, and an unknown colour id counts as
// black.
void Tint(const Colours& colours, const CharAttrs& a, guint16* rgb) {
  const Colour* c = colours.byId(a.colour);
  double shade = std::clamp(a.shade, 0, 100) / 100.0;
  double r = c ? c->red : 0, g = c ? c->green : 0, b = c ? c->blue : 0;
  auto mix = [&](double v) { return static_cast<guint16>(std::lround((1.0 - shade * (1.0 - v)) * 65535)); };
  rgb[0] = mix(r), rgb[1] = mix(g), rgb[2] = mix(b);
}

// The list takes ownership of the attribute.
void Add(PangoAttrList* list, PangoAttribute* attr, guint from, guint to) {
  attr->start_index = from;
  attr->end_index = to;
  pango_attr_list_insert(list, attr);
}

// Attributes of characters [from, to) of the story, over their UTF-8 text; the last run reaches
// to the end of the layout's text (over a suffix).
PangoAttrList* Attributes(const Story& story, int32_t from, int32_t to, const Utf8Text& utf,
                          const Colours& colours) {
  PangoAttrList* list = pango_attr_list_new();
  int32_t run = from;
  // Walks runs of equal attributes. utf.utf8Offset is indexed from `from`, which turns character
  // offsets into byte offsets.
  while (run < to) {
    const CharAttrs& a = story.attrsAt(run);
    int32_t runEnd = run + 1;
    while (runEnd < to && story.attrsAt(runEnd) == a) ++runEnd;
    guint b0 = utf.utf8Offset[run - from];
    // The last run reaches to the text's end, so an appended suffix takes the last characters'
    // attributes.
    guint b1 = runEnd == to ? PANGO_ATTR_INDEX_TO_TEXT_END : utf.utf8Offset[runEnd - from];
    Add(list, pango_attr_font_desc_new(Describe(a)), b0, b1);
    if (a.underline) Add(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b0, b1);
    guint16 rgb[3];
    Tint(colours, a, rgb);
    Add(list, pango_attr_foreground_new(rgb[0], rgb[1], rgb[2]), b0, b1);
    // Tracking is in two-hundredths of the size: tracking 20 at 10 points gives 20 / 200 × 10 = 1
    // point between letters.
    if (a.tracking != 0)
      Add(list, pango_attr_letter_spacing_new(ToPango(a.tracking / 200.0 * a.size)), b0, b1);
    if (a.baselineOffset != 0) Add(list, pango_attr_rise_new(ToPango(a.baselineOffset * a.size)), b0, b1);
    // The sign picks superscript or subscript, and both the shift and the smaller font scale
    // follow it.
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

}  // namespace

// Created once on first call and never freed; a function-local static is initialised only once
// even across threads.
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

// Rounds to the nearest unit: with PANGO_SCALE at 1024, 1.5 points gives 1536.
int ToPango(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }
double FromPango(int units) { return static_cast<double>(units) / PANGO_SCALE; }

// [from, to) must lie within the story. The callback reports, per index of the substring, whether
// that character's font is a dingbat font.
Utf8Text StoryUtf8(const Story& story, int32_t from, int32_t to) {
  return ToUtf8(std::string_view(story.chars()).substr(from, to - from),
                [&](size_t i) { return IsDingbatFont(story.attrsAt(from + static_cast<int32_t>(i)).font); });
}

std::shared_ptr<_PangoLayout> TextLayoutOf(const Story& story, int32_t from, int32_t to, const Utf8Text& utf,
                                           const CharAttrs& base, const Colours& colours,
                                           std::string_view suffix) {
  PangoLayout* layout = pango_layout_new(SharedContext());
  // The shared pointer holds the only reference to the layout and unrefs it when the last copy
  // goes.
  std::shared_ptr<_PangoLayout> owned(layout, [](PangoLayout* l) { g_object_unref(l); });
  PangoFontDescription* desc = Describe(base);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (suffix.empty()) {
    pango_layout_set_text(layout, utf.utf8.data(), static_cast<int>(utf.utf8.size()));
  } else {
    std::string text = utf.utf8 + std::string(suffix);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
  PangoAttrList* attrs = Attributes(story, from, to, utf, colours);
  // The layout keeps its own reference to the list, so this one is dropped next.
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return owned;
}

double HyphenWidth(const CharAttrs& attrs) {
  // Asked for every hyphenation point: a few fonts and sizes cover a page.
  static thread_local std::map<std::tuple<std::string, double, bool, bool, double>, double> known;
  auto key = std::make_tuple(attrs.font, attrs.size, attrs.bold, attrs.italic, attrs.tracking);
  auto found = known.find(key);
  if (found != known.end()) return found->second;
  // Underline and baseline shifts are cleared and no colours are given, as they do not change the
  // hyphen's advance. Tracking stays, since it widens it.
  Story one;
  CharAttrs a = attrs;
  a.underline = false;
  a.baselineShift = 0;
  a.baselineOffset = 0;
  one.replace(0, 0, "-", a);
  Colours colours;
  auto layout = TextLayoutOf(one, 0, 1, StoryUtf8(one, 0, 1), a, colours);
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  // The cache is thread_local, so it needs no lock, and it is emptied past 256 entries to bound
  // its size.
  if (known.size() > 256) known.clear();
  return known[key] = FromPango(logical.width);
}

}  // namespace folio::host::text
