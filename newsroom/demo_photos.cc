// Draws the demo newsroom's photographs (the bridge, the council chamber, the stadium, the market, the ferry, the hospital)
// as PNG, JPEG and TIFF files: demo_photos OUTPUT_FOLDER. Sizes are in points at 72 dpi, the size
// the story pictures are flown at.
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sdk/version.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <tiffio.h>

namespace {

// One picture: a file name whose last three letters pick the format, a size in points, and the
// function that draws it at that size.
struct Photo {
  const char* name;
  int width, height;
  void (*draw)(cairo_t*, int, int);
};

// Fills the whole picture with a vertical gradient from the given colour at the top to a fixed
// pale colour at the bottom; later shapes are drawn over it.
void Sky(cairo_t* cr, int w, int h, double r, double g, double b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, r, g, b);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.93, 0.88);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Layers are drawn back to front: sky, then the harbour from 62 percent of the height down, then
// towers, cables, deck and glints.
void Bridge(cairo_t* cr, int w, int h) {
  Sky(cr, w, h, 0.45, 0.62, 0.85);
  cairo_set_source_rgb(cr, 0.18, 0.35, 0.5);  // the harbour
  cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.25, 0.22, 0.2);
  for (double x : {0.22, 0.78}) {  // the towers
    // Each tower is 16 points wide, centred on 22 or 78 percent of the width, and reaches from 18
    // to 68 percent of the height.
    cairo_rectangle(cr, w * x - 8, h * 0.18, 16, h * 0.5);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 0, h * 0.5);  // the cables
  // Three curves meet at the tower tops at 0.2h. The outer spans rise from the edges at half
  // height, and the middle span sags between the towers.
  cairo_curve_to(cr, w * 0.1, h * 0.3, w * 0.18, h * 0.2, w * 0.22, h * 0.2);
  cairo_curve_to(cr, w * 0.4, h * 0.48, w * 0.6, h * 0.48, w * 0.78, h * 0.2);
  cairo_curve_to(cr, w * 0.84, h * 0.2, w * 0.9, h * 0.3, w, h * 0.5);
  cairo_stroke(cr);
  // The deck crosses at 52 percent of the height, 7 points thick, drawn over the towers.
  cairo_rectangle(cr, 0, h * 0.52, w, 7);  // the deck
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);  // light on the water
  for (int i = 0; i < 12; ++i) {
    // x steps by 37 modulo the width. At width 269 the twelve glints start at 0, 37, ... 259, then
    // wrap to 27, 64, 101 and 138. y cycles through five rows from 70 to 78 percent.
    cairo_rectangle(cr, (i * 37) % w, h * (0.7 + 0.02 * (i % 5)), 24, 2);
    cairo_fill(cr);
  }
}

void Chamber(cairo_t* cr, int w, int h) {
  cairo_set_source_rgb(cr, 0.55, 0.42, 0.3);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.35, 0.24, 0.16);  // the benches, row on row
  for (int row = 0; row < 5; ++row) {
    double y = h * (0.45 + row * 0.11);
    // Five arcs share a centre 1.4h below the top. Each radius puts its arc's highest point at y -
    // 0.45h, so row 0 peaks at the top edge and each later row 0.11h lower. The angles 1.15π to
    // 1.85π span 0.35π either side of straight up.
    cairo_arc(cr, w / 2.0, h * 1.4, h * 1.4 - y + h * 0.45, M_PI * 1.15, M_PI * 1.85);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 0.85, 0.8, 0.6);  // the chair's desk
  cairo_rectangle(cr, w * 0.4, h * 0.15, w * 0.2, h * 0.15);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);  // councillors
  for (int i = 0; i < 18; ++i) {
    // Eighteen 5-point heads, spaced 0.045w apart from 0.1w, staggered over four rows by i % 4.
    cairo_arc(cr, w * (0.1 + 0.045 * i), h * (0.5 + 0.08 * (i % 4)), 5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void Stadium(cairo_t* cr, int w, int h) {
  Sky(cr, w, h, 0.3, 0.45, 0.75);
  cairo_set_source_rgb(cr, 0.2, 0.55, 0.25);  // the pitch
  // The pitch fills the lower 45 percent. The stand, drawn later, takes the band from 30 to 55
  // percent, just above it.
  cairo_rectangle(cr, 0, h * 0.55, w, h * 0.45);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, w / 2.0, h * 0.55);
  cairo_line_to(cr, w / 2.0, h);
  cairo_stroke(cr);
  // Each stroke clears the path, so the centre circle (radius 0.12h around 0.78h) starts fresh and
  // is not joined to the halfway line.
  cairo_arc(cr, w / 2.0, h * 0.78, h * 0.12, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.62);  // the stand
  cairo_rectangle(cr, 0, h * 0.3, w, h * 0.25);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);  // a player in red
  cairo_arc(cr, w * 0.6, h * 0.7, 6, 0, 2 * M_PI);
  cairo_fill(cr);
}

