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
};

struct PreviewRun {
  int made = 0;       // pages whose previews were made
  int unchanged = 0;  // pages whose previews were up to date
  int removed = 0;    // previews of server copies that are gone
  int failed = 0;     // pages that could not be read or drawn (the log says why)
};

// One pass over every date folder of the server page location (the page files in it, and those in a
// folder of their own inside it). Runs of several workstations at once take turns on the previews
// folder. `log` hears one line for every preview made, removed or failed.
PreviewRun MakePreviews(const PreviewOptions& options, const std::function<void(const std::string&)>& log);

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_PAGEIMAGES_MAKE_PREVIEWS_H_
