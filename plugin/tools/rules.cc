// Rules and lines around boxes.
#include "plugin/tools/rules.h"

#include <strings.h>

#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/tool_frame.h"
#include "sdk/fixed.h"

namespace folio {
namespace tools {

namespace {

// Title passed to OnFirstPage when the selection is not on the first page.
constexpr const char* kPageTitle = "Message";
constexpr uint8_t kKeptStyleFlags = 0xC3;  // the four style flag bits in between are cleared

// Element name each new rule is tagged with, so the rule can be told by its side.
const char* ElementOf(RuleSide side) {
  switch (side) {
    case RuleSide::kTop:
      return element::kTopLine;
    case RuleSide::kBottom:
      return element::kBottomLine;
    case RuleSide::kLeft:
      return element::kLeftLine;
    case RuleSide::kRight:
      return element::kRightLine;
  }
  return "";
}

}  // namespace

// Bounds are top, left, bottom, right. A top rule always reaches d past both ends; bottom, left
// and right rules do only when extended, and unextended left and right rules lie on the box's own
// edge, ignoring d. E.g. box left 10, right 50, d 2, top side: a line from 8 to 52 at top − 2.
Bounds RuleBounds(RuleSide side, const Bounds& b, int32_t d, bool extended) {
  switch (side) {
    case RuleSide::kTop:
      return {b.top - d, b.left - d, b.top - d, b.right + d};
    case RuleSide::kBottom:
      return extended ? Bounds{b.bottom + d, b.left - d, b.bottom + d, b.right + d}
                      : Bounds{b.bottom + d, b.left, b.bottom + d, b.right};
    case RuleSide::kLeft:
      return extended ? Bounds{b.top - d, b.left - d, b.bottom + d, b.left - d}
                      : Bounds{b.top, b.left, b.bottom, b.left};
    case RuleSide::kRight:
      return extended ? Bounds{b.top - d, b.right + d, b.bottom + d, b.right + d}
                      : Bounds{b.top, b.right, b.bottom, b.right};
  }
  // Not reached for the four listed sides.
  return b;
}

int32_t CreateRule(RuleSide side, BoxHandle box, double width, double distance, bool extended) {
  ToolModeScope mode;
  BoxHandle current = Host().GetCurrentBox();
  if (current == 0) return 0;
  if (!OnFirstPage(current, kPageTitle)) return 0;
  // The selection is made one flat group first. When the rule is for the selection itself, it goes
  // along what the selection has become (flattening replaces a group by a new one).
  const bool forSelection = box == 0 || box == current;
  BoxHandle flattened = FlattenSelection();
  // Fails before any line is made when flattening gives nothing.
  if (flattened == 0) return 0;
  if (forSelection) box = flattened;

  Record boxRecord = Record::Of(box);
  // A new record shaped as a line with no content; both it and the target's record must be
  // readable.
  Record line = Record::New(kShapeLine, kContentNone);
  if (!boxRecord || !line) return 0;
  Bounds bounds = RuleBounds(side, {boxRecord->top, boxRecord->left, boxRecord->bottom, boxRecord->right},
                             Fixed::fromInches(distance), extended);
  line->top = bounds.top;
  line->left = bounds.left;
  line->bottom = bounds.bottom;
  line->right = bounds.right;
  line->frameWidth = Fixed::fromPoints(width);
  line->frameShade = 100;
  line->lineStyle = 0;
  line->flags &= kKeptStyleFlags;
  // A 0 handle means the host made no line, and nothing is tagged or grouped.
  BoxHandle made = Host().CreateBox(line.get(), 0, 0, 1);
  if (made == 0) return 0;
  // Tagged in box scope with the side's element name.
  WriteBoxTag(made, kScopeBox, ElementOf(side), "", 0);

  // The target is selected again so that the new line joins its group, or is paired with it in a
  // new group when the target is a single box.
  Host().SelectBox(box);
  if (Host().IsBoxGrouped(box)) {
    Host().AddToGroup(made, 0);
  } else {
    BoxHandle pair[] = {box, made};
    Host().GroupBoxes(pair, 2);
  }
  return 1;
}

RuleSettings ReadRuleSettings() {
  RuleSettings s;
  s.width = SettingNumber(settings::kStoryRuleRuleWidth);
  s.distance = SettingNumber(settings::kStoryRuleRuleDistance);
  // The ad rule setting counts as extended only when it reads "yes", in any letter case.
  s.extended = strcasecmp(settings::Read(settings::kStoryRuleAdrule).c_str(), "yes") == 0;
  return s;
}

}  // namespace tools

// Each public call only fixes the side and passes everything else to CreateRule.
int32_t CreateTopLine(BoxHandle box, double width, double distance, bool extended) {
  return tools::CreateRule(tools::RuleSide::kTop, box, width, distance, extended);
}
int32_t CreateBottomLine(BoxHandle box, double width, double distance, bool extended) {
  return tools::CreateRule(tools::RuleSide::kBottom, box, width, distance, extended);
}
int32_t CreateLeftLine(BoxHandle box, double width, double distance, bool extended) {
  return tools::CreateRule(tools::RuleSide::kLeft, box, width, distance, extended);
}
int32_t CreateRightLine(BoxHandle box, double width, double distance, bool extended) {
  return tools::CreateRule(tools::RuleSide::kRight, box, width, distance, extended);
}

}  // namespace folio
