#include "plugin/stories/story_flow.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/pages/working_save.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/continuation_file.h"
#include "plugin/stories/element_text.h"
#include "plugin/stories/format_limits.h"
#include "plugin/stories/page_agreement.h"
#include "plugin/stories/story_placement.h"
#include "plugin/stories/tagged_text.h"
#include "plugin/tools/operations.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr int32_t kLineHeight = 10 * Fixed::kPoint;  // per line of the story's lines per column
constexpr int32_t kHeadlineGap = Fixed::kPoint;      // between two headline boxes
constexpr const char* kPictureQueryTrace = "c:\\folioset\\foliosetR2\\tov.txt";

void Message(const char* text, const char* title) { ShowMessage(text, title); }

// Runs the first picture query (the picture flow asks again) so that its trace and its errors
// come where the flow expects them.
void QueryPictures(const std::string& code) {
  std::string text = db::Fill(
      "select processimagepath, image_height, col, (select photoinfo2.caption from photoinfo2 where "
      "photoinfo2.FILEPATH=storypictures.path) as caption, position, scan from storypictures where "
      "storycode='{C}'",
      {{"C", db::SqlLiteral(code)}});
  WriteTextFile(kPictureQueryTrace, text, "w");
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(text) == db::kSqlError) return;
  while (s.Fetch(false) == db::kSqlSuccess) {
  }
}

FolioBoxRecord* RecordOf(BoxHandle box) { return Host().GetBoxRecord(0, box, 0); }

void Bounds(BoxHandle box, int32_t* top, int32_t* left, int32_t* bottom, int32_t* right) {
  FolioBoxRecord* r = RecordOf(box);
  if (r == nullptr) return;
  *top = r->top;
  *left = r->left;
  *bottom = r->bottom;
  *right = r->right;
  Host().ReleaseBoxRecord(r, 0);
}

// The first-baseline offset and no insets (body and first headline).
void SetTextFrame(BoxHandle box, int32_t bottom, bool setBottom) {
  FolioBoxRecord* r = RecordOf(box);
  if (r == nullptr) return;
  if (setBottom) r->bottom = bottom;
  r->firstBaseline = Fixed::fromInches(settings::ReadNumber(settings::kStorySettingsFirstBaseline));
  r->insetTop = r->insetLeft = r->insetBottom = r->insetRight = 0;
  Host().ApplyBoxRecord(r, box, 0, 0);
  Host().ReleaseBoxRecord(r, 0);
}

// A section's matter into a box through "test.ttg".
void FillFromMatter(BoxHandle box, const std::string& storyText, const ElementStyle& style,
                    const std::string& section) {
  if (ConvertMatterOf(storyText, style, section)) ImportElementText(box, kTaggedTextFile);
}

// Fits a box with one of the layout tools' fitting modes on (headline, crosser, caption).
void FitInMode(BoxHandle box, bool LayoutTools::*mode) {
  LayoutTools& tools = State().tools;
  const bool saved = tools.*mode;
  tools.*mode = true;
  FitBoxToText(box);
  tools.*mode = saved;
}

// Tags a story element; a box the host has no memory for stays untagged.
void Tag(BoxHandle box, const std::string& element, const std::string& code, int32_t version = 0) {
  WriteBoxTag(box, kScopeContent, element, code, version);
}

struct Flow {
  explicit Flow(const FlowRequest& r) : request(r) {}
  const FlowRequest& request;
  std::string text;
  StoryFormat format;
  ElementStyle style;
  int32_t columns = 2;
  std::vector<BoxHandle>& boxes = State().stories.flowedBoxes;

  BoxHandle NewTextBox(int cols, int32_t columnWidth, int32_t top, int32_t left) {
    return Host().CreateTextBox(columnWidth, Fixed::fromInches(format.gutter), cols, top, left, 0);
  }

  BoxHandle Body() {
    BoxHandle body = NewTextBox(columns, Fixed::fromInches(format.columnWidth), request.top, request.left);
    if (body == 0) {
      Message("Unable To Flow Story. Try Again", "Create News");
      return 0;
    }
    int lines = std::atoi(story_text::PlainTagValue(text, "%Storyformat", "\\LinesPerColumn").c_str());
    SetTextFrame(body, request.top + lines * kLineHeight, true);
    BoxTag tag;
    tag.element = element::kBodyText;
    tag.storyCode = request.code;
    tag.version = request.version;
    tag.storyLabel = request.label;
    if (!WriteBoxTagValues(body, kScopeContent, tag)) {
      Message("Story Can Not Be Flown This Time Flow It Again.", "Error");
      Host().DeleteBox(body, 0);
      return 0;
    }
    boxes.push_back(body);
    FillFromMatter(body, text, style, "%Bodytext");
    ApplyStyleSheetToBox(body, request.bodyStyleSheet);
    FitBoxToText(body);
    // A continuation part starts inside the story: its first paragraphs are no byline or dateline.
    if (!IsContinuationPart(text)) StyleBylineAndDateline(body);
    return body;
  }

