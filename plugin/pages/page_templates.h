// Page templates: the front document saved as the template of a page of an edition's page set,
// with the template's row (geometry, title, release time) and the day's pages that follow it; a
// page's template opened to be changed.
//
// A template is named after its edition, page set and page ("Cit8-3": the first three characters
// of the edition name, the number of pages of the page set, "-", the page number) and lies in the
// template folder ("TEMPLATE LOCATION"/"Path") as that name + ".lyd".
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_TEMPLATES_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_TEMPLATES_H_

#include <cstdint>
#include <string>

namespace folio {

// The page a template is for, as the template dialogs choose it.
struct TemplateChoice {
  std::string editionCode, editionName;
  std::string pageSet, pagesInSet;  // the page set's code and its number of pages
  std::string page;                 // the physical page number
};

// What the Save Dummy dialog shows and takes of a template.
struct TemplateFields {
  std::string title, height, width, columns, gutter, left, right, top, bottom;
  std::string hours, minutes;  // the release time
};

// The template's name: the first three characters of the edition name + the number of pages of
// the page set + "-" + the page number.
std::string TemplateName(const std::string& editionName, const std::string& pagesInSet,
                         const std::string& page);

// Reads the template of the chosen page into the fields. False when the page has none (the fields
// are left as they are).
bool ReadTemplateFields(const TemplateChoice& choice, TemplateFields* fields);

// The typed values that a template row cannot take, as a message for the user; empty when all can
// be written. The page properties: height, width and the four margins and gutter are decimal
// numbers (height and width above 0, the others 0 or more), the columns a whole number from 1.
std::string PagePropertiesProblem(const TemplateFields& fields);
// The release time: hours 0 - 23 and minutes 0 - 59, whole numbers.
std::string ReleaseTimeProblem(const TemplateFields& fields);

// Saves the front document as the chosen page's template and writes the template's row, its
// release time and the day's pages that follow it. A template that exists already (its row or its
// file) is overwritten only after the user has said Yes; a name that is another page's template is
// refused. The row and the file are written together: when either fails neither changes. Rows
// that gave way to another workstation's change are written again (the file is saved once); after
// the last try the user hears the database was busy. The choice and fields are checked before (the dialog's checks). True when saved.
bool SavePageTemplate(const TemplateChoice& choice, const TemplateFields& fields);

// Writes the margins and page properties of the fields to every template of the chosen edition
// and page set, after the user has said Yes. True when written.
bool SavePagePropertiesForAll(const TemplateChoice& choice, const TemplateFields& fields);

// Opens the chosen page's template in the host. 1 when opened; 0 after a message.
int32_t OpenPageTemplate(const TemplateChoice& choice);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_TEMPLATES_H_
