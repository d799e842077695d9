// A rule drawn with an ad box. The rule tools draw, tag and group the line; the ad's plan then
// puts it exactly where the file says.
#include <set>
#include <vector>

#include "plugin/ads/ad_groups.h"
#include "plugin/ads/operations.h"
#include "plugin/ads/page_ads.h"
#include "plugin/ads/page_coordinates.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"
#include "plugin/tools/operations.h"
#include "sdk/fixed.h"

namespace folio {

namespace {

// The line record keeps only these style flag bits.
constexpr uint8_t kKeptLineFlags = 0xC3;
constexpr int32_t kFullShade = 100;

struct Side {
  const char* element;
  int32_t (*draw)(BoxHandle, double, double, bool);
};
const Side kSides[] = {{element::kTopLine, &CreateTopLine},
                       {element::kLeftLine, &CreateLeftLine},
                       {element::kBottomLine, &CreateBottomLine},
                       {element::kRightLine, &CreateRightLine}};

std::set<BoxHandle> AllBoxes() {
  std::set<BoxHandle> boxes;
  for (BoxHandle b = Host().FirstBox(1, 1); b != 0; b = Host().NextBox(b, 1)) boxes.insert(b);
  return boxes;
}

// The line the tool has just made: a box that was not there before, tagged for this side.
BoxHandle NewLine(const std::set<BoxHandle>& before, const char* elementName) {
  for (BoxHandle b = Host().FirstBox(1, 1); b != 0; b = Host().NextBox(b, 1)) {
    if (before.count(b) != 0) continue;
    BoxTag tag;
    if (ReadBoxTagValues(b, kScopeBox, &tag) && SameName(tag.element, elementName)) return b;
  }
  return 0;
}

}  // namespace

BoxHandle DrawAdRule(BoxHandle box, int32_t width, int32_t value, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, int32_t side) {
  if (box == 0 || side < 0 || side > 3) return 0;
  const Side& s = kSides[side];
  std::set<BoxHandle> before = AllBoxes();
  // The tool works on the selection: the ad's whole group when it has one, so that the rules drawn
  // before stay with it.
  BoxHandle outer = OutermostGroupOf(box);
  Host().SelectBox(outer != 0 ? outer : box);
  s.draw(box, Fixed::toPoints(width), 0.0, true);
  BoxHandle line = NewLine(before, s.element);
  if (line == 0) return 0;

  FolioBoxRecord* adRecord = Host().GetBoxRecord(0, box, 0);
  FolioBoxRecord* record = Host().GetBoxRecord(0, line, 0);
  if (adRecord == nullptr || record == nullptr) {
    if (adRecord) Host().ReleaseBoxRecord(adRecord, 0);
    if (record) Host().ReleaseBoxRecord(record, 0);
    return line;
  }
  PageOrigin origin = FirstPageOrigin();
  FolioBoxRecord ad = *adRecord;
  DocumentToPage(origin, &ad);
  record->frameWidth = width;
  record->frameShade = kFullShade;
  if (side <= 1) {
    record->left = left, record->top = top, record->right = right, record->bottom = bottom;
  } else if (side == 2) {
    record->top = record->bottom = ad.bottom + value;
    record->left = left, record->right = right;
  } else {
    record->left = record->right = ad.right + value;
    record->top = left, record->bottom = right;
  }
  record->flags &= kKeptLineFlags;
  PageToDocument(origin, record);
  Host().ApplyBoxRecord(record, line, 0, 0);
  Host().ReleaseBoxRecord(record, 0);
  Host().ReleaseBoxRecord(adRecord, 0);

  // The rule's own value has no slot in this host's line record: its tag keeps it as text, so that
  // saving the page writes it back as it came. The tag also names the ad the rule belongs to, so
  // that neither a flow nor a save takes a rule the page maker grouped with the ad for the ad's own.
  BoxTag tag;
  tag.element = s.element;
  tag.storyLabel = AdRuleOwnerMark(box);
  char text[100] = {};
  Host().FormatNumber(Fixed::toPoints(value), text, sizeof text);
  tag.note = text;
  WriteBoxTagValues(line, kScopeBox, tag);
  return line;
}

}  // namespace folio
