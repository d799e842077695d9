// Continue Story and Discontinue News on a flown story group on the first page of the document.
//
// Continue gives the text that does not fit the body box to a continuation part stored for a
// later page (continuation_records.h), puts the continuation line naming that page at the end of
// what shows, and keeps what it took in the body's note. Discontinue deletes the part, unless it
// is flown, and gives the body its text back. Continuing a body that is continued already first
// takes the earlier continuation back.
#ifndef FOLIOSET_PLUGIN_STORIES_CONTINUE_STORY_H_
#define FOLIOSET_PLUGIN_STORIES_CONTINUE_STORY_H_

#include <cstdint>
#include <string>

#include "plugin/stories/continuation_body.h"

namespace folio {

// The least text a continuation takes.
inline constexpr size_t kLeastOverflow = 20;

// Continues the selected story group on the chosen page (a page number of the edition, as text)
// in the chosen number of columns. 1 when continued; 0 with the message of the step that stopped.
int32_t ContinueStory(const std::string& pageText, const std::string& columnsText);

// Deletes the continuation part of the group's story and gives the body its kept text back. False
// (with the refusal's message) when the part is flown: the body then stays as it is.
bool TakeBackContinuation(const StoryGroupBoxes& boxes);

// The continuation line and the whole matter a continued body gave away (its note, completed from
// the part's file when the note was cut). False when the body is not continued.
bool KeptMatter(const StoryGroupBoxes& boxes, std::string* line, std::string* matter);
// Gives a continued body its kept text back and clears its note, in the document only.
void GiveBackKeptText(const StoryGroupBoxes& boxes);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_CONTINUE_STORY_H_
