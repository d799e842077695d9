// A box on a document page: its geometry and looks, its text or picture, its group and the records
// plug-ins keep on it.
#ifndef FOLIOSET_HOST_MODEL_BOX_H_
#define FOLIOSET_HOST_MODEL_BOX_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/text/story.h"
#include "sdk/host_abi.h"

namespace folio::host {

using BoxHandle = uint32_t;

// A picture imported into a picture box. The pixels are loaded by the picture module on demand.
struct Picture {
  std::string path;              // Windows path as imported
  std::string resolvedPath;      // Linux path it was read from
  int64_t modifiedAtImport = 0;  // file's last-write time (unix seconds) when imported
  int32_t widthPoints = 0;       // the picture's own size, 16.16 points
  int32_t heightPoints = 0;
  bool empty() const { return path.empty(); }
};

struct Box {
  BoxHandle handle = 0;     // run-time handle, unique in the run
  int32_t storedId = 0;     // kept in the document file; unique in the document
  FolioBoxRecord record{};  // bounds, shape, content, frame, background, runaround, insets, columns
  BoxHandle group = 0;      // the group this box is a direct member of, 0 for none
  bool isGroup = false;
  std::vector<BoxHandle> members;  // a group's direct members, in order
  text::Story story;               // text boxes
  Picture picture;                 // picture boxes
  // Plug-in records by (scope, key): scope 0 the box, scope 1 its content.
  std::map<std::pair<int32_t, uint32_t>, std::vector<char>> data;

  int16_t page = 1;  // 1-based page the box lies on
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_MODEL_BOX_H_
