#include "host/text/paragraph_setting.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/text/hyphenation.h"
#include "host/text/pango_text.h"

namespace folio::host::text {
namespace {

bool firstFitOnly = false;

constexpr char kSoftReturn = 0x0B;
constexpr char kSoftHyphen = static_cast<char>(0xAD);
constexpr double kFill = 1e6;  // the stretch that lets a paragraph's last line stay short
constexpr double kHyphenPenalty = 50;
constexpr int32_t kLongestWord = 64;

bool IsLetter(unsigned char c) {
  if (std::isalpha(c)) return true;
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

bool IsCapital(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C ||
         c == 0x8E || c == 0x9F;
}

// How far a justified line may give beyond its word spaces: its glyphs' scale (share of their width)
// and its letter spacing (share of the size), wider and narrower, in the line breaking's terms.
BreakRules FlexOf(const ParagraphAttrs& p) {
  BreakRules r;
  r.glyphStretch = std::max(0.0, p.glyphScaleMax - 100) / 100;
  r.glyphShrink = std::clamp(100 - p.glyphScaleMin, 0.0, 50.0) / 100;
  r.letterStretch = std::max(0.0, p.letterSpaceMax) / 100;
  r.letterShrink = std::max(0.0, -p.letterSpaceMin) / 100;
  return r;
}

// Advance of every character of [from, to) set in one unwrapped run, points.
std::vector<double> Advances(const Story& story, int32_t from, int32_t to, const CharAttrs& base,
                             const Colours& colours) {
  std::vector<double> advance(static_cast<size_t>(to - from), 0.0);
  if (to <= from) return advance;
  Utf8Text utf = StoryUtf8(story, from, to);
  auto layout = TextLayoutOf(story, from, to, utf, base, colours);
  std::vector<int> widths;
  for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l; l = l->next) {
    for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      widths.assign(static_cast<size_t>(run->item->num_chars), 0);
      pango_glyph_item_get_logical_widths(run, utf.utf8.c_str(), widths.data());
      int32_t first = utf.charAt[run->item->offset];
      for (int k = 0; k < run->item->num_chars && first + k < to - from; ++k)
        advance[first + k] += FromPango(widths[k]);
    }
  }
  return advance;
}

struct Builder {
  const Story& story;
  MeasuredParagraph& m;
  std::vector<double> x;
  double At(int32_t offset) const { return x[offset - m.from]; }

  void Box(int32_t a, int32_t b) {
    BreakItem box;
    box.kind = BreakItem::kBox;
    box.width = At(b) - At(a);
    if (m.para.alignment == 3) box.letterRoom = (b - a) * story.attrsAt(a).size;
    m.items.push_back(box);
    m.spans.push_back({a, b});
  }
  void Glue(int32_t a, int32_t b) {
    BreakItem glue;
    glue.kind = BreakItem::kGlue;
    glue.width = At(b) - At(a);
    glue.stretch = glue.width * std::max(0.0, m.para.wordSpaceMax - 100) / 100;
    glue.shrink = glue.width * std::clamp(100 - m.para.wordSpaceMin, 0.0, 100.0) / 100;
    m.items.push_back(glue);
    m.spans.push_back({a, b});
  }
  void Penalty(double penalty, double width, bool hyphen, int32_t a, int32_t b, bool capital = false) {
    BreakItem p;
    p.kind = BreakItem::kPenalty;
    p.penalty = penalty;
    p.width = width;
    p.hyphen = hyphen;
    p.capital = capital;
    m.items.push_back(p);
    m.spans.push_back({a, b});
  }
  // The end of a line that breaks only by force: a last line or one before a soft return.
  void ForcedEnd(int32_t a, int32_t b) {
    Penalty(BreakItem::kNever, 0, false, a, a);
    BreakItem fill;
    fill.kind = BreakItem::kGlue;
    fill.stretch = kFill;
    m.items.push_back(fill);
    m.spans.push_back({a, a});
    Penalty(BreakItem::kForced, 0, false, a, b);
  }

