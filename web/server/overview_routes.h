// The edition at a glance for the browser workstation: the overview's data and the page previews,
// answered to a browser that holds a seat. Requests name an edition, a day and a page, never a file:
// the preview's file is the one the overview's own record gives for that page.
#ifndef FOLIOSET_WEB_SERVER_OVERVIEW_ROUTES_H_
#define FOLIOSET_WEB_SERVER_OVERVIEW_ROUTES_H_

#include <map>
#include <mutex>
#include <string>

#include "web/server/preview_refresh.h"

namespace folio::web {

struct OverviewAnswer {
  int status = 404;
  const char* reason = "Not Found";
  std::string type = "text/plain";
  std::string body = "not found\n";
};

class OverviewRoutes {
 public:
  // The page images program that keeps the previews fresh, and the workstation it reads.
  void UsePreviewProgram(const std::string& program, const std::string& root) {
    refresh_.Configure(program, root);
  }
  // Whether the path is the overview's ("/overview/data", "/overview/preview", "/overview/lock").
  static bool Owns(const std::string& path);
  // `query` is the request's query string (without "?"); `user`, the one logged in at the asking
  // browser's seat ('' before the login): the overview is theirs, whatever the query names;
  // `machine`, the seat's workstation, whose lock answer says whether the page is read-only there.
  OverviewAnswer Answer(const std::string& path, const std::string& query, const std::string& user,
                        const std::string& machine);

 private:
  OverviewAnswer Data(const std::string& query, const std::string& user);
  OverviewAnswer Preview(const std::string& query);
  // The lock row of the page a file is (`file`, a bare name; `date`, the work day, optional).
  OverviewAnswer Lock(const std::string& query, const std::string& machine);

  // The preview files of the pages last listed, by edition, day and page: what a preview request may read.
  std::mutex mutex_;
  struct Files {
    std::string screen, thumb;
  };
  std::map<std::string, Files> previews_;
  PreviewRefresh refresh_;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_OVERVIEW_ROUTES_H_
