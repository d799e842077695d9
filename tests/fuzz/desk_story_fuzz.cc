// libFuzzer target for the story a browser sends the desk to save: any request body is refused with a
// reason, or gives a story whose story file reads back as the same story through the plug-in's
// readers and matter conversion (the writer's round trip, on stories nobody thought of).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "web/server/desk/desk_request.h"
#include "web/server/desk/desk_story.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  nlohmann::json request;
  std::string error;
  if (!folio::desk::ParseBody(input, &request, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  folio::desk::Story story;
  if (!request.contains("story") || !folio::desk::StoryFromJson(request["story"], &story, &error)) return 0;
  // What the reader cannot tell apart: the runs of a paragraph as the writer merges them, and the
  // lines of a story as long as it sets (the file carries the lines it sets).
  for (folio::desk::Paragraph& p : story.body) {
    folio::desk::Paragraph merged;
    for (const folio::desk::Run& r : p) {
      if (!merged.empty()) {
        folio::desk::Run last = merged.back();
        last.text = r.text;
        if (last == r) {
          merged.back().text += r.text;
          continue;
        }
      }
      merged.push_back(r);
    }
    p = merged;
  }
  if (story.body.size() == 1 && story.body.front().empty()) story.body.clear();
  story.setLines = story.lines > 0 ? 0 : folio::desk::FileLinesPerColumn(story);
  folio::desk::Story back = folio::desk::ReadStoryFile(folio::desk::WriteStoryFile(story));
  back.code = story.code;
  back.version = story.version;
  back.author = story.author;
  if (!(back == story)) std::abort();
  return 0;
}