  // Where a word [a, b) may break: its offset, the hyphen's width (0 after a hard hyphen), and
  // whether it is the point of a capitalised word, taken only against a loose line.
  struct WordBreak {
    int32_t offset;
    double hyphenWidth;
    bool capital;
    bool operator<(const WordBreak& o) const { return offset < o.offset; }
  };
  std::vector<WordBreak> WordBreaks(int32_t a, int32_t b) const {
    const std::string& s = story.chars();
    std::vector<WordBreak> at;
    bool chosen = false;
    for (int32_t k = a; k < b; ++k) {
      if (s[k] == kSoftHyphen && k > a && k + 1 < b) {
        at.push_back({k + 1, HyphenWidth(story.attrsAt(k - 1)), false});
        chosen = true;
      } else if (s[k] == '-' && k > a && k + 1 < b && IsLetter(s[k - 1]) && IsLetter(s[k + 1])) {
        at.push_back({k + 1, 0.0, false});
        chosen = true;
      }
    }
    // A word with soft hyphens breaks only there: the writer has said where. A compound ("deep-water")
    // breaks at its own hyphen, never with a second one inside a part ("deep-wa-").
    const ParagraphAttrs& p = m.para;
    if (!chosen && p.hyphenation > 0) {
      for (int32_t r = a; r < b;) {
        if (!IsLetter(s[r])) {
          ++r;
          continue;
        }
        int32_t e = r;
        while (e < b && IsLetter(s[e])) ++e;
        const bool capital = IsCapital(s[r]) && !p.hyphenateCapitals;
        // Justified text may hyphenate a capitalised word where it would otherwise leave a line loose.
        const bool capitalIfLoose = capital && p.hyphenateCapitalsIfLoose && p.alignment == 3;
        // A run glued to digits ("3rd", "A4") is not a word to hyphenate.
        bool digits = (r > a && std::isdigit(static_cast<unsigned char>(s[r - 1]))) ||
                      (e < b && std::isdigit(static_cast<unsigned char>(s[e])));
        // A run of letters longer than any word (a rule of dashes, a code) is left whole.
        const bool word = e - r >= p.hyphenMinWord && e - r <= kLongestWord;
        if (word && (!capital || capitalIfLoose) && !digits) {
          for (int point : HyphenPoints(std::string_view(s).substr(r, e - r), p.language, p.hyphenMinBefore,
                                        p.hyphenMinAfter))
            at.push_back({r + point, HyphenWidth(story.attrsAt(r + point - 1)), capital});
        }
        r = e;
      }
    }
    std::sort(at.begin(), at.end());
    return at;
  }

  void Word(int32_t a, int32_t b) {
    int32_t start = a;
    for (const WordBreak& at : WordBreaks(a, b)) {
      if (at.offset <= start) continue;
      Box(start, at.offset);
      Penalty(kHyphenPenalty, at.hyphenWidth, true, at.offset, at.offset, at.capital);
      start = at.offset;
    }
    Box(start, b);
  }
};

// How a justified line of `natural` width (Pango units; word spaces spaceWidth of it, gaps places
// between letters) fills `target`: the word spaces first, within their least and most; then its glyphs
// scaled and its letters spaced within what goes unnoticed, then each to its limit (the order of
// JustifiedGive, which the line breaking counted on); what is still missing widens the word spaces
// further (a loose line), what is still too much tightens the letters further.
struct Spacing {
  double glyphScale = 1;            // the line is set at target / glyphScale and drawn scaled by it
  int spaceAdd = 0, letterAdd = 0;  // Pango units at the scale the line is set in
};

Spacing Justify(const ParagraphAttrs& p, int natural, int spaceWidth, int gaps, int target, double size) {
  Spacing out;
  const bool wider = target >= natural;
  // The line with its word spaces at their most (least): what is still missing (too much) beyond.
  const double spaces = spaceWidth * (wider ? std::max(0.0, p.wordSpaceMax - 100)
                                            : -std::clamp(100 - p.wordSpaceMin, 0.0, 100.0)) / 100;
  const double base = natural + spaces;
  const double need = wider ? target - base : base - target;
  double letters = 0;  // added by letter spacing, at the scale the line is drawn
  if (base > 0 && need > 0) {
    const JustifiedGive give = GiveOf(base, gaps * ToPango(size), FlexOf(p), wider);
    double glyphs = std::min(need, give.glyphs);
    letters = std::min(need - glyphs, give.letters);
    if (need > glyphs + letters) {
      glyphs += std::min(need - glyphs - letters, give.glyphsAll - give.glyphs);
      letters = std::min(need - glyphs, give.lettersAll);
    }
    out.glyphScale = wider ? 1 + glyphs / base : 1 - glyphs / base;
    // Narrower, what the limits leave too wide tightens the letters further.
    if (!wider) letters = gaps > 0 ? target - out.glyphScale * base : 0;
  }
  const int extra = static_cast<int>(std::lround(target / out.glyphScale)) - natural;
  out.letterAdd = gaps > 0 ? static_cast<int>(std::lround(letters / out.glyphScale)) : 0;
  out.spaceAdd = extra - out.letterAdd;
  return out;
}

// A line may take its glyphs' scale towards its neighbours' (as the breaking counted on them, between
// lo and hi), its word spaces staying within their limits, so that neighbouring lines keep within
// kScaleStep of each other where the breaks alone could not.
Spacing TowardsNeighbours(const ParagraphAttrs& p, const Spacing& spacing, int natural, int spaceWidth,
                          int gaps, int target, double lo, double hi) {
  if (spaceWidth <= 0) return spacing;
  const BreakRules flex = FlexOf(p);
  lo = std::max(lo, 1 - flex.glyphShrink), hi = std::min(hi, 1 + flex.glyphStretch);
  if (lo > hi || (spacing.glyphScale >= lo && spacing.glyphScale <= hi)) return spacing;
  Spacing out;
  out.glyphScale = std::clamp(spacing.glyphScale, lo, hi);
  const int extra = static_cast<int>(std::lround(target / out.glyphScale)) - natural;
  const double most = spaceWidth * std::max(0.0, p.wordSpaceMax - 100) / 100;
  const double least = -spaceWidth * std::clamp(100 - p.wordSpaceMin, 0.0, 100.0) / 100;
  out.spaceAdd = static_cast<int>(std::clamp<double>(extra, least, most));
  out.letterAdd = extra - out.spaceAdd;
  // Its letters spaced (tightened) no more than they were: never glyphs widened and letters tightened.
  if (out.letterAdd != 0 && (gaps == 0 || (out.letterAdd > 0) != (spacing.letterAdd > 0) ||
                             std::abs(out.letterAdd) > std::abs(spacing.letterAdd)))
    return spacing;
  return out;
}

}  // namespace

