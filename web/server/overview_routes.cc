/*
 * Answers the browser's three overview routes, each with a status, a content type and a body. A
 * data request loads the edition overview for the seat's user, nudges the preview refresh, and
 * records each listed page's preview file names under an edition/day/page key. A preview request
 * may read only a file recorded there, so the previews a browser can reach follow the last data
 * answers. A lock request finds a page by its file's bare name and adds whether this workstation
 * may change it. The preview map is shared by request threads behind mutex_.
 */
#include "web/server/overview_routes.h"

#include <civetweb.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "companions/common/workstation_settings.h"
#include "companions/overview/edition_overview.h"
#include "companions/overview/page_of_file.h"
#include "platform/control.h"
#include "web/server/page_hold.h"

namespace folio::web {

namespace companions = folio::companions;
namespace companion = folio::companion;

namespace {

// mg_get_var gives -1 for a missing name and -2 for a value of more than 127 bytes, and both
// become '' here; that is why Answer checks lengths before any route reads a parameter.
std::string Var(const std::string& query, const char* name) {
  char value[128] = "";
  int n = mg_get_var(query.c_str(), query.size(), name, value, sizeof value);
  return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

OverviewAnswer Refuse(int status, const char* reason, const std::string& why) {
  OverviewAnswer a;
  a.status = status;
  a.reason = reason;
  a.type = "application/json";
  a.body = nlohmann::json{{"error", why}}.dump();
  return a;
}

// A parameter longer than any this route takes is refused, not read as missing.
bool AnyTooLong(const std::string& query) {
  // Pairs are split on '&' and checked by name. A pair without '=' uses its whole text as the
  // name, and an empty name, as in "&&", is passed over.
  size_t at = 0;
  while (at < query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(at, end - at);
    const std::string name = pair.substr(0, pair.find('='));
    char value[128];
    if (!name.empty() && mg_get_var(query.c_str(), query.size(), name.c_str(), value, sizeof value) == -2) return true;
    at = end + 1;
  }
  return false;
}

// The database's own words (a server's address, a socket path) go to the server's log, not to a browser.
OverviewAnswer Unavailable(const std::string& error) {
  std::fprintf(stderr, "folio-web: the edition overview: %s\n", error.c_str());
  return Refuse(503, "Service Unavailable", "the newsroom database cannot be reached");
}

// The preview map's key: edition 3, day D and page 12 give "3/D/12".
std::string Key(int edition, const std::string& date, int page) {
  return std::to_string(edition) + "/" + date + "/" + std::to_string(page);
}

}  // namespace

bool OverviewRoutes::Owns(const std::string& path) {
  return path == "/overview/data" || path == "/overview/preview" || path == "/overview/lock";
}

OverviewAnswer OverviewRoutes::Answer(const std::string& path, const std::string& query, const std::string& user,
                                      const std::string& machine) {
  if (AnyTooLong(query)) return Refuse(400, "Bad Request", "a parameter is too long");
  if (path == "/overview/data") return Data(query, user);
  if (path == "/overview/preview") return Preview(query);
  if (path == "/overview/lock") return Lock(query, machine);
  // An unknown path keeps OverviewAnswer's defaults, a 404 with "not found".
  return {};
}

OverviewAnswer OverviewRoutes::Data(const std::string& query, const std::string& user) {
  companions::OverviewRequest request;
  request.edition = 0;  // none asked for: one the user composes pages of
  const std::string edition = Var(query, "edition"), date = Var(query, "date");
  if (!edition.empty() && !companions::ParseEditionCode(edition, &request.edition))
    return Refuse(400, "Bad Request", "the edition is a number");
  if (!date.empty() && !companions::ParseDate(date, &request.workDate))
    return Refuse(400, "Bad Request", "the day is written yyyy-mm-dd");
  // A `login=` of the browser's is not taken: who may open which page is no claim of the browser's.
  request.login = user;
  // Starts a pass of the page images program, at most one every two seconds, and does not wait for
  // it; this answer lists the previews recorded so far.
  refresh_.Refresh();
  companions::EditionOverview overview;
  std::string error;
  if (!companions::LoadEditionOverview(companion::DatabaseLoginFromSettings(), request, &overview, &error))
    return Unavailable(error);
  {
    // Keyed by the edition and day the overview resolved, not the query's, so a request naming no
    // edition still records under the edition it was answered with. Entries are replaced but never
    // removed.
    std::lock_guard lock(mutex_);
    for (const companions::PageOverview& page : overview.pages)
      previews_[Key(overview.edition, overview.workDate, page.pageNo)] = {page.screen, page.thumb};
  }
  OverviewAnswer a;
  a.status = 200;
  a.reason = "OK";
  a.type = "application/json";
  // Invalid UTF-8 in the database's text is replaced rather than making dump throw.
  a.body =
      companions::OverviewToJson(overview).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return a;
}

OverviewAnswer OverviewRoutes::Lock(const std::string& query, const std::string& machine) {
  const std::string file = Var(query, "file"), date = Var(query, "date");
  std::string workDate;
  // The name must be one bare file name: no folder separator, no drive colon and no leading dot.
  if (file.empty() || file.find_first_of("/\\:") != std::string::npos || file[0] == '.')
    return Refuse(400, "Bad Request", "a page file's name wanted");
  if (!date.empty() && !companions::ParseDate(date, &workDate))
    return Refuse(400, "Bad Request", "the day is written yyyy-mm-dd");
  companions::EditionOverview edition;
  companions::PageOverview page;
  std::string error;
  // A failed lookup reaches only the server's log, while a page not found is a 404 whose text
  // comes from the lookup.
  switch (companions::FindPageOfFile(companion::DatabaseLoginFromSettings(), file, workDate, &edition, &page,
                                     &error)) {
    case companions::PageLookup::kFailed:
      return Unavailable(error);
    case companions::PageLookup::kNotFound:
      return Refuse(404, "Not Found", error);
    case companions::PageLookup::kFound:
      break;
  }
  nlohmann::json body = companions::PageToJson(page);
  body["edition"] = edition.edition;
  body["editionName"] = edition.editionName;
  body["workDate"] = edition.workDate;
  // The one message a change of the page is refused with at this workstation ('' when held here).
  body["readOnly"] = ReadOnlyReason(page, machine);
  OverviewAnswer a;
  a.status = 200;
  a.reason = "OK";
  a.type = "application/json";
  a.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return a;
}

OverviewAnswer OverviewRoutes::Preview(const std::string& query) {
  int edition = 0, page = 0;
  std::string date;
  // Each of the three must parse; unlike the data route there is no default, since the key needs
  // all of them.
  if (!companions::ParseEditionCode(Var(query, "edition"), &edition) ||
      !companions::ParseEditionCode(Var(query, "page"), &page) ||
      !companions::ParseDate(Var(query, "date"), &date))
    return Refuse(400, "Bad Request", "edition, page and day wanted");
  // Any size other than "screen", including none, gives the thumbnail.
  const bool screen = Var(query, "size") == "screen";
  std::string file;
  {
    std::lock_guard lock(mutex_);
    // A page that no data answer has listed has no entry, so its request is refused as having no
    // preview yet.
    auto known = previews_.find(Key(edition, date, page));
    if (known != previews_.end()) file = screen ? known->second.screen : known->second.thumb;
  }
  // The record's names are the program's own ("NAME.png"); one that would leave the folder is no preview.
  if (file.empty() || file.find_first_of("/\\") != std::string::npos || file[0] == '.')
    return Refuse(404, "Not Found", "no preview of this page yet");
  const std::string folder = platform::MapPath(companion::PreviewLocation() + "\\" + date);
  std::ifstream in(folder + "/" + file, std::ios::binary);
  // A folder that maps to '' or a file that cannot be opened gives the same 404 as an unknown
  // page.
  if (folder.empty() || !in) return Refuse(404, "Not Found", "no preview of this page yet");
  std::stringstream bytes;
  bytes << in.rdbuf();
  OverviewAnswer a;
  a.status = 200;
  a.reason = "OK";
  a.type = "image/png";
  a.body = bytes.str();
  return a;
}

}  // namespace folio::web
