// The statements the page open, the page dialog and the preview row run, per dialect, as text
// (the lock statements are in page_lock.h). Numbers enter as numbers, texts as literals; empty when
// no dialect is selected.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_STATEMENTS_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_STATEMENTS_H_

#include <string>

#include "plugin/base/state.h"

namespace folio::page_sql {

// The page row: 17 columns (template, geometry, release time, colour and continue flags, library,
// page number, daily page name, edition short name, imported name or "kel"). The page switch's form
// has no editions join and no short-name column (16 columns).
std::string PageRow(DbDialect d, const std::string& edition, const std::string& page,
                    const std::string& workDate, int pageDay, bool withEdition);
// The edition's short name, default page set and centre short name.
std::string EditionRow(DbDialect d, const std::string& edition);
// The page's imported name for the work date.
std::string ImportedName(DbDialect d, const std::string& edition, const std::string& page,
                         const std::string& workDate);
std::string InsertImport(DbDialect d, const std::string& edition, const std::string& page,
                         const std::string& workDate, const std::string& employee,
                         const std::string& pageFileName);
std::string InsertPpiDetails(DbDialect d, const std::string& edition, const std::string& shortName,
                             const std::string& centre, const std::string& issueDate, const std::string& page,
                             const std::string& pageCode);
std::string NameDailyPage(DbDialect d, const std::string& edition, const std::string& page,
                          const std::string& pageFileName);
// The page's own settings file name.
std::string SettingsFileName(DbDialect d, const std::string& edition, const std::string& page);
// The edition's continue pages.
std::string ContinuePages(DbDialect d, const std::string& edition);
// The preview row of a page (keyed by the logical number, as the lock row) and day.
std::string FindPreview(DbDialect d, const std::string& edition, const std::string& logicalPage,
                        const std::string& workDate);
std::string InsertPreview(DbDialect d, const std::string& edition, const std::string& logicalPage,
                          const std::string& imagePath, const std::string& workDate);
// The previous issue's page row for a date typed as MM-DD-YYYY: page number, template, colour flag,
// the day before the typed date (yyyy-mm-dd; Oracle dd-mon-yyyy) and its day of the month.
std::string PreviousPageRow(DbDialect d, const std::string& edition, const std::string& page,
                            const std::string& typedDate);

// The page dialog's page list of an edition for the employee: page number and title, by logical
// number. autoImport: only pages flagged in ppi_details from the issue date on. releasedOnly: only
// pages whose lock row for the issue date has a release time.
std::string DialogPages(DbDialect d, const std::string& edition, const std::string& employee, bool autoImport,
                        bool releasedOnly, const std::string& issueDate);

}  // namespace folio::page_sql

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_STATEMENTS_H_