void BreakFirstFitOnly(bool on) { firstFitOnly = on; }

MeasuredParagraph MeasureParagraph(const Story& story, int32_t paragraph, const Colours& colours,
                                   int32_t from, int32_t window) {
  MeasuredParagraph m;
  const std::string& s = story.chars();
  const int32_t start = story.paragraphStart(paragraph);
  m.from = std::max(start, from);
  m.end = story.paragraphEnd(paragraph);
  m.to = (m.end > start && s[m.end - 1] == '\r') ? m.end - 1 : m.end;
  m.para = story.paragraph(paragraph);
  m.base = m.end > start ? story.attrsAt(start) : story.insertionAttrs();
  if (m.to - m.from > window) {
    // The window ends after a word (or, inside one very long word, anywhere).
    int32_t cut = m.from + window;
    int32_t space = cut;
    while (space < m.to && space < cut + 256 && s[space] != ' ') ++space;
    m.to = m.end = space < m.to && s[space] == ' ' ? space : cut;
    m.cut = true;
  }
  Builder b{story, m, {}};
  std::vector<double> advance = Advances(story, m.from, m.to, m.base, colours);
  b.x.assign(advance.size() + 1, 0.0);
  for (size_t i = 0; i < advance.size(); ++i) b.x[i + 1] = b.x[i] + advance[i];
  for (int32_t i = m.from; i < m.to;) {
    int32_t j = i + 1;
    if (s[i] == ' ') {
      while (j < m.to && s[j] == ' ') ++j;
      // Spaces before a line's forced end belong to that line and take no part in the breaking.
      if (j == m.to || s[j] == kSoftReturn) {
        i = j;
        continue;
      }
      if (m.items.empty() || m.items.back().kind == BreakItem::kPenalty)
        b.Box(i, j);  // an indent
      else
        b.Glue(i, j);
    } else if (s[i] == kSoftReturn) {
      b.ForcedEnd(i, j);
    } else {
      while (j < m.to && s[j] != ' ' && s[j] != kSoftReturn) ++j;
      b.Word(i, j);
    }
    i = j;
  }
  b.ForcedEnd(m.to, m.end);
  m.x = std::move(b.x);
  return m;
}

