/*
 * Answers the desk's HTTP paths for one request: it opens the newsroom database, finds the
 * employee, then dispatches by path. Read-only paths (me, editions, stories, page, story) come
 * first. Paths outside TakesChange then get an empty DeskAnswer. Import and picture take the raw
 * body, and the rest parse it as JSON with ParseBody. Changes go through DeskStore, and OfOutcome
 * maps each result to an HTTP status. Text from the database or the store is in the newsroom's
 * code page and is converted to UTF-8 on the way out.
 */
#include "web/server/desk/desk_routes.h"

#include <civetweb.h>

#include <nlohmann/json.hpp>

#include "companions/common/workstation_settings.h"
#include "companions/overview/edition_overview.h"
#include "companions/overview/overview_sql.h"
#include "newsroom/lib/code_page.h"
#include "plugin/settings/settings.h"
#include "web/server/desk/copy_fit.h"
#include "web/server/desk/desk_sql.h"
#include "web/server/desk/desk_import.h"
#include "web/server/desk/desk_picture.h"
#include "web/server/desk/desk_request.h"
#include "web/server/desk/desk_store.h"

namespace folio::web {

using Json = nlohmann::json;

namespace {

const char* const kEditionList = "select EditionCode, Description from editions order by EditionCode";

// Decodes one query variable into a 1024-byte buffer. A missing variable, or one that does not
// fit, gives "".
std::string Var(const std::string& query, const char* name) {
  char value[1024] = "";
  const int n = mg_get_var(query.c_str(), query.size(), name, value, sizeof value);
  return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

DeskAnswer Answer(int status, const char* reason, const Json& body) {
  DeskAnswer a;
  a.status = status;
  a.reason = reason;
  // The replace handler makes invalid UTF-8 in the body come out as replacement characters instead
  // of throwing.
  a.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  return a;
}

DeskAnswer Refuse(int status, const char* reason, const std::string& why) {
  // Reasons carry code-page text, such as a rejected character, so they are converted before going
  // into JSON.
  return Answer(status, reason, {{"error", newsroom::Cp1252ToUtf8(why)}});
}

DeskAnswer Ok(const Json& body) { return Answer(200, "OK", body); }

DeskAnswer OfOutcome(const desk::Outcome& outcome) {
  switch (outcome.end) {
    case desk::UnitEnd::kCommitted: {
      Json data = outcome.data;
      // The story code comes back in the code page, like other stored text.
      if (data.contains("code")) data["code"] = newsroom::Cp1252ToUtf8(data["code"].get<std::string>());
      return Ok(data);
    }
    case desk::UnitEnd::kRefused:
      // A refusal by the store is a conflict (409). A busy or failed unit is 503, so the browser
      // can tell "not allowed now" from "try again".
      return Refuse(409, "Conflict", outcome.message);
    case desk::UnitEnd::kBusy:
    case desk::UnitEnd::kFailed:
      return Refuse(503, "Service Unavailable", outcome.message);
  }
  return Refuse(500, "Internal Server Error", "unknown outcome");
}

// The work day of a request: the one named, else the server's.
bool DayOf(const std::string& query, companions::NewsroomDb& db, std::string* day, std::string* error) {
  const std::string named = Var(query, "date");
  if (!named.empty()) {
    // A date given in the query must parse. Only an absent date falls back to the work date stored
    // in the database.
    if (companions::ParseDate(named, day)) return true;
    return *error = "The day is written yyyy-mm-dd.", false;
  }
  std::vector<companions::Row> rows;
  if (!db.Query(companions::sql::kWorkDate, {}, &rows, error) || rows.empty()) return false;
  *day = rows[0][0];
  return true;
}

bool EditionOf(const std::string& text, int* edition) { return companions::ParseEditionCode(text, edition); }

// The page template a story is set on: the page's of the edition (page 1 when none is named), in the
// workstation's template folder.
bool TemplateOf(companions::NewsroomDb& db, int edition, int page, std::string* path, std::string* error) {
  std::vector<companions::Row> rows;
  const std::string ed = std::to_string(edition);
  // The edition is bound twice, as kTemplateOf expects, and page 0 becomes 1.
  if (!db.Query(desk::sql::kTemplateOf, {ed, std::to_string(page > 0 ? page : 1), ed}, &rows, error)) return false;
  if (rows.empty() || rows[0][0].empty()) return *error = "The edition has no page template for this page.", false;
  *path = companion::ReadSetting(settings::kTemplateLocationLayoutFolderPath) + "\\" + rows[0][0] + ".lyd";
  return true;
}

// The copy fit of a story for an edition's page: its lines against the format's.
bool FitOf(companions::NewsroomDb& db, const desk::Story& story, int edition, int page, Json* out,
           std::string* error) {
  std::string templatePath;
  if (!TemplateOf(db, edition, page, &templatePath, error)) return false;
  // A copy, so the placeholder code "FIT" never reaches the caller's story.
  desk::Story fitted = story;
  if (fitted.code.empty()) fitted.code = "FIT";
  desk::CopyFit fit;
  if (!desk::FitCopy(desk::WriteStoryFile(fitted), templatePath, &fit, error)) return false;
  *out = {{"lines", fit.lines}, {"columns", fit.columns}, {"linesPerColumn", fit.linesPerColumn},
          {"formatLines", story.lines}};
  // Over (positive) or short (negative) of the format's room, in lines of all columns.
  if (story.lines > 0) (*out)["over"] = fit.lines - story.lines * story.columns;
  return true;
}

}  // namespace

bool DeskRoutes::TakesChange(std::string_view path) {
  return path == "/desk/hold" || path == "/desk/release" || path == "/desk/save" || path == "/desk/approve" ||
         path == "/desk/assign" || path == "/desk/unassign" || path == "/desk/fit" || path == "/desk/picture" ||
         path == "/desk/import";
}

DeskAnswer DeskRoutes::Answer(const std::string& path, const std::string& query, std::string_view body,
                              const std::string& user, const std::string& machine) {
  companions::NewsroomDb db;
  std::string error;
  // A new database connection is opened for every request.
  if (!db.Open(companion::DatabaseLoginFromSettings(), false, &error)) return Refuse(503, "Service Unavailable", error);
  desk::DeskStore store(db);
  desk::Employee who;
  if (!store.FindEmployee(user, &who, &error)) return Refuse(403, "Forbidden", error);
  // The machine comes from the request, not from the employee's row.
  who.machine = machine;

  if (path == "/desk/me")
    return Ok({{"user", user}, {"code", who.code}, {"name", newsroom::Cp1252ToUtf8(who.name)}, {"group", who.group},
               {"mayApprove", who.mayApprove()}});
  if (path == "/desk/editions") {
    std::vector<companions::Row> rows;
    std::string day;
    // The empty query forces the server's work date.
    if (!db.Query(kEditionList, {}, &rows, &error) || !DayOf("", db, &day, &error))
      return Refuse(503, "Service Unavailable", error);
    Json editions = Json::array();
    for (const auto& r : rows) editions.push_back({{"code", std::atoi(r[0].c_str())}, {"name", newsroom::Cp1252ToUtf8(r[1])}});
    return Ok({{"editions", editions}, {"workDate", day}});
  }
  if (path == "/desk/stories" || path == "/desk/page") {
    int edition = 0, page = 0;
    std::string day;
    if (!EditionOf(Var(query, "edition"), &edition)) return Refuse(400, "Bad Request", "Choose an edition.");
    if (path == "/desk/page" && !EditionOf(Var(query, "page"), &page))
      return Refuse(400, "Bad Request", "Choose a page.");
    if (!DayOf(query, db, &day, &error)) return Refuse(400, "Bad Request", error);
    Json out;
    const bool ok = path == "/desk/page" ? store.PageStories(edition, page, day, &out, &error)
                                         : store.ListStories(edition, day, &out, &error);
    if (!ok) return Refuse(503, "Service Unavailable", error);
    if (path == "/desk/stories") out = {{"edition", edition}, {"date", day}, {"stories", out}};
    return Ok(out);
  }
  if (path == "/desk/story") {
    const std::string code = Var(query, "code");
    if (!desk::IsStoryCode(code)) return Refuse(400, "Bad Request", "That is no story code.");
    Json out;
    if (!store.LoadStory(code, &out, &error)) return Refuse(404, "Not Found", error);
    return Ok(out);
  }
  // Paths outside this set end here with a default answer.
  if (!TakesChange(path)) return {};

  if (path == "/desk/import") {
    // The file is the body as it came; its name (which says its format) is in the query.
    const std::string name = Var(query, "name");
    // A name with a slash or backslash is refused, so only a bare file name reaches ImportBody.
    if (name.empty() || name.size() > 200 || name.find_first_of("/\\") != std::string::npos)
      return Refuse(400, "Bad Request", "The file's name is missing.");
    Json imported;
    if (!desk::ImportBody(body, name, &imported, &error)) return Refuse(400, "Bad Request", error);
    return Ok({{"body", imported}});
  }
  if (path == "/desk/picture") {
    // The picture is the body as it came; what it is for is in the query.
    const std::string code = Var(query, "code"), position = Var(query, "position");
    std::string caption, bad;
    // atoi makes a missing or non-numeric value 0, which the range check then refuses.
    int columns = std::atoi(Var(query, "columns").c_str());
    if (!desk::IsStoryCode(code)) return Refuse(400, "Bad Request", "That is no story code.");
    if (position != "TOP" && position != "BOTTOM" && position != "LEFT" && position != "RIGHT" && position != "CAPTION")
      return Refuse(400, "Bad Request", "The picture stands TOP, BOTTOM, LEFT, RIGHT or CAPTION.");
    if (columns < 1 || columns > 8) return Refuse(400, "Bad Request", "A picture is 1 to 8 columns wide.");
    if (!newsroom::Utf8ToCp1252Strict(Var(query, "caption"), &caption, &bad))
      return Refuse(400, "Bad Request", "The character " + bad + " cannot be set in the newsroom's code page.");
    desk::StoredPicture stored;
    // The files are written before the database rows, so the rows never name a missing file.
    if (!desk::StorePicture(body, code, columns, desk::kColumnWidthInches, desk::kGutterInches, &stored, &error))
      return Refuse(400, "Bad Request", error);
    const desk::Outcome outcome = store.AddPicture(who, code, stored.original, stored.processed, stored.heightInches,
                                                   stored.widthInches, columns, position, caption);
    // When the store does not accept the picture, the files just written are deleted.
    if (!outcome.ok()) desk::RemovePicture(stored);
    return OfOutcome(outcome);
  }
  Json request;
  if (!desk::ParseBody(body, &request, &error)) return Refuse(400, "Bad Request", error);
  if (path == "/desk/save" || path == "/desk/fit") {
    desk::Story story;
    int revision = 0, edition = 0, page = 0;
    auto at = request.find("story");
    if (at == request.end() || !desk::StoryFromJson(*at, &story, &error) ||
        !desk::NumberField(request, "revision", 0, 1 << 30, 0, &revision, &error) ||
        !desk::NumberField(request, "edition", 0, 1 << 30, 0, &edition, &error) ||
        !desk::NumberField(request, "page", 0, 999, 0, &page, &error))
      return Refuse(400, "Bad Request", error.empty() ? "The story is missing." : error);
    Json fit;
    // The fit is computed only when an edition is given. A save without one skips it.
    const bool fitted = edition > 0 && FitOf(db, story, edition, page, &fit, &error);
    if (path == "/desk/fit") return fitted ? Ok(fit) : Refuse(400, "Bad Request", error.empty() ? "Choose an edition." : error);
    // A story as long as it sets is written with the lines it sets in a column.
    if (fitted && story.lines == 0) story.setLines = fit["linesPerColumn"].get<int>();
    return OfOutcome(store.Save(who, story, revision));
  }
  std::string code;
  if (!desk::TextField(request, "code", 31, &code, &error) || !desk::IsStoryCode(code))
    return Refuse(400, "Bad Request", error.empty() ? "That is no story code." : error);
  if (path == "/desk/hold") return OfOutcome(store.Hold(who, code));
  if (path == "/desk/release") return OfOutcome(store.Release(who, code));
  if (path == "/desk/approve") return OfOutcome(store.Approve(who, code));
  int edition = 0;
  // The fallback 0 lies outside [1, ...], so a missing edition is caught by the check for 0.
  if (!desk::NumberField(request, "edition", 1, 1 << 30, 0, &edition, &error) || edition == 0)
    return Refuse(400, "Bad Request", error.empty() ? "Choose an edition." : error);
  if (path == "/desk/unassign") return OfOutcome(store.Unassign(who, code, edition));
  int page = 0;
  std::string priority, similar;
  if (!desk::NumberField(request, "page", 1, 999, 0, &page, &error) || page == 0)
    return Refuse(400, "Bad Request", error.empty() ? "Choose a page." : error);
  if (!desk::TextField(request, "priority", 20, &priority, &error) ||
      !desk::TextField(request, "similarTo", 31, &similar, &error))
    return Refuse(400, "Bad Request", error);
  // An empty or absent priority means Low, and anything other than High or Low is refused.
  if (priority.empty()) priority = "Low";
  if (priority != "High" && priority != "Low") return Refuse(400, "Bad Request", "The priority is High or Low.");
  if (!similar.empty() && !desk::IsStoryCode(similar)) return Refuse(400, "Bad Request", "That is no story code.");
  return OfOutcome(store.Assign(who, code, edition, page, priority, similar));
}

}  // namespace folio::web
