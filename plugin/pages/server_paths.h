// Where a page's files go when it is saved on the server: the page file in the local and server
// page locations, the page images, the e-paper EPS. Pure text; nothing here touches the disk.
#ifndef FOLIOSET_PLUGIN_PAGES_SERVER_PATHS_H_
#define FOLIOSET_PLUGIN_PAGES_SERVER_PATHS_H_

#include <string>

namespace folio {

// The host's auto-save and temporary files: ".ASV", ".TMP", ".asv" or ".tmp" after the first
// character of the name. They are never copied to the server.
bool IsHostWorkFile(const std::string& name);
// The page file's name without ".lyd" or ".LYD".
std::string PageBaseName(const std::string& name);
// The name without its last n characters (all of it when shorter).
std::string CutEnd(const std::string& name, size_t n);

struct PageFilePaths {
  std::string local;         // L-root + F + "\" [+ B + "\"] + N
  std::string server;        // S-root + F + "\" [+ B + "\"] + N
  std::string serverFolder;  // the folder the server copy goes in: S-root + F [+ "\" + B], made when missing
};
// Roots end in "\" (the settings read adds it). With ownFolder ("DATEFOLDERINPATH" = "Y") each
// page has its folder B inside the date folder. All three empty when the date folder (from the page's
// record) or the name would leave a root.
PageFilePaths BuildPageFilePaths(const std::string& localRoot, const std::string& serverRoot,
                                 const std::string& dateFolder, const std::string& name, bool ownFolder);

// Whether two Windows paths name the same file as Windows compares names: without regard to case,
// "/" as "\", doubled separators as one. A page kept on the server itself ("Checkinout" = "Y") has
// its server copy in its own file, and is not copied onto itself.
bool SamePath(const std::string& a, const std::string& b);

// The e-paper EPS: "Epaperpath" + "\in\" + the name with its last three characters as "EPS".
// Empty (as the page images' paths) when the name would leave the folder.
std::string EpaperEpsPath(const std::string& epaperFolder, const std::string& name);
// The page images: folder + "\" + the name less its last four characters + "10.bmp" / "100.bmp".
std::string PageImagePath(const std::string& folder, const std::string& name, bool large);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_SERVER_PATHS_H_
