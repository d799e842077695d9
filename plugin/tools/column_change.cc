// Changing a story or a box to a number of columns, and adjusting a box's text columns.
#include "plugin/tools/column_change.h"

#include <algorithm>
#include <cmath>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/rules.h"
#include "plugin/tools/tool_frame.h"
#include "sdk/fixed.h"

namespace folio {
namespace tools {

namespace {

constexpr const char* kPageTitle = "Message";
constexpr const char* kProblem = "Problem During Changing Column. Try Again";
// The story's picture boxes a column change re-widths.
constexpr const char* kPicCabinet = "PicCabinet";
constexpr const char* kPicBox = "PicBox";
constexpr const char* kPicCaptionBox = "PicCaptionBox";
// A group of more story boxes than this (its side rules not counted) is left as it is.
constexpr size_t kMaxStoryMembers = 4;

const char* const kSideRules[] = {element::kTopLine, element::kLeftLine, element::kBottomLine,
                                  element::kRightLine};

int SideRuleIndex(const Member& m) {
  for (int i = 0; i < 4; ++i) {
    if (m.Is(kSideRules[i])) return i;
  }
  return -1;
}

// The text columns of a box N columns wide: the whole part of N, set apart by the grid's gutter.
void SetTextColumns(FolioBoxRecord* r, double columns) {
  r->columns = std::max(1, static_cast<int32_t>(columns));
  r->gutter = Fixed::fromInches(State().startup.gutterWidth);
}

void Problem(const char* role) { ShowMessage(kProblem, role); }

// Runs a fit with one of the fitting modes switched on.
void FitInMode(BoxHandle box, bool LayoutTools::*mode) {
  LayoutTools& tools = State().tools;
  bool saved = tools.*mode;
  tools.*mode = true;
  FitBoxToText(box);
  tools.*mode = saved;
}

// The members after the column change: each re-widthed, the headline block stacked again.
class StoryColumns {
 public:
  StoryColumns(double columns, std::vector<Member> members)
      : columns_(columns), width_(GridWidth(columns)), members_(std::move(members)) {}

  // False when a member's record could not be read (the message is shown; earlier members stay).
  bool Run() {
    return Body() && Headline() && Subhead() && FollowHeadline(element::kShoulderHead, "SubHead Shoulder") &&
           FollowHeadline(element::kHeadline3, "Headline3") && Rewidth(kPicCabinet, "Picture Cabinet") &&
           Rewidth(kPicBox, "Cabinet Picture") && Rewidth(kPicCaptionBox, "Picture Caption Box");
  }

 private:
  bool Body() {
    const Member* body = FindMember(members_, element::kBodyText);
    if (body == nullptr) return true;
    Record r = Record::Of(body->box);
    if (!r) return Problem("Story"), false;
    SetTextColumns(r.get(), columns_);
    r->right = r->left + width_;
    r.ApplyTo(body->box);
    bodyRight_ = r->right;
    hasBody_ = true;
    if (State().dispatch.shiftHeld) FitBoxToText(body->box);
    return true;
  }

  bool Headline() {
    const Member* headline = FindMember(members_, element::kHeadline1);
    if (headline == nullptr) return true;
    Record r = Record::Of(headline->box);
    if (!r) return Problem("Headline1"), false;
    oldHeadlineBottom_ = r->bottom;
    r->right = hasBody_ ? bodyRight_ : r->left + width_;
    r.ApplyTo(headline->box);
    ApplyStyleSheetByName(headline->box, settings::Read(HeadlineStyleKey(columns_)));
    FitInMode(headline->box, &LayoutTools::headlineMode);
    Record fitted = Record::Of(headline->box);
    if (!fitted) return Problem("Headline1 Bottom"), false;
    headlineBottom_ = fitted->bottom;
    hasHeadline_ = true;
    return true;
  }

  bool Subhead() {
    const Member* subhead = FindMember(members_, element::kHeadline2);
    if (subhead == nullptr) return true;
    Record r = Record::Of(subhead->box);
    if (!r) return Problem("Headline2"), false;
    r->right = r->left + width_;
    if (hasHeadline_) r->top = headlineBottom_;
    r->bottom = r->top + Fixed::fromInches(SettingNumber(settings::kSubheadSettingsSubHeadBoxHeightV2));
    r.ApplyTo(subhead->box);
    return true;
  }

  // Boxes that stand under the first headline move with its bottom edge.
  bool FollowHeadline(const char* element, const char* role) {
    const Member* m = FindMember(members_, element);
    if (m == nullptr) return true;
    Record r = Record::Of(m->box);
    if (!r) return Problem(role), false;
    r->right = r->left + width_;
    if (hasHeadline_ && r->top >= oldHeadlineBottom_) {
      int32_t shift = headlineBottom_ - oldHeadlineBottom_;
      r->top += shift;
      r->bottom += shift;
    }
    r.ApplyTo(m->box);
    return true;
  }

  bool Rewidth(const char* element, const char* role) {
    const Member* m = FindMember(members_, element);
    if (m == nullptr) return true;
    Record r = Record::Of(m->box);
    if (!r) return Problem(role), false;
    r->right = r->left + width_;
    r.ApplyTo(m->box);
    return true;
  }

