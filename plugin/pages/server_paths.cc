#include "plugin/pages/server_paths.h"

#include <cctype>

namespace folio {

bool IsHostWorkFile(const std::string& name) {
  if (name.size() < 2) return false;
  for (const char* mark : {".ASV", ".TMP", ".asv", ".tmp"}) {
    if (name.find(mark, 1) != std::string::npos) return true;
  }
  return false;
}

std::string PageBaseName(const std::string& name) {
  std::string base = name;
  for (const char* extension : {".lyd", ".LYD"}) {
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
  const std::string inside = dateFolder + "\\" + (ownFolder ? PageBaseName(name) + "\\" : "") + name;
  PageFilePaths paths;
  paths.local = localRoot + inside;
  paths.server = serverRoot + inside;
  // The page's own folder is made with the date folder: a copy into a folder that is never made
  // would fail at every save.
  paths.serverFolder = serverRoot + dateFolder + (ownFolder ? "\\" + PageBaseName(name) : "");
  return paths;
}

namespace {
std::string ComparablePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    char x = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (x == '\\' && !out.empty() && out.back() == '\\' && out.size() > 1) continue;
    out += x;
  }
  return out;
}
}  // namespace

bool SamePath(const std::string& a, const std::string& b) { return ComparablePath(a) == ComparablePath(b); }

std::string EpaperEpsPath(const std::string& epaperFolder, const std::string& name) {
  return epaperFolder + "\\in\\" + CutEnd(name, 3) + "EPS";
}

std::string PageImagePath(const std::string& folder, const std::string& name, bool large) {
  return folder + "\\" + CutEnd(name, 4) + (large ? "100.bmp" : "10.bmp");
}

}  // namespace folio
