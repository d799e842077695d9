// Fetching a story's file from the newsroom database into the working story file.
#ifndef FOLIOSET_PLUGIN_STORIES_STORY_FETCH_H_
#define FOLIOSET_PLUGIN_STORIES_STORY_FETCH_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio {

std::string FetchStoryFileText(const DbDialect& d, const std::string& code, int32_t version);

// Copies storyinfo2.styfile of the story into the working story file (created anew, empty when the
// story has no row; CR LF on disk). Database errors are reported by the statement; a file that
// cannot be written shows "Error in opening file" (title "Message"). The text fetched is also put in
// *text when given. True when the file was written.
bool FetchStoryFile(const std::string& code, int32_t version, std::string* text = nullptr);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_STORY_FETCH_H_
