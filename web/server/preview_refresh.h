// Keeps the previews of the server's page copies fresh for the edition overview: a request for the
// overview starts the page images program, which makes the previews of copies saved since its last
// pass (a pass over unchanged pages only compares sizes and times) and records each page as it goes.
// The request does not wait for it: it is answered at once with the previews that exist, and the
// next request sees what the pass has recorded by then. At most one pass at a time and one start
// every few seconds, whatever the number of browsers asking.
#ifndef FOLIOSET_WEB_SERVER_PREVIEW_REFRESH_H_
#define FOLIOSET_WEB_SERVER_PREVIEW_REFRESH_H_

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace folio::web {

class PreviewRefresh {
 public:
  PreviewRefresh() = default;
  PreviewRefresh(const PreviewRefresh&) = delete;
  PreviewRefresh& operator=(const PreviewRefresh&) = delete;
  // A pass still running when the server stops is ended; what it recorded stays.
  ~PreviewRefresh();
  // `program` is the page images program, `root` the workstation whose settings it reads. An empty
  // program never runs.
  void Configure(std::string program, std::string root);
  // Starts a pass when none is running and none started in the last `interval`, and returns at once.
  void Refresh(std::chrono::milliseconds interval = std::chrono::milliseconds(2000));
  // Whether a pass is running now.
  bool Running();

 private:
  std::mutex mutex_;
  std::string program_, root_;
  std::chrono::steady_clock::time_point last_{};
  pid_t pass_ = 0;      // the pass running, 0 when none
  std::thread waiter_;  // reaps the pass and says it is over
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_PREVIEW_REFRESH_H_
