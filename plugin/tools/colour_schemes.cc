// The colour-scheme ring and stepping a story group to its next scheme.
#include "plugin/tools/colour_schemes.h"

#include <algorithm>

#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/tool_frame.h"

namespace folio {
namespace tools {

namespace {

constexpr uint8_t kOwnBackgroundFlag = 0x01;  // cleared whenever a background colour is set

// Ties a colour option list in the settings to the scheme slot its colours fill; LoadColourSchemes
// reads every list through this table.
struct ListKey {
  const settings::SettingKey* key;
  ColourSlot slot;
};
// There is one entry for each of the nine slots, so every slot has a list; an empty list leaves
// its slot at 0 in every scheme.
const ListKey kLists[] = {
    {&settings::kSubheadColorOptionsSubHeadColors, kSubheadBox},
    {&settings::kSubheadColorOptionsSubHeadShoulderColors, kShoulderHeadBox},
    {&settings::kSubheadColorOptionsSubHeadRuleColors, kSubheadRules},
    {&settings::kCrosserColorOptionsCrosserBoxColors, kCrosserSlugBox},
    {&settings::kCrosserColorOptionsCrosserRuleColors, kCrosserRules},
    {&settings::kCrosserColorOptionsCrosserHeadColors, kCrosserSlugHeadBox},
    {&settings::kBoxNewsColorOptionsStoryBoxFrameColors, kBoxNewsFrameBox},
    {&settings::kBoxNewsColorOptionsStoryBoxTopRuleColors, kBoxNewsTopRule},
    {&settings::kBoxNewsColorOptionsStoryBoxColors, kBoxNewsBodyBox},
};

// What a mode colours: an element, whether its background or its line, from which slot.
struct Paint {
  // The mode ApplyColourScheme is called with. Only modes 0, 1, 3 and 4 appear below, so any other
  // mode paints nothing.
  int32_t mode;
  const char* element;
  // True sets the box's frame colour, false its background colour.
  bool line;
  ColourSlot slot;
};
// Searched in order, and the search stops at the first entry matching both the mode and the
// member's element, so each member is painted at most once per step.
const Paint kPaints[] = {
    {0, element::kSlug1, false, kCrosserSlugBox},
    {0, element::kCrosserLeftRule, true, kCrosserRules},
    {0, element::kCrosserRightRule, true, kCrosserRules},
    {0, "Slug1Head", false, kCrosserSlugHeadBox},
    {1, element::kHeadline2, false, kSubheadBox},
    {1, element::kSubHeadLeftRule, true, kSubheadRules},
    {1, element::kSubHeadRightRule, true, kSubheadRules},
    {1, element::kShoulderHead, false, kShoulderHeadBox},
    {3, element::kBodyText, false, kBoxNewsBodyBox},
    {4, "BodyText", false, kBoxNewsFrameBox},
    {4, element::kTopLine, true, kBoxNewsTopRule},
};

}  // namespace

std::vector<std::string> SplitColourList(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  // The loop runs while start is at most the size, so a last name with no comma after it is still
  // taken. For example, "Blue, Red," gives "Blue" and "Red"; the empty piece after the last comma
  // is dropped.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string name = list.substr(start, comma - start);
    size_t first = name.find_first_not_of(" \t");
    if (first != std::string::npos)
      names.push_back(name.substr(first, name.find_last_not_of(" \t") - first + 1));
    start = comma + 1;
  }
  return names;
}

std::vector<ColourScheme> BuildSchemeRing(const std::array<std::vector<int32_t>, kColourSlots>& lists) {
  size_t count = 0;
  for (const auto& list : lists) count = std::max(count, list.size());
  std::vector<ColourScheme> built;
  // For example, lists of three and two colours give three schemes, and scheme 2 takes the second
  // list's colour 0 (2 modulo 2).
  for (size_t i = 0; i < count; ++i) {
    ColourScheme scheme{};
    for (size_t slot = 0; slot < kColourSlots; ++slot) {
      const auto& list = lists[slot];
      scheme[slot] = list.empty() ? 0 : list[i % list.size()];
    }
    built.push_back(scheme);
  }
  // Each new scheme goes in right after the first.
  std::vector<ColourScheme> ring;
  if (!built.empty()) ring.push_back(built.front());
  // i runs from size − 1 down to 1, so four built schemes come out in ring order 0, 3, 2, 1.
  for (size_t i = built.size(); i-- > 1;) ring.push_back(built[i]);
  return ring;
}

}  // namespace tools

using namespace tools;

// Rebuilds the ring from the settings and restarts at its first scheme. Returns 0 when every list
// is empty, since no scheme is then built.
int32_t LoadColourSchemes() {
  std::array<std::vector<int32_t>, kColourSlots> lists;
  for (const ListKey& l : kLists) {
    for (const std::string& name : SplitColourList(settings::Read(*l.key)))
      lists[l.slot].push_back(KnownColour(name));
  }
  LayoutTools& tools = State().tools;
  tools.colourSchemes = BuildSchemeRing(lists);
  tools.currentScheme = 0;
  return tools.colourSchemes.empty() ? 0 : 1;
}

int32_t ApplyColourScheme(int32_t mode) {
  LayoutTools& tools = State().tools;
  // The ring is built when a page is opened; a group stepped before that builds it here.
  if (tools.colourSchemes.empty() && !LoadColourSchemes()) return 0;
  // The step comes before the checks below, so it is kept even when they return 0. The first step
  // after loading paints ring entry 1, which is the last scheme built.
  tools.currentScheme = (tools.currentScheme + 1) % tools.colourSchemes.size();
  const ColourScheme scheme = tools.colourSchemes[tools.currentScheme];

  ToolModeScope toolMode;
  BoxHandle current = Host().GetCurrentBox();
  if (current == 0 || !OnFirstPage(current, "Message")) return 0;
  BoxHandle group = FlattenSelection();
  if (group == 0) return 0;
  int32_t changed = 0;
  for (const Member& m : MembersOf(group)) {
    for (const Paint& p : kPaints) {
      if (p.mode != mode || !m.Is(p.element)) continue;
      Record r = Record::Of(m.box);
      if (!r) continue;
      if (p.line) {
        r->frameColour = scheme[p.slot];
      } else {
        r->backgroundColour = scheme[p.slot];
        r->flags &= static_cast<uint8_t>(~kOwnBackgroundFlag);
      }
      // Counts only the members whose changed record was applied to their box.
      if (r.ApplyTo(m.box)) ++changed;
      break;
    }
  }
  return changed;
}

}  // namespace folio
