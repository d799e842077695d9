#include "plugin/pages/server_paths.h"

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
  paths.serverFolder = serverRoot + dateFolder;
  return paths;
}

std::string EpaperEpsPath(const std::string& epaperFolder, const std::string& name) {
  return epaperFolder + "\\in\\" + CutEnd(name, 3) + "EPS";
}

std::string PageImagePath(const std::string& folder, const std::string& name, bool large) {
  return folder + "\\" + CutEnd(name, 4) + (large ? "100.bmp" : "10.bmp");
}

}  // namespace folio
