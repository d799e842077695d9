/*
 * Decodes PNG, JPEG and TIFF files into ARGB32 Cairo surfaces, averaging blocks of pixels down
 * while reading, and keeps decoded pictures in a cache bounded by bytes. LoadPictureFile picks a
 * decoder by the file's first bytes. Each decoder checks the header's sides and takes the
 * resolution. It then has NewImage make the surface, or a pixel-less header when the factor is 0,
 * and pushes rows through a Reducer, whose finish must run before the surface is drawn. Decoder
 * errors come back by longjmp to a setjmp in the loader. PictureCache keys pictures by path and
 * reduction, compares the file's modification time on each get and evicts the least recently used.
 */
#include "host/pictures/picture_file.h"

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace folio::host::pictures {
namespace {

// Both sides must be 1 to kMaxSide; a side left at 0, as LoadTiff's are when the field is absent,
// is refused.
bool SideAcceptable(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// Message for a picture refused for its decoded size; the limit is shown in millions of pixels.
std::string TooLarge(const char* kind, int64_t w, int64_t h) {
  return std::string(kind) + " picture of " + std::to_string(w) + " x " + std::to_string(h) +
         " pixels is larger than this host decodes (" + std::to_string(kMaxDecodedPixels / 1'000'000) +
         " million pixels at the size it is drawn)";
}

// Sides round up so a partial last block still gives a pixel: 1001 pixels at factor 4 give 251.
int64_t Reduced(int64_t side, int32_t factor) { return (side + factor - 1) / factor; }

// Factor 0 reads the file's size and resolution only: an image without pixels.
std::shared_ptr<PictureImage> NewImage(int32_t fileWidth, int32_t fileHeight, int32_t factor) {
  if (factor == 0) {
    auto header = std::make_shared<PictureImage>();
    header->fileWidth = fileWidth, header->fileHeight = fileHeight;
    return header;
  }
  int32_t w = static_cast<int32_t>(Reduced(fileWidth, factor)),
          h = static_cast<int32_t>(Reduced(fileHeight, factor));
  // The limit applies to the reduced size, so a 30000 x 30000 file passes at factor 8 (3750 x
  // 3750, about 14 million pixels) but not at factor 1.
  if (static_cast<int64_t>(w) * h > kMaxDecodedPixels) return nullptr;
  auto image = std::make_shared<PictureImage>();
  image->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // A surface Cairo could not create is reported by the callers as too large.
  if (cairo_surface_status(image->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  image->width = w, image->height = h;
  image->reduction = factor;
  image->fileWidth = fileWidth, image->fileHeight = fileHeight;
  // Flushed before the Reducer writes straight into the surface's memory; finish() marks it dirty
  // afterwards.
  cairo_surface_flush(image->surface);
  return image;
}

// Takes the file's rows one by one (RGBA, RGB or grey, not premultiplied) and writes every
// factor x factor block of them as one premultiplied ARGB32 pixel of the image.
class Reducer {
 public:
  // sums_ holds four running totals per decoded column: red, green and blue each weighted by
  // alpha, and alpha itself.
  explicit Reducer(PictureImage& image)
      : image_(image), factor_(image.reduction), sums_(static_cast<size_t>(image.width) * 4, 0) {}

  void add(const unsigned char* row, int channels) {
    for (int32_t x = 0; x < image_.fileWidth; ++x, row += channels) {
      // One channel is grey, two are grey and alpha, three are RGB, four are RGBA; a row without
      // alpha counts as opaque.
      unsigned r = row[0], g = channels >= 3 ? row[1] : r, b = channels >= 3 ? row[2] : r;
      unsigned a = channels == 4 ? row[3] : channels == 2 ? row[1] : 255;
      // File column x adds into decoded column x / factor_, so at factor 4 file columns 0 to 3
      // share one sum.
      uint64_t* sum = &sums_[static_cast<size_t>(x / factor_) * 4];
      sum[0] += r * a, sum[1] += g * a, sum[2] += b * a, sum[3] += a;
    }
    // After factor_ rows the band is complete and becomes one row of the image.
    if (++rows_ == factor_) flush();
  }

  // Writes a last band of fewer rows; the image is then ready to draw.
  void finish() {
    if (rows_ > 0) flush();
    cairo_surface_mark_dirty(image_.surface);
  }

 private:
  void flush() {
    // A band past the image's last row is discarded rather than written outside the surface.
    if (y_ < image_.height) {
      unsigned char* data = cairo_image_surface_get_data(image_.surface);
      auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y_) *
                                                         cairo_image_surface_get_stride(image_.surface));
      for (int32_t x = 0; x < image_.width; ++x) {
        // The last decoded column may cover fewer file columns: a 10-pixel-wide file at factor 4
        // gives 4, 4 and 2; rows_ is likewise smaller in a last short band.
        uint64_t columns = std::min<int64_t>(factor_, image_.fileWidth - static_cast<int64_t>(x) * factor_);
        uint64_t n = columns * static_cast<uint64_t>(rows_);
        const uint64_t* sum = &sums_[static_cast<size_t>(x) * 4];
        // Dividing an alpha-weighted sum by n x 255 gives the block's premultiplied average,
        // rounded: two opaque red and two transparent pixels give alpha (510 + 2) / 4 = 128 and
        // red (130050 + 510) / 1020 = 128.
        auto channel = [&](uint64_t v) { return static_cast<uint32_t>((v + n * 255 / 2) / (n * 255)); };
        uint32_t alpha = static_cast<uint32_t>((sum[3] + n / 2) / n);
        out[x] = alpha << 24 | channel(sum[0]) << 16 | channel(sum[1]) << 8 | channel(sum[2]);
      }
    }
    // Sums are cleared for the next band, and y_ advances even when the band was not written.
    std::fill(sums_.begin(), sums_.end(), 0);
    rows_ = 0;
    ++y_;
  }

  PictureImage& image_;
  int32_t factor_;
  std::vector<uint64_t> sums_;
  int32_t rows_ = 0, y_ = 0;
};

// Carries the jump target and libpng's message from the error callback back into LoadPng.
struct PngError {
  std::jmp_buf jump;
  std::string message;
};

std::shared_ptr<PictureImage> LoadPng(FILE* f, int32_t factor, std::string* error) {
  PngError err;
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, &err,
      [](png_structp p, png_const_charp msg) {
        // libpng reports errors here; longjmp returns to the setjmp below with the message, and
        // warnings are ignored.
        auto* e = static_cast<PngError*>(png_get_error_ptr(p));
        e->message = msg;
        std::longjmp(e->jump, 1);
      },
      [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  // What lives across the jump back from an error is made before it, so that nothing is left undestroyed.
  auto image = std::make_unique<std::shared_ptr<PictureImage>>();
  auto rows = std::make_unique<std::vector<unsigned char>>();
  auto pointers = std::make_unique<std::vector<png_bytep>>();
  std::unique_ptr<Reducer> reducer;
  // Any libpng error raised by a later call, inside png_read_info or png_read_row among them,
  // resumes here.
  if (setjmp(err.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = "damaged PNG file (" + err.message + ")";
    return nullptr;
  }
  png_init_io(png, f);
  // libpng then raises an error itself for a header wider or taller than kMaxSide.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  // Only interlaced PNGs are held whole while read, so only they meet the decoded limit at file
  // size; a header-only read (factor 0) is not refused for size.
  if (!SideAcceptable(w, h) ||
      (factor > 0 && interlaced && static_cast<int64_t>(w) * h > kMaxDecodedPixels)) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = !SideAcceptable(w, h) ? "PNG picture too large or empty" : TooLarge("PNG", w, h);
    return nullptr;
  }
  // Together these turn every colour type and bit depth into 8-bit RGBA, so the Reducer always
  // gets four channels.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Lets png_read_image merge the interlace passes into full rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  double dpiX = 72, dpiY = 72;
  // pHYs counts pixels per metre, and times 0.0254 gives dots per inch: 2835 gives about 72. Any
  // other unit keeps 72.
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX > 0 && resY > 0) {
    dpiX = resX * 0.0254, dpiY = resY * 0.0254;
  }
  *image = NewImage(static_cast<int32_t>(w), static_cast<int32_t>(h), factor);
  if (!*image) {
    png_destroy_read_struct(&png, &info, nullptr);
    return *error = TooLarge("PNG", w, h), nullptr;
  }
  (*image)->dpiX = dpiX, (*image)->dpiY = dpiY;
  // Only size and resolution were asked for; no rows are read.
  if (factor == 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(*image);
  }
  reducer = std::make_unique<Reducer>(**image);
  if (interlaced) {
    // Interlaced: the whole picture is decoded into one w x h x 4 buffer, which the size check
    // above bounded.
    rows->resize(static_cast<size_t>(w) * h * 4);
    pointers->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) (*pointers)[y] = rows->data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, pointers->data());
    for (png_uint_32 y = 0; y < h; ++y) reducer->add((*pointers)[y], 4);
  } else {
    // Not interlaced: one row buffer is reused, so memory stays at the decoded image plus one file
    // row.
    rows->resize(static_cast<size_t>(w) * 4);
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, rows->data(), nullptr);
      reducer->add(rows->data(), 4);
    }
  }
  reducer->finish();
  png_destroy_read_struct(&png, &info, nullptr);
  return std::move(*image);
}

