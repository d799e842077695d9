// Box news: a story made a framed panel (frame and text inset on the body, headlines pulled in, a
// heavy rule on top), and its confirmation dialog.
#include "plugin/base/dialog_ids.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/handlers.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/tool_frame.h"
#include "sdk/fixed.h"

namespace folio {

using namespace tools;

namespace {

constexpr const char* kTitle = "CreateBoxNews";
constexpr int32_t kBodyRaise = 5 * Fixed::kPoint;
constexpr int32_t kHeadlineRunaround = 6 * Fixed::kPoint;

void FrameBody(BoxHandle box, bool allSides) {
  Record r = Record::Of(box);
  if (!r) return;
  const int32_t inset = Fixed::fromPoints(SettingInteger(settings::kBoxNewsSettingsTextInset));
  r->frameWidth = Fixed::fromPoints(SettingNumber(settings::kBoxNewsSettingsFrameWidth));
  r->insetLeft = r->insetRight = inset;
  if (allSides) {
    r->insetTop = r->insetBottom = inset;
    r->top -= kBodyRaise;
  }
  r.ApplyTo(box);
}

// Headlines come in from both sides; the shoulder head moves right.
void PullIn(const Member& m) {
  Record r = Record::Of(m.box);
  if (!r) return;
  const int32_t inset = Fixed::fromPoints(SettingInteger(settings::kBoxNewsSettingsTextInset));
  r->left += inset;
  r->right += m.Is(element::kShoulderHead) ? inset : -inset;
  if (m.Is(element::kHeadline1)) {
    r->runaround = kRunaroundItem;
    r->runaroundBottom = kHeadlineRunaround;
  }
  r.ApplyTo(m.box);
}

}  // namespace

int32_t CreateBoxNews(BoxHandle box) {
  if (box != 0) Host().SelectBox(box);
  ToolModeScope mode;
  BoxHandle current = Host().GetCurrentBox();
  if (current == 0 || !OnFirstPage(current, kTitle)) return 0;
  if (Host().IsBoxGrouped(current)) {
    for (const Member& m : MembersOf(current)) {
      if (m.Is(element::kBodyText)) {
        FrameBody(m.box, true);
      } else if (m.Is(element::kHeadline1) || m.Is(element::kHeadline2) || m.Is(element::kShoulderHead)) {
        PullIn(m);
      }
    }
    current = Host().GetCurrentBox();
  } else {
    // A single story body, or a text box that belongs to no story yet, is framed on its own.
    Member single = MembersOf(current).front();
    Record r = Record::Of(current);
    const bool untaggedText = r && r->content == kContentText && single.tag.element.empty();
    if (single.Is(element::kBodyText) || untaggedText) FrameBody(current, false);
  }
  return CreateTopLine(current, SettingNumber(settings::kBoxNewsSettingsRuleWidth), 0, false);
}

int32_t OnBoxNewsDialogEvent(FolioEventRecord* record) {
  if (record == nullptr || record->kind != kDialogItemHit) return 0;
  if (record->item == dialogs::kOkItem) {
    Host().CloseDialog(record->dialog, dialogs::kOkItem);
    CreateBoxNews(Host().GetCurrentBox());
  } else if (record->item == dialogs::kCancelItem) {
    Host().CloseDialog(record->dialog, dialogs::kCancelItem);
  }
  return 0;
}

}  // namespace folio
