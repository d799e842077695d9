// What a browser sends the desk, checked before anything else: the body's size, the JSON's depth,
// every field's type and length, and text in the newsroom's code page. A request that fails a check
// is answered with the reason and changes nothing.
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_REQUEST_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_REQUEST_H_

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "web/server/desk/desk_story.h"

namespace folio::desk {

// Longest request body the desk reads (a story of 60000 characters with its styles fits).
inline constexpr size_t kMaxBodyBytes = 512 * 1024;
// Deepest nesting of a request's JSON (the story's body: object, array, array, object).
inline constexpr int kMaxDepth = 6;

// Parses a request body: an object, no deeper than kMaxDepth. False with the reason.
bool ParseBody(std::string_view text, nlohmann::json* out, std::string* error);

// A text field in the newsroom's code page: a string of at most `limit` bytes there ("" when absent).
bool TextField(const nlohmann::json& object, const char* name, size_t limit, std::string* out, std::string* error);
// A whole-number field within [low, high] (`fallback` when absent).
bool NumberField(const nlohmann::json& object, const char* name, int low, int high, int fallback, int* out,
                 std::string* error);

// The story of a save request's "story" object; the checks of CheckStory apply as well.
bool StoryFromJson(const nlohmann::json& object, Story* story, std::string* error);

// A story code as the tables and the plug-in's box tags hold it: 1 to 31 characters, letters,
// digits and "-", "_", ".".
bool IsStoryCode(std::string_view code);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_REQUEST_H_