// mgr comes first so that the error pointer libjpeg hands back can be cast to the whole struct in
// error_exit.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

std::shared_ptr<PictureImage> LoadJpeg(FILE* f, int32_t factor, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    e->mgr.format_message(c, e->message);
    std::longjmp(e->jump, 1);
  };
  // Warnings are dropped rather than written out.
  err.mgr.output_message = [](j_common_ptr) {};
  auto image = std::make_unique<std::shared_ptr<PictureImage>>();
  auto row = std::make_unique<std::vector<unsigned char>>();
  std::unique_ptr<Reducer> reducer;
  // A libjpeg error from any later call resumes here.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    *error = std::string("damaged JPEG file (") + err.message + ")";
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  // Asks the decoder for RGB rows; the Reducer still reads output_components, so rows of one
  // channel are handled too.
  cinfo.out_color_space = JCS_RGB;
  int64_t fileW = cinfo.image_width, fileH = cinfo.image_height;
  if (!SideAcceptable(fileW, fileH)) {
    jpeg_destroy_decompress(&cinfo);
    return *error = "JPEG picture too large or empty", nullptr;
  }
  // The decoder itself scales by 1/2, 1/4 or 1/8; the rest of the factor is averaged here.
  int32_t decoderScale = 1;
  while (factor > 0 && decoderScale < 8 && factor % (decoderScale * 2) == 0) decoderScale *= 2;
  // The decoder scale is the largest power of two up to 8 that divides the factor: factor 12 gives
  // 4 here and leaves 3 to the Reducer; factor 3 gives 1.
  cinfo.scale_num = 1, cinfo.scale_denom = static_cast<unsigned>(decoderScale);
  if (factor == 0) {
    *image = NewImage(static_cast<int32_t>(fileW), static_cast<int32_t>(fileH), 0);
  } else {
    // Starting decompression fixes output_width and output_height at the decoder's scale, and the
    // image is sized from those.
    jpeg_start_decompress(&cinfo);
    *image = NewImage(static_cast<int32_t>(cinfo.output_width), static_cast<int32_t>(cinfo.output_height),
                      factor / decoderScale);
  }
  if (!*image) {
    jpeg_destroy_decompress(&cinfo);
    return *error = TooLarge("JPEG", fileW, fileH), nullptr;
  }
  PictureImage& out = **image;
  // density_unit 1 is dots per inch and 2 dots per centimetre, times 2.54; 0 gives only an aspect
  // ratio and keeps 72.
  if (cinfo.density_unit == 1 && cinfo.X_density > 0 && cinfo.Y_density > 0) {
    out.dpiX = cinfo.X_density, out.dpiY = cinfo.Y_density;
  } else if (cinfo.density_unit == 2 && cinfo.X_density > 0 && cinfo.Y_density > 0) {
    out.dpiX = cinfo.X_density * 2.54, out.dpiY = cinfo.Y_density * 2.54;
  }
  if (factor == 0) {
    jpeg_destroy_decompress(&cinfo);
    return std::move(*image);
  }
  // The reducer works on the decoder's rows; the image then names the file's own size.
  reducer = std::make_unique<Reducer>(out);
  row->resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row->data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    // Each scanline goes to the Reducer as read; output_scanline advances with each call.
    reducer->add(row->data(), cinfo.output_components);
  }
  reducer->finish();
  // The image was made with the remaining factor and the decoder's size; these make it name the
  // whole factor and the file's size, so widthPoints and reduction describe the file.
  out.reduction = factor;
  out.fileWidth = static_cast<int32_t>(fileW), out.fileHeight = static_cast<int32_t>(fileH);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return std::move(*image);
}

