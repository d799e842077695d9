// The one reader of JSON a browser sends. Nothing else in the server parses a browser's text: the
// reader refuses deep nesting and repeated keys before a value is built, so that no later step
// (the command filter, the host's own reader) can be led into deep recursion or read an object
// otherwise than the filter did.
#ifndef FOLIOSET_WEB_SERVER_BROWSER_JSON_H_
#define FOLIOSET_WEB_SERVER_BROWSER_JSON_H_

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace folio::web {

// Deepest nesting of arrays and objects taken from a browser; a command is an object holding
// arguments, an argument list or a point at most ({"args":[[x,y]]} is depth 3).
inline constexpr int kMaxBrowserJsonDepth = 8;

// Reads `text` as exactly one JSON value. False with the reason in *error when it is not JSON (or
// not valid UTF-8), nests deeper than kMaxBrowserJsonDepth or names a key twice in one object.
bool ReadBrowserJson(std::string_view text, nlohmann::json* value, std::string* error);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_BROWSER_JSON_H_
