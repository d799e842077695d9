/*
 * Saves the front document as a page's template, writes the template's database rows, checks typed
 * template values and opens a stored template. SavePageTemplate first derives the name and file
 * path. It refuses a name that another page already uses and asks before overwriting. It then runs
 * one transaction that writes the rows through WriteTemplateRows and WriteDailyPages and saves the
 * host file only once. If that unit does not commit, the file is put back as it was before. Every
 * statement is built for State().dialect.
 */
#include "plugin/pages/page_templates.h"

#include <cstdio>
#include <set>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/template_statements.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kErrorTitle = "Error";
// Used as the loop bound in WriteDailyPages, so weekdays 0 to 6 are each checked.
constexpr int kWeekdays = 7;  // the day's pages: pageday 0 (Sunday) to 6 (Saturday)

bool IsWholeNumber(const std::string& text) {
  // "12" passes; "12.0" fails because of its dot.
  return IsDecimalNumber(text) && text.find('.') == std::string::npos;
}

// A decimal number from `least` on (a bound that is itself allowed when `inclusive`).
bool IsDecimalFrom(const std::string& text, double least, bool inclusive) {
  // Text that is not a number is rejected before it reaches ToNumber.
  if (!IsDecimalNumber(text)) return false;
  double value = settings::ToNumber(text);
  // With least 0: a margin of "0" passes when inclusive, while a height of "0" fails when not.
  return inclusive ? value >= least : value > least;
}

// The release time and the day's pages are not part of the row; they are written by their own
// statements.
template_sql::TemplateRow RowOf(const TemplateChoice& choice, const TemplateFields& fields,
                                const std::string& name) {
  template_sql::TemplateRow row;
  row.edition = choice.editionCode;
  row.pageSet = choice.pageSet;
  row.page = choice.page;
  row.name = name;
  row.title = fields.title;
  row.left = fields.left;
  row.right = fields.right;
  row.top = fields.top;
  row.bottom = fields.bottom;
  row.height = fields.height;
  row.width = fields.width;
  row.columns = fields.columns;
  row.gutter = fields.gutter;
  return row;
}

// The release time as the row keeps it, "hh:mm".
std::string ReleaseTime(const TemplateFields& fields) {
  char text[16];
  // The % 100 keeps each part to at most two digits, so "7" and "5" become "07:05" and the text
  // fits the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d", settings::ToInteger(fields.hours) % 100,
                settings::ToInteger(fields.minutes) % 100);
  return text;
}

// The chosen page's template name in the database; false when the page has none.
bool StoredName(const TemplateChoice& choice, std::string* name) {
  // False both when the page has no row and when the query fails; callers tell these apart through
  // DatabaseUnreachable and lastReturnCode.
  return db::FetchOne(
      db::MainConnection(), "C1",
      template_sql::TemplateName(State().dialect, choice.editionCode, choice.pageSet, choice.page),
      {{name, 500}});
}

// The day's pages of the template: those that followed the former template follow the new one, and
// a weekday without one gets one.
bool WriteDailyPages(void* connection, const template_sql::TemplateRow& row, const std::string& former) {
  const DbDialect d = State().dialect;
  // Pointing the day's pages from the former name to the new one comes before the weekday scan,
  // which then sees them as existing.
  if (db::RunChange(connection, "C2", template_sql::FollowTemplate(d, row, former), true) !=
      db::ChangeResult::kDone)
    return false;
  std::set<int> days;
  std::string day;
  int16_t end =
      db::ForEachRow(connection, "C3", template_sql::DailyPageDays(d, row.edition, row.pageSet, row.page),
                     {{&day, 11}}, [&] { days.insert(settings::ToInteger(day)); });
  // Any end other than no-more-data stops here, before inserting, so a day that was not read is
  // never taken as missing and added twice.
  if (end != db::kSqlNoData) return false;
  // With days {0, 1, 5} already present, rows are inserted for 2, 3, 4 and 6.
  for (int weekday = 0; weekday < kWeekdays; ++weekday) {
    if (days.count(weekday) != 0) continue;
    if (db::RunChange(connection, "C2", template_sql::InsertDailyPage(d, row, weekday), true) !=
        db::ChangeResult::kDone)
      return false;
  }
  return true;
}

