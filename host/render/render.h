// Drawing document pages with Cairo and writing them as PNG, PDF, EPS or 8-bit indexed BMP.
#ifndef FOLIOSET_HOST_RENDER_RENDER_H_
#define FOLIOSET_HOST_RENDER_RENDER_H_

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/model/document.h"
#include "host/render/box_layout.h"
#include "host/text/layout.h"

namespace folio::host::render {

// Draws a page (1-based) in page points, origin at the page's top-left: white paper, then the boxes in
// host order (background, picture or text, frame; lines as strokes).
void DrawPage(cairo_t* cr, const Document& document, int16_t page, HostCaches& caches);

// A page, or the part `region` of it (page points; null for the whole page), at a scale (1.0 = 72
// dpi) as the bytes of a kExportPng, kExportPdf, kExportEps or kExportBmp8 file. Returns false with a
// message when the page, the scale or the kind is wrong.
bool PageFileBytes(const Document& document, int16_t page, int32_t kind, double scale, HostCaches& caches,
                   std::string* bytes, std::string* error, const text::Rect* region = nullptr);
// The host's export: that file at a Windows path under the workstation's drives, replaced whole
// without following a link (host/files/windows_file.h).
bool ExportPageAt(const Document& document, int16_t page, int32_t kind, const std::string& windowsPath,
                  double scale, HostCaches& caches, std::string* error, const text::Rect* region = nullptr);
// That file at a Linux path outside the drives (tests, tools): its folder taken as given, the file
// replaced whole (platform/control.h ReplaceFileBelow).
bool ExportPage(const Document& document, int16_t page, int32_t kind, const std::string& linuxPath, double scale,
                HostCaches& caches, std::string* error, const text::Rect* region = nullptr);

// An image surface as the bytes of a PNG file, made in memory so that the file can be written whole.
bool PngBytes(cairo_surface_t* image, std::string* bytes);

// The fixed palette of 8-bit bitmaps, as 0x00RRGGBB: a 6 x 7 x 6 colour cube (red, green, blue levels)
// followed by four greys.
const std::array<uint32_t, 256>& Bmp8Palette();
// Index of the palette colour nearest to an RGB colour.
uint8_t NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue);
// An 8-bit indexed Windows bitmap of an ARGB32/RGB24 image surface; ppm is pixels per metre.
std::vector<uint8_t> EncodeBmp8(cairo_surface_t* image, int32_t pixelsPerMetre);

}  // namespace folio::host::render

#endif  // FOLIOSET_HOST_RENDER_RENDER_H_
