// Two lookups many areas share: a page's logical page number and an edition's page count.
#ifndef FOLIOSET_PLUGIN_DB_LOOKUPS_H_
#define FOLIOSET_PLUGIN_DB_LOOKUPS_H_

#include <cstdint>
#include <string>

namespace folio::db {

// The statement texts (the page id enters as a number: SqlNumber of the text).
std::string LogicalPageNumberText(uint32_t editionCode, const std::string& pageId);
std::string EditionPageCountText(uint32_t editionCode);

// The logical page number of a page of the edition's default page set. Without a dummy row, shows
// "Error in Extracting Page No. Set The Page Number Manually." (unless "RELEASEXNT" is not "N")
// and answers the page id as a number.
uint32_t LogicalPageNumber(uint32_t editionCode, const std::string& pageId);
// The number of pages of the edition's default page set; 0 without a row.
uint32_t EditionPageCount(uint32_t editionCode);

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_LOOKUPS_H_
