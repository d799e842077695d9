// Crossers, subheads and shoulder heads: formatting the boxes the story flow builds, placing a
// crosser's slug, moving the shoulder head and subhead under the main headline.
#include <algorithm>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/column_change.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/tool_frame.h"
#include "sdk/fixed.h"

namespace folio {

using namespace tools;

namespace {

// Element name of the optional box above the slug; PlaceSlug and SetSlugWidth move or re-width it
// together with the slug when the group has one.
constexpr const char* kSlug1Head = "Slug1Head";
constexpr const char* kShoulderTitle = "Shoulder Down";
// Groups with more members than this are not handled as crossers: SetCrosserPosition and
// SetSlugWidth return 0 for them.
constexpr size_t kMaxCrosserMembers = 10;
// Paragraph separator in the host's text; FormatCrosser puts a bullet after each one that has more
// text after it.
constexpr char kParagraphEnd = '\r';

// The selected group, flattened, on page 1 (else the page message under the title). 0 when there
// is none.
BoxHandle SelectedGroup(const char* title) {
  BoxHandle current = Host().GetCurrentBox();
  if (current == 0 || !OnFirstPage(current, title)) return 0;
  // Flattening can replace the selection by a new group, so the flattened handle is returned, not
  // current; a result that is not a group gives 0.
  BoxHandle group = FlattenSelection();
  return group != 0 && Host().IsBoxGrouped(group) ? group : 0;
}

// Sets the bullet's font, size and colour on one character (what the host does not know is skipped).
void FormatBullet(BoxHandle box, int32_t at, const std::string& font, double size, int32_t colour) {
  // Selects exactly the one inserted character, so the font and attributes reach only the bullet
  // and not the text after it.
  Host().SetTextSelection(box, at, at + 1);
  if (!font.empty()) Host().SetTextFont(box, font.c_str());
  if (size > 0) Host().SetTextAttribute(box, kAttrSize, size);
  if (colour != 0) Host().SetTextAttribute(box, kAttrColour, colour);
}

// Gives the box an item runaround with the crosser settings' offsets, read as points; with
// withBottom false the bottom offset is 0.
void Runaround(FolioBoxRecord* r, bool withBottom) {
  r->runaround = kRunaroundItem;
  r->runaroundLeft = Fixed::fromPoints(SettingNumber(settings::kCrosserSettingsRunarroundLeft));
  r->runaroundRight = Fixed::fromPoints(SettingNumber(settings::kCrosserSettingsRunarroundRight));
  r->runaroundTop = Fixed::fromPoints(SettingNumber(settings::kCrosserSettingsRunarroundTop));
  r->runaroundBottom =
      withBottom ? Fixed::fromPoints(SettingNumber(settings::kCrosserSettingsRunarroundBottom)) : 0;
}

// Places the slug (and its head) at the body's right end. False when a record cannot be read.
bool PlaceSlug(const std::vector<Member>& members) {
  // Precondition: the members hold both a body text and a slug; SetCrosserPosition checks this
  // before calling.
  const Member* body = FindMember(members, element::kBodyText);
  const Member* slug = FindMember(members, element::kSlug1);
  Record bodyRecord = Record::Of(body->box);
  Record slugRecord = Record::Of(slug->box);
  if (!bodyRecord || !slugRecord) return false;
  // The slug is centred on the body's height and set a rule distance inside its right edge. E.g.
  // body top 100, bottom 300 (height 200), slug height 40: top = 100 + 80 = 180, bottom = 100 +
  // 120 = 220.
  const int32_t top = bodyRecord->top, right = bodyRecord->right;
  const int32_t height = bodyRecord->bottom - bodyRecord->top;
  const int32_t slugHeight = slugRecord->bottom - slugRecord->top;
  const int32_t slugWidth = slugRecord->right - slugRecord->left;
  // The rule distance setting is in inches, while the runaround offsets are in points.
  const int32_t gap = Fixed::fromInches(SettingNumber(settings::kCrosserSettingsRuleDistance));
  // The slug keeps its own width and height; only its position changes.
  slugRecord->right = right - gap;
  slugRecord->left = right - gap - slugWidth;
  slugRecord->top = top + (height - slugHeight) / 2;
  slugRecord->bottom = top + (height + slugHeight) / 2;
  Runaround(slugRecord.get(), true);
  slugRecord.ApplyTo(slug->box);
  // The head keeps its own height, takes the slug's left and right, and ends where the slug
  // begins, so it stands directly above it.
  if (const Member* head = FindMember(members, kSlug1Head)) {
    Record headRecord = Record::Of(head->box);
    // The slug has already been applied by now, so a false here leaves a moved slug with its head
    // where it was.
    if (!headRecord) return false;
    const int32_t headHeight = headRecord->bottom - headRecord->top;
    headRecord->left = slugRecord->left;
    headRecord->right = slugRecord->right;
    headRecord->bottom = slugRecord->top;
    headRecord->top = slugRecord->top - headHeight;
    Runaround(headRecord.get(), false);
    headRecord.ApplyTo(head->box);
  }
  return true;
}

// Picks the style sheet setting by the whole part of the column count: 1.5 gives the 1-column
// sheet, 4 and more share the 4-column sheet, and anything below 2 (0 or negative too) takes the
// 1-column sheet.
const settings::SettingKey& SubheadStyleKey(double storyColumns) {
  int whole = static_cast<int>(storyColumns);
  if (whole >= 4) return settings::kSubheadSettingsSubHeadStyleSheet4Col;
  if (whole == 3) return settings::kSubheadSettingsSubHeadStyleSheet3Col;
  if (whole == 2) return settings::kSubheadSettingsSubHeadStyleSheet2Col;
  return settings::kSubheadSettingsSubHeadStyleSheet1Col;
}

}  // namespace

// Returns 0 only for a null box; an unreadable record, unknown sheet or unknown colour is passed
// over and the result is still 1.
int32_t FormatCrosser(BoxHandle box) {
  if (box == 0) return 0;
  // A 0 colour leaves the box's background as it is.
  int32_t background = KnownColour(
      ColourSetting(settings::kCrosserSettingsScreenColor, settings::kCrosserSettingsScreenColorBW));
  if (background != 0) {
    Record r = Record::Of(box);
    if (r) {
      r->backgroundColour = background;
      r.ApplyTo(box);
    }
  }
  const std::string sheet = settings::Read(settings::kCrosserSettingsStyleSheet);
  ApplyStyleSheetByName(box, sheet);
  int32_t sheetId = 0;
  // sheetKnown decides whether each inserted bullet also gets the sheet's formatting before its
  // own bullet format is laid over it.
  const bool sheetKnown = Host().FindStyleSheet(sheet.c_str(), &sheetId) != 0;

  // Only the first character of the setting is used; an empty setting inserts no bullets at all.
  const std::string bullet = settings::Read(settings::kCrosserSettingsCrosserBulletCharacter).substr(0, 1);
  if (!bullet.empty()) {
    const std::string font = settings::Read(settings::kCrosserSettingsCrosserBulletFontName);
    const double size = SettingNumber(settings::kCrosserSettingsCrosserBulletFontSize);
    const int32_t colour = KnownColour(ColourSetting(settings::kCrosserSettingsCrosserBulletColor,
                                                     settings::kCrosserSettingsCrosserBulletColorBW));
    // A bullet before the first character and after every paragraph end that has text after it.
    std::vector<int32_t> starts = {0};
    const int32_t length = Host().GetTextLength(box);
    // One extra byte takes the host's terminator; only the first length characters are scanned.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    Host().GetText(box, 0, length, text.data(), length + 1);
    // The i + 1 < length bound skips a paragraph end that is the last character, so a trailing
    // return gets no bullet. E.g. "A\rB\r" (length 4): starts = {0, 2}.
    for (int32_t i = 0; i + 1 < length; ++i) {
      if (text[static_cast<size_t>(i)] == kParagraphEnd) starts.push_back(i + 1);
    }
    for (size_t k = starts.size(); k-- > 0;) {  // from the end, so earlier offsets stay right
      const int32_t at = starts[k];
      // An empty selection is the insertion point; the inserted character then spans at to at + 1,
      // the range the following steps select.
      Host().SetTextSelection(box, at, at);
      Host().InsertText(box, bullet.c_str());
      if (sheetKnown) {
        Host().SetTextSelection(box, at, at + 1);
        Host().ApplyStyleSheet(box, sheetId, 1);
      }
      FormatBullet(box, at, font, size, colour);
    }
  }
  // Fitted once the bullets are in, so that the lines they lengthen still show.
  LayoutTools& tools = State().tools;
  // crosserMode is on only for this fit, which makes FitBoxToText take off its crosser trim; the
  // earlier value is restored so a caller already in that mode keeps it.
  const bool saved = tools.crosserMode;
  tools.crosserMode = true;
  FitBoxToText(box);
  tools.crosserMode = saved;
  // Marks the story ready for a colour scheme, as SetCrosserPosition and FormatSubhead also do on
  // success.
  State().story.colourSchemeReady = true;
  return 1;
}

int32_t SetCrosserPosition() {
  ToolModeScope mode;
  BoxHandle group = SelectedGroup("Message");
  if (group == 0) return 0;
  std::vector<Member> members = MembersOf(group);
  // Needs a slug and a body text among at most kMaxCrosserMembers members; PlaceSlug relies on
  // both being there.
  if (members.size() > kMaxCrosserMembers || FindMember(members, element::kSlug1) == nullptr ||
      FindMember(members, element::kBodyText) == nullptr)
    return 0;
  std::vector<BoxHandle> leaves;
  CollectBoxes(group, &leaves, kRegroupCapacity);
  // The body is fitted only when the slug was placed and State().tools.flowing is not set.
  bool placed = PlaceSlug(members);
  if (placed && !State().tools.flowing) FitBoxToText(FindMember(members, element::kBodyText)->box);
  // Regroup runs whether or not placing worked, so the group is rebuilt before the error message
  // shows.
  Regroup(Boxes(members));
  if (!placed) {
    ShowMessage("There is Some Error in Setting the Crosser Positin. Try Again", "Set Crosser Pasition");
    return 0;
  }
  State().story.colourSchemeReady = true;
  return 1;
}

int32_t SetSlugWidth(BoxHandle, double columns) {
  ToolModeScope mode;
  BoxHandle group = SelectedGroup("Message");
  if (group == 0) return 0;
  std::vector<Member> members = MembersOf(group);
  if (members.size() > kMaxCrosserMembers || FindMember(members, element::kSlug1) == nullptr) return 0;
  // The box argument is not used; the selection decides. Width is columns × the startup column
  // width × 72 points: 1.5 columns of a 2-inch column gives 216 points.
  const int32_t width = Fixed::fromPoints(columns * State().startup.columnWidth * 72);
  int32_t changed = 0;
  // The slug and its head each keep their left edge and take the same width; a missing head or
  // unreadable record is skipped, and the call answers 1 when at least one box took the change.
  for (const char* name : {element::kSlug1, kSlug1Head}) {
    const Member* m = FindMember(members, name);
    if (m == nullptr) continue;
    Record r = Record::Of(m->box);
    if (!r) continue;
    r->right = r->left + width;
    if (r.ApplyTo(m->box)) ++changed;
  }
  return changed != 0 ? 1 : 0;
}

// The factor is passed on as a column count, so the slug becomes factor column widths wide.
int32_t ResizeCrosser(BoxHandle box, double factor) { return SetSlugWidth(box, factor); }

// Any non-zero step re-runs the whole placement; 0 does nothing and returns 0.
int32_t StepCrosserPosition(int32_t step) { return step != 0 ? SetCrosserPosition() : 0; }

int32_t FormatSubhead(BoxHandle box, double storyColumns, std::string* shoulderText) {
  if (box == 0) return 0;
  Record r = Record::Of(box);
  if (!r) return 0;
  int32_t colour = KnownColour(
      ColourSetting(settings::kSubheadSettingsSubHeadColor, settings::kSubheadSettingsSubHeadColorBW));
  // The shade is set only together with a known colour.
  if (colour != 0) {
    r->backgroundColour = colour;
    r->backgroundShade = SettingInteger(settings::kSubheadSettingsSubHeadShade);
  }
  // The height is first set from the subhead box height setting (inches); FitBoxToText below then
  // adjusts it to the text.
  r->bottom = r->top + Fixed::fromInches(SettingNumber(settings::kSubheadSettingsSubHeadBoxHeight));
  r->runaround = kRunaroundItem;
  r->runaroundBottom = Fixed::kPoint;
  r.ApplyTo(box);
  ApplyStyleSheetByName(box, settings::Read(SubheadStyleKey(storyColumns)));
  // The shoulder text and the state's shoulderText flag are both cleared, whether or not the
  // caller passed a string.
  if (shoulderText != nullptr) shoulderText->clear();
  State().tools.shoulderText = false;
  FitBoxToText(box);
  State().story.colourSchemeReady = true;
  return 1;
}

int32_t ShoulderDown() {
  ToolModeScope mode;
  BoxHandle group = SelectedGroup(kShoulderTitle);
  if (group == 0) return 0;
  std::vector<Member> members = MembersOf(group);
  const Member* headline = FindMember(members, element::kHeadline1);
  const Member* subhead = FindMember(members, element::kHeadline2);
  const Member* shoulder = FindMember(members, element::kShoulderHead);
  if (headline == nullptr || subhead == nullptr || shoulder == nullptr) return 0;
  Record h1 = Record::Of(headline->box), h2 = Record::Of(subhead->box), sh = Record::Of(shoulder->box);
  if (!h1 || !h2 || !sh) return 0;
  // Once moved, the first headline stands above the subhead: nothing more to do.
  if (h1->top < h2->top) return 0;
  const int32_t h1Height = h1->bottom - h1->top, h2Height = h2->bottom - h2->top;
  // E.g. headline 40 high and subhead 20 high: the shoulder and subhead go down 40 plus one point,
  // and the headline goes up 20.
  const int32_t down = h1Height + Fixed::kPoint;
  std::vector<BoxHandle> leaves;
  CollectBoxes(group, &leaves, kRegroupCapacity);
  sh->top += down, sh->bottom += down;
  h2->top += down, h2->bottom += down;
  h1->top -= h2Height, h1->bottom -= h2Height;
  sh.ApplyTo(shoulder->box);
  h2.ApplyTo(subhead->box);
  h1.ApplyTo(headline->box);
  // The shoulder's tag records the move in shoulderDown, which CloseUpUnderHeadline reads.
  BoxTag tag = shoulder->tag;
  tag.shoulderDown = 1;
  int32_t scope = kScopeContent;
  BoxTag probe;
  // The tag goes back into the content scope when the shoulder already has a tag there, otherwise
  // into the box scope.
  if (!ReadBoxTagValues(shoulder->box, kScopeContent, &probe)) scope = kScopeBox;
  WriteBoxTagValues(shoulder->box, scope, tag);
  Regroup(Boxes(members));
  return 1;
}

int32_t CloseUpUnderHeadline() {
  ToolModeScope mode;
  BoxHandle group = SelectedGroup(kShoulderTitle);
  if (group == 0) return 0;
  std::vector<Member> members = MembersOf(group);
  const Member* headline = FindMember(members, element::kHeadline1);
  if (headline == nullptr || FindMember(members, element::kBodyText) == nullptr) return 0;
  const Member* shoulder = FindMember(members, element::kShoulderHead);
  // Only a shoulder tagged as moved down lets the subhead block move with the body; no shoulder
  // counts as not moved.
  const bool shoulderDown = shoulder != nullptr && shoulder->tag.shoulderDown != 0;
  std::vector<BoxHandle> leaves;
  CollectBoxes(group, &leaves, kRegroupCapacity);
  Record h1 = Record::Of(headline->box);
  if (h1) {
    std::vector<BoxHandle> moving;
    for (const Member& m : members) {
      if (m.box == headline->box) continue;
      // Unless the shoulder went down, the subhead block stays where it is.
      if (!shoulderDown && (m.Is(element::kHeadline2) || m.Is(element::kShoulderHead) ||
                            m.Is(element::kSubHeadLeftRule) || m.Is(element::kSubHeadRightRule)))
        continue;
      moving.push_back(m.box);
    }
    // All boxes but the headline are grouped for a moment so that one shift moves them all and
    // keeps their spacing. E.g. headline bottom 200, group top 260: shift is -60.
    BoxHandle temporary = Regroup(moving);
    Record r = Record::Of(temporary);
    if (r) {
      const int32_t shift = h1->bottom - r->top;
      r->top += shift, r->bottom += shift;
      r.ApplyTo(temporary);
    }
    // Only a group of two or more boxes is dissolved again.
    if (moving.size() > 1) Host().DissolveGroup(temporary);
  }
  // The whole story group is rebuilt even when the headline record could not be read.
  Regroup(Boxes(members));
  return 1;
}

}  // namespace folio