std::shared_ptr<PictureImage> LoadTiff(const std::string& path, int32_t factor, std::string* error) {
  // Null handlers keep libtiff from printing; failures show only as return values.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  // libtiff opens the file by path itself, so LoadPictureFile closes its own handle first.
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return *error = "damaged TIFF file", nullptr;
  uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  // The whole raster is held while it is read.
  if (!SideAcceptable(w, h) || (factor > 0 && static_cast<int64_t>(w) * h > kMaxDecodedPixels)) {
    TIFFClose(tif);
    return *error = !SideAcceptable(w, h) ? "TIFF picture too large or empty" : TooLarge("TIFF", w, h),
           nullptr;
  }
  // No raster is allocated for a header-only read.
  std::vector<uint32_t> raster(factor == 0 ? 0 : static_cast<size_t>(w) * h);
  // The raster comes back as packed pixels, top row first, taken apart by TIFFGetR and the others
  // below.
  if (factor > 0 && !TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    TIFFClose(tif);
    return *error = "damaged TIFF file (its pixels cannot be read)", nullptr;
  }
  float rx = 0, ry = 0;
  uint16_t unit = RESUNIT_INCH;
  bool hasRes = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &rx) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &ry);
  // A missing unit reads as the TIFF default, inch; RESUNIT_NONE makes the numbers a ratio only,
  // so 72 stays.
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFClose(tif);
  auto image = NewImage(static_cast<int32_t>(w), static_cast<int32_t>(h), factor);
  if (!image) return *error = TooLarge("TIFF", w, h), nullptr;
  if (hasRes && rx > 0 && ry > 0 && unit != RESUNIT_NONE) {
    double k = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    image->dpiX = rx * k, image->dpiY = ry * k;
  }
  if (factor == 0) return image;
  Reducer reducer(*image);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
  // Each raster row is repacked as RGBA bytes for the Reducer.
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t p = raster[static_cast<size_t>(y) * w + x];
      row[x * 4] = TIFFGetR(p), row[x * 4 + 1] = TIFFGetG(p), row[x * 4 + 2] = TIFFGetB(p),
              row[x * 4 + 3] = TIFFGetA(p);
    }
    reducer.add(row.data(), 4);
  }
  reducer.finish();
  return image;
}

}  // namespace

