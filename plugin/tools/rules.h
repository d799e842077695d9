// Rules along the sides of a box: the line's place by side, and the "Story Rule" values the menu
// commands and the column change draw them with.
#ifndef FOLIOSET_PLUGIN_TOOLS_RULES_H_
#define FOLIOSET_PLUGIN_TOOLS_RULES_H_

#include <cstdint>

#include "sdk/host_services.h"

namespace folio::tools {

enum class RuleSide { kTop, kBottom, kLeft, kRight };

struct Bounds {
  int32_t top = 0, left = 0, bottom = 0, right = 0;  // 16.16 points
  bool operator==(const Bounds&) const = default;
};

// The end points of a rule on one side of a box at distance d (16.16). An extended rule stands d away
// from the box and overhangs it by d at both ends; the top rule is always extended, the left and right
// rules otherwise lie on the box's edge, the bottom rule otherwise runs the box's width d below it.
Bounds RuleBounds(RuleSide side, const Bounds& box, int32_t d, bool extended);

// Draws a rule of width (points) at distance (inches) along a side of the box, tags it with the
// side's element name and groups it with the box. Returns 1 when drawn.
int32_t CreateRule(RuleSide side, BoxHandle box, double width, double distance, bool extended);

// "Story Rule": "RuleWidth", "RuleDistance" and "adrule" ("yes" in any capitals: extended).
struct RuleSettings {
  double width = 0.5;
  double distance = 0.08;
  bool extended = false;
};
RuleSettings ReadRuleSettings();

}  // namespace folio::tools

#endif  // FOLIOSET_PLUGIN_TOOLS_RULES_H_
