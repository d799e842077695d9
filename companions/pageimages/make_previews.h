// The page images program's work: web previews of the server's page copies, made again only for
// the pages whose server copy changed since its preview was made.
#ifndef FOLIOSET_COMPANIONS_PAGEIMAGES_MAKE_PREVIEWS_H_
#define FOLIOSET_COMPANIONS_PAGEIMAGES_MAKE_PREVIEWS_H_

#include <functional>
#include <string>

namespace folio::companions {

struct PreviewOptions {
  std::string serverFolder;   // Linux path of the server page location
  std::string previewFolder;  // Linux path of the previews location
  int screenWidth = 900;      // pixels across the page at screen size
  int thumbWidth = 140;       // pixels across a thumbnail
  // Day folders (yyyy-mm-dd) before this day are not drawn and their previews are removed; empty:
  // every day is kept. Folders not named as a day are never removed.
  std::string firstKeptDay;
  // When set, called with a page's path below the server folder after the folder was listed and just
  // before the page is read (tests plant a link there at that moment).
  std::function<void(const std::string& relative)> beforePageRead;
};

struct PreviewRun {
  int made = 0;         // pages whose previews were made
  int unchanged = 0;    // pages whose previews were up to date
  int removed = 0;      // previews of server copies that are gone
  int failed = 0;       // pages that could not be read or drawn (the log says why)
  int daysRemoved = 0;  // days older than the first kept day whose previews were removed
};

// One pass over every date folder of the server page location (the page files in it, and those in a
// folder of their own inside it; IsPageFileName: copies kept beside a page are neither drawn nor kept
// in the record), but the days before options.firstKeptDay, whose previews folders are
// removed. Runs of several workstations at once take turns on the previews folder. `log` hears one
// line for every preview made, removed or failed and for every old day removed.
PreviewRun MakePreviews(const PreviewOptions& options, const std::function<void(const std::string&)>& log);

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_PAGEIMAGES_MAKE_PREVIEWS_H_