SetLines::SetLines(std::shared_ptr<const MeasuredParagraph> measured, int32_t from, double width,
                   int hyphensBefore)
    : measured_(std::move(measured)), width_(width) {
  const MeasuredParagraph& m = *measured_;
  const size_t n = m.items.size();
  size_t k = 0;
  while (k + 1 < n) {
    const BreakItem& it = m.items[k];
    bool startsLine =
        it.kind == BreakItem::kBox || (it.kind == BreakItem::kPenalty && it.penalty == BreakItem::kForced);
    if (startsLine && m.spans[k].second > from) break;
    ++k;
  }
  auto at = [&](int32_t offset) { return m.x[offset - m.from]; };
  for (; k < n; ++k) {
    BreakItem item = m.items[k];
    auto span = m.spans[k];
    if (item.kind == BreakItem::kBox && span.first < from) {  // the rest of a word cut at a line's end
      span.first = from;
      item.width = at(span.second) - at(from);
    }
    if (item.kind != BreakItem::kBox || item.width <= width) {
      items_.push_back(item), spans_.push_back(span);
      continue;
    }
    // A word wider than the line breaks between letters where the line is full.
    int32_t start = span.first;
    for (int32_t c = span.first + 1; c <= span.second; ++c) {
      if (c < span.second && at(c + 1) - at(start) <= width) continue;
      BreakItem piece = item;
      piece.width = at(c) - at(start);
      piece.letterRoom = item.letterRoom * (c - start) / std::max(1, span.second - span.first);
      items_.push_back(piece), spans_.push_back({start, c});
      if (c < span.second) {
        BreakItem cut;
        cut.kind = BreakItem::kPenalty;
        items_.push_back(cut), spans_.push_back({c, c});
      }
      start = c;
    }
  }
  BreakRules rules;
  rules.maxHyphensInRow = m.para.hyphensInRow;
  rules.noHyphenBeforeLastLine = m.para.hyphenation == 2 && !m.cut;
  rules.hyphensBefore = hyphensBefore;
  const BreakRules flex = FlexOf(m.para);
  rules.glyphStretch = flex.glyphStretch, rules.glyphShrink = flex.glyphShrink;
  rules.letterStretch = flex.letterStretch, rules.letterShrink = flex.letterShrink;
  breaks_ = m.para.alignment == 3 && !firstFitOnly ? TotalFit(items_, width, rules)
                                                   : FirstFit(items_, width, rules);
  if (m.cut) {
    // Lines near a window's end may change with the text after it: they come from the next window.
    const int32_t keepTo = m.to - (m.to - from) / 4;
    size_t keep = 0;
    while (keep < breaks_.size() && spans_[breaks_[keep].end].second <= keepTo) ++keep;
    breaks_.resize(std::max<size_t>(keep, std::min<size_t>(1, breaks_.size())));
  }
  lines_.resize(breaks_.size());
}

