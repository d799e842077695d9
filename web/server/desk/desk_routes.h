// The story desk's requests, answered to a browser that holds a seat whose host has logged a user
// in (the desk works as that user; a name in a request is never taken). Reads are GET, changes POST
// with a JSON body from the same origin:
//
//   GET  /desk/me                           the user, their group and whether they approve
//   GET  /desk/editions                     the editions and the server's work day
//   GET  /desk/stories?edition=N&date=D     the day's stories (state, size, pictures, last change)
//   GET  /desk/story?code=C                 one story for the editor
//   GET  /desk/page?edition=N&page=P&date=D a page's stories and its room
//   POST /desk/hold {code}  /desk/release {code}
//   POST /desk/save {story, revision}       answers the story's code, version and revision
//   POST /desk/approve {code}
//   POST /desk/assign {code, edition, page, priority, similarTo}  /desk/unassign {code, edition}
//
// Answers are JSON; a refusal is {"error": "what to do"} with 400 (bad request), 403 (no right),
// 409 (another editor's hold or change), 503 (the database).
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_ROUTES_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_ROUTES_H_

#include <string>
#include <string_view>

namespace folio::web {

struct DeskAnswer {
  int status = 404;
  const char* reason = "Not Found";
  std::string body = "{\"error\":\"not found\"}";
};

class DeskRoutes {
 public:
  static bool Owns(std::string_view path) { return path.substr(0, 6) == "/desk/"; }
  // Whether the path takes a change (POST) rather than a read (GET).
  static bool TakesChange(std::string_view path);
  // `user` and `machine` are the seat's: its host's log-in and workstation name.
  DeskAnswer Answer(const std::string& path, const std::string& query, std::string_view body,
                    const std::string& user, const std::string& machine);
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_ROUTES_H_