// The template's row, release time and day's pages, on the operation's connection (not committed).
bool WriteTemplateRows(void* connection, const template_sql::TemplateRow& row, const TemplateFields& fields,
                       bool exists, const std::string& former) {
  const DbDialect d = State().dialect;
  // An existing row is updated and a missing one inserted.
  const std::string change =
      exists ? template_sql::UpdateTemplate(d, row) : template_sql::InsertTemplate(d, row);
  if (db::RunChange(connection, "C2", change, true) != db::ChangeResult::kDone) return false;
  const std::string release =
      template_sql::SetReleaseTime(d, row.edition, row.pageSet, row.page, ReleaseTime(fields));
  // Each step stops at the first failure and leaves committing to the caller's unit.
  if (db::RunChange(connection, "C2", release, true) != db::ChangeResult::kDone) return false;
  return WriteDailyPages(connection, row, former);
}

}  // namespace

std::string TemplateName(const std::string& editionName, const std::string& pagesInSet,
                         const std::string& page) {
  // An edition name shorter than three characters is taken whole: "Ab", "8", "3" gives "Ab8-3".
  return editionName.substr(0, 3) + pagesInSet + "-" + page;
}

bool ReadTemplateFields(const TemplateChoice& choice, TemplateFields* fields) {
  const std::string text =
      template_sql::TemplateFields(State().dialect, choice.editionCode, choice.pageSet, choice.page);
  // An empty statement text returns false without querying.
  if (text.empty()) return false;
  // The values are read into a local copy, so *fields changes only on success.
  TemplateFields read;
  TemplateFields& f = read;
  // The order of these bindings must match the column order of the statement.
  if (!db::FetchOne(db::MainConnection(), "C1", text,
                    {{&f.left, 50},
                     {&f.right, 50},
                     {&f.top, 50},
                     {&f.bottom, 50},
                     {&f.height, 50},
                     {&f.width, 50},
                     {&f.columns, 50},
                     {&f.gutter, 50},
                     {&f.title, 256},
                     {&f.hours, 50},
                     {&f.minutes, 50}})) {
    return false;
  }
  *fields = read;
  return true;
}

std::string PagePropertiesProblem(const TemplateFields& f) {
  struct Length {
    const std::string& value;
    const char* label;
    bool zeroAllowed;
  };
  // The array order decides which problem is reported first: height, then width, gutter and the
  // margins.
  const Length lengths[] = {{f.height, "Page Height", false}, {f.width, "Page Width", false},
                            {f.gutter, "Gutter Width", true}, {f.left, "Left Margin", true},
                            {f.right, "Right Margin", true},  {f.top, "Top Margin", true},
                            {f.bottom, "Bottom Margin", true}};
  for (const Length& length : lengths) {
    // Only the first failing value is reported, e.g. width "abc" gives "Enter a number above 0 for
    // Page Width ("abc" is not one).".
    if (!IsDecimalFrom(length.value, 0.0, length.zeroAllowed)) {
      return std::string("Enter a number ") + (length.zeroAllowed ? "of 0 or more" : "above 0") + " for " +
             length.label + " (\"" + length.value + "\" is not one).";
    }
  }
  // "2.5" fails the whole-number check and "0" fails the lower bound.
  if (!IsWholeNumber(f.columns) || settings::ToInteger(f.columns) < 1) {
    return "Enter a whole number of 1 or more for Number of Columns (\"" + f.columns + "\" is not one).";
  }
  return std::string();
}

std::string ReleaseTimeProblem(const TemplateFields& f) {
  const int hours = settings::ToInteger(f.hours), minutes = settings::ToInteger(f.minutes);
  // The text check catches non-numbers before their converted values are trusted; hours "24" fails
  // the upper bound.
  if (!IsWholeNumber(f.hours) || !IsWholeNumber(f.minutes) || hours < 0 || hours > 23 || minutes < 0 ||
      minutes > 59) {
    return "Enter the release time as hours 0 - 23 and minutes 0 - 59 (\"" + f.hours + "\" \"" + f.minutes +
           "\" is not one).";
  }
  return std::string();
}

