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
  std::vector<double> width, stretch, shrink, letters, letterShrink;
  explicit Sums(const std::vector<BreakItem>& items) {
    width.assign(items.size() + 1, 0), stretch = width, shrink = width, letters = width, letterShrink = width;
    for (size_t k = 0; k < items.size(); ++k) {
      const BreakItem& it = items[k];
      bool glue = it.kind == BreakItem::kGlue;
      width[k + 1] = width[k] + (it.kind != BreakItem::kPenalty ? it.width : 0);
      stretch[k + 1] = stretch[k] + (glue ? it.stretch : 0);
      shrink[k + 1] = shrink[k] + (glue ? it.shrink : 0);
      letters[k + 1] = letters[k] + (it.kind == BreakItem::kBox ? it.letterStretch : 0);
      letterShrink[k + 1] = letterShrink[k] + (it.kind == BreakItem::kBox ? it.letterShrink : 0);
    }
  }
};

bool Breakable(const std::vector<BreakItem>& items, size_t k) {
  const BreakItem& it = items[k];
  if (it.kind == BreakItem::kPenalty) return it.penalty != BreakItem::kNever;
  return it.kind == BreakItem::kGlue && k > 0 && items[k - 1].kind == BreakItem::kBox;
}

bool IsHyphenBreak(const std::vector<BreakItem>& items, size_t k) {
  return items[k].kind == BreakItem::kPenalty && items[k].hyphen;
}

struct LineMeasure {
  double width = 0, stretch = 0, shrink = 0, letters = 0, letterShrink = 0;
};

// The line [start, k) broken at k.
LineMeasure Measure(const std::vector<BreakItem>& items, const Sums& s, size_t start, size_t k) {
  LineMeasure m{s.width[k] - s.width[start], s.stretch[k] - s.stretch[start], s.shrink[k] - s.shrink[start],
                s.letters[k] - s.letters[start], s.letterShrink[k] - s.letterShrink[start]};
  if (items[k].kind == BreakItem::kPenalty) m.width += items[k].width;
  return m;
}

// Up to 1 the word spaces and the letters share the stretch; beyond, the letters stay at their most
// and the word spaces alone go loose, so that a line of few word spaces counts as loose as it looks.
double Ratio(const LineMeasure& m, double width) {
  if (m.width < width) {
    // A line without word spaces is not justified: its letters are not spaced either.
    double extra = width - m.width, all = m.stretch > 0 ? m.stretch + m.letters : 0;
    if (extra <= all) return extra / all;
    return m.stretch > 0 ? 1 + (extra - all) / m.stretch : BreakItem::kNever;
  }
  const double shrink = m.shrink + m.letterShrink;
  if (m.width > width) return shrink > 0 ? (width - m.width) / shrink : -BreakItem::kNever;
  return 0;
}

// How far from natural a line looks, for its badness: word spaces are the first to give (up to 1 at
// their most or least), glyph scale and letter spacing next (up to 2 at theirs), word spaces alone
// beyond that. A line that needs its letters spaced thus costs more than one of even word spaces.
double Strain(const LineMeasure& m, double width) {
  double extra = width - m.width;
  if (extra >= 0) {
    if (extra <= m.stretch) return m.stretch > 0 ? extra / m.stretch : extra > 0 ? BreakItem::kNever : 0;
    extra -= m.stretch;
    if (extra <= m.letters) return 1 + extra / m.letters;
    return m.stretch > 0 ? 2 + (extra - m.letters) / m.stretch : BreakItem::kNever;
  }
  extra = -extra;
  if (extra <= m.shrink) return -extra / m.shrink;
  extra -= m.shrink;
  return m.letterShrink > 0 ? -1 - extra / m.letterShrink : -BreakItem::kNever;
}

struct Node {
  size_t position = 0;  // item of the break (the paragraph start: SIZE_MAX)
  size_t start = 0;     // first item of the line after it
  int fitness = 1;
  int hyphens = 0;  // hyphenated lines in a row that end here
  double ratio = 0;
  double demerits = 0;
  std::shared_ptr<Node> previous;
};

int FitnessClass(double r) { return r < -0.5 ? 0 : r <= 0.5 ? 1 : r <= 1 ? 2 : 3; }

std::vector<LineBreak> Unwind(const std::shared_ptr<Node>& last) {
  std::vector<LineBreak> out;
  for (const Node* n = last.get(); n && n->previous; n = n->previous.get())
    out.push_back({n->position, n->ratio});
  std::reverse(out.begin(), out.end());
  return out;
}

// tolerance: the most a line may be stretched (kNever: any line that is not too wide).
std::vector<LineBreak> TryTotalFit(const std::vector<BreakItem>& items, double width, const BreakRules& rules,
                                   double tolerance, bool rescue) {
  Sums sums(items);
  auto first = std::make_shared<Node>();
  first->position = static_cast<size_t>(-1);
  first->start = 0;
  first->hyphens = rules.hyphensBefore;
  std::vector<std::shared_ptr<Node>> active = {first};
  std::shared_ptr<Node> lastDropped;
  for (size_t k = 0; k < items.size(); ++k) {
    if (!Breakable(items, k)) continue;
    const BreakItem& item = items[k];
    const bool forced = item.kind == BreakItem::kPenalty && item.penalty == BreakItem::kForced;
    const bool hyphen = IsHyphenBreak(items, k);
    const bool final = k + 1 == items.size();
    // Best new node per fitness class and run of hyphens.
    std::vector<std::shared_ptr<Node>> best;
    std::vector<std::shared_ptr<Node>> kept;
    for (const std::shared_ptr<Node>& a : active) {
      const LineMeasure measure = Measure(items, sums, a->start, k);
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
      d += a->demerits + over;
      std::shared_ptr<Node>* slot = nullptr;
      for (auto& b : best)
        if (b->fitness == fit && b->hyphens == run) slot = &b;
      if (slot && (*slot)->demerits <= d) continue;
      auto node = std::make_shared<Node>();
      node->position = k;
      node->start = LineStartAfter(items, k);
      node->fitness = fit;
      node->hyphens = run;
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
  // list, so the list holds the breaks within one line's width however loose the lines. The last
  // resort allows more hyphens in a row and lines too wide.
  std::vector<LineBreak> breaks = TryTotalFit(items, width, rules, rules.tolerance, false);
  if (breaks.empty()) breaks = TryTotalFit(items, width, rules, BreakItem::kNever, false);
  if (breaks.empty()) breaks = TryTotalFit(items, width, rules, BreakItem::kNever, true);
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
      if (!Breakable(items, k)) continue;
      LineMeasure m = Measure(items, sums, start, k);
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
