#include "host/pictures/picture_file.h"

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace folio::host::pictures {
namespace {

constexpr int64_t kMaxSide = 30000;
constexpr int64_t kMaxPixels = 150'000'000;

bool SizeAcceptable(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

std::shared_ptr<PictureImage> NewImage(int32_t w, int32_t h) {
  auto image = std::make_shared<PictureImage>();
  image->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(image->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  image->width = w, image->height = h;
  return image;
}

// Stores one RGBA pixel (not premultiplied) into the surface row.
inline void Put(unsigned char* row, int x, unsigned r, unsigned g, unsigned b, unsigned a) {
  uint32_t pr = r * a / 255, pg = g * a / 255, pb = b * a / 255;
  reinterpret_cast<uint32_t*>(row)[x] = (a << 24) | (pr << 16) | (pg << 8) | pb;
}

struct PngError {
  std::jmp_buf jump;
  std::string message;
};

std::shared_ptr<PictureImage> LoadPng(FILE* f, std::string* error) {
  PngError err;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err,
      [](png_structp p, png_const_charp msg) {
        auto* e = static_cast<PngError*>(png_get_error_ptr(p));
        e->message = msg;
        std::longjmp(e->jump, 1);
      },
      [](png_structp, png_const_charp) {});
  png_infop info = png_create_info_struct(png);
  std::shared_ptr<PictureImage> image;
  std::vector<unsigned char> rows;
  std::vector<png_bytep> pointers;
  if (setjmp(err.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = "damaged PNG file (" + err.message + ")";
    return nullptr;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeAcceptable(w, h)) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = "PNG picture too large or empty";
    return nullptr;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  rows.resize(static_cast<size_t>(w) * h * 4);
  pointers.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) pointers[y] = rows.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, pointers.data());
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  double dpiX = 72, dpiY = 72;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX > 0 && resY > 0) {
    dpiX = resX * 0.0254, dpiY = resY * 0.0254;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  image = NewImage(w, h);
  if (!image) return *error = "out of memory for the picture", nullptr;
  image->dpiX = dpiX, image->dpiY = dpiY;
  cairo_surface_flush(image->surface);
  unsigned char* data = cairo_image_surface_get_data(image->surface);
  int stride = cairo_image_surface_get_stride(image->surface);
  for (png_uint_32 y = 0; y < h; ++y) {
    const unsigned char* s = pointers[y];
    for (png_uint_32 x = 0; x < w; ++x, s += 4) Put(data + y * stride, x, s[0], s[1], s[2], s[3]);
  }
  cairo_surface_mark_dirty(image->surface);
  return image;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

std::shared_ptr<PictureImage> LoadJpeg(FILE* f, std::string* error) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    e->mgr.format_message(c, e->message);
    std::longjmp(e->jump, 1);
  };
  err.mgr.output_message = [](j_common_ptr) {};
  std::shared_ptr<PictureImage> image;
  std::vector<unsigned char> row;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    *error = std::string("damaged JPEG file (") + err.message + ")";
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  if (!SizeAcceptable(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return *error = "JPEG picture too large or empty", nullptr;
  }
  jpeg_start_decompress(&cinfo);
  image = NewImage(cinfo.output_width, cinfo.output_height);
  if (!image) {
    jpeg_destroy_decompress(&cinfo);
    return *error = "out of memory for the picture", nullptr;
  }
  if (cinfo.density_unit == 1 && cinfo.X_density > 0 && cinfo.Y_density > 0) {
    image->dpiX = cinfo.X_density, image->dpiY = cinfo.Y_density;
  } else if (cinfo.density_unit == 2 && cinfo.X_density > 0 && cinfo.Y_density > 0) {
    image->dpiX = cinfo.X_density * 2.54, image->dpiY = cinfo.Y_density * 2.54;
  }
  row.resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
  cairo_surface_flush(image->surface);
  unsigned char* data = cairo_image_surface_get_data(image->surface);
  int stride = cairo_image_surface_get_stride(image->surface);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    unsigned y = cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (unsigned x = 0; x < cinfo.output_width; ++x) {
      const unsigned char* s = row.data() + x * cinfo.output_components;
      if (cinfo.output_components >= 3) Put(data + y * stride, x, s[0], s[1], s[2], 255);
      else Put(data + y * stride, x, s[0], s[0], s[0], 255);
    }
  }
  cairo_surface_mark_dirty(image->surface);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

std::shared_ptr<PictureImage> LoadTiff(const std::string& path, std::string* error) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return *error = "damaged TIFF file", nullptr;
  uint32_t w = 0, h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  if (!SizeAcceptable(w, h)) {
    TIFFClose(tif);
    return *error = "TIFF picture too large or empty", nullptr;
  }
  std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
  if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    TIFFClose(tif);
    return *error = "damaged TIFF file (its pixels cannot be read)", nullptr;
  }
  float rx = 0, ry = 0;
  uint16_t unit = RESUNIT_INCH;
  bool hasRes = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &rx) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &ry);
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  TIFFClose(tif);
  auto image = NewImage(w, h);
  if (!image) return *error = "out of memory for the picture", nullptr;
  if (hasRes && rx > 0 && ry > 0 && unit != RESUNIT_NONE) {
    double k = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    image->dpiX = rx * k, image->dpiY = ry * k;
  }
  cairo_surface_flush(image->surface);
  unsigned char* data = cairo_image_surface_get_data(image->surface);
  int stride = cairo_image_surface_get_stride(image->surface);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t p = raster[static_cast<size_t>(y) * w + x];
      Put(data + y * stride, x, TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
    }
  }
  cairo_surface_mark_dirty(image->surface);
  return image;
}

}  // namespace

PictureImage::~PictureImage() {
  if (surface) cairo_surface_destroy(surface);
}

std::shared_ptr<PictureImage> LoadPictureFile(const std::string& path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return *error = "picture file not found: " + path, nullptr;
  unsigned char magic[8] = {};
  size_t n = std::fread(magic, 1, sizeof magic, f);
  std::rewind(f);
  std::shared_ptr<PictureImage> image;
  if (n >= 8 && png_sig_cmp(magic, 0, 8) == 0) {
    image = LoadPng(f, error);
  } else if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    image = LoadJpeg(f, error);
  } else if (n >= 4 && ((magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
                        (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42))) {
    std::fclose(f);
    return LoadTiff(path, error);
  } else {
    *error = "not a PNG, JPEG or TIFF picture: " + path;
  }
  std::fclose(f);
  return image;
}

int64_t FileModifiedTime(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

std::shared_ptr<const PictureImage> PictureCache::get(const std::string& path, std::string* error) {
  int64_t modified = FileModifiedTime(path);
  auto it = entries_.find(path);
  if (it != entries_.end() && it->second.modified == modified && it->second.image) return it->second.image;
  std::shared_ptr<const PictureImage> image = LoadPictureFile(path, error);
  if (!image) {
    entries_.erase(path);
    return nullptr;
  }
  entries_[path] = Entry{modified, image};
  return image;
}

PictureCache& SharedPictureCache() {
  static PictureCache cache;
  return cache;
}

}  // namespace folio::host::pictures