// Copying is deleted, so the owned surface is destroyed once.
PictureImage::~PictureImage() {
  if (surface) cairo_surface_destroy(surface);
}

// Counts the surface's memory as stride times rows; a header-only image counts 0.
size_t PictureImage::bytes() const {
  return surface ? static_cast<size_t>(cairo_image_surface_get_stride(surface)) * height : 0;
}

int32_t ReductionFor(double devicePixels) {
  int32_t factor = 1;
  while (factor < 1024 && devicePixels * factor * 2 <= 1.0) factor *= 2;
  return factor;
}

std::shared_ptr<PictureImage> LoadPictureFile(const std::string& path, std::string* error,
                                              int32_t reduction) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return *error = "picture file not found: " + path, nullptr;
  // Eight bytes cover every signature checked; a shorter file reads fewer and fails the checks
  // that need more.
  unsigned char magic[8] = {};
  size_t n = std::fread(magic, 1, sizeof magic, f);
  // Rewound so each decoder reads the file from its start.
  std::rewind(f);
  std::shared_ptr<PictureImage> image;
  if (n >= 8 && png_sig_cmp(magic, 0, 8) == 0) {
    // A negative reduction is treated as 0, a header-only read.
    image = LoadPng(f, std::max(0, reduction), error);
  } else if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    image = LoadJpeg(f, std::max(0, reduction), error);
  } else if (n >= 4 && ((magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
                        (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42))) {
    // TIFF is read by path, so this handle is closed before libtiff opens its own.
    std::fclose(f);
    return LoadTiff(path, std::max(0, reduction), error);
  } else {
    *error = "not a PNG, JPEG or TIFF picture: " + path;
  }
  std::fclose(f);
  return image;
}

int64_t FileModifiedTime(const std::string& path) {
  struct stat st;
  // Any stat failure, not only a missing file, gives -1.
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

std::shared_ptr<const PictureImage> PictureCache::get(const std::string& path, std::string* error,
                                                      int32_t reduction) {
  Key key{path, std::max(0, reduction)};
  // The time is read on every get, so a file rewritten on disk no longer matches its entry and is
  // decoded again.
  int64_t modified = FileModifiedTime(path);
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.modified == modified && it->second.image) {
    // A hit moves its key to the front of the use order; splice keeps the stored iterator valid.
    order_.splice(order_.begin(), order_, it->second.used);
    return it->second.image;
  }
  // A stale entry is dropped before decoding, so a failed decode leaves nothing cached for the
  // key.
  if (it != entries_.end()) drop(it);
  std::shared_ptr<const PictureImage> image = LoadPictureFile(path, error, key.second);
  if (!image) return nullptr;
  order_.push_front(key);
  // Each entry holds the iterator to its own key in order_, keeping the map and the list in step.
  entries_[key] = Entry{modified, image, order_.begin()};
  bytes_ += image->bytes();
  // The one just decoded stays even alone beyond the budget: it is about to be drawn.
  while (bytes_ > budget_ && order_.size() > 1) drop(entries_.find(order_.back()));
  return image;
}

void PictureCache::keepOnly(const std::set<std::string>& paths) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The next position is taken first because drop erases the current element.
    auto next = std::next(it);
    if (!paths.contains(it->first.first)) drop(it);
    it = next;
  }
}

void PictureCache::drop(std::map<Key, Entry>::iterator it) {
  // The bytes come off first; the list node is erased through the stored iterator before the map
  // entry that holds it.
  bytes_ -= it->second.image ? it->second.image->bytes() : 0;
  order_.erase(it->second.used);
  entries_.erase(it);
}

}  // namespace folio::host::pictures
