/*
 * Builds a PageRef for the page in front from the loaded page state, with its logical number
 * looked up and the shared paper date carrying this page's issue and work dates.
 */
#include "plugin/pages/page_ref.h"

#include "plugin/db/lookups.h"
#include "plugin/pages/page_identity.h"

namespace folio {

bool PageInFront(PageRef* ref) {
  LoadPageState();
  const CurrentPage& current = State().page;
  // Both ids zero means no page is loaded, and *ref is left untouched.
  if (current.editionCode == 0 && current.pageId == 0) return false;
  PageRef r;
  r.edition = current.editionCode;
  r.page = current.pageId;
  r.editionName = State().opened.editionName;
  r.logicalPage = db::LogicalPageNumber(r.edition, r.PageText());
  r.date = State().paperDate;
  r.date.issueDate = current.issueDate;
  r.date.workDate = current.dateFolder;
  r.chosenDate = current.chosenDate;
  *ref = r;
  return true;
}

}  // namespace folio
