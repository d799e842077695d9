// The page row: what the database knows of a page of an issue (its template, geometry, release
// time, flags, library, imported name), and the edition row beside it.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_ROW_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_ROW_H_

#include <string>

#include "plugin/pages/page_ref.h"

namespace folio {

struct PageRow {
  std::string dummyPath, height, width, gutter, columns, left, right, top, bottom;
  std::string releaseTime, colourPage, continuePage, library, pageNo, dailyName, shortName, importedName;
};

struct EditionInfo {
  std::string shortName, pageCode, centre;  // edshortname, defaultpagecode, censhname
};

// Reads the page's row for its issue (the page statement, written to the open's trace file as
// well). The page switch's form has no short name. False without a row.
bool ReadPageRow(const PageRef& ref, bool forSwitch, PageRow* row);
// The edition's short name, default page set and centre short name.
bool ReadEditionRow(const PageRef& ref, EditionInfo* row);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_ROW_H_
