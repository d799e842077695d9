// Pictures of pages for a live view: what changed since the last look (the regions to draw again),
// and a page or a region of it drawn into memory as PNG by the exports' renderer. The pages at the
// scales asked for last are kept (within a memory budget; the one just drawn always), and only the
// regions a change touched are drawn again.
#ifndef FOLIOSET_HOST_RENDER_PAGE_VIEW_H_
#define FOLIOSET_HOST_RENDER_PAGE_VIEW_H_

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/model/document.h"
#include "host/model/workspace.h"
#include "host/render/box_layout.h"
#include "host/text/layout.h"

namespace folio::host::render {

// A region of a page, in page points (origin at the page's top-left).
struct Region {
  int16_t page = 1;
  text::Rect rect;
};

// PNG bytes of an ARGB32 image surface (RGB with alpha, eight bits a channel, unpremultiplied as the
// exports write it), or the part of it at x, y of width by height pixels.
std::string EncodePng(cairo_surface_t* image, int x, int y, int width, int height);

// The size in pixels of a page drawn at a scale, and the scale it is drawn at: the one asked for, or
// the largest within PageView::kMaxPicturePixels; false with a reason for a page or scale out of range.
bool PictureSize(const Document& document, int16_t page, double* scale, int* width, int* height,
                 std::string* error);

// A page of a document drawn whole at a scale as PNG, nothing kept and nothing counted as seen: a
// page shown beside the one in front, which the view's own pictures and changes are not about.
bool RenderWhole(const Document& document, int16_t page, double scale, HostCaches& caches, std::string* png,
                 int* width, int* height, std::string* error, double* drawnScale = nullptr);

class PageView {
 public:
  PageView() = default;
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;
  ~PageView();

  // The regions of this document that changed since the last call (every page of a document not
  // seen last time); null for no document.
  std::vector<Region> changes(const Document* document);

  // Draws a page (1-based), or the part `rect` of it in page points, at a scale (1 = 72 dpi) as PNG.
  // A page whose picture at that scale would have more than kMaxPicturePixels is drawn at the largest
  // scale within them (`drawnScale`, when asked for), which the viewer stretches. False with a reason
  // for a page, scale or region out of range.
  bool render(const Document& document, int16_t page, double scale, const text::Rect* rect,
              HostCaches& caches, std::string* png, int* width, int* height, std::string* error,
              double* drawnScale = nullptr);
  // The scales taken: from a page seen whole on a small screen to 800 % on a screen of four device
  // pixels a point; and the largest page picture drawn (four bytes a pixel), which holds a broadsheet
  // page at 200 % on an ordinary screen.
  static constexpr double kMinScale = 0.05, kMaxScale = 32;
  static constexpr double kMaxPicturePixels = 8e6;
  // Regions drawn again by the last render (for benchmarks and tests), and whole pages drawn.
  size_t regionsRedrawn() const { return regionsRedrawn_; }
  size_t pagesDrawn() const { return pagesDrawn_; }
  // The kept pictures' memory: the least recently used go first beyond this budget, so that a zoom
  // level visited once does not stay (the picture just drawn is kept whatever its size).
  static constexpr size_t kKeptBytes = 16u << 20;
  size_t keptBytes() const;
  size_t keptPictures() const { return rasters_.size(); }
  // Lets go of the pictures of documents no longer open.
  void keepDocuments(const Workspace& workspace);

 private:
  struct Seen {
    FolioBoxRecord record{};
    uint64_t revision = 0;
    std::string picture;
    int16_t page = 1;
    bool isGroup = false;
  };
  struct Raster {
    uint64_t serial = 0;
    int16_t page = 1;
    double scale = 1;
    cairo_surface_t* surface = nullptr;
    std::vector<text::Rect> dirty;
  };
  // Compares the document with what was seen; new regions go to the unreported list and to the
  // pictures kept of the document's pages.
  void update(const Document* document);
  void damage(const Region& region);

  uint64_t serial_ = 0;  // of the document seen last, 0 for none
  int16_t pages_ = 0;
  int32_t pageWidth_ = 0, pageHeight_ = 0;
  std::map<BoxHandle, Seen> seen_;
  std::vector<Region> unreported_;
  std::vector<Raster> rasters_;  // most recently used first
  size_t regionsRedrawn_ = 0, pagesDrawn_ = 0;
};

}  // namespace folio::host::render

#endif  // FOLIOSET_HOST_RENDER_PAGE_VIEW_H_
