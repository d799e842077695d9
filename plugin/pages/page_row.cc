/*
 * Runs the page and edition statements on the main connection and reads the single row of each
 * into string fields. The columns are listed in select order with their buffer widths.
 */
#include "plugin/pages/page_row.h"

#include <vector>

#include "plugin/base/shared_routines.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_statements.h"

namespace folio {

namespace {
constexpr const char* kOpenTraceFile = "C:\\folioset\\layoutentry.txt";
constexpr const char* kSwitchTraceFile = "C:\\folioset\\foliosetR2\\layoutentry.txt";
}  // namespace

bool ReadPageRow(const PageRef& ref, bool forSwitch, PageRow* row) {
  *row = PageRow();
  const DbDialect d = State().dialect;
  std::string text = page_sql::PageRow(d, ref.EditionText(), ref.PageText(), ref.WorkDate(),
                                       PageDayNumber(d, ref.date.issueWeekday), !forSwitch);
  // The "w" mode overwrites the trace, so each call leaves only its own statement.
  WriteTextFile(forSwitch ? kSwitchTraceFile : kOpenTraceFile, text, "w");
  PageRow& r = *row;
  // This order must match PageRow's select list; the numbers are buffer widths.
  std::vector<db::TextColumn> columns = {
      {&r.dummyPath, 500}, {&r.height, 50},      {&r.width, 50},    {&r.gutter, 50}, {&r.columns, 50},
      {&r.left, 50},       {&r.right, 50},       {&r.top, 50},      {&r.bottom, 50}, {&r.releaseTime, 50},
      {&r.colourPage, 5},  {&r.continuePage, 5}, {&r.library, 100}, {&r.pageNo, 10}, {&r.dailyName, 50}};
  // The short-name column only exists when withEdition (!forSwitch) added it, ahead of the
  // imported name.
  if (!forSwitch) columns.push_back({&r.shortName, 10});  // the switch's form has no short name
  columns.push_back({&r.importedName, 200});
  return db::FetchOne(db::MainConnection(), "C1", text, columns);
}

bool ReadEditionRow(const PageRef& ref, EditionInfo* row) {
  *row = EditionInfo();
  return db::FetchOne(db::MainConnection(), "C1", page_sql::EditionRow(State().dialect, ref.EditionText()),
                      {{&row->shortName, 10}, {&row->pageCode, 50}, {&row->centre, 50}});
}

}  // namespace folio
