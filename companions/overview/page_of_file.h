// Which page of a day's editions a page file is: the browser workstation's status line shows the
// lock row of the page in front, known to the host only by its file name.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_PAGE_OF_FILE_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_PAGE_OF_FILE_H_

#include <string>

#include "companions/overview/edition_overview.h"

namespace folio::companions {

enum class PageLookup { kFound, kNotFound, kFailed };

// Looks for `file` (a bare name, "06122026-CTY-01.lyd") among the pages of every edition on the work
// day (`workDate` empty: the day the file's name says, else the database's own day), edition by edition.
// kFound fills `edition` (without its other pages) and `page`; kNotFound and kFailed say why in `error`.
PageLookup FindPageOfFile(const companion::DatabaseLogin& login, const std::string& file,
                          const std::string& workDate, EditionOverview* edition, PageOverview* page,
                          std::string* error);

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_PAGE_OF_FILE_H_
