/*
 * Finds a story group's body and headline boxes and edits the body's text through the host's
 * layout calls. FindBodyCut looks for the last line end where the continuation line still shows in
 * full. It inserts the line there as a trial, checks how far the box shows, and removes the line
 * again. InsertContinuationLine sets the line's font, size and bold at the insertion point and
 * adds it. RestoreKeptText removes the last copy of the line and appends the styled runs decoded
 * from the overflow matter. BoxText and BoxStyles read the text and the style bits of each
 * character.
 */
#include "plugin/stories/continuation_body.h"

#include <utility>

#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/overflow_matter.h"

namespace folio {

bool ReadStoryGroup(BoxHandle group, StoryGroupBoxes* boxes) {
  BoxHandle members[kStoryGroupMembers] = {};
  // The count the host returns is capped at the array size before the loop uses it.
  int32_t count = Host().GetGroupMembers(group, members, kStoryGroupMembers);
  if (count > kStoryGroupMembers) count = kStoryGroupMembers;
  for (int32_t i = 0; i < count; ++i) {
    // A zero member handle stops the scan with false, and the boxes found before it stay filled.
    if (members[i] == 0) return false;
    BoxTag tag;
    if (!ReadBoxTagValues(members[i], kScopeContent, &tag)) continue;
    // Only slots that are still 0 get filled, so the first body and the first headline among the
    // members win.
    if (SameName(tag.element, element::kBodyText) && boxes->body == 0) {
      boxes->body = members[i];
      boxes->bodyTag = tag;
    } else if (SameName(tag.element, element::kHeadline1) && boxes->headline == 0) {
      boxes->headline = members[i];
    }
  }
  return true;
}

std::string BoxText(BoxHandle box) {
  if (box == 0) return std::string();
  int32_t length = Host().GetTextLength(box);
  // One extra byte is allocated for the terminator the host writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int32_t n = Host().GetText(box, 0, length, text.data(), length + 1);
  // The text is cut to the count the host returned, and a negative count leaves it empty.
  text.resize(static_cast<size_t>(n < 0 ? 0 : n));
  return text;
}

std::vector<uint8_t> BoxStyles(BoxHandle box, int32_t start, int32_t end) {
  std::vector<uint8_t> styles;
  // Each character in [start, end) gets one byte. A bold, italic character gives kStyleBold |
  // kStyleItalic.
  for (int32_t i = start; i < end; ++i) {
    uint8_t bits = 0;
    for (auto [attribute, bit] : {std::pair{kAttrBold, kStyleBold}, std::pair{kAttrItalic, kStyleItalic},
                                  std::pair{kAttrUnderline, kStyleUnderline}}) {
      double on = 0;
      if (Host().GetTextAttribute(box, i, attribute, &on) && on != 0) bits |= bit;
    }
    styles.push_back(bits);
  }
  return styles;
}

void DeleteText(BoxHandle box, int32_t start, int32_t end) {
  // An empty or reversed range changes nothing.
  if (end <= start) return;
  Host().SetTextSelection(box, start, end);
  // Inserting empty text over the selection removes the selected range.
  Host().InsertText(box, "");
}

std::string ContinuationLine(uint32_t logicalPage) {
  // The line is built as a space, the start text, the page, the end text. Page 5 gives " <start> 5
  // <end>", with a leading space.
  return " " + settings::Read(settings::kContinueStorySheshLineStartString) + " " +
         std::to_string(logicalPage) + " " + settings::Read(settings::kContinueStorySheshLineEndString);
}

void InsertContinuationLine(BoxHandle body, int32_t at, const std::string& line) {
  // Font, size and bold are set at the empty selection before inserting, so the inserted line is
  // meant to carry them.
  Host().SetTextSelection(body, at, at);
  Host().SetTextFont(body, settings::Read(settings::kContinueStorySheshLineFont).c_str());
  Host().SetTextAttribute(body, kAttrSize, settings::ReadNumber(settings::kContinueStorySheshLineFontSize));
  Host().SetTextAttribute(body, kAttrBold, 1);
  Host().InsertText(body, line.c_str());
}

namespace {

// Offset just after the last shown character (0 for a box that shows nothing).
int32_t ShownEnd(BoxHandle box) {
  int32_t lines = Host().GetLineCount(box);
  int32_t start = 0, end = 0;
  // No lines, or a failed line read, gives 0.
  if (lines <= 0 || !Host().GetLine(box, lines - 1, &start, &end)) return 0;
  return end;
}

}  // namespace

BodyCut FindBodyCut(BoxHandle body, const std::string& line) {
  const std::string text = BoxText(body);
  std::vector<int32_t> lineEnds;
  for (int32_t i = 0, n = Host().GetLineCount(body); i < n; ++i) {
    int32_t start = 0, end = 0;
    if (Host().GetLine(body, i, &start, &end)) lineEnds.push_back(end);
  }
  auto cutAt = [&](int32_t end) {
    BodyCut cut{end, end};
    // A space or carriage return before the line end moves the insertion point back one character,
    // while the cut's end stays put. For example, a line ending at 40 with a space at 39 gives a
    // cut at 40 with the line inserted at 39.
    if (end > 0 && (text[static_cast<size_t>(end - 1)] == ' ' || text[static_cast<size_t>(end - 1)] == '\r'))
      cut.lineAt = end - 1;
    return cut;
  };
  // A body with no lines gives the default cut.
  if (lineEnds.empty()) return BodyCut{};
  // Tried from the last shown line back: the line goes in, the layout says whether all of it
  // shows, and it comes out again. What follows the cut does not move the breaks before it.
  const int32_t length = static_cast<int32_t>(line.size());
  for (auto end = lineEnds.rbegin(); end != lineEnds.rend(); ++end) {
    BodyCut cut = cutAt(*end);
    InsertContinuationLine(body, cut.lineAt, line);
    // The line shows in full when the box's shown text reaches past the inserted line's end.
    bool shows = ShownEnd(body) >= cut.lineAt + length;
    DeleteText(body, cut.lineAt, cut.lineAt + length);
    if (shows) return cut;
  }
  // When no trial shows the line in full, the last line end is used anyway.
  return cutAt(lineEnds.back());
}

void RestoreKeptText(BoxHandle body, const std::string& line, const std::string& matter) {
  const std::string text = BoxText(body);
  // The last copy of the line is removed. An empty line or a line that is not found is left alone.
  size_t at = line.empty() ? std::string::npos : text.rfind(line);
  if (at != std::string::npos) {
    DeleteText(body, static_cast<int32_t>(at), static_cast<int32_t>(at + line.size()));
  }
  int32_t end = Host().GetTextLength(body);
  // Each run is appended at the end and its own range is styled, so no run takes the style of the
  // run before it.
  for (const StyledRun& run : ReadOverflowMatter(matter)) {
    Host().SetTextSelection(body, end, end);
    Host().InsertText(body, run.text.c_str());
    int32_t runEnd = Host().GetTextLength(body);
    Host().SetTextSelection(body, end, runEnd);
    Host().SetTextAttribute(body, kAttrBold, (run.bits & kStyleBold) ? 1 : 0);
    Host().SetTextAttribute(body, kAttrItalic, (run.bits & kStyleItalic) ? 1 : 0);
    Host().SetTextAttribute(body, kAttrUnderline, (run.bits & kStyleUnderline) ? 1 : 0);
    end = runEnd;
  }
  // The caret is left after the restored text.
  Host().SetTextSelection(body, end, end);
}

}  // namespace folio
