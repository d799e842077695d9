// The statements of the page templates (saving, changing, opening them), per dialect, as text.
// Numbers enter as numbers, texts as literals; empty when no dialect is selected.
#ifndef FOLIOSET_PLUGIN_PAGES_TEMPLATE_STATEMENTS_H_
#define FOLIOSET_PLUGIN_PAGES_TEMPLATE_STATEMENTS_H_

#include <string>

#include "plugin/base/state.h"

namespace folio::template_sql {

// One template row as the Save Dummy dialog writes it. The lengths and the number of columns are
// checked numbers (see page_templates.h); the name and title are any text.
struct TemplateRow {
  std::string edition, pageSet, page;  // the row's key
  std::string name, title;             // dummypath, pagetitle
  std::string left, right, top, bottom, height, width, columns, gutter;
};

// The page sets: page set code and its number of pages, by number of pages.
std::string PageSets(DbDialect d);
// A template's fields: the four margins, height, width, columns, gutter, title, release hour and
// minute.
std::string TemplateFields(DbDialect d, const std::string& edition, const std::string& pageSet,
                           const std::string& page);
// A template's name (dummypath); no row when the page has no template.
std::string TemplateName(DbDialect d, const std::string& edition, const std::string& pageSet,
                         const std::string& page);
// How many templates of other pages carry the row's name.
std::string OtherPagesNamed(DbDialect d, const TemplateRow& row);
std::string UpdateTemplate(DbDialect d, const TemplateRow& row);
// A new row prints as the page it is (logicalpageno = pageno) until someone numbers it otherwise.
std::string InsertTemplate(DbDialect d, const TemplateRow& row);
// The release time of the row's page in its page set, "hh:mm".
std::string SetReleaseTime(DbDialect d, const std::string& edition, const std::string& pageSet,
                           const std::string& page, const std::string& time);
// The margins and page properties of the row, written to every template of its edition and page set.
std::string SetAllPageProperties(DbDialect d, const TemplateRow& row);
// The day's pages (layoutdailypagedummy) follow the template: those that named the former template
// (or none) name the new one.
std::string FollowTemplate(DbDialect d, const TemplateRow& row, const std::string& formerName);
// The weekdays (pageday) that have a day's page of the template's page.
std::string DailyPageDays(DbDialect d, const std::string& edition, const std::string& pageSet,
                          const std::string& page);
std::string InsertDailyPage(DbDialect d, const TemplateRow& row, int pageDay);

}  // namespace folio::template_sql

#endif  // FOLIOSET_PLUGIN_PAGES_TEMPLATE_STATEMENTS_H_
