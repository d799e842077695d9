// Cabinet pictures: a picture framed with a caption box under it and, with a head, a head box above
// it and a rule on top; the picture flow fills the caption later.
#include <algorithm>
#include <vector>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/tool_frame.h"
#include "sdk/fixed.h"

namespace folio {

using namespace tools;

namespace {

constexpr const char* kPageTitle = "FitBoxtoimage";
// The caption's room under the picture: 25 points, made for a caption of two lines; a caption style
// whose two lines need more (with the picture's runaround above them) gets the room they need.
constexpr int32_t kCaptionDepth = 25 * Fixed::kPoint;
constexpr int kCaptionLines = 2;
constexpr int32_t kTextBoxGutter = 3 * Fixed::kPoint;
constexpr int32_t kOuterFrameWidth = Fixed::kPoint / 2;

// A new one-column text box record (gutter 3 points) with the given bounds.
Record TextBoxRecord(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  Record r = Record::New(kShapeRectangle, kContentText);
  if (!r) return r;
  r->top = top, r->left = left, r->bottom = bottom, r->right = right;
  r->columns = 1;
  r->gutter = kTextBoxGutter;
  return r;
}

// The room under the picture that a caption of kCaptionLines lines needs in the caption frame's
// style: the runaround the caption's text keeps from the picture, then the lines, each as deep as the
// empty frame's one line (its style sheet's leading, or the font's own depth). Never less than the
// house's 25 points; those 25 points where the host cannot tell.
int32_t CaptionRoom(BoxHandle caption, const FolioBoxRecord& frame, int32_t runaround) {
  const int32_t line = Host().TextHeight(caption) - frame.insetTop - frame.insetBottom;
  if (line <= 0) return kCaptionDepth;
  return std::max(kCaptionDepth, runaround + kCaptionLines * line);
}

}  // namespace

int32_t CreateCabinet(int32_t withHead) {
  ToolModeScope mode;
  BoxHandle picture = Host().GetCurrentBox();
  if (picture == 0) return 0;
  Record pic = Record::Of(picture);
  if (!pic || pic->shape == kShapeLine || pic->content != kContentPicture) {
    ShowMessage("Selected Box is not Picture Box", "Message");
    return 0;
  }
  if (!OnFirstPage(picture, kPageTitle)) return 0;
  const int32_t d = Fixed::fromInches(SettingNumber(settings::kCabinetBoxCabinetDistance));
  const int32_t runaround = Fixed::fromPoints(SettingInteger(settings::kCabinetBoxBottomRunaround));
  const int32_t frameWidth = Fixed::fromPoints(SettingNumber(settings::kCabinetBoxCabinetWidth));
  const int32_t colour =
      KnownColour(ColourSetting(settings::kCabinetBoxCabinetColor, settings::kCabinetBoxCabinetColorBW));

  // 1. The picture: framed without a head; with one, narrowed by 2d and unframed.
  if (withHead) {
    pic->right -= 2 * d;
    pic->frameWidth = 0;
  } else {
    pic->frameWidth = frameWidth;
    if (colour != 0) pic->frameColour = colour;
  }
  pic->runaround = kRunaroundItem;
  pic->runaroundBottom = runaround;
  pic.ApplyTo(picture);

  // 2. The caption frame around the picture (and head), with the caption's room below. It is made
  // before the head box so that the head lies in front of it: a box in front with a runaround keeps
  // the text of the boxes behind it away, and the frame's runaround would leave no room for the head.
  const int32_t headTop =
      withHead ? pic->top - Fixed::fromInches(SettingNumber(settings::kCabinetBoxCabinetHeadHeight)) : 0;
  std::vector<BoxHandle> made;
  Record c = TextBoxRecord(withHead ? headTop - d : pic->top, pic->left - d, pic->bottom + kCaptionDepth + d,
                           pic->right + d);
  if (!c) return 0;
  c->lineStyle = 0;
  c->frameShade = 100;
  c->frameWidth = withHead ? frameWidth : 0;
  c->insetTop = c->insetLeft = c->insetBottom = c->insetRight = d;
  // The frame lies in front of the picture, so the picture's runaround cannot push the caption down:
  // the caption's text starts below the picture, by that runaround, instead of over it.
  c->insetTop = std::max(d, pic->bottom + runaround - c->top);
  c->runaround = kRunaroundItem;
  c->runaroundLeft = c->runaroundRight = c->runaroundBottom = runaround;
  if (colour != 0) c->frameColour = colour;
  BoxHandle caption = Host().CreateBox(c.get(), 0, 0, 1);
  if (caption == 0) return 0;
  WriteBoxTag(caption, kScopeBox, element::kCabinetPictureCaption, "", 0);
  WriteBoxTag(picture, kScopeBox, element::kCabinetPicture, "", 0);
  ApplyStyleSheetByName(caption, settings::Read(settings::kCabinetBoxCaptionStylesheet));
  // The frame holds a caption of two lines in its style sheet, under the picture.
  if (Record placed = Record::Of(caption)) {
    const int32_t room = CaptionRoom(caption, *placed.get(), runaround);
    if (room != kCaptionDepth) {
      placed->bottom = pic->bottom + room + d;
      placed.ApplyTo(caption);
    }
  }
  made.push_back(caption);

  // 3. The head box above the picture.
  if (withHead) {
    Record h = TextBoxRecord(headTop, pic->left, pic->top, pic->right);
    BoxHandle head = h ? Host().CreateBox(h.get(), 0, 0, 1) : 0;
    if (head != 0) {
      WriteBoxTag(head, kScopeBox, element::kCabinetPictureHead, "", 0);
      ApplyStyleSheetByName(head, settings::Read(settings::kCabinetBoxCabinetHeadStyleSheet));
      made.push_back(head);
    }
  }

  // 4. One group: a new one, or the picture's own.
  if (Host().IsGroupMember(picture)) {
    Host().SelectBox(picture);
    for (BoxHandle b : made) Host().AddToGroup(b, 0);
  } else {
    std::vector<BoxHandle> members = {picture};
    members.insert(members.end(), made.begin(), made.end());
    Host().GroupBoxes(members.data(), static_cast<int32_t>(members.size()));
  }

  // 5. The outer frame at "CABINET PHOTO" distance around it all, in the same group.
  BoxHandle group = Host().GetCurrentBox();
  Record g = Record::Of(group);
  Record frame = Record::New(kShapeRectangle, kContentNone);
  if (g && frame) {
    const int32_t outer = Fixed::fromInches(SettingNumber(settings::kCabinetPhotoCabinetDistance));
    frame->top = g->top - outer, frame->left = g->left - outer;
    frame->bottom = g->bottom + outer, frame->right = g->right + outer;
    frame->frameWidth = kOuterFrameWidth;
    frame->frameShade = 100;
    BoxHandle outerFrame = Host().CreateBox(frame.get(), 0, 0, 1);
    Host().SelectBox(group);
    if (outerFrame != 0) {
      if (Host().IsBoxGrouped(group) || Host().IsGroupMember(group)) {
        Host().AddToGroup(outerFrame, 0);
      } else {
        BoxHandle pair[] = {group, outerFrame};
        Host().GroupBoxes(pair, 2);
      }
    }
  }

  // 6. The rule on top of a cabinet with a head.
  if (withHead) {
    CreateTopLine(Host().GetCurrentBox(), SettingNumber(settings::kCabinetBoxRuleWidth), 0, false);
  }
  return 1;
}

}  // namespace folio
