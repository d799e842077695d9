/*
 * Tests loading picture files with libtiff- and libpng-written samples in the test temp folder.
 * Each file goes through LoadPictureFile, and the checks cover pixel size, size in points from the
 * file's resolution, and cairo ARGB32 pixel values. Damaged, missing and unknown files must give
 * messages naming the problem. A reduction factor averages pixel blocks. A huge picture is refused
 * when decoded whole, but DrawPage decodes it at its drawn size. PictureCache must drop its oldest
 * entries to stay within a byte budget.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <fstream>

#include "host/pictures/picture_file.h"
#include "host/render/render.h"
#include "sdk/fixed.h"

namespace folio::host::pictures {
namespace {

// Writes a w x h, 8-bit RGB TIFF with every pixel pure red and the given dpi both ways. An ASSERT
// failing in this void helper only returns from it.
void WriteTiff(const std::string& path, uint32_t w, uint32_t h, float dpi) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  std::vector<uint8_t> row(w * 3, 0);
  for (uint32_t x = 0; x < w; ++x) row[x * 3] = 255;  // red
  for (uint32_t y = 0; y < h; ++y) TIFFWriteScanline(t, row.data(), y, 0);
  TIFFClose(t);
}

TEST(PictureFile, TiffSizeInPointsFollowsItsResolution) {
  std::string path = ::testing::TempDir() + "ad.tif";
  // 300 x 150 pixels at 150 dpi is 2 by 1 inches, so 144 by 72 points.
  WriteTiff(path, 300, 150, 150);
  std::string error;
  auto image = LoadPictureFile(path, &error);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->width, 300);
  EXPECT_NEAR(image->widthPoints(), 144, 1e-6);
  EXPECT_NEAR(image->heightPoints(), 72, 1e-6);
  // The first pixel is read as a native 32-bit ARGB word, so opaque red reads as 0xFFFF0000.
  uint32_t pixel = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image->surface));
  EXPECT_EQ(pixel, 0xFFFF0000u);
  PictureCache cache;
  // Two gets of one path must return the same shared pointer, not a second decode.
  EXPECT_EQ(cache.get(path), cache.get(path));
}

TEST(PictureFile, DamagedMissingAndUnknownFilesGiveMessages) {
  std::string dir = ::testing::TempDir();
  std::string tif = dir + "whole.tif";
  WriteTiff(tif, 64, 64, 72);
  std::ifstream in(tif, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  struct Case {
    std::string name, content, message;
  };
  // Each case gives a file name, its contents and a word the error must contain. Two are real
  // files' beginnings cut short, one a JPEG start, one plain text.
  const Case cases[] = {
      {"cut.tif", bytes.substr(0, 40), "TIFF"},
      {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), "PNG"},
      {"cut.jpg", "\xFF\xD8\xFF\xE0\0\x10JFIF", "JPEG"},
      {"text.png", "hello", "not a PNG, JPEG or TIFF"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir + c.name, std::ios::binary) << c.content;
    std::string error;
    EXPECT_EQ(LoadPictureFile(dir + c.name, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  EXPECT_EQ(LoadPictureFile(dir + "absent.tif", &error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos);
}

// A grey PNG of w x h pixels at 72 dpi, each row one shade: small on disk whatever its size.
void WritePng(const std::string& path, uint32_t w, uint32_t h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  // Fast compression with no filter keeps large pictures quick to write; uniform rows still
  // compress small.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  std::vector<png_byte> row(w);
  for (uint32_t y = 0; y < h; ++y) {
    // Rows above h / 2 are black, the rest white; for h = 6, rows 0-2 are black.
    std::fill(row.begin(), row.end(), static_cast<png_byte>(y < h / 2 ? 0 : 255));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

TEST(PictureFile, ReducedDecodingAveragesBlocks) {
  std::string path = ::testing::TempDir() + "halves.png";
  WritePng(path, 10, 6);  // rows 0-2 black, 3-5 white
  std::string error;
  // A reduction of 4 turns 10 x 6 pixels into 3 x 2, rounding partial blocks up. fileWidth and the
  // point size still follow the file's 10 pixels at 72 dpi.
  auto image = LoadPictureFile(path, &error, 4);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->fileWidth, 10);
  EXPECT_NEAR(image->widthPoints(), 10, 1e-9);
  auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image->surface);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(image->surface))[x];
  };
  // The average of three zeros and one 255 is 63.75, which rounds to 64 (0x40).
  EXPECT_EQ(pixel(0, 0), 0xFF404040u);  // rows 0-3: three black, one white
  EXPECT_EQ(pixel(2, 1), 0xFFFFFFFFu);  // rows 4-5, columns 8-9: white
  EXPECT_EQ(ReductionFor(1.0), 1);
  EXPECT_EQ(ReductionFor(0.3), 2);
  EXPECT_EQ(ReductionFor(1.0 / 60), 32);
}

// A 12000 x 12000 picture in a small file: decoded whole it would take 576 MB. Drawn in a 200-point
// box it is decoded at the size drawn; decoded whole it is refused.
TEST(PictureFile, PictureBombIsDecodedAtItsDrawnSize) {
  std::string path = ::testing::TempDir() + "bomb.png";
  WritePng(path, 12000, 12000);
  std::string error;
  // A reduction of 1 decodes whole: 12000 x 12000 x 4 bytes is the refused 576 MB.
  EXPECT_EQ(LoadPictureFile(path, &error, 1), nullptr);
  EXPECT_NE(error.find("larger than this host decodes"), std::string::npos) << error;

  Document document(Fixed::fromPoints(300), Fixed::fromPoints(300));
  FolioBoxRecord r{};
  r.top = r.left = Fixed::fromPoints(50);
  r.bottom = r.right = Fixed::fromPoints(250);
  r.shape = kShapeRectangle, r.content = kContentPicture;
  // A scale of 200/12000 fits the 12000-point picture into the 200-point box.
  r.pictureScaleX = r.pictureScaleY = Fixed::fromPoints(200.0 / 12000);
  Box& box = document.addBox(r);
  box.picture.path = box.picture.resolvedPath = path;
  box.picture.widthPoints = box.picture.heightPoints = Fixed::fromPoints(12000);
  HostCaches caches;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 300);
  cairo_t* cr = cairo_create(page);
  render::DrawPage(cr, document, 1, caches);
  cairo_destroy(cr);
  EXPECT_LT(caches.pictures.bytes(), 1u << 20);  // 375 x 375 pixels
  // The drawn picture: black above, white below the box's middle.
  cairo_surface_flush(page);
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(page) +
                                             y * cairo_image_surface_get_stride(page))[x];
  };
  // The box spans 50 to 250, so its middle is 150. Row 100 falls in the black upper half and row
  // 200 in the white lower half.
  EXPECT_EQ(at(150, 100), 0xFF000000u);
  EXPECT_EQ(at(150, 200), 0xFFFFFFFFu);
  cairo_surface_destroy(page);
}

TEST(PictureFile, CacheKeepsToItsBudget) {
  std::string dir = ::testing::TempDir();
  // Each 100 x 100 ARGB picture takes 40000 bytes; the budget holds two, so a third forces an
  // eviction.
  PictureCache cache(100 * 100 * 4 * 2 + 1);  // two 100 x 100 pictures
  std::vector<std::shared_ptr<const PictureImage>> held;
  for (int i = 0; i < 4; ++i) {
    std::string path = dir + "cached" + std::to_string(i) + ".png";
    WritePng(path, 100, 100);
    // Holding every pointer keeps the images alive, so identity can still be compared after the
    // cache drops one.
    held.push_back(cache.get(path));
    ASSERT_NE(held.back(), nullptr);
    EXPECT_LE(cache.bytes(), 100u * 100 * 4 * 2);
  }
  EXPECT_EQ(cache.get(dir + "cached3.png"), held[3]);  // the latest are kept
  // held[0] still owns the old image, so a fresh decode must be a different pointer.
  EXPECT_NE(cache.get(dir + "cached0.png"), held[0]);  // the oldest was dropped, and decodes anew
}

}  // namespace
}  // namespace folio::host::pictures
