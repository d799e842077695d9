/*
 * Turns a page file's name and the configured roots into the paths a server save needs: the base
 * name, the local and server copies, the server folder to make, the e-paper EPS and the two page
 * images. `SamePath` compares two such paths the way Windows would. Every joined path comes from
 * `PathUnder`, and an empty result from it stands for no path at all.
 */
#include "plugin/pages/server_paths.h"

#include <cctype>

#include "plugin/base/safe_paths.h"

namespace folio {

bool IsHostWorkFile(const std::string& name) {
  if (name.size() < 2) return false;
  for (const char* mark : {".ASV", ".TMP", ".asv", ".tmp"}) {
    // The search starts at index 1 and looks anywhere in the name, not only at its end, so
    // "p1.tmp" and "p1.TMP.lyd" both count, while ".tmp" alone does not.
    if (name.find(mark, 1) != std::string::npos) return true;
  }
  return false;
}

std::string PageBaseName(const std::string& name) {
  std::string base = name;
  for (const char* extension : {".lyd", ".LYD"}) {
    // Only the first ".lyd" and the first ".LYD" are removed: "p1.lyd" gives "p1".
    size_t at = base.find(extension);
    if (at != std::string::npos) base.erase(at, 4);
  }
  return base;
}

std::string CutEnd(const std::string& name, size_t n) {
  return name.size() > n ? name.substr(0, name.size() - n) : "";
}

PageFilePaths BuildPageFilePaths(const std::string& localRoot, const std::string& serverRoot,
                                 const std::string& dateFolder, const std::string& name, bool ownFolder) {
  PageFilePaths paths;
  const std::string base = PageBaseName(name);
  for (const std::string* root : {&localRoot, &serverRoot}) {
    std::string file =
        ownFolder ? PathUnder(*root, {dateFolder, base, name}) : PathUnder(*root, {dateFolder, name});
    // One root that cannot take the date folder or name empties all three paths, so a caller never
    // gets a local path without its server path.
    if (file.empty()) return PageFilePaths();
    (root == &localRoot ? paths.local : paths.server) = file;
  }
  // The page's own folder is made with the date folder: a copy into a folder that is never made
  // would fail at every save.
  paths.serverFolder = ownFolder ? PathUnder(serverRoot, {dateFolder, base}) : PathUnder(serverRoot, {dateFolder});
  return paths;
}

namespace {
std::string ComparablePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    char x = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A repeated separator is dropped only once two characters are kept, so a leading pair
    // survives: "//Srv//a" compares as "\\srv\a".
    if (x == '\\' && !out.empty() && out.back() == '\\' && out.size() > 1) continue;
    out += x;
  }
  return out;
}
}  // namespace

bool SamePath(const std::string& a, const std::string& b) { return ComparablePath(a) == ComparablePath(b); }

std::string EpaperEpsPath(const std::string& epaperFolder, const std::string& name) {
  // "p1.lyd" has its last three characters cut, giving "p1.EPS".
  return PathUnder(epaperFolder, {"in", CutEnd(name, 3) + "EPS"});
}

std::string PageImagePath(const std::string& folder, const std::string& name, bool large) {
  // "p1.lyd" less four characters gives "p110.bmp", or "p1100.bmp" when large.
  return PathUnder(folder, {CutEnd(name, 4) + (large ? "100.bmp" : "10.bmp")});
}

}  // namespace folio
