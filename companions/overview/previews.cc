/*
 * Reads and writes the per-day preview record. It is a JSON object whose "pages" maps each page
 * file name to the source file's size and modification time, its screen and thumbnail PNG names
 * and sizes, when they were made, and counts of ads and text boxes. ParsePreviewRecords takes each
 * field leniently, using 0 or empty for a missing or wrongly typed value. It keeps a page only
 * when its preview names are the ones derived from its own file name, and sets damaged for
 * anything dropped or unreadable. LoadPreviewRecords reads the record file from a folder, and
 * SavePreviewRecords replaces it under the day's subfolder.
 */
#include "companions/overview/previews.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/control.h"

namespace folio::companions {

using Json = nlohmann::json;

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The test ignores case, and size > 4 keeps a bare ".lyd" from counting.
bool EndsInLyd(const std::string& name) {
  return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".lyd";
}

std::string BaseName(const std::string& pageFile) {
  return EndsInLyd(pageFile) ? pageFile.substr(0, pageFile.size() - 4) : pageFile;
}

}  // namespace

// "CTY-01.LYD" passes. A hidden name is rejected, and so is "a.lyd.lyd", whose base "a.lyd" still
// holds ".lyd".
bool IsPageFileName(const std::string& name) {
  return EndsInLyd(name) && name.front() != '.' && Lower(BaseName(name)).find(".lyd") == std::string::npos;
}

// "06122026-CTY-01.lyd" gives "06122026-CTY-01.png" and "06122026-CTY-01-thumb.png"; a name
// without ".lyd" keeps its whole text.
std::string ScreenPreviewName(const std::string& pageFile) { return BaseName(pageFile) + ".png"; }
std::string ThumbPreviewName(const std::string& pageFile) { return BaseName(pageFile) + "-thumb.png"; }

namespace {

// A field of a page's entry, or the default when it is missing or of another type: the record lies on
// a shared drive and is read by the browser workstation's server, which must not fall over on it.
int64_t Number(const Json& page, const char* key) {
  auto it = page.find(key);
  return it != page.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}
// Values outside 0 to 1000000 read as 0, so sizes and counts are never negative and always fit an
// int.
int Small(const Json& page, const char* key) {
  int64_t n = Number(page, key);
  return n >= 0 && n <= 1000000 ? static_cast<int>(n) : 0;
}
std::string Text(const Json& page, const char* key) {
  auto it = page.find(key);
  return it != page.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

PreviewRecords ParsePreviewRecords(const std::string& text, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  PreviewRecords records;
  // Parsing with exceptions off turns bad JSON into a discarded value, which is not an object and
  // so falls into the damaged case.
  Json json = Json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("pages") || !json["pages"].is_object()) {
    if (damaged != nullptr) *damaged = true;
    return records;
  }
  // A bad entry is skipped but the rest still load.
  for (const auto& [name, page] : json["pages"].items()) {
    if (!page.is_object()) {
      if (damaged != nullptr) *damaged = true;
      continue;
    }
    PreviewRecord r;
    r.sourceSize = Number(page, "sourceSize");
    r.sourceMtimeNs = Number(page, "sourceMtimeNs");
    r.screen = Text(page, "screen");
    r.thumb = Text(page, "thumb");
    r.screenWidth = Small(page, "screenWidth");
    r.screenHeight = Small(page, "screenHeight");
    r.thumbWidth = Small(page, "thumbWidth");
    r.thumbHeight = Small(page, "thumbHeight");
    r.madeAt = Number(page, "madeAt");
    r.ads = Small(page, "ads");
    r.textBoxes = Small(page, "textBoxes");
    // Preview files are the program's own names in the day's folder; anything else is no preview.
    if (r.screen != ScreenPreviewName(name) || r.thumb != ThumbPreviewName(name)) {
      if (damaged != nullptr) *damaged = true;
      continue;
    }
    records[name] = r;
  }
  return records;
}

// A missing record file gives empty records without marking damage; only unreadable content does.
PreviewRecords LoadPreviewRecords(const std::string& folder, bool* damaged) {
  if (damaged != nullptr) *damaged = false;
  std::ifstream in(folder + "/" + kPreviewRecordFile, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return ParsePreviewRecords(text.str(), damaged);
}

bool SavePreviewRecords(const std::string& previewFolder, const std::string& day, const PreviewRecords& records,
                        std::string* error) {
  Json pages = Json::object();
  for (const auto& [name, r] : records) {
    pages[name] = {{"sourceSize", r.sourceSize},   {"sourceMtimeNs", r.sourceMtimeNs},
                   {"screen", r.screen},           {"thumb", r.thumb},
                   {"screenWidth", r.screenWidth}, {"screenHeight", r.screenHeight},
                   {"thumbWidth", r.thumbWidth},   {"thumbHeight", r.thumbHeight},
                   {"madeAt", r.madeAt},           {"ads", r.ads},
                   {"textBoxes", r.textBoxes}};
  }
  // Invalid UTF-8 in a name is replaced rather than throwing. The version written here is not
  // checked when parsing.
  const std::string text =
      Json{{"version", 1}, {"pages", pages}}.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
  const std::string relative = day + "/" + kPreviewRecordFile;
  const DWORD failed = platform::ReplaceFileBelow(previewFolder, relative, text);
  if (failed == ERROR_SUCCESS) return true;
  // The message is optional; the result alone says whether the file was replaced.
  if (error != nullptr) *error = platform::FileErrorText(failed);
  return false;
}

}  // namespace folio::companions
