// Keeps the previews of the server's page copies fresh for the edition overview: before the
// overview is read, the page images program makes the previews of copies saved since its last pass
// (a pass over unchanged pages only compares sizes and times). At most one pass at a time and one
// every few seconds, whatever the number of browsers asking.
#ifndef FOLIOSET_WEB_SERVER_PREVIEW_REFRESH_H_
#define FOLIOSET_WEB_SERVER_PREVIEW_REFRESH_H_

#include <chrono>
#include <mutex>
#include <string>

namespace folio::web {

class PreviewRefresh {
 public:
  // `program` is the page images program, `root` the workstation whose settings it reads. An empty
  // program never runs.
  void Configure(std::string program, std::string root);
  // Runs a pass when none ran in the last `interval` and none is running; waits for it (bounded).
  void Refresh(std::chrono::milliseconds interval = std::chrono::milliseconds(2000));

 private:
  std::mutex running_;
  std::mutex mutex_;
  std::string program_, root_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_PREVIEW_REFRESH_H_
