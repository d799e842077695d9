#include "host/text/line_breaking.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace folio::host::text {
namespace {

// A place to break and the item each line after it starts at (glue and penalties after a break are
// dropped, as at the start of any line).
struct Sums {
  // of the boxes and glue before item k
  std::vector<double> width, stretch, shrink, letterRoom;
  explicit Sums(const std::vector<BreakItem>& items) {
    width.assign(items.size() + 1, 0), stretch = width, shrink = width, letterRoom = width;
    for (size_t k = 0; k < items.size(); ++k) {
      const BreakItem& it = items[k];
      bool glue = it.kind == BreakItem::kGlue;
      width[k + 1] = width[k] + (it.kind != BreakItem::kPenalty ? it.width : 0);
      stretch[k + 1] = stretch[k] + (glue ? it.stretch : 0);
      shrink[k + 1] = shrink[k] + (glue ? it.shrink : 0);
      letterRoom[k + 1] = letterRoom[k] + (it.kind == BreakItem::kBox ? it.letterRoom : 0);
    }
  }
};

// capitals: whether the hyphenation points of capitalised words may be taken.
bool Breakable(const std::vector<BreakItem>& items, size_t k, bool capitals) {
  const BreakItem& it = items[k];
  if (it.kind == BreakItem::kPenalty) return it.penalty != BreakItem::kNever && (capitals || !it.capital);
  return it.kind == BreakItem::kGlue && k > 0 && items[k - 1].kind == BreakItem::kBox;
}

bool IsHyphenBreak(const std::vector<BreakItem>& items, size_t k) {
  return items[k].kind == BreakItem::kPenalty && items[k].hyphen;
}

struct LineMeasure {
  double width = 0, stretch = 0, shrink = 0, letterRoom = 0;
  JustifiedGive wider, narrower;  // beyond the word spaces
};

// The line [start, k) broken at k.
LineMeasure Measure(const std::vector<BreakItem>& items, const Sums& s, size_t start, size_t k,
                    const BreakRules& rules) {
  LineMeasure m;
  m.width = s.width[k] - s.width[start], m.stretch = s.stretch[k] - s.stretch[start];
  m.shrink = s.shrink[k] - s.shrink[start], m.letterRoom = s.letterRoom[k] - s.letterRoom[start];
  if (items[k].kind == BreakItem::kPenalty) m.width += items[k].width;
  m.wider = GiveOf(m.width + m.stretch, m.letterRoom, rules, true);
  m.narrower = GiveOf(m.width - m.shrink, m.letterRoom, rules, false);
  return m;
}

// Up to 1 the word spaces, glyphs and letters share the stretch; beyond, the glyphs and letters stay
// at their most and the word spaces alone go loose, so that a line of few word spaces counts as loose
// as it looks.
double Ratio(const LineMeasure& m, double width) {
  if (m.width < width) {
    // A line without word spaces is not justified: its letters are not spaced either.
    double extra = width - m.width, all = m.stretch > 0 ? m.stretch + m.wider.all() : 0;
    if (extra <= all) return extra / all;
    return m.stretch > 0 ? 1 + (extra - all) / m.stretch : BreakItem::kNever;
  }
  const double shrink = m.shrink + m.narrower.all();
  if (m.width > width) return shrink > 0 ? (width - m.width) / shrink : -BreakItem::kNever;
  return 0;
}

// How far from natural a line looks, for its badness: word spaces are the first to give (up to 1 at
// their most or least), glyph scale and letter spacing next, within what goes unnoticed (up to 1.5),
// then to their limits (up to 2.5), word spaces alone beyond that. A line that needs its glyphs or
// letters thus costs more than one of even word spaces, and much more once they show.
double Strain(const LineMeasure& m, double width) {
  double extra = width - m.width;
  const bool wider = extra >= 0;
  const double spaces = wider ? m.stretch : m.shrink;
  const JustifiedGive& give = wider ? m.wider : m.narrower;
  extra = std::fabs(extra);
  if (extra <= spaces) return (wider ? 1 : -1) * (spaces > 0 ? extra / spaces : extra > 0 ? BreakItem::kNever : 0);
  if (wider && spaces <= 0) return BreakItem::kNever;
  extra -= spaces;
  const double unnoticed = give.glyphs + give.letters;
  double strain;
  if (extra <= unnoticed)
    strain = 1 + 0.5 * extra / unnoticed;
  else if (extra <= give.all())
    strain = 1.5 + (extra - unnoticed) / (give.all() - unnoticed);
  else if (wider)
    strain = 2.5 + (extra - give.all()) / spaces;
  else
    return -BreakItem::kNever;
  return wider ? strain : -strain;
}

// The horizontal scale of a justified line's glyphs, as the setter gives it (see JustifiedGive). A line
// without word spaces is not justified (its glyphs narrow only when it is too wide), nor is a last line
// (its fill stretches).
double GlyphScale(const LineMeasure& m, double width) {
  const bool wider = width > m.width;
  const double base = wider ? m.width + m.stretch : m.width - m.shrink;
  if ((wider && m.stretch <= 0) || base <= 0) return 1;
  const JustifiedGive& give = wider ? m.wider : m.narrower;
  double extra = wider ? width - base : base - width;
  if (extra <= 0) return 1;
  double glyphs = std::min(extra, give.glyphs);
  extra -= glyphs + give.letters;
  if (extra > 0) glyphs += std::min(extra, give.glyphsAll - give.glyphs);
  return 1 + (wider ? 1 : -1) * glyphs / base;
}

struct Node {
  size_t position = 0;  // item of the break (the paragraph start: SIZE_MAX)
  size_t start = 0;     // first item of the line after it
  int fitness = 1;
  int hyphens = 0;  // hyphenated lines in a row that end here
  double scale = 1;  // of the glyphs of the line that ends here
  int scaleClass = 0;
  double ratio = 0;
  double demerits = 0;
  std::shared_ptr<Node> previous;
};

int FitnessClass(double r) { return r < -0.5 ? 0 : r <= 0.5 ? 1 : r <= 1 ? 2 : 3; }

std::vector<LineBreak> Unwind(const std::shared_ptr<Node>& last) {
  std::vector<LineBreak> out;
  for (const Node* n = last.get(); n && n->previous; n = n->previous.get())
    out.push_back({n->position, n->ratio, n->scale});
  std::reverse(out.begin(), out.end());
  return out;
}

// tolerance: the most a line may be stretched (kNever: any line that is not too wide); capitals:
// whether capitalised words may be hyphenated.
std::vector<LineBreak> TryTotalFit(const std::vector<BreakItem>& items, double width, const BreakRules& rules,
                                   double tolerance, bool capitals, bool rescue) {
  Sums sums(items);
  auto first = std::make_shared<Node>();
  first->position = static_cast<size_t>(-1);
  first->start = 0;
  first->hyphens = rules.hyphensBefore;
  std::vector<std::shared_ptr<Node>> active = {first};
  std::shared_ptr<Node> lastDropped;
  for (size_t k = 0; k < items.size(); ++k) {
    if (!Breakable(items, k, capitals)) continue;
    const BreakItem& item = items[k];
    const bool forced = item.kind == BreakItem::kPenalty && item.penalty == BreakItem::kForced;
    const bool hyphen = IsHyphenBreak(items, k);
    const bool final = k + 1 == items.size();
    // Best new node per fitness class and run of hyphens.
    std::vector<std::shared_ptr<Node>> best;
    std::vector<std::shared_ptr<Node>> kept;
    for (const std::shared_ptr<Node>& a : active) {
      const LineMeasure measure = Measure(items, sums, a->start, k, rules);
      double r = Ratio(measure, width);
      bool drop = r < -1 || forced;
      if (!drop)
        kept.push_back(a);
      else
        lastDropped = a;
      if (r < -1 || r > tolerance) continue;
      int run = hyphen ? a->hyphens + 1 : 0;
      double over = 0;  // the last resort takes too many hyphens in a row rather than none
      if (rules.maxHyphensInRow > 0 && run > rules.maxHyphensInRow) {
        if (!rescue) continue;
        over = 1e30;
      }
      if (final && a->hyphens > 0 && rules.noHyphenBeforeLastLine && !rescue) continue;
      // Not capped: a line twice as loose as another must cost more even when both are very loose.
      const double strain = Strain(measure, width);
      double badness = std::isinf(strain) ? 1e10 : 100 * std::pow(std::fabs(strain), 3);
      double d = std::pow(rules.linePenalty + badness, 2);
      if (item.kind == BreakItem::kPenalty && !forced)
        d += (item.penalty >= 0 ? 1 : -1) * item.penalty * item.penalty;
      if (hyphen && a->hyphens > 0) d += rules.consecutiveHyphenDemerits;
      if (final && a->hyphens > 0) d += rules.finalHyphenDemerits;
      int fit = FitnessClass(r);
      if (a->previous && std::abs(fit - a->fitness) > 1) d += rules.fitnessDemerits;
      const double scale = GlyphScale(measure, width);
      if (std::fabs(scale - 1) > BreakRules::kScaleStep + 1e-9) d += rules.scaledLineDemerits;
      if (a->previous && std::fabs(scale - a->scale) > BreakRules::kScaleStep + 1e-9)
        d += rules.scaleStepDemerits;
      // Kept apart by their glyph scale to the percent, so that the next line can keep close to it.
      const int scaleClass = static_cast<int>(std::lround((scale - 1) * 100));
      d += a->demerits + over;
      std::shared_ptr<Node>* slot = nullptr;
      for (auto& b : best)
        if (b->fitness == fit && b->hyphens == run && b->scaleClass == scaleClass) slot = &b;
      if (slot && (*slot)->demerits <= d) continue;
      auto node = std::make_shared<Node>();
      node->position = k;
      node->start = LineStartAfter(items, k);
      node->fitness = fit;
      node->hyphens = run;
      node->scale = scale;
      node->scaleClass = scaleClass;
      node->ratio = r;
      node->demerits = d;
      node->previous = a;
      if (slot)
        *slot = node;
      else
        best.push_back(node);
    }
    // A box too wide for any line leaves nothing active: in the last resort it gets a line of its own.
    if (kept.empty() && best.empty() && rescue && lastDropped) {
      auto node = std::make_shared<Node>();
      node->position = k;
      node->start = LineStartAfter(items, k);
      node->ratio = -1;
      node->demerits = lastDropped->demerits + 1e8;
      node->previous = lastDropped;
      best.push_back(node);
    }
    active.swap(kept);
    active.insert(active.end(), best.begin(), best.end());
    if (active.empty()) return {};
  }
  std::shared_ptr<Node> end;
  for (const auto& a : active)
    if (a->position + 1 == items.size() && (!end || a->demerits < end->demerits)) end = a;
  return end ? Unwind(end) : std::vector<LineBreak>{};
}

}  // namespace

