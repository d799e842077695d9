// Collect for output: the page file and every picture of the page copied flat into the page's
// folder of the day's output folder, and the EPS of a page.
#ifndef FOLIOSET_PLUGIN_PAGES_COLLECT_OUTPUT_H_
#define FOLIOSET_PLUGIN_PAGES_COLLECT_OUTPUT_H_

#include <cstdint>
#include <string>

namespace folio {

// The folder the page is collected into: "Collect For Output"/"Folder Name" + "\" + the page's
// date folder (the work date without a page record) [+ "\" + the page file's name without ".lyd"
// when "Checkinout" is "Y"].
std::string CollectFolder(const std::string& root, const std::string& dateFolder, const std::string& pageName,
                          bool checkInOut);

// Copies the front document and its pictures into the collect folder (a page's own folder is
// emptied first). 1 on success (a missing picture is reported and skipped), 0 when the page or a
// picture could not be copied (reported; the page's own folder is then removed, or in the shared
// day folder the copies made so far).
int32_t CollectForOutput();

// EPS of page 1 of the front document: the whole page (whole = 1) or the selected box widened by
// one point (whole = 0). True when written.
bool ExportEps(int32_t whole, const std::string& path, double scale);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_COLLECT_OUTPUT_H_
