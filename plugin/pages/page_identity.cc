#include "plugin/pages/page_identity.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"
#include "plugin/pages/page_tag.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {
// Only this many leading characters of the path and the page location are compared.
constexpr size_t kLocationPrefix = 13;
// Paths shorter than this are never in the page location.
constexpr size_t kShortestPagePath = 12;
}  // namespace

void LoadPageState() {
  PageTag tag;
  if (!ReadPageTag(&tag)) return;
  CurrentPage& page = State().page;
  page.editionCode = static_cast<uint32_t>(settings::ToInteger(tag.editionCode));
  page.pageId = static_cast<uint32_t>(settings::ToInteger(tag.pageNo));
  page.pageFileName = tag.pageFileName;
  page.issueDate = tag.issueDate;
  page.chosenDate = tag.chosenDate;
  page.dateFolder = tag.dateFolder;
}

bool IsValidPage(uint32_t editionCode, uint32_t pageId) {
  PageTag tag;
  if (!ReadPageTag(&tag)) return false;
  return SameName(tag.editionCode, std::to_string(editionCode)) &&
         SameName(tag.pageNo, std::to_string(pageId));
}

bool IsInPageLocation() {
  std::string name, path;
  if (GetDocumentPath(&name, &path) != 0) return false;
  if (path.size() < kShortestPagePath) return false;
  // A location shorter than the prefix ("s:\Pages\") is compared whole: cut at its end, the
  // comparison would ask the path to end there too, and no page would ever be in it.
  const std::string& location = State().startup.pageLocation;
  size_t compared = std::min(kLocationPrefix, location.size());
  if (compared == 0) return false;
  return std::strncmp(path.c_str(), location.c_str(), compared) == 0;
}

}  // namespace folio
