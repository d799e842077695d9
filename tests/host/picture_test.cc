#include <gtest/gtest.h>

#include <tiffio.h>

#include <fstream>

#include "host/pictures/picture_file.h"

namespace folio::host::pictures {
namespace {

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
  WriteTiff(path, 300, 150, 150);
  std::string error;
  auto image = LoadPictureFile(path, &error);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->width, 300);
  EXPECT_NEAR(image->widthPoints(), 144, 1e-6);
  EXPECT_NEAR(image->heightPoints(), 72, 1e-6);
  uint32_t pixel = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image->surface));
  EXPECT_EQ(pixel, 0xFFFF0000u);
  PictureCache cache;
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

}  // namespace
}  // namespace folio::host::pictures
