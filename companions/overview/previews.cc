#include "companions/overview/previews.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace folio::companions {

using Json = nlohmann::json;

namespace {

std::string BaseName(const std::string& pageFile) {
  std::string base = pageFile;
  if (base.size() > 4) {
    std::string ext = base.substr(base.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".lyd") base.resize(base.size() - 4);
  }
  return base;
}

}  // namespace

std::string ScreenPreviewName(const std::string& pageFile) { return BaseName(pageFile) + ".png"; }
std::string ThumbPreviewName(const std::string& pageFile) { return BaseName(pageFile) + "-thumb.png"; }

PreviewRecords LoadPreviewRecords(const std::string& folder, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  PreviewRecords records;
  std::ifstream in(folder + "/" + kPreviewRecordFile, std::ios::binary);
  if (!in) return records;
  std::stringstream text;
  text << in.rdbuf();
  Json json = Json::parse(text.str(), nullptr, false);
  if (!json.is_object() || !json.contains("pages") || !json["pages"].is_object()) {
    if (damaged != nullptr) *damaged = true;
    return records;
  }
  for (const auto& [name, page] : json["pages"].items()) {
    if (!page.is_object()) continue;
    PreviewRecord r;
    r.sourceSize = page.value("sourceSize", int64_t{0});
    r.sourceMtimeNs = page.value("sourceMtimeNs", int64_t{0});
    r.screen = page.value("screen", std::string());
    r.thumb = page.value("thumb", std::string());
    r.screenWidth = page.value("screenWidth", 0);
    r.screenHeight = page.value("screenHeight", 0);
    r.thumbWidth = page.value("thumbWidth", 0);
    r.thumbHeight = page.value("thumbHeight", 0);
    r.madeAt = page.value("madeAt", int64_t{0});
    r.ads = page.value("ads", 0);
    r.textBoxes = page.value("textBoxes", 0);
    records[name] = r;
  }
  return records;
}

bool SavePreviewRecords(const std::string& folder, const PreviewRecords& records) {
  Json pages = Json::object();
  for (const auto& [name, r] : records) {
    pages[name] = {{"sourceSize", r.sourceSize}, {"sourceMtimeNs", r.sourceMtimeNs}, {"screen", r.screen},
                   {"thumb", r.thumb}, {"screenWidth", r.screenWidth}, {"screenHeight", r.screenHeight},
                   {"thumbWidth", r.thumbWidth}, {"thumbHeight", r.thumbHeight}, {"madeAt", r.madeAt},
                   {"ads", r.ads}, {"textBoxes", r.textBoxes}};
  }
  const std::string path = folder + "/" + kPreviewRecordFile;
  const std::string temp = path + ".new" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Json{{"version", 1}, {"pages", pages}}.dump(1) << "\n";
    out.flush();
    if (!out) {
      unlink(temp.c_str());
      return false;
    }
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace folio::companions
