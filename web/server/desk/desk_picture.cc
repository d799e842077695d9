/*
 * Checks an uploaded picture, makes a print copy of it and puts both files on the server drive.
 * The format is taken from the leading bytes, and the host's picture reader confirms that the file
 * decodes. The upload is decoded from a scratch file, scaled with cairo onto white at kPrintDpi,
 * and written as an LZW TIFF to a second scratch file. That TIFF is read back and written beside
 * the original under a shared name. RemovePicture undoes a store whose database rows were refused.
 */
#include "web/server/desk/desk_picture.h"

#include <cairo.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "host/pictures/picture_file.h"
#include "platform/control.h"
#include "web/server/desk/scratch_file.h"
#include "win32/crt.h"
#include "win32/windows.h"

namespace folio::desk {

namespace {

// Returns the extension that matches the file's leading signature, or nullptr when none matches.
// An empty or short view compares unequal, so it gets nullptr.
const char* Extension(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return "jpg";
  if (bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n") return "png";
  if (bytes.substr(0, 4) == std::string_view("II*\0", 4) || bytes.substr(0, 4) == std::string_view("MM\0*", 4))
    return "tif";
  return nullptr;
}

// Eight lowercase hex digits from random_device. They make the stored name differ when one story
// gets several pictures.
std::string Suffix() {
  std::random_device random;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", random());
  return text;
}

// The picture scaled to width x height pixels, as 8-bit RGB rows on white.
std::vector<unsigned char> Scaled(cairo_surface_t* source, int sourceWidth, int sourceHeight, int width, int height) {
  // RGB24 keeps 32 bits per pixel with the top byte unused. Filling with white first means any
  // transparent part of the source comes out white.
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Maps source pixels onto the target. For example, a 3000-pixel-wide source going to 840 pixels
  // is drawn at 0.28.
  cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo must be flushed before its pixel memory is read directly.
  cairo_surface_flush(target);
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  const unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Each pixel is read as a native 32-bit word, so red sits in bits 16-23 whatever the byte
      // order. Rows are `stride` bytes apart, which can be more than width*4.
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4);
      unsigned char* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      out[0] = (pixel >> 16) & 0xFF;
      out[1] = (pixel >> 8) & 0xFF;
      out[2] = pixel & 0xFF;
    }
  cairo_surface_destroy(target);
  return rgb;
}

bool WriteTiff(const std::string& path, const std::vector<unsigned char>& rgb, int width, int height) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (t == nullptr) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // The resolution tag is what makes the flow set width/kPrintDpi inches. For example, 840 pixels
  // at 200 dpi gives 4.2 inches.
  TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(kPrintDpi));
  TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(kPrintDpi));
  bool ok = true;
  // Writing stops at the first row that fails. The file is still closed and false is returned.
  for (int y = 0; y < height && ok; ++y)
    ok = TIFFWriteScanline(t, const_cast<unsigned char*>(&rgb[static_cast<size_t>(y) * width * 3]), y, 0) >= 0;
  TIFFClose(t);
  return ok;
}


}  // namespace

bool StorePicture(std::string_view bytes, const std::string& code, int columns, double columnWidth, double gutter,
                  StoredPicture* stored, std::string* error) {
  const char* extension = Extension(bytes);
  if (bytes.empty() || extension == nullptr)
    return *error = "The file is not a picture: the desk takes JPEG, PNG or TIFF files.", false;
  // The size is checked only after the signature, so a large non-picture gets the "not a picture"
  // message.
  if (bytes.size() > kMaxPictureBytes) return *error = "The picture file is larger than 40 MB.", false;
  ScratchFile upload, processed;
  if (upload.path().empty() || processed.path().empty()) return *error = "The picture cannot be kept now.", false;
  {
    std::ofstream out(upload.path(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return *error = "The picture cannot be kept now.", false;
  }
  std::string why;
  const auto image = host::pictures::LoadPictureFile(upload.path(), &why, 1);
  if (!image) return *error = "The file cannot be read as a picture (" + why + ").", false;
  if (image->fileWidth < 1 || image->fileHeight < 1) return *error = "The picture is empty.", false;

  // For example, 2 columns of 2.0 in with a 0.2 in gutter give 4.2 in. A 3000x2000 file then gets
  // 2.8 in, which is 840x560 pixels at 200 dpi. The aspect ratio comes from the file's dimensions,
  // and the scaling source from the decoded surface's.
  stored->widthInches = columns * columnWidth + (columns - 1) * gutter;
  stored->heightInches = stored->widthInches * image->fileHeight / image->fileWidth;
  const int width = std::max(1, static_cast<int>(std::lround(stored->widthInches * kPrintDpi)));
  const int height = std::max(1, static_cast<int>(std::lround(stored->heightInches * kPrintDpi)));
  // The product is taken in 64 bits so that very wide layouts cannot overflow int before the
  // comparison.
  if (static_cast<int64_t>(width) * height > host::pictures::kMaxDecodedPixels)
    return *error = "The picture is too large to set.", false;
  std::string print;
  if (!WriteTiff(processed.path(), Scaled(image->surface, image->width, image->height, width, height), width,
                 height) ||
      !ReadWholeFile(processed.path(), &print))
    return *error = "The processed copy of the picture cannot be made.", false;

  // Both stored files share CODE-suffix and differ only in folder and extension.
  const std::string name = code + "-" + Suffix();
  stored->original = std::string(kPhotoFolder) + "\\" + name + "." + extension;
  stored->processed = std::string(kPhotoFolder) + "\\processed\\" + name + ".tif";
  if (platform::MakeFolders(std::string(kPhotoFolder) + "\\processed") != 0 ||
      !ReplaceWindowsFile(stored->original.c_str(), bytes.data(), bytes.size()) ||
      !ReplaceWindowsFile(stored->processed.c_str(), print.data(), print.size())) {
    // Both paths are already set here, so any file from a partial write is deleted.
    RemovePicture(*stored);
    return *error = "The picture cannot be written to the server drive.", false;
  }
  return true;
}

void RemovePicture(const StoredPicture& stored) {
  // DeleteFileA's result is ignored, so a path whose file was never written is simply passed over.
  for (const std::string* path : {&stored.original, &stored.processed})
    if (!path->empty()) DeleteFileA(path->c_str());
}

}  // namespace folio::desk
