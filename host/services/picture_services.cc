// Picture services: import, fit and status of the picture in a picture box.
//
// Fitting a picture to its box scales it by one factor for both directions, the largest at which the
// whole picture shows inside the box, and centres it in the box.
#include <algorithm>

#include "host/pictures/picture_file.h"
#include "host/services/layout_host.h"
#include "host/services/text_util.h"
#include "platform/control.h"
#include "sdk/fixed.h"

namespace folio::host {

int32_t LayoutHost::ImportPicture(BoxHandle handle, const char* path) {
  Box* b = box(handle);
  if (b == nullptr || path == nullptr || b->record.shape == kShapeLine) return 0;
  std::string linuxPath = platform::MapPath(path);
  std::string error;
  // The size from the header; the pixels are read once (small) so that a damaged file is refused here.
  auto image = caches_.pictures.get(linuxPath, &error, 0);
  if (!image) return 0;
  double side = std::max(image->fileWidth, image->fileHeight);
  if (!caches_.pictures.get(linuxPath, &error, pictures::ReductionFor(1024.0 / side))) return 0;
  b->picture.path = path;
  b->picture.resolvedPath = linuxPath;
  b->picture.modifiedAtImport = pictures::FileModifiedTime(linuxPath);
  b->picture.widthPoints = Fixed::fromPoints(image->widthPoints());
  b->picture.heightPoints = Fixed::fromPoints(image->heightPoints());
  b->record.content = kContentPicture;
  b->record.pictureScaleX = b->record.pictureScaleY = Fixed::kPoint;
  b->record.pictureOffsetX = b->record.pictureOffsetY = 0;
  if (Document* d = workspace_.front()) d->setDirty(true);
  return 1;
}

int32_t LayoutHost::FitPictureToBox(BoxHandle handle) {
  Box* b = box(handle);
  if (b == nullptr || b->picture.empty() || b->picture.widthPoints <= 0 || b->picture.heightPoints <= 0)
    return 0;
  FolioBoxRecord& r = b->record;
  double boxW = Fixed::toPoints(std::abs(r.right - r.left)),
         boxH = Fixed::toPoints(std::abs(r.bottom - r.top));
  double picW = Fixed::toPoints(b->picture.widthPoints), picH = Fixed::toPoints(b->picture.heightPoints);
  double scale = std::min(boxW / picW, boxH / picH);
  r.pictureScaleX = r.pictureScaleY = Fixed::fromPoints(scale);
  r.pictureOffsetX = Fixed::fromPoints((boxW - picW * scale) / 2);
  r.pictureOffsetY = Fixed::fromPoints((boxH - picH * scale) / 2);
  if (Document* d = workspace_.front()) d->setDirty(true);
  return 1;
}

int32_t LayoutHost::GetPictureSize(BoxHandle handle, int32_t* width, int32_t* height) {
  Box* b = box(handle);
  if (b == nullptr || b->picture.empty()) return 0;
  if (width) *width = b->picture.widthPoints;
  if (height) *height = b->picture.heightPoints;
  return 1;
}

int32_t LayoutHost::GetPictureStatus(BoxHandle handle) {
  Box* b = box(handle);
  if (b == nullptr || b->picture.empty()) return 1;
  int64_t modified = pictures::FileModifiedTime(b->picture.resolvedPath);
  if (modified < 0) return 1;
  return modified != b->picture.modifiedAtImport ? 2 : 0;
}

int32_t LayoutHost::GetPicturePath(BoxHandle handle, char* out, int32_t outSize) {
  Box* b = box(handle);
  bool holds = b != nullptr && !b->picture.empty();
  CopyOut(holds ? b->picture.path : std::string(), out, outSize);
  return holds ? 1 : 0;
}

}  // namespace folio::host
