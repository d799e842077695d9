// The colour schemes a story group is stepped through (Shift and an arrow key).
#ifndef FOLIOSET_PLUGIN_TOOLS_COLOUR_SCHEMES_H_
#define FOLIOSET_PLUGIN_TOOLS_COLOUR_SCHEMES_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace folio::tools {

// The nine colours of a scheme, in order.
enum ColourSlot {
  kSubheadBox,
  kShoulderHeadBox,
  kSubheadRules,
  kCrosserSlugBox,
  kCrosserRules,
  kCrosserSlugHeadBox,
  kBoxNewsFrameBox,
  kBoxNewsTopRule,
  kBoxNewsBodyBox,
  kColourSlots
};
using ColourScheme = std::array<int32_t, kColourSlots>;

// The names of a colour option list ("Blue,Red,"): split at commas, blanks around a name dropped,
// empty names left out.
std::vector<std::string> SplitColourList(const std::string& list);

// The schemes from nine lists of colour ids (one per slot): as many schemes as the longest list has
// colours, scheme i taking element i modulo the length of each list (an empty list gives 0). Answered
// in ring order: the first scheme, then the last built, back to the second.
std::vector<ColourScheme> BuildSchemeRing(const std::array<std::vector<int32_t>, kColourSlots>& lists);

}  // namespace folio::tools

#endif  // FOLIOSET_PLUGIN_TOOLS_COLOUR_SCHEMES_H_
