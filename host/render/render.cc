/*
 * Draws a document's page with Cairo and turns it into export files. DrawPage paints the page
 * white, clips to it, shifts the document so that the page's origin is at the top, and hands each
 * non-group box near the page to DrawBox. DrawBox fills the box's shape, clips to it, draws its
 * picture or laid-out text and strokes its frame. PageFileBytes draws into an image surface for
 * PNG or 8-bit BMP, or into a PDF or EPS stream, and collects the bytes in one string.
 * ExportPageAt and ExportPage write those bytes to a file. Pictures and text layouts come through
 * the caller's HostCaches.
 */
#include "host/render/render.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "host/files/windows_file.h"
#include "host/pictures/picture_file.h"
#include "platform/control.h"
#include "sdk/fixed.h"

namespace folio::host::render {
namespace {

void SetColour(cairo_t* cr, const text::Colours& colours, int32_t id, int32_t shade) {
  const text::Colour* c = colours.byId(id);
  // The shade mixes the colour with white. At shade 50, red (1,0,0) becomes (1,0.5,0.5). An id
  // with no colour mixes from black, giving greys.
  double s = std::clamp(shade, 0, 100) / 100.0;
  double r = c ? c->red : 0, g = c ? c->green : 0, b = c ? c->blue : 0;
  cairo_set_source_rgb(cr, 1 - s * (1 - r), 1 - s * (1 - g), 1 - s * (1 - b));
}

void ShapePath(cairo_t* cr, int32_t shape, double top, double left, double bottom, double right) {
  double w = right - left, h = bottom - top;
  if (shape == kShapeOval) {
    cairo_save(cr);
    cairo_translate(cr, left + w / 2, top + h / 2);
    // The floor of 0.01 keeps the scale from being zero for a flat box, because a zero scale would
    // make the matrix singular.
    cairo_scale(cr, std::max(w / 2, 0.01), std::max(h / 2, 0.01));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  } else if (shape == kShapeRoundedRectangle) {
    // The corner radius is an eighth of the shorter side; an 80 by 40 box gets radius 5.
    double r = std::min(w, h) / 8;
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - r, top + r, r, -M_PI / 2, 0);
    cairo_arc(cr, right - r, bottom - r, r, 0, M_PI / 2);
    cairo_arc(cr, left + r, bottom - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, left + r, top + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
  } else {
    // Any other shape value, not only rectangle, is drawn as a rectangle.
    cairo_rectangle(cr, left, top, w, h);
  }
}

// Device pixels one picture pixel covers when drawn at (sx, sy) points per pixel. Page files (PDF, EPS)
// keep the pixels they are given, so for them pictures are decoded for printing at 300 dots an inch.
double DevicePixelsPerPicturePixel(cairo_t* cr, double sx, double sy) {
  double xx = sx, xy = 0, yx = 0, yy = sy;
  cairo_user_to_device_distance(cr, &xx, &xy);
  cairo_user_to_device_distance(cr, &yx, &yy);
  // Both pixel axes are mapped through the current matrix, and the shorter device length is taken.
  // For example, a 144 dpi picture at 100 % on a view scaled 2 gives 0.5 points per pixel, which
  // is 1 device pixel.
  double pixels = std::min(std::hypot(xx, xy), std::hypot(yx, yy));
  if (cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) pixels *= 300.0 / 72.0;
  return pixels;
}

void DrawPicture(cairo_t* cr, HostCaches& caches, const Box& box, double top, double left) {
  const FolioBoxRecord& r = box.record;
  const std::string& path = box.picture.resolvedPath.empty() ? box.picture.path : box.picture.resolvedPath;
  double scaleX = r.pictureScaleX ? Fixed::toPoints(r.pictureScaleX) : 1.0;
  // A stored scale of 0 counts as 100 %.
  double scaleY = r.pictureScaleY ? Fixed::toPoints(r.pictureScaleY) : 1.0;
  // The file's header gives its points per pixel, and so the resolution to decode it at.
  std::shared_ptr<const pictures::PictureImage> header = caches.pictures.get(path, nullptr, 0);
  if (!header) return;
  int32_t reduction = pictures::ReductionFor(
      DevicePixelsPerPicturePixel(cr, scaleX * 72.0 / header->dpiX, scaleY * 72.0 / header->dpiY));
  std::shared_ptr<const pictures::PictureImage> image = caches.pictures.get(path, nullptr, reduction);
  if (!image) return;
  // Points per decoded pixel: the file's pixels per point are multiplied by fileWidth / width, so
  // a 2000-pixel-wide file decoded at 500 pixels draws each pixel four times as wide.
  double sx = scaleX * 72.0 / image->dpiX * image->fileWidth / image->width;
  double sy = scaleY * 72.0 / image->dpiY * image->fileHeight / image->height;
  cairo_save(cr);
  // The picture's offset is taken from the box's top-left corner, not from the page.
  cairo_translate(cr, left + Fixed::toPoints(r.pictureOffsetX), top + Fixed::toPoints(r.pictureOffsetY));
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, image->surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

void DrawText(cairo_t* cr, HostCaches& caches, const Document& document, const Box& box) {
  std::shared_ptr<const text::TextLayout> layout = LayoutOfBox(caches, document, box);
  for (const text::LaidLine& line : layout->lines) {
    PangoLayoutLine* pl = pango_layout_get_line_readonly(line.layout.get(), line.layoutLine);
    if (pl == nullptr) continue;
    cairo_save(cr);
    // Line origins are used as given, with no shift by the box, so the text is drawn in the same
    // document coordinates as the box.
    cairo_translate(cr, line.originX, line.baseline);
    cairo_scale(cr, line.horizontalScale, 1.0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout_line(cr, pl);
    cairo_restore(cr);
  }
}

void DrawBox(cairo_t* cr, HostCaches& caches, const Document& document, const Box& box) {
  const FolioBoxRecord& r = box.record;
  const text::Colours& colours = document.colours();
  double frame = std::max(0.0, Fixed::toPoints(r.frameWidth));
  if (r.shape == kShapeLine) {
    // A line is stroked from its stored first corner to its second, without sorting them, so its
    // direction is kept.
    cairo_move_to(cr, Fixed::toPoints(r.left), Fixed::toPoints(r.top));
    cairo_line_to(cr, Fixed::toPoints(r.right), Fixed::toPoints(r.bottom));
    // A line with no frame width is still drawn, as a 0.25 point stroke.
    cairo_set_line_width(cr, frame > 0 ? frame : 0.25);
    SetColour(cr, colours, r.frameColour ? r.frameColour : 2, r.frameShade);
    cairo_stroke(cr);
    return;
  }
  double top = Fixed::toPoints(std::min(r.top, r.bottom)),
         bottom = Fixed::toPoints(std::max(r.top, r.bottom));
  double left = Fixed::toPoints(std::min(r.left, r.right)),
         right = Fixed::toPoints(std::max(r.left, r.right));
  cairo_save(cr);
  ShapePath(cr, r.shape, top, left, bottom, right);
  if (r.backgroundColour != 0) {
    SetColour(cr, colours, r.backgroundColour, r.backgroundShade);
    cairo_fill_preserve(cr);
  }
  // The clip keeps the picture and text inside the shape. The restore below lifts it before the
  // frame is stroked.
  cairo_clip(cr);
  if (r.content == kContentPicture && !box.picture.empty()) DrawPicture(cr, caches, box, top, left);
  if (r.content == kContentText) DrawText(cr, caches, document, box);
  cairo_restore(cr);
  if (frame > 0) {
    // The path is inset by half the frame, so the stroke lies inside the box's bounds.
    ShapePath(cr, r.shape, top + frame / 2, left + frame / 2, bottom - frame / 2, right - frame / 2);
    cairo_set_line_width(cr, frame);
    SetColour(cr, colours, r.frameColour ? r.frameColour : 2, r.frameShade);
    cairo_stroke(cr);
  }
}

// Cairo's writers append to a string: a page file is made in memory and written in one piece.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PngBytes(cairo_surface_t* image, std::string* bytes) {
  bytes->clear();
  // This is Cairo's own PNG writer, whose pixels EncodePng in the page view matches.
  return cairo_surface_write_to_png_stream(image, AppendTo, bytes) == CAIRO_STATUS_SUCCESS;
}

void DrawPage(cairo_t* cr, const Document& document, int16_t page, HostCaches& caches) {
  double width = Fixed::toPoints(document.pageWidth()), height = Fixed::toPoints(document.pageHeight());
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  double originY = Fixed::toPoints(document.pageOriginY(page));
  // Pages share one vertical document space; this shift puts the page's origin at the picture's
  // top.
  cairo_translate(cr, 0, -originY);
  for (const auto& box : document.boxes()) {
    if (box->isGroup) continue;
    const FolioBoxRecord& r = box->record;
    double top = Fixed::toPoints(std::min(r.top, r.bottom)),
           bottom = Fixed::toPoints(std::max(r.top, r.bottom));
    // Boxes more than 10 points above or below the page are skipped. Those nearer are drawn, and
    // the page clip cuts off what lies outside.
    if (bottom < originY - 10 || top > originY + height + 10) continue;
    cairo_save(cr);
    DrawBox(cr, caches, document, *box);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

const std::array<uint32_t, 256>& Bmp8Palette() {
  static const std::array<uint32_t, 256> palette = [] {
    std::array<uint32_t, 256> p{};
    int i = 0;
    // The colour cube has 6 × 7 × 6 = 252 entries, with 7 green levels (0, 43, 85, 128, 170, 213,
    // 255), and 4 greys fill the table to 256. Entry i is r × 42 + g × 6 + b.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 7; ++g)
        for (int b = 0; b < 6; ++b) {
          uint32_t R = r * 51, G = static_cast<uint32_t>(std::lround(g * 255.0 / 6)), B = b * 51;
          p[i++] = R << 16 | G << 8 | B;
        }
    for (uint32_t grey : {0x40u, 0x80u, 0xC0u, 0xE0u}) p[i++] = grey << 16 | grey << 8 | grey;
    return p;
  }();
  return palette;
}

uint8_t NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue) {
  // Nearest by squared distance, looked up at 5 bits a channel.
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(32768);
    const auto& p = Bmp8Palette();
    // The key holds 5 bits for each channel, 32768 in all. Each key is spread back to 0..255 and
    // matched once, using a weighted distance in which green counts most and blue least.
    for (int key = 0; key < 32768; ++key) {
      int r = ((key >> 10) & 31) * 255 / 31, g = ((key >> 5) & 31) * 255 / 31, b = (key & 31) * 255 / 31;
      int best = 0;
      long bestD = 1L << 40;
      for (int i = 0; i < 256; ++i) {
        int dr = r - static_cast<int>(p[i] >> 16 & 255), dg = g - static_cast<int>(p[i] >> 8 & 255),
            db = b - static_cast<int>(p[i] & 255);
        long d = 3L * dr * dr + 4L * dg * dg + 2L * db * db;
        if (d < bestD) bestD = d, best = i;
      }
      t[key] = static_cast<uint8_t>(best);
    }
    return t;
  }();
  // Lookup drops each channel's low 3 bits; pure red (255,0,0) finds entry 210, which is exact.
  return table[(red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3)];
}

std::vector<uint8_t> EncodeBmp8(cairo_surface_t* image, int32_t pixelsPerMetre) {
  cairo_surface_flush(image);
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  // Each BMP row is padded to four bytes, so a width of 10 gives rowSize 12. Pixel data starts
  // after the 14-byte file header, the 40-byte info header and a palette of 256 four-byte entries.
  uint32_t rowSize = (static_cast<uint32_t>(w) + 3) & ~3u;
  uint32_t offset = 14 + 40 + 256 * 4;
  uint32_t fileSize = offset + rowSize * h;
  std::vector<uint8_t> out;
  out.reserve(fileSize);
  auto u16 = [&](uint32_t v) { out.push_back(v & 255), out.push_back(v >> 8 & 255); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  out.push_back('B'), out.push_back('M');
  u32(fileSize), u32(0), u32(offset);
  // A positive height marks rows stored bottom-up, which is why the loop below runs from the last
  // row to the first.
  u32(40), u32(w), u32(h), u16(1), u16(8), u32(0), u32(rowSize * h);
  u32(pixelsPerMetre), u32(pixelsPerMetre), u32(256), u32(256);
  for (uint32_t c : Bmp8Palette()) {
    // Palette entries are written as blue, green, red, then a zero byte.
    out.push_back(c & 255), out.push_back(c >> 8 & 255), out.push_back(c >> 16 & 255), out.push_back(0);
  }
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      // Premultiplied: composite over white.
      uint32_t a = p >> 24, r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
      if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24) a = 255;
      // Adding 255 − a to a premultiplied channel puts it over white; a fully transparent pixel
      // comes out white. The min then clamps each channel to 255.
      r += 255 - a, g += 255 - a, b += 255 - a;
      out.push_back(NearestPaletteIndex(std::min(r, 255u), std::min(g, 255u), std::min(b, 255u)));
    }
    for (uint32_t pad = w; pad < rowSize; ++pad) out.push_back(0);
  }
  return out;
}

bool PageFileBytes(const Document& document, int16_t page, int32_t kind, double scale, HostCaches& caches,
                   std::string* bytes, std::string* error, const text::Rect* region) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  bytes->clear();
  if (page < 1 || page > document.pageCount()) return *error = "no page " + std::to_string(page), false;
  // Written negated so that a NaN scale is refused too.
  if (!(scale > 0.001 && scale < 100)) return *error = "scale out of range", false;
  text::Rect area{0, 0, Fixed::toPoints(document.pageHeight()), Fixed::toPoints(document.pageWidth())};
  // A given region is not cut to the page, so parts of it outside the page stay clear.
  if (region != nullptr) area = *region;
  // Both sides are at least one unit, so even a flat region yields a picture or page.
  double w = std::max(1.0, (area.right - area.left) * scale),
         h = std::max(1.0, (area.bottom - area.top) * scale);
  auto draw = [&](cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // Scaling first and then translating by the region's corner puts that corner at the file's
    // origin, in scaled units.
    cairo_translate(cr, -area.left, -area.top);
    DrawPage(cr, document, page, caches);
    cairo_destroy(cr);
  };
  if (kind == kExportPng || kind == kExportBmp8) {
    int pw = static_cast<int>(std::ceil(w - 1e-6)), ph = static_cast<int>(std::ceil(h - 1e-6));
    // Image kinds stop at 400 million pixels before any memory is taken.
    if (static_cast<double>(pw) * ph > 400e6) return *error = "picture of the page too large", false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return *error = "out of memory for the page picture", false;
    }
    draw(surface);
    bool ok = true;
    if (kind == kExportPng) {
      ok = PngBytes(surface, bytes);
    } else {
      // Pixels per metre follow from 72 × scale dots per inch; scale 1 gives 72 / 0.0254, which
      // rounds to 2835.
      std::vector<uint8_t> bmp = EncodeBmp8(surface, static_cast<int32_t>(std::lround(72 * scale / 0.0254)));
      bytes->assign(bmp.begin(), bmp.end());
    }
    cairo_surface_destroy(surface);
    if (!ok) return *error = "the page picture could not be encoded", false;
    return true;
  }
  cairo_surface_t* surface = nullptr;
  if (kind == kExportPdf) {
    // PDF and EPS pages take their size in points, here the region's size at the scale.
    surface = cairo_pdf_surface_create_for_stream(AppendTo, bytes, w, h);
  } else if (kind == kExportEps) {
    surface = cairo_ps_surface_create_for_stream(AppendTo, bytes, w, h);
    cairo_ps_surface_set_eps(surface, 1);
  } else {
    return *error = "unknown export kind " + std::to_string(kind), false;
  }
  draw(surface);
  // Finishing makes the surface hand its remaining output to AppendTo and settles its status
  // before the check.
  cairo_surface_finish(surface);
  bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) return *error = "the page could not be drawn to its file", false;
  return true;
}

