// Pictures read from PNG, JPEG and TIFF files into Cairo image surfaces, with their own size from the
// file's resolution, and a cache so that drawing does not decode a file each time.
//
// A picture is decoded at the resolution it is drawn at: reduced by a whole factor (every factor x
// factor block of pixels averaged into one) while the file is read, so a small file of a huge picture
// costs the memory of what is drawn, not of the picture. PNG (not interlaced) and JPEG are read row by
// row at any size up to kMaxSide; a picture that must be held whole while it is read (TIFF, interlaced
// PNG) and any decoded result are refused beyond kMaxDecodedPixels.
#ifndef FOLIOSET_HOST_PICTURES_PICTURE_FILE_H_
#define FOLIOSET_HOST_PICTURES_PICTURE_FILE_H_

#include <cairo.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace folio::host::pictures {

constexpr int64_t kMaxSide = 30000;                // pixels, either side of the file's picture
constexpr int64_t kMaxDecodedPixels = 40'000'000;  // 160 MB of ARGB32
constexpr size_t kPictureCacheBytes = 256u << 20;  // decoded pictures kept for drawing

struct PictureImage {
  cairo_surface_t* surface = nullptr;     // ARGB32, owned; width x height pixels
  int32_t width = 0, height = 0;          // pixels decoded
  int32_t reduction = 1;                  // each decoded pixel stands for reduction x reduction of the file's
  int32_t fileWidth = 0, fileHeight = 0;  // the file's own pixels
  double dpiX = 72, dpiY = 72;            // the file's resolution; 72 when it gives none
  double widthPoints() const { return fileWidth * 72.0 / dpiX; }
  double heightPoints() const { return fileHeight * 72.0 / dpiY; }
  size_t bytes() const;
  PictureImage() = default;
  PictureImage(const PictureImage&) = delete;
  PictureImage& operator=(const PictureImage&) = delete;
  ~PictureImage();
};

// Reads a picture file, whatever its name says, by its first bytes, reduced by a factor (1 = every
// pixel; 0 = its size and resolution only, no pixels). Null with a message in *error for a missing,
// unknown, damaged or too large file.
std::shared_ptr<PictureImage> LoadPictureFile(const std::string& path, std::string* error,
                                              int32_t reduction = 1);

// The largest power-of-two reduction at which one decoded pixel is still no smaller than one device
// pixel, for a picture pixel that covers `devicePixels` device pixels.
int32_t ReductionFor(double devicePixels);

// Last-write time of a file in unix seconds, -1 when it does not exist.
int64_t FileModifiedTime(const std::string& path);

// Decoded pictures by path and reduction, at most kPictureCacheBytes of them, the least recently used
// dropped first; a file changed on disk since it was decoded is decoded again.
class PictureCache {
 public:
  explicit PictureCache(size_t budgetBytes = kPictureCacheBytes) : budget_(budgetBytes) {}
  std::shared_ptr<const PictureImage> get(const std::string& path, std::string* error = nullptr,
                                          int32_t reduction = 1);
  void clear() { entries_.clear(), order_.clear(), bytes_ = 0; }
  // Forgets every picture but those of these paths (the pictures the open documents place).
  void keepOnly(const std::set<std::string>& paths);
  size_t bytes() const { return bytes_; }

 private:
  using Key = std::pair<std::string, int32_t>;
  struct Entry {
    int64_t modified = 0;
    std::shared_ptr<const PictureImage> image;
    std::list<Key>::iterator used;
  };
  void drop(std::map<Key, Entry>::iterator it);
  size_t budget_;
  size_t bytes_ = 0;
  std::map<Key, Entry> entries_;
  std::list<Key> order_;  // most recently used first
};

}  // namespace folio::host::pictures

#endif  // FOLIOSET_HOST_PICTURES_PICTURE_FILE_H_