JustifiedGive GiveOf(double base, double letterRoom, const BreakRules& rules, bool wider) {
  const double glyphs = std::max(0.0, wider ? rules.glyphStretch : rules.glyphShrink);
  const double letters = std::max(0.0, wider ? rules.letterStretch : rules.letterShrink);
  return {std::max(0.0, base) * std::min(glyphs, BreakRules::kGlyphsUnnoticed),
          letterRoom * std::min(letters, BreakRules::kLettersUnnoticed),
          std::max(0.0, base) * glyphs, letterRoom * letters};
}

size_t LineStartAfter(const std::vector<BreakItem>& items, size_t k) {
  size_t j = k + 1;
  while (j < items.size() && items[j].kind != BreakItem::kBox &&
         !(items[j].kind == BreakItem::kPenalty && items[j].penalty == BreakItem::kForced))
    ++j;
  return j;
}

std::vector<LineBreak> TotalFit(const std::vector<BreakItem>& items, double width, const BreakRules& rules) {
  if (items.empty()) return {};
  // Every line that is not overfull is a candidate: only lines too wide drop a start from the active
  // list, so the list holds the breaks within one line's width however loose the lines. Capitalised
  // words are hyphenated only where the paragraph cannot be set within the limits without. The last
  // resort allows more hyphens in a row and lines too wide.
  const bool capitals = std::any_of(items.begin(), items.end(), [](const BreakItem& it) { return it.capital; });
  std::vector<LineBreak> breaks = TryTotalFit(items, width, rules, rules.tolerance, false, false);
  if (breaks.empty() && capitals) breaks = TryTotalFit(items, width, rules, rules.tolerance, true, false);
  if (breaks.empty()) breaks = TryTotalFit(items, width, rules, BreakItem::kNever, capitals, false);
  if (breaks.empty()) breaks = TryTotalFit(items, width, rules, BreakItem::kNever, capitals, true);
  return breaks;
}

