// The front end, served from memory: a fixed table of paths built into the program, so that no
// request ever names a file on the machine.
#ifndef FOLIOSET_WEB_SERVER_ASSETS_H_
#define FOLIOSET_WEB_SERVER_ASSETS_H_

#include <cstddef>
#include <string_view>

namespace folio::web {

struct Asset {
  std::string_view path;  // "/", "/app.css", "/js/pageview.js", "/dialogs.json"
  std::string_view type;  // Content-Type
  std::string_view body;
};

// The asset of this request path, or null.
const Asset* FindAsset(std::string_view path);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_ASSETS_H_