  double columns_;
  int32_t width_;
  std::vector<Member> members_;
  bool hasBody_ = false, hasHeadline_ = false;
  int32_t bodyRight_ = 0, headlineBottom_ = 0, oldHeadlineBottom_ = 0;
};

int32_t ChangeSingleBox(BoxHandle box, double columns) {
  Record r = Record::Of(box);
  if (!r) return 0;
  const bool text = r->shape != kShapeLine && r->content == kContentText;
  if (text) SetTextColumns(r.get(), columns);
  r->right = r->left + GridWidth(columns);
  if (!r.ApplyTo(box)) return 0;
  if (text && State().dispatch.shiftHeld) FitBoxToText(box);
  return 1;
}

int32_t ChangeGroup(BoxHandle group, double columns, bool checkCabinet) {
  std::vector<Member> members = MembersOf(group);
  size_t storyMembers = 0;
  for (const Member& m : members) {
    if (SideRuleIndex(m) < 0) ++storyMembers;
  }
  if (storyMembers > kMaxStoryMembers) return 0;
  if (checkCabinet && FindMember(members, element::kCabinetPicture) != nullptr) {
    ShowMessage("Changing Column is Not Allowed in Cabinet Picture.", "FolioSet Ver(2.0)");
    return 0;
  }
  // Apart, without the side rules (remembered, to be drawn again around the new width).
  std::vector<BoxHandle> leaves;
  CollectBoxes(group, &leaves, kRegroupCapacity);
  bool hadRule[4] = {};
  std::vector<Member> story;
  for (const Member& m : members) {
    int rule = SideRuleIndex(m);
    if (rule < 0) {
      story.push_back(m);
      continue;
    }
    hadRule[rule] = true;
    Host().DeleteBox(m.box, 1);
  }
  // A box that belongs to no story, grouped only with its rules, changes as a single box does.
  const bool plainBox = story.size() == 1 && story.front().tag.element.empty();
  bool done =
      plainBox ? ChangeSingleBox(story.front().box, columns) != 0 : StoryColumns(columns, story).Run();
  BoxHandle regrouped = Regroup(Boxes(story));
  if (!done || regrouped == 0) return 0;
  // The rules go around the story as it now stands. Each rule joins the group and so widens its
  // bounds: drawn top, bottom, left, right (as the menu draws them) the side rules reach the top and
  // bottom rules and the frame closes.
  RuleSettings rule = ReadRuleSettings();
  using Draw = int32_t (*)(BoxHandle, double, double, bool);
  const std::pair<int, Draw> draws[] = {
      {0, &CreateTopLine}, {2, &CreateBottomLine}, {1, &CreateLeftLine}, {3, &CreateRightLine}};
  for (const auto& [side, draw] : draws) {
    if (hadRule[side]) draw(Host().GetCurrentBox(), rule.width, rule.distance, rule.extended);
  }
  return 1;
}

}  // namespace

int32_t ColumnsWidth(double columns, double columnWidthInches, double gutterWidthInches) {
  return Fixed::fromPoints((columns * columnWidthInches + (columns - 1) * gutterWidthInches) * 72);
}

int32_t GridWidth(double columns) {
  const StartupSettings& s = State().startup;
  return ColumnsWidth(columns, s.columnWidth, s.gutterWidth);
}

const settings::SettingKey& HeadlineStyleKey(double columns) {
  if (std::fabs(columns - 1.5) < 0.1) return settings::kHeadlineStylesheetsOneAndHalfColumn;
  int whole = static_cast<int>(columns);
  if (whole >= 4) return settings::kHeadlineStylesheetsFourColumn;
  if (whole == 3) return settings::kHeadlineStylesheetsTripleColumn;
  if (whole == 2) return settings::kHeadlineStylesheetsDoubleColumn;
  return settings::kHeadlineStylesheetsSingleColumn;
}

int32_t ChangeColumns(double columns, bool checkCabinet) {
  ToolModeScope mode;
  BoxHandle current = Host().GetCurrentBox();
  if (current == 0 || !OnFirstPage(current, kPageTitle)) return 0;
  BoxHandle selected = FlattenSelection();
  if (selected == 0) return 0;
  State().tools.currentColumns = columns;
  if (!Host().IsBoxGrouped(selected)) return ChangeSingleBox(selected, columns);
  return ChangeGroup(selected, columns, checkCabinet);
}

}  // namespace tools

int32_t ChangeColumn(double columns) { return tools::ChangeColumns(columns, true); }

int32_t AdjustColumn(int32_t columns) {
  tools::ToolModeScope mode;
  BoxHandle box = Host().GetCurrentBox();
  if (box == 0 || columns < 1 || !tools::OnFirstPage(box, "Message")) return 0;
  // A story group adjusts its body box.
  if (Host().IsBoxGrouped(box)) {
    std::vector<tools::Member> members = tools::MembersOf(box);
    const tools::Member* body = tools::FindMember(members, element::kBodyText);
    if (body == nullptr) return 0;
    box = body->box;
  }
  tools::Record r = tools::Record::Of(box);
  if (!r || r->shape == kShapeLine || r->content != kContentText) return 0;
  r->columns = columns;
  return r.ApplyTo(box) ? 1 : 0;
}

}  // namespace folio