bool SavePageTemplate(const TemplateChoice& choice, const TemplateFields& fields) {
  const DbDialect d = State().dialect;
  const std::string name = TemplateName(choice.editionName, choice.pagesInSet, choice.page);
  const std::string file = TemplateFile(settings::Read(settings::kTemplateLocationPath), name);
  // An empty path means TemplateFile would not accept the name, so nothing is written.
  if (file.empty()) {
    ShowMessage("The template name \"" + name + "\" is not a file name. The template is not saved.",
                kErrorTitle);
    return false;
  }
  const template_sql::TemplateRow row = RowOf(choice, fields, name);
  // A name the rule gives another page too (two editions whose names begin alike) is that page's
  // template: it is never overwritten from here.
  std::string others;
  db::FetchOne(db::MainConnection(), "C1", template_sql::OtherPagesNamed(d, row), {{&others, 21}});
  // Nothing is decided on the count if the database could not be reached.
  if (db::DatabaseUnreachable()) return false;
  if (settings::ToInteger(others) > 0) {
    ShowMessage("The template name \"" + name + "\" is already the template of another page. " +
                    "The template is not saved.",
                kErrorTitle);
    return false;
  }
  std::string former;
  const bool exists = StoredName(choice, &former);
  if (db::DatabaseUnreachable() || State().db.lastReturnCode == db::kSqlError) return false;
  std::string formerFile;
  // The former file's content is kept so it can be restored if the rows fail after the host has
  // saved.
  const bool fileExists = ReadTextFile(file, &formerFile);
  // One question covers both cases: a row, a file or both already existing.
  if ((exists || fileExists) &&
      !AskYesNo("The Template You Are Saving Already Exists. Are You Sure You Want To Overwrite It",
                "Message")) {
    return false;
  }
  // The rows are one unit of work, written first and kept back until the file is saved; the file
  // is replaced whole by the host, once. When the unit gives way to another workstation's change
  // (on a cluster: refused at its commit) it is written again from what the database holds then,
  // without saving the file again. Whichever fails in the end, the other is undone.
  db::OwnConnection connection;
  if (!connection.open()) return false;
  // These live outside the unit, so a repeated run still knows the file has been saved.
  bool saved = false, hostRefused = false;
  const db::UnitEnd end = db::TryTransaction(connection, [&] {
    std::string stored;
    const bool hasRow = db::FetchOne(connection.handle(), "C1",
                                     template_sql::TemplateName(d, choice.editionCode, choice.pageSet, choice.page),
                                     {{&stored, 500}});
    // A failed read gives up this attempt instead of choosing between update and insert.
    if (State().db.lastReturnCode == db::kSqlError) return false;
    if (!WriteTemplateRows(connection.handle(), row, fields, hasRow, stored)) return false;
    // On a rerun after giving way, the rows have just been rewritten and the file is already
    // saved.
    if (saved) return true;
    hostRefused = Host().SaveFrontDocumentAs(file.c_str()) != 1;  // the host says why
    saved = !hostRefused;
    return saved;
  });
  if (end == db::UnitEnd::kCommitted) return true;
  // The host has already given its reason, and the file was not written by this save.
  if (hostRefused) return false;
  // The file was saved but the rows were not kept: the former content goes back, or the new file
  // is removed, so the file matches the database.
  if (saved) {
    if (fileExists) {
      ReplaceFileWhole(file, formerFile);
    } else {
      DeleteFileA(file.c_str());
    }
  }
  // The wording depends on why the unit ended and on whether the file had to be put back.
  if (end == db::UnitEnd::kGaveWay) {
    db::ReportBusy();
  } else if (saved) {
    ShowMessage("The template's row could not be written. The template file is as it was.", kErrorTitle);
  } else {
    ShowMessage("The template's row could not be written. The template is not saved.", kErrorTitle);
  }
  return false;
}

bool SavePagePropertiesForAll(const TemplateChoice& choice, const TemplateFields& fields) {
  if (!AskYesNo("Are You Sure You Want To Save Settingd for All Templates", "Message")) return false;
  // The row carries an empty name because only the edition, page set and geometry are used for all
  // templates.
  const std::string text = template_sql::SetAllPageProperties(State().dialect, RowOf(choice, fields, ""));
  return db::RunChange(db::MainConnection(), "C1", text, true) == db::ChangeResult::kDone;
}

int32_t OpenPageTemplate(const TemplateChoice& choice) {
  std::string name;
  if (!StoredName(choice, &name)) {
    // A failed query ends quietly; only a page that really has no row gets the message.
    if (db::DatabaseUnreachable() || State().db.lastReturnCode == db::kSqlError) return 0;
    ShowMessage("There is no template for page " + choice.page + " of this page set.", kErrorTitle);
    return 0;
  }
  const std::string file = TemplateFile(settings::Read(settings::kTemplateLocationPath), name);
  if (file.empty()) {
    ShowMessage(
        "The name \"" + name + "\" read from the database is not a file name. The template is not opened.",
        kErrorTitle);
    return 0;
  }
  // The host returns 1 on success; any other value becomes 0.
  return Host().OpenDocument(file.c_str()) == 1 ? 1 : 0;
}

}  // namespace folio