std::vector<LineBreak> FirstFit(const std::vector<BreakItem>& items, double width, const BreakRules& rules) {
  std::vector<LineBreak> out;
  if (items.empty()) return out;
  Sums sums(items);
  size_t start = 0;
  int hyphens = rules.hyphensBefore;
  while (start < items.size()) {
    size_t chosen = static_cast<size_t>(-1), spare = chosen;  // spare: a hyphen the rules refused
    double chosenRatio = 0;
    for (size_t k = start; k < items.size(); ++k) {
      if (!Breakable(items, k, false)) continue;
      LineMeasure m = Measure(items, sums, start, k, rules);
      bool forced = items[k].kind == BreakItem::kPenalty && items[k].penalty == BreakItem::kForced;
      bool allowed = true;
      if (IsHyphenBreak(items, k)) {
        bool tooMany = rules.maxHyphensInRow > 0 && hyphens >= rules.maxHyphensInRow;
        // The rest fits on one line: this hyphen would end the line before the last.
        bool beforeLast = rules.noHyphenBeforeLastLine &&
                          sums.width[items.size()] - sums.width[LineStartAfter(items, k)] <= width;
        allowed = !tooMany && !beforeLast;
      }
      if (m.width > width + 1e-9) {
        // Nothing fits: a refused hyphen before a line wider than the column.
        if (chosen == static_cast<size_t>(-1)) chosen = spare != chosen ? spare : k, chosenRatio = -1;
        break;
      }
      if (allowed)
        chosen = k, chosenRatio = Ratio(m, width);
      else
        spare = k;
      if (forced) break;
    }
    if (chosen == static_cast<size_t>(-1)) chosen = items.size() - 1;
    hyphens = IsHyphenBreak(items, chosen) ? hyphens + 1 : 0;
    out.push_back({chosen, std::isinf(chosenRatio) ? 0 : chosenRatio});
    start = LineStartAfter(items, chosen);
  }
  return out;
}

}  // namespace folio::host::text
