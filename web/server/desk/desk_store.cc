/*
 * Answers the desk's reads and changes from the newsroom database, turning rows into the JSON the
 * browser receives, with database text passed through Cp1252ToUtf8. ListStories, LoadStory and
 * PageStories run plain queries; each change method passes its work to Change, which runs it
 * through RunUnit and writes a desklog row in the same unit. Changes to one story meet at its
 * storydesk row: Hold takes a hold and answers the current revision, Save refuses when that
 * revision has moved on or another editor's hold is live, and each save counts the revision up.
 * Query and Exec leave the database's last error in lastError_, which Change adds to RunUnit's
 * message when the database refused the change.
 */
#include "web/server/desk/desk_store.h"

#include <cstdio>
#include <cstdlib>

#include "newsroom/lib/code_page.h"
#include "plugin/stories/story_file.h"
#include "web/server/desk/desk_sql.h"

namespace folio::desk {

using Json = nlohmann::json;
using companions::Row;

namespace {

// atoi gives 0 for empty or non-numeric text, so a missing count or number reads as 0.
int ToInt(const std::string& text) { return std::atoi(text.c_str()); }

// The palette's state of a story in an edition, from its assignment rows ("2:N,5:Y").
void StateOf(const std::string& pages, bool approved, std::string* state, Json* placed) {
  *state = approved ? "approved" : "draft";
  *placed = Json::array();
  // Example: "2:N,5:Y" gives the items "2:N" and "5:Y", so placed lists pages 2 and 5 and the
  // state is "flown"; an empty string leaves the state "approved" or "draft".
  bool flown = false;
  size_t at = 0;
  while (at < pages.size()) {
    size_t comma = pages.find(',', at);
    // When no comma is left, the rest of the string is the last item, and at jumps to the end to
    // stop the loop.
    const std::string item = pages.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    at = comma == std::string::npos ? pages.size() : comma + 1;
    const size_t colon = item.find(':');
    // An item without a colon is skipped; it neither lists a page nor changes the state.
    if (colon == std::string::npos) continue;
    const std::string flow = item.substr(colon + 1);
    placed->push_back({{"page", ToInt(item.substr(0, colon))}, {"flow", flow}});
    // Only Y, in either case, marks the story flown; any other flow, such as N, counts just as
    // assigned.
    if (flow == "Y" || flow == "y") flown = true;
  }
  if (flown) {
    *state = "flown";
  } else if (!placed->empty()) {
    *state = "assigned";
  }
}

// The columns come from the database row, while the lines are read from the file's LinesPerColumn
// tag, which gives 0 when the tag is absent.
Json SizeOf(const std::string& file, int columns) {
  const int lines = std::atoi(story_text::PlainTagValue(file, "%Storyformat", "\\LinesPerColumn").c_str());
  return {{"columns", columns}, {"lines", lines}};
}

}  // namespace

// Any failure leaves the database's message in lastError_ for the caller to hand on as its error.
bool DeskStore::Query(const char* statement, const std::vector<std::string>& parameters, std::vector<Row>* rows) {
  return db_.Query(statement, parameters, rows, &lastError_);
}

// Runs a statement whose rows are not wanted, reporting failure the same way as Query.
bool DeskStore::Exec(const char* statement, const std::vector<std::string>& parameters) {
  std::vector<Row> none;
  return db_.Query(statement, parameters, &none, &lastError_);
}

bool DeskStore::FindEmployee(const std::string& login, Employee* who, std::string* error) {
  std::vector<Row> rows;
  // An empty login is refused before any query, since a seat whose host has logged nobody in has
  // no user.
  if (login.empty()) return *error = "Log in at the workstation first.", false;
  if (!Query(sql::kEmployee, {login, login}, &rows)) return *error = lastError_, false;
  // The refusal names the login, so the browser shows which log-in found no employee.
  if (rows.empty()) return *error = "No employee of the newsroom logs in as " + login + ".", false;
  who->code = rows[0][0];
  who->group = rows[0][1];
  who->name = rows[0][2];
  return true;
}

// The edition is bound twice, once for the page list and once for the filter keeping stories
// assigned to it or to none; the day is bound twice, for the start and the end of its 04:00
// window.
bool DeskStore::ListStories(int edition, const std::string& day, Json* out, std::string* error) {
  std::vector<Row> rows;
  const std::string ed = std::to_string(edition);
  if (!Query(sql::kListStories, {ed, ed, day, day}, &rows)) return *error = lastError_, false;
  *out = Json::array();
  for (const Row& r : rows) {
    std::string state;
    Json placed;
    // Column 6 is the approved count of the newest version and column 7 the "page:flow" list of
    // this edition's assignments.
    StateOf(r[7], r[6] != "0", &state, &placed);
    Json row = {{"code", newsroom::Cp1252ToUtf8(r[0])},
                {"version", ToInt(r[1])},
                {"author", newsroom::Cp1252ToUtf8(r[2])},
                {"headline", newsroom::Cp1252ToUtf8(story_text::HeadlineText(r[4], 150))},
                {"state", state},
                {"pages", placed},
                {"size", SizeOf(r[4], ToInt(r[3]))},
                {"pictures", ToInt(r[5])},
                {"changed", r[8]},
                {"heldBy", newsroom::Cp1252ToUtf8(r[9])},
                {"revision", ToInt(r[10])}};
    out->push_back(std::move(row));
  }
  return true;
}

// All four queries run before the existence check, and a failure in any of them returns the
// database's message rather than a refusal.
bool DeskStore::LoadStory(const std::string& code, Json* out, std::string* error) {
  std::vector<Row> rows, placed, pictures, similar;
  if (!Query(sql::kStory, {code}, &rows) || !Query(sql::kAssignments, {code}, &placed) ||
      !Query(sql::kPictures, {code}, &pictures) || !Query(sql::kSimilar, {code, code}, &similar))
    return *error = lastError_, false;
  if (rows.empty()) return *error = "There is no story " + newsroom::Cp1252ToUtf8(code) + ".", false;
  // Columns 4 to 6 describe the hold even when it is old; the holder is sent only when column 7
  // says the hold is younger than 15 minutes, and null otherwise.
  const Row& r = rows[0];
  // Line ends are converted before the file is parsed into headlines, body runs and size.
  Story story = ReadStoryFile(FromDiskLineEnds(r[2]));
  Json headlines = Json::array();
  for (const std::string& h : story.headlines) headlines.push_back(newsroom::Cp1252ToUtf8(h));
  Json body = Json::array();
  for (const Paragraph& p : story.body) {
    Json runs = Json::array();
    for (const Run& run : p) {
      Json j = {{"text", newsroom::Cp1252ToUtf8(run.text)}};
      if (run.bold) j["bold"] = true;
      if (run.italic) j["italic"] = true;
      if (run.superscript) j["superscript"] = true;
      if (run.subscript) j["subscript"] = true;
      if (run.roman) j["roman"] = true;
      runs.push_back(std::move(j));
    }
    body.push_back(std::move(runs));
  }
  Json assignments = Json::array();
  for (const Row& a : placed)
    assignments.push_back({{"edition", ToInt(a[0])}, {"page", ToInt(a[1])}, {"flow", a[2]}, {"version", ToInt(a[3])}});
  Json shown = Json::array();
  for (const Row& p : pictures)
    shown.push_back({{"file", newsroom::Cp1252ToUtf8(p[0])}, {"position", p[1]}, {"columns", ToInt(p[2])}, {"caption", newsroom::Cp1252ToUtf8(p[3])}});
  // The groups of similar stories it belongs to: the older story a new one replaces.
  Json pairs = Json::array();
  for (const Row& p : similar) pairs.push_back({{"old", newsroom::Cp1252ToUtf8(p[0])}, {"new", newsroom::Cp1252ToUtf8(p[1])}});
  *out = {{"code", newsroom::Cp1252ToUtf8(code)},
          {"similar", pairs},
          {"pictures", shown},
          {"version", ToInt(r[0])},
          {"status", r[1]},
          {"approved", r[8] != "0"},
          {"revision", ToInt(r[3])},
          {"holder", r[7] == "1" ? Json{{"code", r[4]}, {"name", newsroom::Cp1252ToUtf8(r[5])}, {"since", r[6]}} : Json()},
          {"author", newsroom::Cp1252ToUtf8(r[9])},
          {"headlines", headlines},
          {"crosserHead", newsroom::Cp1252ToUtf8(story.crosserHead)},
          {"crosser", newsroom::Cp1252ToUtf8(story.crosser)},
          {"byline", newsroom::Cp1252ToUtf8(story.byline)},
          {"dateline", newsroom::Cp1252ToUtf8(story.dateline)},
          {"body", body},
          {"columns", story.columns},
          {"lines", story.lines},
          {"setLines", story.setLines},
          {"assignments", assignments}};
  return true;
}

// Sums the space the page's approved stories take against the page's room, both in column-lines.
// Example: a page of 6 columns with 144 lines a column has room 864, and a story of 2 columns at
// 40 lines uses 80.
bool DeskStore::PageStories(int edition, int page, const std::string& day, Json* out, std::string* error) {
  std::vector<Row> rows, room;
  const std::string ed = std::to_string(edition), pg = std::to_string(page);
  if (!Query(sql::kPageStories, {ed, pg, day, day}, &rows) || !Query(sql::kPageRoom, {ed, pg, ed}, &room))
    return *error = lastError_, false;
  // With no room row the page is not in the edition's default set, and the call is refused even if
  // assignment rows were found.
  if (room.empty()) return *error = "Edition " + ed + " has no page " + pg + ".", false;
  Json stories = Json::array();
  int used = 0;
  for (const Row& r : rows) {
    // The file is converted once here and used for both the size and the headline.
    const std::string file = FromDiskLineEnds(r[5]);
    Json size = SizeOf(file, ToInt(r[4]));
    used += size["columns"].get<int>() * size["lines"].get<int>();
    stories.push_back({{"code", newsroom::Cp1252ToUtf8(r[0])},
                       {"version", ToInt(r[1])},
                       {"flow", r[2]},
                       {"priority", newsroom::Cp1252ToUtf8(r[3])},
                       {"headline", newsroom::Cp1252ToUtf8(story_text::HeadlineText(file, 150))},
                       {"size", size}});
  }
  const int columns = ToInt(room[0][1]), lines = ToInt(room[0][2]);
  *out = {{"edition", edition}, {"page", page},          {"title", newsroom::Cp1252ToUtf8(room[0][0])},
          {"stories", stories}, {"used", used},          {"room", columns * lines},
          {"columns", columns}, {"linesPerColumn", lines}};
  return true;
}

// work receives the refusal, the answer's data and the log's detail; when it returns false the
// unit ends with its refusal, or with a database failure when it left none.
Outcome DeskStore::Change(const Employee& who, const std::string& code, const char* action,
                       const std::function<bool(std::string*, Json*, std::string*)>& work) {
  Outcome outcome;
  std::string error;
  outcome.end = RunUnit(
      db_,
      [&](companions::NewsroomDb&, std::string* refusal) {
        // data is reset each time the unit runs work, so a retried unit does not keep keys from a
        // failed run.
        outcome.data = Json::object();
        std::string detail;
        if (!work(refusal, &outcome.data, &detail)) return false;
        // A new story comes in with an empty code; the code that work put in data lets its log row
        // name the generated code.
        const std::string logged = outcome.data.contains("code") ? outcome.data["code"].get<std::string>() : code;
        // The log names what was done in this unit, in the same unit.
        return Exec(sql::kLog, {logged, who.code, who.machine, action, detail});
      },
      &error);
  // Only the generic database refusal gets the database's own message added; refusals that work
  // wrote stay as written.
  if (outcome.end == UnitEnd::kFailed && error == "the newsroom database refused the change" && !lastError_.empty())
    error += ": " + lastError_;
  outcome.message = error;
  return outcome;
}

namespace {

// Refuses a change to a story held by another editor.
bool HeldByOther(const Row& desk, const Employee& who, std::string* refusal) {
  // No block when there is no holder, when the caller is the holder, or when the hold is older
  // than 15 minutes (column 2 not "1"); an old hold can be taken over.
  if (desk[1].empty() || desk[1] == who.code || desk[2] != "1") return false;
  *refusal = "The story is being edited by " + desk[3] + " (since " + desk[6] + ").";
  return true;
}

}  // namespace

Outcome DeskStore::Hold(const Employee& who, const std::string& code) {
  return Change(who, code, "hold", [&](std::string* refusal, Json* data, std::string* detail) {
    std::vector<Row> desk, exists;
    if (!Query(sql::kStoryExists, {code}, &exists)) return false;
    // The existence check comes first, so a hold is never created for an unknown code.
    if (exists.empty() || exists[0][0] == "0") return *refusal = "There is no story " + code + ".", false;
    if (!Query(sql::kDeskRowForUpdate, {code}, &desk)) return false;
    // A story opened here for the first time gets a desk row held by the caller at revision 0.
    if (desk.empty()) {
      if (!Exec(sql::kInsertDeskRow, {code, who.code})) return false;
      (*data)["revision"] = 0;
    } else {
      if (HeldByOther(desk[0], who, refusal)) return false;
      // Takes the caller's own or an old hold; the answered revision is what the editor must send
      // back with the next save.
      if (!Exec(sql::kTakeHold, {who.code, code})) return false;
      (*data)["revision"] = ToInt(desk[0][0]);
    }
    *detail = "held for editing";
    return true;
  });
}

Outcome DeskStore::Release(const Employee& who, const std::string& code) {
  return Change(who, code, "release", [&](std::string*, Json*, std::string* detail) {
    *detail = "given back";
    // The statement's own holder condition leaves another editor's hold in place, so there is no
    // refusal to give.
    return Exec(sql::kReleaseHold, {code, who.code});
  });
}

Outcome DeskStore::Save(const Employee& who, Story story, int revision) {
  // An empty code means a new story, whose code is generated inside the unit.
  const bool isNew = story.code.empty();
  return Change(who, story.code, "save", [&, revision](std::string* refusal, Json* data, std::string* detail) {
    std::vector<Row> rows;
    std::string code = story.code;
    int version = 1;
    bool newVersion = true;
    std::string author = who.code;
    if (isNew) {
      if (!Query(sql::kToday, {}, &rows) || rows.empty()) return false;
      // A new code is "D", the server's yymmdd, "-" and the next number for that prefix; rows is
      // reused for the second query.
      const std::string prefix = "D" + rows[0][0] + "-";
      if (!Query(sql::kNextCodeNumber, {prefix + "%"}, &rows) || rows.empty()) return false;
      code = prefix + rows[0][0];
      if (!Exec(sql::kInsertDeskRow, {code, who.code})) return false;
    } else {
      if (!Query(sql::kDeskRowForUpdate, {code}, &rows)) return false;
      if (rows.empty()) {
        // A story that the desk has not had open (the editorial system's): its first save here.
        if (revision != 0) return *refusal = "The story was not opened for editing.", false;
        if (!Exec(sql::kInsertDeskRow, {code, who.code})) return false;
      } else {
        const Row& desk = rows[0];
        // Example: the editor opened at revision 4 and another editor has since saved, making it
        // 5; this save with 4 is refused and nothing is written.
        if (ToInt(desk[0]) != revision) {
          *refusal = desk[4] + " changed this story at " + desk[5] +
                     " after you opened it. Your change was not saved; open the story again to see theirs.";
          return false;
        }
        // The revision check comes first, so a stale editor is told about the change rather than
        // about the hold.
        if (HeldByOther(desk, who, refusal)) return false;
      }
      if (!Query(sql::kNewestVersion, {code}, &rows)) return false;
      if (rows.empty()) return *refusal = "There is no story " + code + ".", false;
      version = ToInt(rows[0][0]);
      // The newest version's author is kept; the saver becomes author only when it has none.
      author = rows[0][2].empty() ? who.code : rows[0][2];
      // An approved version stays as the pages have it: the change is the next version.
      newVersion = rows[0][1] != "0";
      if (newVersion) ++version;
    }
    story.code = code;
    story.version = version;
    story.author = author;
    // Code, version and author are set first so that the written file carries them.
    const std::string file = WriteStoryFile(story);
    const std::string v = std::to_string(version), cols = std::to_string(story.columns),
                      depth = std::to_string(FileLinesPerColumn(story));
    // The slug is the crosser, cut to its first 1000 characters.
    const std::string slug = story.crosser.substr(0, 1000);
    if (newVersion) {
      if (!Exec(sql::kInsertStoryInfo, {code, v, cols, depth, file, author, author, slug}) ||
          !Exec(sql::kInsertStoryFile, {code, v, file}))
        return false;
    } else if (!Exec(sql::kUpdateStoryInfo, {cols, depth, file, slug, code, v}) ||
               !Exec(sql::kUpdateStoryFile, {file, code, v})) {
      return false;
    }
    // A new story's desk row starts at 0, so the answered revision is 1; otherwise revision equals
    // the row's value checked above, and revision + 1 is what the row now holds.
    if (!Exec(sql::kNextRevision, {who.code, code})) return false;
    *data = {{"code", code}, {"version", version}, {"revision", isNew ? 1 : revision + 1}};
    *detail = "version " + v + (newVersion ? " written" : " changed");
    return true;
  });
}

Outcome DeskStore::Approve(const Employee& who, const std::string& code) {
  return Change(who, code, "approve", [&](std::string* refusal, Json* data, std::string* detail) {
    // The right is checked before any read, so a refused approval touches no row.
    if (!who.mayApprove()) return *refusal = "Only the desk's chiefs (group 3) approve stories.", false;
    // What is approved is the version saved; an editor who has the story open saves the next one.
    std::vector<Row> rows;
    if (!Query(sql::kNewestVersion, {code}, &rows)) return false;
    if (rows.empty()) return *refusal = "There is no story " + code + ".", false;
    const std::string v = rows[0][0];
    // The newest version is the one approved, and it can be approved only once.
    if (rows[0][1] != "0") return *refusal = "Version " + v + " of the story is approved already.", false;
    // The file name is built from the code, and the approval takes the version's author and the
    // approver; open assignments then move to this version.
    if (!Exec(sql::kInsertApproved, {code, v, "c:\\folioset\\stories\\" + code + ".sty", rows[0][2], who.code}) ||
        !Exec(sql::kMarkApproved, {code, v}) || !Exec(sql::kMoveOpenAssignments, {v, code, v}))
      return false;
    *data = {{"code", code}, {"version", ToInt(v)}};
    *detail = "version " + v + " approved";
    return true;
  });
}

Outcome DeskStore::Assign(const Employee& who, const std::string& code, int edition, int page,
                          const std::string& priority, const std::string& similarTo) {
  return Change(who, code, "assign", [&](std::string* refusal, Json* data, std::string* detail) {
    if (!who.mayApprove()) return *refusal = "Only the desk's chiefs (group 3) assign stories to pages.", false;
    const std::string ed = std::to_string(edition), pg = std::to_string(page);
    std::vector<Row> approved, exists, rows;
    if (!Query(sql::kApprovedVersion, {code}, &approved)) return false;
    // Only an approved story is placed; its newest approved version and that version's size go
    // into the assignment.
    if (approved.empty()) return *refusal = "Approve the story before it is assigned to a page.", false;
    if (!Query(sql::kPageExists, {ed, pg, ed}, &exists)) return false;
    if (exists.empty() || exists[0][0] == "0") return *refusal = "Edition " + ed + " has no page " + pg + ".", false;
    if (!Query(sql::kEditionRowsForUpdate, {code, ed}, &rows)) return false;
    bool open = false;
    for (const Row& r : rows) {
      // Flow "N" marks an open assignment that can move; a blank flow is passed over, and any
      // other flow means the story is on a page and the assignment is refused.
      if (r[1] == "N") {
        open = true;
      } else if (r[1] != " ") {
        *refusal = "The story is on page " + r[0] + " of this edition. Take it off that page first.";
        return false;
      }
    }
    const std::string v = approved[0][0], cols = approved[0][1], depth = approved[0][2];
    // An open assignment moves to the new page; with none, a new row is inserted.
    if (open ? !Exec(sql::kMoveAssignment, {pg, priority, v, cols, depth, code, ed})
             : !Exec(sql::kInsertAssignment, {code, v, ed, ed, pg, cols, depth, priority}))
      return false;
    // The similar story is checked only after the assignment is written; returning false then
    // refuses the whole change.
    if (!similarTo.empty()) {
      if (!Query(sql::kStoryExists, {similarTo}, &exists)) return false;
      if (exists.empty() || exists[0][0] == "0") return *refusal = "There is no story " + similarTo + ".", false;
      // A story cannot be paired with itself.
      if (similarTo == code) return *refusal = "A story is not similar to itself.", false;
      if (!Exec(sql::kInsertSimilar, {similarTo, code})) return false;
    }
    *data = {{"code", code}, {"edition", edition}, {"page", page}};
    *detail = "version " + v + " to edition " + ed + " page " + pg + " (" + priority + ")" +
              (similarTo.empty() ? "" : ", replaces " + similarTo);
    return true;
  });
}

// Only open assignments are taken off, and a flown one in the edition refuses the whole call.
Outcome DeskStore::Unassign(const Employee& who, const std::string& code, int edition) {
  return Change(who, code, "unassign", [&](std::string* refusal, Json* data, std::string* detail) {
    if (!who.mayApprove()) return *refusal = "Only the desk's chiefs (group 3) take stories off pages.", false;
    const std::string ed = std::to_string(edition);
    std::vector<Row> rows;
    if (!Query(sql::kEditionRowsForUpdate, {code, ed}, &rows)) return false;
    bool open = false;
    for (const Row& r : rows) {
      if (r[1] == "N") {
        open = true;
      } else if (r[1] != " ") {
        *refusal = "The story is on page " + r[0] + " of this edition. Take it off that page first.";
        return false;
      }
    }
    // With no open row in this edition there is nothing to take off.
    if (!open) return *refusal = "The story is not assigned in this edition.", false;
    // Deletes just this edition's open rows; other editions keep theirs.
    if (!Exec(sql::kDeleteOpenAssignments, {code, ed})) return false;
    *data = {{"code", code}, {"edition", edition}};
    *detail = "taken off edition " + ed;
    return true;
  });
}

Outcome DeskStore::AddPicture(const Employee& who, const std::string& code, const std::string& original,
                              const std::string& processed, double heightInches, double widthInches, int columns,
                              const std::string& position, const std::string& caption) {
  // The picture is added to an existing story as a change, logged with the processed file, its
  // position and columns.
  return Change(who, code, "picture", [&](std::string* refusal, Json* data, std::string* detail) {
    std::vector<Row> exists;
    if (!Query(sql::kStoryExists, {code}, &exists)) return false;
    if (exists.empty() || exists[0][0] == "0") return *refusal = "There is no story " + code + ".", false;
    char height[32], width[32];
    // Sizes are sent with three decimals, so 2.5 inches becomes "2.500".
    std::snprintf(height, sizeof height, "%.3f", heightInches);
    std::snprintf(width, sizeof width, "%.3f", widthInches);
    // A caption is written only when one is given, keyed by the original's path, which is what
    // kPictures joins on.
    if (!Exec(sql::kInsertPicture, {code, original, processed, height, width, std::to_string(columns), position}) ||
        (!caption.empty() && !Exec(sql::kInsertCaption, {original, caption})))
      return false;
    *data = {{"code", code}, {"file", processed}};
    *detail = processed + " " + position + " " + std::to_string(columns) + " columns";
    return true;
  });
}

}  // namespace folio::desk
