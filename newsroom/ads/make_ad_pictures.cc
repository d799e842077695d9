// Draws the demo newsroom's ad pictures: display ads of the sizes the demo ad plans book, written
// as TIFF, PNG and JPEG at 72 pixels to the inch (one pixel a point).
//   make_ad_pictures OUTPUT_FOLDER
#include <cairo.h>
#include <tiffio.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <string>
#include <vector>

#include "sdk/version.h"

namespace {

// One picture. The file's suffix picks its format, its size in points equals its size in pixels,
// and its colour components run from 0 to 1 as cairo takes them.
struct Ad {
  const char* file;
  int width, height;        // points
  double red, green, blue;  // background
  const char* headline;
  const char* line;
};

// Eight ads; main sends .tif to the TIFF writer, .jpg to the JPEG writer and anything else to the
// PNG writer.
const Ad kAds[] = {
    {"Strip-Furniture.tif", 864, 120, 0.80, 0.10, 0.10, "GRAND FURNITURE SALE",
     "Up to half price on every sofa - this weekend only"},
    {"HalfPage-Motors.tif", 864, 700, 0.10, 0.20, 0.45, "CITY MOTORS",
     "The new season's models are in. Test drive today."},
    {"Bank-Display.jpg", 251, 180, 0.05, 0.35, 0.25, "Harbour Bank", "Home loans from 6.9%"},
    {"Cafe-Display.png", 120, 120, 0.95, 0.75, 0.20, "Corner Cafe", "Breakfast all day"},
    {"Tours-Display.tif", 381, 240, 0.15, 0.50, 0.70, "Sunrise Tours", "Hill stations, 5 nights from 9,999"},
    {"Cinema.png", 251, 300, 0.20, 0.05, 0.25, "Regal Cinema", "Now showing: four premieres"},
    {"Jobs-Classified.jpg", 120, 300, 0.92, 0.92, 0.88, "Situations Vacant", "Drivers, clerks, a cook"},
    {"Strip-Electronics.tif", 864, 100, 0.10, 0.10, 0.10, "MEGA ELECTRONICS",
     "Televisions, phones, laptops - easy payments"},
};

// Paints the background, a border and two centred texts on a cairo surface, then unpacks its
// pixels into tightly packed RGB rows of width * 3 bytes; *stride receives the surface's row
// length.
std::vector<unsigned char> Draw(const Ad& ad, int* stride) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ad.width, ad.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, ad.red, ad.green, ad.blue);
  cairo_paint(cr);
  // The ink contrasts with the background: Jobs (0.92 + 0.92 + 0.88 = 2.72) gets dark ink 0.1,
  // while Cafe (1.90) gets white.
  bool light = ad.red + ad.green + ad.blue > 2.0;
  double ink = light ? 0.1 : 1.0;
  cairo_set_source_rgb(cr, ink, ink, ink);
  cairo_set_line_width(cr, 3);
  // A 3-point frame, inset 4 points from every edge.
  cairo_rectangle(cr, 4, 4, ad.width - 8, ad.height - 8);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // Starts at a third of the height and shrinks by a tenth until the headline fits within 20
  // points of the width or the size falls to 6 or less. The font keeps the last size that was
  // measured; for the 120-point Cafe ad the first try is 40 points.
  double size = ad.height / 3.0;
  cairo_text_extents_t extents;
  do {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, ad.headline, &extents);
    size *= 0.9;
  } while (extents.width > ad.width - 20 && size > 6);
  // Subtracting x_bearing centres the ink rather than the origin. The baselines sit at 45 and 75
  // percent of the height.
  cairo_move_to(cr, (ad.width - extents.width) / 2 - extents.x_bearing, ad.height * 0.45);
  cairo_show_text(cr, ad.headline);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  // The second line starts at an eighth of the height and must fit within 16 points of the width.
  size = ad.height / 8.0;
  do {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, ad.line, &extents);
    size *= 0.9;
  } while (extents.width > ad.width - 16 && size > 5);
  cairo_move_to(cr, (ad.width - extents.width) / 2 - extents.x_bearing, ad.height * 0.75);
  cairo_show_text(cr, ad.line);
  cairo_destroy(cr);
  // Flushing before reading the pixel data makes sure all drawing has reached memory.
  cairo_surface_flush(surface);
  *stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo's RGB24 is one 32-bit word a pixel (0x00RRGGBB); the files want R, G, B bytes.
  std::vector<unsigned char> rgb(static_cast<size_t>(ad.width) * ad.height * 3);
  for (int y = 0; y < ad.height; ++y) {
    for (int x = 0; x < ad.width; ++x) {
      // Reading a whole word and shifting gets the channels whatever the machine's byte order.
      uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * *stride + x * 4);
      unsigned char* out = &rgb[(static_cast<size_t>(y) * ad.width + x) * 3];
      out[0] = (pixel >> 16) & 0xFF, out[1] = (pixel >> 8) & 0xFF, out[2] = pixel & 0xFF;
    }
  }
  cairo_surface_destroy(surface);
  return rgb;
}