bool ExportPageAt(const Document& document, int16_t page, int32_t kind, const std::string& windowsPath,
                  double scale, HostCaches& caches, std::string* error, const text::Rect* region) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (windowsPath.empty()) return *error = "no file name to write", false;
  std::string bytes;
  // The bytes are made in full first, so nothing is written when drawing or encoding fails.
  return PageFileBytes(document, page, kind, scale, caches, &bytes, error, region) &&
         ReplaceFileAt(windowsPath, bytes, error);
}

bool ExportPage(const Document& document, int16_t page, int32_t kind, const std::string& linuxPath,
                double scale, HostCaches& caches, std::string* error, const text::Rect* region) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  // A trailing slash names a folder, not a file, so it is refused like an empty path.
  if (linuxPath.empty() || linuxPath.back() == '/') return *error = "no file name to write", false;
  std::string bytes;
  if (!PageFileBytes(document, page, kind, scale, caches, &bytes, error, region)) return false;
  // A Linux path outside the workstation's drives (tests, tools): the folder is the caller's, the
  // file is replaced through an unguessable temporary, and a link at its name is replaced.
  const DWORD failed = platform::ReplaceLinuxFile(linuxPath, bytes);
  if (failed != ERROR_SUCCESS)
    return *error = "cannot write " + linuxPath + ": " + platform::FileErrorText(failed), false;
  return true;
}

}  // namespace folio::host::render
