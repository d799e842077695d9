// The story palette: the stories assigned to the open page for the paper day, with their flow state,
// size and headline; picking one prepares the flow at the next click on the page.
#ifndef FOLIOSET_PLUGIN_STORIES_STORY_PALETTE_H_
#define FOLIOSET_PLUGIN_STORIES_STORY_PALETTE_H_

#include <cstdint>
#include <string>

namespace folio {

// Icons of a row, as the list shows them.
inline constexpr const char* kIconFlown = "20006 flown";
inline constexpr const char* kIconOpen = "20010 open";
inline constexpr const char* kIconElsewhere = "20008 elsewhere";
inline constexpr const char* kIconHeld = "20012 held";
inline constexpr const char* kIconUnscanned = "20013 unscanned";
inline constexpr const char* kIconPicture = "20009 picture";

// Fills the palette's list for an edition and page (page 1 list: pageOne), every row read.
void BuildStoryList(int32_t dialog, uint32_t edition, uint32_t page, bool pageOne = false);
// The same, except that under MariaDB the rows kept from the last listing of the same page and day
// are shown again with only the stories changed since listed anew.
void RefreshStoryList(int32_t dialog, uint32_t edition, uint32_t page);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_STORY_PALETTE_H_