void Market(cairo_t* cr, int w, int h) {
  Sky(cr, w, h, 0.95, 0.75, 0.45);
  const double colours[][3] = {{0.85, 0.2, 0.2}, {0.95, 0.7, 0.1}, {0.2, 0.5, 0.8}, {0.3, 0.7, 0.3}};
  // Six stalls, each a sixth of the width, each an awning triangle peaking at the stall's centre
  // at 0.3h over a booth inset 4 points a side. The colours cycle through four, so stalls 4 and 5
  // repeat the first two.
  for (int i = 0; i < 6; ++i) {  // awnings of the stalls
    const double* c = colours[i % 4];
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    double x = w * i / 6.0;
    cairo_move_to(cr, x, h * 0.45);
    cairo_line_to(cr, x + w / 12.0, h * 0.3);
    cairo_line_to(cr, x + w / 6.0, h * 0.45);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.45, 0.3, 0.2);
    cairo_rectangle(cr, x + 4, h * 0.45, w / 6.0 - 8, h * 0.3);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_rectangle(cr, 0, h * 0.75, w, h * 0.25);
  cairo_fill(cr);
}

void Ferry(cairo_t* cr, int w, int h) {
  Sky(cr, w, h, 0.12, 0.14, 0.3);  // the evening
  cairo_set_source_rgb(cr, 0.08, 0.16, 0.28);  // the sound
  cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.15, 0.18, 0.2);  // an island on the horizon
  cairo_move_to(cr, w * 0.55, h * 0.6);
  // Filling closes the curve with a straight edge along the horizon at 0.6h.
  cairo_curve_to(cr, w * 0.65, h * 0.45, w * 0.85, h * 0.48, w * 0.98, h * 0.6);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.9, 0.9, 0.88);  // the hull and the deckhouse
  // The hull narrows from 0.1–0.5w at 0.56h to 0.14–0.46w at 0.66h. That runs below the 0.6h
  // horizon, so the ferry sits in the water.
  cairo_move_to(cr, w * 0.1, h * 0.56);
  cairo_line_to(cr, w * 0.5, h * 0.56);
  cairo_line_to(cr, w * 0.46, h * 0.66);
  cairo_line_to(cr, w * 0.14, h * 0.66);
  cairo_fill(cr);
  cairo_rectangle(cr, w * 0.2, h * 0.46, w * 0.2, h * 0.1);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.95, 0.8, 0.3);  // lit windows
  for (int i = 0; i < 6; ++i) {
    // Six windows, 0.03w apart from 0.215w, end at 0.381w, inside the deckhouse's span of 0.2w to
    // 0.4w.
    cairo_rectangle(cr, w * (0.215 + 0.03 * i), h * 0.49, w * 0.016, h * 0.03);
    cairo_fill(cr);
  }
  cairo_set_source_rgba(cr, 0.95, 0.8, 0.3, 0.4);  // their light on the water
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, w * (0.15 + 0.04 * i), h * (0.7 + 0.025 * (i % 4)), w * 0.03, 2);
    cairo_fill(cr);
  }
}

