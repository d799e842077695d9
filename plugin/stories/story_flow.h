// Flowing a story onto the open page: at a point (the body with its columns, headlines, slugs and
// crosser heads, pictures and captions, all tagged and grouped), or into one selected body box.
#ifndef FOLIOSET_PLUGIN_STORIES_STORY_FLOW_H_
#define FOLIOSET_PLUGIN_STORIES_STORY_FLOW_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/stories/story_file.h"
#include "sdk/host_services.h"

namespace folio {

// What a flow at a point flows: the story (empty code for the dummy of Create News, which writes
// no database row and flows no pictures), its file, the palette row's text, the body style sheet.
struct FlowRequest {
  std::string code;
  int32_t version = 0;
  std::string path;
  const std::string* text = nullptr;  // the story file's text as picked; null: read from path
  std::string label;
  bool listedFlown = false;  // the palette showed the story flown when it was picked
  std::string bodyStyleSheet;
  int32_t top = 0, left = 0;  // the flow origin, 16.16 points
  bool dummy = false;
  int32_t dummyColumns = 0;  // Create News: the dialog's column count
};

// Returns 1 when the story was laid out, 0 when it stopped (with its message where there is one).
int32_t FlowStoryAtPoint(const FlowRequest& request);
// The pictures and captions of the story beside its body box; answers the boxes made.
std::vector<BoxHandle> FlowStoryPictures(const std::string& code, BoxHandle body, const StoryFormat& format);
// The whole story (its file's text as picked) into the selected body box.
int32_t FlowStoryIntoBox(const std::string& code, int32_t version, const std::string& text);

// Flows the dummy story written by the News Dummy dialog at a page point (16.16 points).
int32_t FlowDummyAtClick(int32_t top, int32_t left);

// Moves a box so that its top left corner is at (top, left), 16.16 points; its size stays.
void MoveBox(BoxHandle box, int32_t top, int32_t left);

// Width of a box spanning `columns` columns, computed in floating point and truncated once.
int32_t SpanWidth(int columns, double columnWidthInches, double gutterInches);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_STORY_FLOW_H_