const SetLine& SetLines::line(size_t i, const Story& story, const Colours& colours) {
  if (lines_[i]) return *lines_[i];
  const MeasuredParagraph& m = *measured_;
  auto line = std::make_unique<SetLine>();
  size_t first = i == 0 ? 0 : LineStartAfter(items_, breaks_[i - 1].end);
  size_t last = breaks_[i].end;
  const BreakItem& brk = items_[last];
  line->start = first < spans_.size() ? spans_[first].first : m.end;
  line->end = spans_[last].second;
  if (last + 1 == items_.size()) line->end = m.end;
  int32_t contentEnd = line->start;
  for (size_t k = first; k < last; ++k)
    if (items_[k].kind == BreakItem::kBox) contentEnd = spans_[k].second;
  line->hyphenated = brk.kind == BreakItem::kPenalty && brk.hyphen;
  const bool addHyphen = line->hyphenated && brk.width > 0;
  // A soft hyphen is drawn as the hyphen added at the break, not as a character of its own.
  if (addHyphen && contentEnd > line->start && story.chars()[contentEnd - 1] == kSoftHyphen) --contentEnd;
  Utf8Text utf = StoryUtf8(story, line->start, contentEnd);
  CharAttrs base = contentEnd > line->start ? story.attrsAt(line->start) : m.base;
  line->layout = TextLayoutOf(story, line->start, contentEnd, utf, base, colours, addHyphen ? "-" : "");
  PangoLayout* layout = line->layout.get();
  PangoLayoutLine* pl = pango_layout_get_line(layout, 0);
  const char* text = pango_layout_get_text(layout);
  const int textLength = static_cast<int>(std::strlen(text));

  // The line's clusters: word spaces and the gaps between letters that justifying may widen.
  struct Cluster {
    PangoGlyphString* glyphs;
    int lastGlyph;
    bool space, last;
    int width;
  };
  std::vector<Cluster> clusters;
  for (GSList* r = pl ? pl->runs : nullptr; r; r = r->next) {
    auto* run = static_cast<PangoGlyphItem*>(r->data);
    PangoGlyphItemIter it;
    for (bool ok = pango_glyph_item_iter_init_start(&it, run, text); ok;
         ok = pango_glyph_item_iter_next_cluster(&it)) {
      // Left to right a cluster's glyphs are [start, end); right to left (end, start].
      int lo = it.end_glyph + 1, hi = it.start_glyph + 1;
      if (it.start_glyph < it.end_glyph) lo = it.start_glyph, hi = it.end_glyph;
      int w = 0;
      for (int g = lo; g < hi; ++g) w += run->glyphs->glyphs[g].geometry.width;
      bool space = it.end_index - it.start_index == 1 && text[it.start_index] == ' ';
      if (hi > lo) clusters.push_back({run->glyphs, hi - 1, space, it.end_index >= textLength, w});
    }
  }
  int natural = 0, spaceWidth = 0, spaces = 0, gaps = 0;
  for (const Cluster& c : clusters) {
    natural += c.width;
    if (c.space)
      spaceWidth += c.width, ++spaces;
    else if (!c.last)
      ++gaps;
  }
  const bool lastLine = brk.kind == BreakItem::kPenalty && brk.penalty == BreakItem::kForced;
  // A line the breaking took only with its spaces, glyphs or letters tightened (a last line among
  // them, or any line a little wider set alone than measured in its paragraph) is tightened to fit
  // its slot, whatever its alignment: no line runs past its column.
  const bool tooWide = natural > ToPango(width_);
  if ((m.para.alignment == 3 && !lastLine && spaces > 0 && spaceWidth > 0) || tooWide) {
    // The neighbours in this paragraph that the breaking counted glyph scales on (a last line only
    // where it is tightened).
    double lo = 0, hi = 2;
    for (size_t j : {i - 1, i + 1}) {
      if (j >= breaks_.size() || (j + 1 == breaks_.size() && breaks_[j].glyphScale == 1)) continue;
      lo = std::max(lo, breaks_[j].glyphScale - BreakRules::kScaleStep);
      hi = std::min(hi, breaks_[j].glyphScale + BreakRules::kScaleStep);
    }
    const Spacing spacing =
        TowardsNeighbours(m.para, Justify(m.para, natural, spaceWidth, gaps, ToPango(width_), base.size),
                          natural, spaceWidth, gaps, ToPango(width_), lo, hi);
    int spaceAdd = spacing.spaceAdd, letterAdd = spacing.letterAdd;
    int spacesLeft = spaces, gapsLeft = gaps;
    for (Cluster& c : clusters) {
      int add = 0;
      if (c.space)
        add = spaceAdd / spacesLeft, spaceAdd -= add, --spacesLeft;
      else if (!c.last && gapsLeft > 0)
        add = letterAdd / gapsLeft, letterAdd -= add, --gapsLeft;
      c.glyphs->glyphs[c.lastGlyph].geometry.width += add;
    }
    line->justified = true;
    line->glyphScale = spacing.glyphScale;
    if (spaceWidth > 0) line->wordSpace = spacing.glyphScale * (spaceWidth + spacing.spaceAdd) / spaceWidth;
    if (gaps > 0) line->letterSpace = spacing.glyphScale * FromPango(spacing.letterAdd) / gaps / base.size;
  }
  PangoRectangle ink{}, logical{};
  if (pl) pango_layout_line_get_extents(pl, &ink, &logical);
  line->ascent = FromPango(-logical.y);
  line->descent = FromPango(logical.height + logical.y);
  line->inkTop = FromPango(-ink.y);
  line->width = FromPango(logical.width);
  double room = width_ - line->width;
  static const double kShare[] = {0, 0.5, 1, 0};
  line->offset = line->justified ? 0 : std::max(0.0, room * kShare[std::clamp(m.para.alignment, 0, 3)]);
  line->originX = line->offset - FromPango(logical.x);
  lines_[i] = std::move(line);
  return *lines_[i];
}

}  // namespace folio::host::text