void Hospital(cairo_t* cr, int w, int h) {
  Sky(cr, w, h, 0.55, 0.7, 0.9);
  cairo_set_source_rgb(cr, 0.85, 0.84, 0.8);  // the new wing
  cairo_rectangle(cr, w * 0.08, h * 0.25, w * 0.84, h * 0.6);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.45, 0.6);  // its windows, floor by floor
  for (int floor = 0; floor < 4; ++floor) {
    for (int i = 0; i < 9; ++i) {
      // Nine windows a floor, 0.087w apart from 0.12w; the last ends at 0.866w, inside the wing's
      // edge at 0.92w. The four floors start at 0.3h and end at 0.73h.
      cairo_rectangle(cr, w * (0.12 + 0.087 * i), h * (0.3 + 0.12 * floor), w * 0.05, h * 0.07);
      cairo_fill(cr);
    }
  }
  cairo_set_source_rgb(cr, 0.8, 0.1, 0.12);  // the sign over the entrance
  cairo_rectangle(cr, w * 0.47, h * 0.08, w * 0.06, h * 0.14);
  // The two rectangles make a cross and are filled together in one path.
  cairo_rectangle(cr, w * 0.44, h * 0.12, w * 0.12, h * 0.06);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.35, 0.36, 0.35);  // the forecourt
  cairo_rectangle(cr, 0, h * 0.85, w, h * 0.15);
  cairo_fill(cr);
}

// The surface's pixels as 8-bit RGB rows.
std::vector<unsigned char> Rgb(cairo_surface_t* s, int w, int h) {
  // The surface must be flushed first, as main does. Rows come out tightly packed at w * 3 bytes,
  // whatever the stride.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t px = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
      unsigned char* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = (px >> 16) & 0xFF;
      out[1] = (px >> 8) & 0xFF;
      out[2] = px & 0xFF;
    }
  }
  return rgb;
}

// Quality 90; the density fields stay as jpeg_set_defaults left them. Returns false if the file
// cannot be opened or closing it fails.
bool WriteJpeg(const std::string& path, const std::vector<unsigned char>& rgb, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(c.next_scanline) * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

// Sets no compression or resolution tags, so libtiff's defaults apply. Stops at the first rejected
// row and closes the file either way.
bool WriteTiff(const std::string& path, const std::vector<unsigned char>& rgb, int w, int h) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  if (t == nullptr) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
  bool ok = true;
  for (int y = 0; y < h && ok; ++y)
    ok = TIFFWriteScanline(t, const_cast<unsigned char*>(&rgb[static_cast<size_t>(y) * w * 3]), y, 0) >= 0;
  TIFFClose(t);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const char help[] =
      "demo_photos: draws the demo newsroom's photographs (PNG, JPEG and TIFF) into a folder.\n"
      "\n"
      "  demo_photos OUTPUT_FOLDER\n"
      "  demo_photos --help | --version\n";
  // Exits 0 when AnswerVersionOrHelp returns true; otherwise exactly one argument, the folder, is
  // required, or the program exits with 2.
  if (folio::AnswerVersionOrHelp(argc, argv, "demo_photos", help)) return 0;
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_photos OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const Photo photos[] = {
      {"bridge.jpg", 269, 200, Bridge},
      {"chamber.tif", 269, 180, Chamber},
      {"stadium.png", 269, 170, Stadium},
      {"market.jpg", 129, 110, Market},
      {"ferry.png", 318, 180, Ferry},
      {"hospital.tif", 208, 170, Hospital},
  };
  for (const Photo& p : photos) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
    cairo_t* cr = cairo_create(s);
    p.draw(cr, p.width, p.height);
    cairo_destroy(cr);
    // Flushing makes the pixel data complete for the PNG writer and for Rgb.
    cairo_surface_flush(s);
    std::string path = folder + "/" + p.name;
    // The last three characters decide the writer. png is written straight from the surface; jpg
    // and anything else are converted to RGB rows first, and anything other than jpg goes to TIFF.
    std::string ext = path.substr(path.size() - 3);
    bool ok = ext == "png"   ? cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS
              : ext == "jpg" ? WriteJpeg(path, Rgb(s, p.width, p.height), p.width, p.height)
                             : WriteTiff(path, Rgb(s, p.width, p.height), p.width, p.height);
    // The surface is freed before the result is checked, so it is released on both the success and
    // the failure path.
    cairo_surface_destroy(s);
    if (!ok) {
      std::fprintf(stderr, "demo_photos: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