  // Headline boxes one under the other from the flow origin; answers the bottom of the last.
  int32_t Headlines() {
    int32_t top = request.top, bottom = request.top;
    int32_t width = SpanWidth(columns, format.columnWidth, format.gutter);
    for (int n = 1; n <= format.headlines; ++n) {
      std::string section = "%Headline" + std::to_string(n);
      ElementStyle hs;
      story_text::ReadStyle(text, section, &hs);
      if (n >= 2) top = bottom + kHeadlineGap;
      BoxHandle box = Host().CreateTextBox(width, Fixed::fromInches(format.gutter), 1, top, request.left, 0);
      if (box == 0) continue;
      if (n == 1) SetTextFrame(box, 0, false);
      Tag(box, element::kHeadlinePrefix + std::to_string(n), request.code);
      boxes.push_back(box);
      FillFromMatter(box, text, hs, section);
      FitInMode(box, &LayoutTools::headlineMode);
      if (n == 1) {
        ApplyStyleSheetToBox(box, HeadlineStyleSheet(columns));
      } else {
        std::string shoulder;
        FormatSubhead(box, columns, &shoulder);
        Host().SetTextSelection(box, 0, Host().GetTextLength(box));
        if (hs.horizontalScale > 0)
          Host().SetTextAttribute(box, kAttrHorizontalScale, hs.horizontalScale * 100);
      }
      FitInMode(box, &LayoutTools::headlineMode);
      int32_t t = 0, l = 0, r = 0;
      Bounds(box, &t, &l, &bottom, &r);
    }
    return bottom;
  }

  // Slug boxes with their crosser heads, at the body's top left; the crosser tool places them.
  BoxHandle Slugs(int32_t top) {
    BoxHandle last = 0;
    int32_t slugWidth = Fixed::fromInches(settings::ReadNumber(settings::kCrosserSettingsBoxWidth));
    for (int n = 1; n <= format.slugs; ++n) {
      std::string name = "Slug" + std::to_string(n);
      ElementStyle ss;
      story_text::ReadStyle(text, "%" + name, &ss);
      std::string headSection = "%" + name + "Head";
      bool hasHead = story_text::FindSection(text, headSection) != 0;
      int32_t headHeight =
          Fixed::fromInches(settings::ReadNumber(settings::kCrosserSettingsCrosserHeadBoxHeight));
      if (hasHead) {
        BoxHandle head = NewTextBox(1, slugWidth, top, request.left);
        if (head != 0) {
          Tag(head, name + element::kHeadSuffix, request.code);
          boxes.push_back(head);
          FillFromMatter(head, text, ss, headSection);
          ApplyStyleSheetToBox(head, settings::Read(settings::kCrosserSettingsCrosserHeadStyleSheet));
          FolioBoxRecord* r = RecordOf(head);
          if (r != nullptr) {
            bool colour = State().opened.colourPage;
            std::string screen =
                settings::Read(colour ? settings::kCrosserSettingsScreenColorCrosserHead
                                      : settings::kCrosserSettingsScreenColorCrosserHeadBAndW);
            int32_t id = Host().FindColour(0, screen.c_str(), 0);
            if (id != 0) r->backgroundColour = id;
            r->bottom = r->top + headHeight;
            Host().ApplyBoxRecord(r, head, 0, 0);
            Host().ReleaseBoxRecord(r, 0);
          }
          FitBoxToText(head);
          int32_t t = 0, l = 0, rr = 0;
          Bounds(head, &t, &l, &top, &rr);
        }
      }
      BoxHandle slug = NewTextBox(1, slugWidth, top, request.left);
      if (slug == 0) continue;
      Tag(slug, name, request.code);
      boxes.push_back(slug);
      FillFromMatter(slug, text, ss, "%" + name);
      FormatCrosser(slug);
      last = slug;
      int32_t t = 0, l = 0, r = 0;
      Bounds(slug, &t, &l, &top, &r);
      top += kHeadlineGap;
    }
    return last;
  }
};

}  // namespace

void MoveBox(BoxHandle box, int32_t top, int32_t left) {
  FolioBoxRecord* r = RecordOf(box);
  if (r == nullptr) return;
  r->bottom += top - r->top;
  r->right += left - r->left;
  r->top = top;
  r->left = left;
  Host().ApplyBoxRecord(r, box, 0, 0);
  Host().ReleaseBoxRecord(r, 0);
}

int32_t SpanWidth(int columns, double columnWidthInches, double gutterInches) {
  return static_cast<int32_t>(columns * columnWidthInches * Fixed::kInch +
                              (columns - 1) * gutterInches * Fixed::kInch);
}

