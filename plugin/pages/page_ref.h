// One page of one issue, as a value: built once where the page is chosen (the page dialog, the page
// switch, the page in front) and handed to the open, the lock, the release, the preview and the
// lookups, so that every one of them names the same page and the same day.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_REF_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_REF_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio {

struct PageRef {
  uint32_t edition = 0;      // editions.EditionCode
  std::string editionName;   // editions.Description
  uint32_t page = 0;         // the physical page number, layoutpagedummy.pageno
  uint32_t logicalPage = 0;  // the number printed on the page, layoutpagedummy.logicalpageno
  // The paper date of this issue, loaded once: for the date chosen in the dialog (fields 1-9 for
  // that issue, the rest from the last clock read) or for now.
  PaperDate date;
  std::string chosenDate;  // yyyy-mm-dd, the work day chosen in the dialog; empty for now

  std::string EditionText() const { return std::to_string(edition); }
  std::string PageText() const { return std::to_string(page); }
  std::string LogicalText() const { return std::to_string(logicalPage); }
  // The page as the user knows it in messages: "Page 3 of City Edition" ("Page 3" without a name).
  std::string Label() const {
    return "Page " + PageText() + (editionName.empty() ? "" : " of " + editionName);
  }
  // The page and its issue, as one text: which page a remembered state is about.
  std::string Key() const { return EditionText() + "/" + PageText() + "/" + IssueDate(); }
  // The issue date, the date the lock row is kept under ("pagedate").
  const std::string& IssueDate() const { return date.issueDate; }
  // The work day, which names the dated folders and keys the import rows.
  const std::string& WorkDate() const { return date.workDate; }
  // The dated folder's name: the chosen work day, or the paper date's.
  const std::string& DateFolder() const { return chosenDate.empty() ? date.workDate : chosenDate; }
};

// The page in front as the last open or its page record left it (State().page), with its logical
// number looked up and the paper date its record names. False when no page was opened.
bool PageInFront(PageRef* ref);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_REF_H_
