/*
 * Fills the boxes of a story's elements: it imports converted text files, applies style sheets
 * named in the settings (with a fallback when the layout lacks one), and picks out a body's byline
 * and dateline by the length of its first two paragraphs. Each styling step first sets the box's
 * text selection and then applies the sheet to it, so the selection a caller had is replaced.
 */
#include "plugin/stories/element_text.h"

#include <strings.h>

#include "plugin/base/state.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

// The byline is a first paragraph shorter than this; the dateline a second one.
constexpr int32_t kBylineLimit = 36;
// Worked case: a first paragraph ending with a return at offset 20 is a byline, and one ending at
// 40 is not; a second paragraph is a dateline when e2 - e1 is below 21, for example 23 to 40.
constexpr int32_t kDatelineLimit = 21;
constexpr double kCaptionSize = 9.0;

// The character just before `end` must be a carriage return, so a paragraph that merely runs to
// the end of the text does not count; an end below 1 has no such character and gives false.
bool EndsWithReturn(BoxHandle box, int32_t end) {
  if (end < 1) return false;
  char c[2] = {};
  Host().GetText(box, end - 1, end, c, sizeof c);
  return c[0] == '\r';
}

// Applies a sheet to the paragraphs the selection touches.
bool ApplyNamedSheet(BoxHandle box, const std::string& name) {
  int32_t id = 0;
  // An empty name, or one the layout does not have, returns false without touching the text, which
  // lets ApplyStyleSheetToBox try its fallback.
  if (name.empty() || !Host().FindStyleSheet(name.c_str(), &id)) return false;
  Host().ApplyStyleSheet(box, 0, 0);
  Host().ApplyStyleSheet(box, id, 0);
  return true;
}

}  // namespace

bool ImportElementText(BoxHandle box, const std::string& path) {
  return box != 0 && Host().ImportTextFile(box, path.c_str()) != 0;
}

bool ApplyStyleSheetToBox(BoxHandle box, const std::string& name, const std::string& fallback) {
  if (box == 0) return false;
  Host().SetTextSelection(box, 0, Host().GetTextLength(box));
  // The fallback is looked up only when the first name fails; with an empty fallback that failure
  // is the result.
  return ApplyNamedSheet(box, name) || (!fallback.empty() && ApplyNamedSheet(box, fallback));
}

std::string HeadlineStyleSheet(int columns) {
  using namespace settings;
  switch (columns) {
    case 1:
      return Read(kHeadlineStylesheetsSingleColumn);
    case 2:
      return Read(kHeadlineStylesheetsDoubleColumn);
    case 3:
      return Read(kHeadlineStylesheetsTripleColumn);
    default:
      // Counts above 3 all take the four-column sheet, and 0 or negative counts take the
      // single-column one.
      return columns >= 4 ? Read(kHeadlineStylesheetsFourColumn) : Read(kHeadlineStylesheetsSingleColumn);
  }
}

void StyleBylineAndDateline(BoxHandle body) {
  using namespace settings;
  Host().ParagraphEnd(body, 0);
  int32_t e1 = Host().ParagraphEnd(body, 1);
  int32_t e2 = Host().ParagraphEnd(body, 2);
  // A negative e1 means no first paragraph end was found, so no byline is styled.
  if (e1 >= 0 && e1 < kBylineLimit && EndsWithReturn(body, e1)) {
    Host().SetTextSelection(body, 0, 0);
    ApplyNamedSheet(body, Read(kStorySettingsBylineStyleSheet));
    if (strcasecmp(Read(kStorySettingsBylineSpecialChar).c_str(), "Yes") == 0) {
      std::string key = Read(kStorySettingsSpecialCharKey);
      std::string font = Read(kStorySettingsSpecialCharFont);
      if (!key.empty()) {
        Host().SetTextSelection(body, 0, 0);
        // "?" is the settings' mark for no font of its own.
        if (!font.empty() && font != "?") Host().SetTextFont(body, font.c_str());
        Host().SetTextAttribute(body, kAttrSize, ToNumber(Read(kStorySettingsSpecialCharSize)));
        // The key's first character and two spaces go in at offset 0, which shifts every later
        // offset by 3; that is why e1 and e2 are moved by 3 below, for example e1 20 to 23, while
        // a negative e2 stays negative.
        Host().InsertText(body, (key.substr(0, 1) + "  ").c_str());
        // The character sits a sixth of its size below the baseline.
        Host().SetTextSelection(body, 0, 1);
        Host().SetTextAttribute(body, kAttrBaselineOffset, -1.0 / 6);
        e1 += 3;
        e2 = e2 >= 0 ? e2 + 3 : e2;
      }
    }
  }
  // The dateline is styled unless the setting reads "No" in any case; an empty or other value
  // allows it. The selection from e1 to e2 covers exactly the second paragraph.
  if (strcasecmp(Read(kStorySettingsDateLine).c_str(), "No") != 0 && e1 >= 0 && e2 > e1 &&
      e2 - e1 < kDatelineLimit && EndsWithReturn(body, e2)) {
    Host().SetTextSelection(body, e1, e2);
    ApplyNamedSheet(body, Read(kStorySettingsDatelineStyleSheet));
  }
}

void FillCaption(BoxHandle box, const std::string& caption) {
  Host().SetTextSelection(box, 0, 0);
  // The size is set at the insertion point before inserting, so the caption text takes it; the
  // whole box then gets the caption sheet, or "Normal" when the layout has none.
  Host().SetTextAttribute(box, kAttrSize, kCaptionSize);
  Host().InsertText(box, caption.c_str());
  ApplyStyleSheetToBox(box, settings::Read(settings::kCrosserSettingsCaptionStyleSheet), "Normal");
}

}  // namespace folio