// Writes the RGB rows LZW-compressed, 16 rows a strip, tagged 72 dpi. Returns false if the file
// cannot be opened or a row fails.
bool WriteTiff(const std::string& path, const Ad& ad, const std::vector<unsigned char>& rgb) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, ad.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, ad.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, 72.0f);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, 72.0f);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
  bool ok = true;
  // Stops at the first row TIFFWriteScanline rejects with -1; the file is closed either way.
  for (int y = 0; y < ad.height && ok; ++y) {
    ok = TIFFWriteScanline(tif, const_cast<unsigned char*>(&rgb[static_cast<size_t>(y) * ad.width * 3]), y,
                           0) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

// Writes a quality-85 JPEG tagged 72 dpi. Returns false if the file cannot be opened or closing it
// fails.
bool WriteJpeg(const std::string& path, const Ad& ad, const std::vector<unsigned char>& rgb) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = ad.width;
  info.image_height = ad.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  // Set after jpeg_set_defaults, which would reset these fields; unit 1 makes the 72 mean dots per
  // inch.
  info.density_unit = 1;
  info.X_density = info.Y_density = 72;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(info.next_scanline) * ad.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The fclose result also catches write errors that were still buffered.
  return std::fclose(f) == 0;
}

bool WritePng(const std::string& path, const Ad& ad, const std::vector<unsigned char>& rgb) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ad.width, ad.height);
  // Cairo writes PNG only from a surface, so the RGB rows are packed back into a new RGB24
  // surface. It is flushed before its data is written directly.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < ad.height; ++y) {
    for (int x = 0; x < ad.width; ++x) {
      const unsigned char* in = &rgb[(static_cast<size_t>(y) * ad.width + x) * 3];
      *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = (in[0] << 16) | (in[1] << 8) | in[2];
    }
  }
  // Marking the surface dirty makes cairo see the pixels written behind its back.
  cairo_surface_mark_dirty(surface);
  bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

// Compares the last end.size() characters; a text shorter than end never matches.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char help[] =
      "make_ad_pictures: draws the demo newsroom's ad pictures into a folder.\n"
      "\n"
      "  make_ad_pictures OUTPUT_FOLDER\n"
      "  make_ad_pictures --help | --version\n";
  // Exits 0 when AnswerVersionOrHelp returns true.
  if (folio::AnswerVersionOrHelp(argc, argv, "make_ad_pictures", help)) return 0;
  // Exactly one argument, the folder, is allowed; anything else exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_ad_pictures OUTPUT_FOLDER\n");
    return 2;
  }
  // Each ad is drawn and written in turn. The first failure exits with 1 and leaves the files
  // already written.
  for (const Ad& ad : kAds) {
    std::string path = std::string(argv[1]) + "/" + ad.file;
    int stride = 0;
    std::vector<unsigned char> rgb = Draw(ad, &stride);
    bool ok = EndsWith(path, ".tif")   ? WriteTiff(path, ad, rgb)
              : EndsWith(path, ".jpg") ? WriteJpeg(path, ad, rgb)
                                       : WritePng(path, ad, rgb);
    if (!ok) {
      std::fprintf(stderr, "make_ad_pictures: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
