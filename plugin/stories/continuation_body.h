// The boxes of a flown story group that Continue Story and Discontinue News work on, and the edits
// they make to the body's text.
//
// A continued body gives its text after a cut (the end of a shown line) to the continuation part
// and shows the continuation line in its place; its note keeps that line and the text given away
// (as matter), so that the continuation can be taken back and the body read as it did before.
#ifndef FOLIOSET_PLUGIN_STORIES_CONTINUATION_BODY_H_
#define FOLIOSET_PLUGIN_STORIES_CONTINUATION_BODY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"
#include "sdk/host_services.h"

namespace folio {

// Tool mode 0 while an operation selects and edits; the user's mode again afterwards, however it
// ends.
class ScopedToolModeZero {
 public:
  ScopedToolModeZero() : mode_(Host().GetToolMode()) { Host().SetToolMode(0); }
  ~ScopedToolModeZero() { Host().SetToolMode(mode_); }
  ScopedToolModeZero(const ScopedToolModeZero&) = delete;
  ScopedToolModeZero& operator=(const ScopedToolModeZero&) = delete;

 private:
  int32_t mode_;
};

// At most this many members of a group are looked at.
inline constexpr int32_t kStoryGroupMembers = 20;

struct StoryGroupBoxes {
  BoxHandle body = 0;  // the member tagged "BODYTEXT"
  BoxTag bodyTag;
  BoxHandle headline = 0;  // the member tagged "Headline1"
};

// The body and first headline among the group's members. False when a member has no box.
bool ReadStoryGroup(BoxHandle group, StoryGroupBoxes* boxes);

// The whole text of a box, and the style bits of its characters [start, end).
std::string BoxText(BoxHandle box);
std::vector<uint8_t> BoxStyles(BoxHandle box, int32_t start, int32_t end);

// Removes characters [start, end) of a box's text.
void DeleteText(BoxHandle box, int32_t start, int32_t end);

// The continuation line for a logical page number: " " + start string + " " + page + " " + end
// string, from the settings.
std::string ContinuationLine(uint32_t logicalPage);
// Inserts the continuation line at an offset, in the settings' font and size, bold.
void InsertContinuationLine(BoxHandle body, int32_t at, const std::string& line);

// Where a body is cut: the text from `cut` on is given away, and the continuation line goes in at
// `lineAt` (before the blank or paragraph end that closes the last kept line).
struct BodyCut {
  int32_t cut = 0;
  int32_t lineAt = 0;
};
// The cut at the end of the last shown line whose end still shows the continuation line once it is
// in; the last shown line itself when no line does. The box's text is left as it was.
BodyCut FindBodyCut(BoxHandle body, const std::string& line);

// Takes the continuation line out of the body (its last occurrence) and appends the kept matter
// with its bold, italic and underline runs.
void RestoreKeptText(BoxHandle body, const std::string& line, const std::string& matter);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_CONTINUATION_BODY_H_
