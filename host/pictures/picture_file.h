// Pictures read from PNG, JPEG and TIFF files into Cairo image surfaces, with their own size from the
// file's resolution, and a cache so that drawing does not decode a file each time.
#ifndef FOLIOSET_HOST_PICTURES_PICTURE_FILE_H_
#define FOLIOSET_HOST_PICTURES_PICTURE_FILE_H_

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace folio::host::pictures {

struct PictureImage {
  cairo_surface_t* surface = nullptr;  // ARGB32, owned
  int32_t width = 0, height = 0;       // pixels
  double dpiX = 72, dpiY = 72;         // the file's resolution; 72 when it gives none
  double widthPoints() const { return width * 72.0 / dpiX; }
  double heightPoints() const { return height * 72.0 / dpiY; }
  PictureImage() = default;
  PictureImage(const PictureImage&) = delete;
  PictureImage& operator=(const PictureImage&) = delete;
  ~PictureImage();
};

// Reads a picture file, whatever its name says, by its first bytes. Null with a message in *error for
// a missing, unknown or damaged file.
std::shared_ptr<PictureImage> LoadPictureFile(const std::string& path, std::string* error);

// Last-write time of a file in unix seconds, -1 when it does not exist.
int64_t FileModifiedTime(const std::string& path);

// Decoded pictures by path; a file changed on disk since it was decoded is decoded again.
class PictureCache {
 public:
  std::shared_ptr<const PictureImage> get(const std::string& path, std::string* error = nullptr);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    int64_t modified = 0;
    std::shared_ptr<const PictureImage> image;
  };
  std::map<std::string, Entry> entries_;
};

PictureCache& SharedPictureCache();

}  // namespace folio::host::pictures

#endif  // FOLIOSET_HOST_PICTURES_PICTURE_FILE_H_