int32_t FlowStoryAtPoint(const FlowRequest& request) {
  // The crosser tools leave the body's fitting to the flow while it runs.
  struct Flowing {
    Flowing() { State().tools.flowing = true; }
    ~Flowing() { State().tools.flowing = false; }
  } flowing;
  Flow flow(request);
  if (request.text != nullptr) {
    flow.text = *request.text;
  } else if (!LoadStoryFile(request.path, &flow.text)) {
    return 0;
  }
  if (flow.text.empty()) {
    // The fetch found no story file: the story left the database after the palette listed it.
    if (!request.dummy && !db::DatabaseUnreachable())
      ShowMessage("The Story File Is Empty. The Story May Have Been Removed; Refresh The Palette.",
                  "Message");
    return 0;
  }
  if (!request.dummy) QueryPictures(request.code);
  Host().SetToolMode(1);
  story_text::ReadFormat(flow.text, &flow.format);
  story_text::ReadStyle(flow.text, "%Bodytext", &flow.style);
  if (request.dummy) {
    flow.columns = request.dummyColumns < 1 ? 2 : request.dummyColumns;
  } else {
    flow.columns = ReadBodyColumns(request.code, request.version);
    if (IsStoryFlownInEdition(request.code)) {
      // A story the palette showed as flown stops without a word; one flown by another
      // workstation after the palette listed it is said, as the take below says it.
      if (!request.listedFlown) ReportStoryTakenElsewhere(State().stories.flownPage);
      return 0;
    }
    if (!MayFlowContinuationPart(request.code)) return 0;
    // The story is taken for this page before any box is made: when another workstation flew it
    // since the check above, or a story similar to it is placed (read inside the take), nothing is
    // laid out here. A flow that stops before the page is saved leaves the mark without the body,
    // which the next open of the page releases.
    const StoryTake take =
        TakeStory(request.code, request.version, true, State().dialect != DbDialect::kOracle);
    if (take.result == StoryTake::kFlown) ReportStoryTakenElsewhere(take.flownPage);
    if (take.result == StoryTake::kSimilarFlown)
      ShowInformation("Similar Story of this Story is ALREADY FLOWN", "Similar Story Flown.");
    if (take.result != StoryTake::kTaken) return 0;
  }
  const std::string outOfRange = FormatOutOfRange(flow.text, flow.format, flow.columns);
  if (!outOfRange.empty()) {
    ShowMessage(("Story " + (request.dummy ? std::string("dummy") : request.code) + " cannot be flown: its " +
                 outOfRange + " is out of range.")
                    .c_str(),
                "Story Format");
    return 0;
  }
  StoriesState& stories = State().stories;
  stories.currentCode = request.code;
  stories.currentVersion = request.version;
  stories.bodyColumns = flow.columns;
  stories.flowedBoxes.clear();

  BoxHandle body = flow.Body();
  if (body == 0) {
    // Nothing stands on the page: the story goes back to the palette.
    if (!request.dummy) ReleaseStoryFromPage(request.code, request.version);
    return 0;
  }
  int32_t headlinesBottom = flow.Headlines();
  BoxHandle lastSlug = flow.Slugs(headlinesBottom + kHeadlineGap);
  if (lastSlug != 0) FitInMode(lastSlug, &LayoutTools::crosserMode);
  FitBoxToText(body);
  // The body stands under the headlines.
  if (flow.format.headlines > 0) MoveBox(body, headlinesBottom + kHeadlineGap, request.left);

  BoxHandle group =
      Host().GroupBoxes(stories.flowedBoxes.data(), static_cast<int32_t>(stories.flowedBoxes.size()));
  if (group != 0) {
    if (!stories.keepLineBreaks) FitBoxToText(body);
    Host().SelectBox(group);
    Host().Ungroup();
    group = Host().GroupBoxes(stories.flowedBoxes.data(), static_cast<int32_t>(stories.flowedBoxes.size()));
    if (group != 0) {
      Host().SelectBox(group);
      SetCrosserPosition();
      // The crosser now stands in the body's columns and the text runs around it: fitted before,
      // the body would lose its last lines to the space the crosser takes.
      if (!stories.keepLineBreaks && lastSlug != 0) FitBoxToText(body);
    }
  }
  std::vector<BoxHandle> made = stories.flowedBoxes;
  if (!request.dummy) {
    const std::vector<BoxHandle> pictures = FlowStoryPictures(request.code, body, flow.format);
    made.insert(made.end(), pictures.begin(), pictures.end());
  }
  if (!PlaceFlowedStory(request.dummy ? std::string("The dummy story") : "Story " + request.code, body, made)) {
    stories.flowedBoxes.clear();
    if (!request.dummy) ReleaseStoryFromPage(request.code, request.version);
    return 0;
  }
  if (strcasecmp(settings::Read(settings::kDatabaseConnectionASave).c_str(), "Y") == 0) SaveWhileWorking();
  return 1;
}

}  // namespace folio
