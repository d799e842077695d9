/*
 * Tracks a document's boxes between looks to find the page regions a change touched, and keeps
 * drawn page pictures so that only those regions are drawn again. update compares each box's
 * record, text revision, picture paths and page with what it saw last. Each difference becomes a
 * padded region that goes both to the unreported list, which changes drains and merges, and to the
 * dirty lists of kept pictures of the same document serial. render sizes the picture with
 * PictureSize, runs update, then finds or makes the kept picture for that page and scale. It
 * redraws that picture's dirty regions with DrawPage and encodes the part asked for with
 * EncodePng. A new serial, page count or page size starts over with every page whole.
 */
#include "host/render/page_view.h"

#include <malloc.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/render/render.h"
#include "sdk/fixed.h"

namespace folio::host::render {

namespace {

// Kept pictures of pages (a few pages at a few scales).
constexpr size_t kRasters = 6;

// The comparisons are strict, so rectangles that only share an edge do not overlap and stay
// separate regions.
bool Overlaps(const text::Rect& a, const text::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A box's bounds on its page, grown by half its frame and a point for smoothing.
Region RegionOf(const Document& d, const FolioBoxRecord& r, int16_t page) {
  // For example, a 2 point frame grows the bounds by 2.5 points on each side.
  double grow = Fixed::toPoints(r.frameWidth) / 2 + 1.5;
  // Subtracting the page's origin turns document coordinates into the page's own points, matching
  // the translation DrawPage applies.
  double origin = Fixed::toPoints(d.pageOriginY(page));
  return {page,
          {Fixed::toPoints(std::min(r.top, r.bottom)) - origin - grow,
           Fixed::toPoints(std::min(r.left, r.right)) - grow,
           Fixed::toPoints(std::max(r.top, r.bottom)) - origin + grow,
           Fixed::toPoints(std::max(r.left, r.right)) + grow}};
}

// This is the libpng write callback; its io pointer is the output string that EncodePng hands to
// png_set_write_fn.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::string EncodePng(cairo_surface_t* image, int x, int y, int width, int height) {
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  // When either libpng structure cannot be made, nothing is written and the empty string comes
  // back, which callers test as failure.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * 4);
  // libpng reports errors by jumping back here. The partial output is dropped and an empty string
  // is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &out, WriteToString, nullptr);
  // A screen picture is sent once and shown at once: fast compression beats small. A page is
  // mostly paper, which the left-neighbour filter turns into runs of zeros that run-length coding
  // packs well in a fraction of deflate's time.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  // This reserves a guess of a quarter byte per pixel to spare regrowth; the output may still grow
  // past it.
  out.reserve(static_cast<size_t>(width) * height / 4);
  for (int r = 0; r < height; ++r) {
    // This is row y + r of the surface, x pixels in. The stride may be wider than four bytes times
    // the surface width.
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y + r) * stride) + x;
    for (int c = 0; c < width; ++c) {
      // Premultiplied ARGB to straight RGBA, rounded as Cairo's own PNG writer does, so that the
      // picture equals the export's pixel for pixel (the page's last column and row are partly
      // covered when its size in pixels is not whole).
      const uint32_t p = pixels[c];
      // Cairo's ARGB32 pixel is a native 32-bit word with alpha in the top byte. Shifts of 16, 8
      // and 0 then give red, green and blue.
      const uint32_t a = p >> 24;
      png_byte* px = &row[static_cast<size_t>(c) * 4];
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = p >> (16 - 8 * k) & 255;
        // Adding half of a before dividing rounds to nearest: a = 128 and v = 64 give (16320 + 64)
        // / 128 = 128. Fully transparent pixels become 0 instead of dividing by zero.
        px[k] = static_cast<png_byte>(a == 0 ? 0 : (v * 255 + a / 2) / a);
      }
      px[3] = static_cast<png_byte>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

PageView::~PageView() {
  for (Raster& r : rasters_) cairo_surface_destroy(r.surface);
}

// Every damage is reported to changes. Only kept pictures of the document seen last (serial_) and
// of the same page get it as a dirty rectangle.
void PageView::damage(const Region& region) {
  unreported_.push_back(region);
  for (Raster& r : rasters_) {
    if (r.serial == serial_ && r.page == region.page) r.dirty.push_back(region.rect);
  }
}

void PageView::update(const Document* document) {
  // A null document forgets the boxes seen and sets serial_ to 0, so the next document is fresh.
  // Regions not yet reported are kept.
  if (document == nullptr) {
    serial_ = 0, seen_.clear();
    return;
  }
  const bool fresh = document->serial() != serial_ || document->pageCount() != pages_ ||
                     document->pageWidth() != pageWidth_ || document->pageHeight() != pageHeight_;
  std::map<BoxHandle, Seen> now;
  std::vector<Region> changed;
  for (const auto& b : document->boxes()) {
    // The picture is compared as both paths joined, so a change in either of them counts as a
    // change.
    Seen s{b->record, b->story.revision(), b->picture.resolvedPath + "|" + b->picture.path, b->page,
           b->isGroup};
    auto before = seen_.find(b->handle);
    // A fresh look skips per-box regions because every page is damaged whole below. Groups are
    // skipped because their member boxes carry their own records and are drawn themselves.
    if (!fresh && !b->isGroup) {
      if (before == seen_.end()) {
        changed.push_back(RegionOf(*document, s.record, s.page));
      } else if (std::memcmp(&before->second.record, &s.record, sizeof s.record) != 0 ||
                 before->second.revision != s.revision || before->second.picture != s.picture ||
                 before->second.page != s.page) {
        // For a changed box, its old place must be redrawn without it and its new place with it.
        // memcmp compares the whole record byte for byte.
        changed.push_back(RegionOf(*document, before->second.record, before->second.page));
        changed.push_back(RegionOf(*document, s.record, s.page));
      }
    }
    // Erasing each matched entry leaves in seen_ only the boxes that have left the document.
    if (before != seen_.end()) seen_.erase(before);
    now.emplace(b->handle, std::move(s));
  }
  if (!fresh) {
    for (const auto& [handle, s] : seen_) {
      if (!s.isGroup) changed.push_back(RegionOf(*document, s.record, s.page));  // gone
    }
    // Text that runs around a changed box may flow anew anywhere in its own box.
    const size_t direct = changed.size();
    for (const auto& b : document->boxes()) {
      if (b->isGroup || b->record.content != kContentText) continue;
      Region own = RegionOf(*document, b->record, b->page);
      for (size_t i = 0; i < direct; ++i) {
        if (changed[i].page == own.page && Overlaps(changed[i].rect, own.rect)) {
          changed.push_back(own);
          break;
        }
      }
    }
  }
  seen_ = std::move(now);
  // A fresh look drops the regions left from before and damages every page whole. serial_ is set
  // first so that kept pictures of this document are marked as well.
  if (fresh) {
    serial_ = document->serial();
    pages_ = document->pageCount();
    pageWidth_ = document->pageWidth(), pageHeight_ = document->pageHeight();
    unreported_.clear();
    for (int16_t p = 1; p <= pages_; ++p) {
      damage({p, {0, 0, Fixed::toPoints(pageHeight_), Fixed::toPoints(pageWidth_)}});
    }
    return;
  }
  for (const Region& r : changed) damage(r);
}

std::vector<Region> PageView::changes(const Document* document) {
  update(document);
  // Regions that overlap become one (a box moved a little, a box and the text around it).
  std::vector<Region> out;
  // std::exchange empties unreported_, so each region is reported once.
  for (const Region& r : std::exchange(unreported_, {})) {
    Region merged = r;
    // The scan restarts after each union, because the grown rectangle may now overlap entries it
    // missed. As a result, no two regions in out overlap on one page. For example, (0,0,10,10) and
    // (5,5,20,20) become (0,0,20,20).
    for (bool grew = true; grew;) {
      grew = false;
      for (auto it = out.begin(); it != out.end(); ++it) {
        if (it->page != merged.page || !Overlaps(it->rect, merged.rect)) continue;
        merged.rect = {std::min(it->rect.top, merged.rect.top), std::min(it->rect.left, merged.rect.left),
                       std::max(it->rect.bottom, merged.rect.bottom),
                       std::max(it->rect.right, merged.rect.right)};
        out.erase(it);
        grew = true;
        break;
      }
    }
    out.push_back(merged);
  }
  return out;
}

void PageView::keepDocuments(const Workspace& workspace) {
  const auto open = [&](uint64_t serial) {
    return std::any_of(workspace.documents().begin(), workspace.documents().end(),
                       [&](const auto& d) { return d->serial() == serial; });
  };
  // A kept picture survives only when some open document has its serial; the others' surfaces are
  // destroyed as they are erased.
  std::erase_if(rasters_, [&](Raster& r) {
    if (open(r.serial)) return false;
    cairo_surface_destroy(r.surface);
    return true;
  });
}

size_t PageView::keptBytes() const {
  size_t bytes = 0;
  for (const Raster& r : rasters_) {
    // Each surface counts as stride times height, which includes any row padding.
    bytes += static_cast<size_t>(cairo_image_surface_get_stride(r.surface)) *
             static_cast<size_t>(cairo_image_surface_get_height(r.surface));
  }
  return bytes;
}

bool PictureSize(const Document& document, int16_t page, double* scale, int* width, int* height,
                 std::string* error) {
  using Limits = PageView;
  // The comma expression sets the reason and returns false in one statement.
  if (page < 1 || page > document.pageCount()) return *error = "no page " + std::to_string(page), false;
  // Written negated so that a NaN scale fails as well.
  if (!(*scale >= Limits::kMinScale && *scale <= Limits::kMaxScale))
    return *error = "the scale is between 0.05 and 32", false;
  const double pw = Fixed::toPoints(document.pageWidth()), ph = Fixed::toPoints(document.pageHeight());
  // The largest scale within the pixel limit, to a thousandth, is lowered until the whole pixels
  // fit. For an A4 page (595 by 842 points) this starts at 3.996, where 2378 × 3365 pixels exceed
  // 8e6. At 3.995 it gives 2378 × 3364 = 7,999,592, which fits.
  double fit = std::floor(std::sqrt(Limits::kMaxPicturePixels / (pw * ph)) * 1000) / 1000;
  while (fit > Limits::kMinScale && std::ceil(pw * fit) * std::ceil(ph * fit) > Limits::kMaxPicturePixels) fit -= 0.001;
  *scale = std::min(*scale, fit);
  *width = static_cast<int>(std::ceil(pw * *scale - 1e-6));
  *height = static_cast<int>(std::ceil(ph * *scale - 1e-6));
  return true;
}

bool RenderWhole(const Document& document, int16_t page, double scale, HostCaches& caches, std::string* png,
                 int* width, int* height, std::string* error, double* drawnScale) {
  // This draws into a new surface each time and never calls update, so the view's seen boxes,
  // unreported regions and kept pictures are untouched.
  if (!PictureSize(document, page, &scale, width, height, error)) return false;
  if (drawnScale != nullptr) *drawnScale = scale;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, *width, *height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return *error = "out of memory for the page picture", false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  DrawPage(cr, document, page, caches);
  cairo_destroy(cr);
  *png = EncodePng(surface, 0, 0, *width, *height);
  cairo_surface_destroy(surface);
  if (png->empty()) return *error = "the picture could not be encoded", false;
  return true;
}

bool PageView::render(const Document& document, int16_t page, double scale, const text::Rect* rect,
                      HostCaches& caches, std::string* png, int* width, int* height, std::string* error,
                      double* drawnScale) {
  int pixelsWide = 0, pixelsHigh = 0;
  if (!PictureSize(document, page, &scale, &pixelsWide, &pixelsHigh, error)) return false;
  if (drawnScale != nullptr) *drawnScale = scale;
  const double pw = Fixed::toPoints(document.pageWidth()), ph = Fixed::toPoints(document.pageHeight());
  text::Rect area{0, 0, ph, pw};
  if (rect != nullptr) {
    // The region is cut to the page; one lying wholly outside it is left with no area and refused.
    area = {std::max(0.0, rect->top), std::max(0.0, rect->left), std::min(ph, rect->bottom),
            std::min(pw, rect->right)};
    if (!(area.bottom > area.top && area.right > area.left))
      return *error = "the region lies off the page", false;
  }
  // update runs before the lookup, so a kept picture already carries the dirty regions of any
  // change. A picture made below starts dirty whole anyway.
  update(&document);

  // The match uses the scale after PictureSize has lowered it, and compares it exactly.
  auto kept = std::find_if(rasters_.begin(), rasters_.end(), [&](const Raster& r) {
    return r.serial == document.serial() && r.page == page && r.scale == scale;
  });
  if (kept == rasters_.end()) {
    Raster r;
    r.serial = document.serial(), r.page = page, r.scale = scale;
    r.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    if (cairo_surface_status(r.surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(r.surface);
      return *error = "out of memory for the page picture", false;
    }
    r.dirty = {{0, 0, ph, pw}};
    // No more than kRasters pictures are kept; the least recently used one, at the back, makes
    // room.
    if (rasters_.size() >= kRasters) {
      cairo_surface_destroy(rasters_.back().surface);
      rasters_.pop_back();
    }
    rasters_.insert(rasters_.begin(), r);
  } else if (kept != rasters_.begin()) {
    // rotate brings the found picture to the front and keeps the others in order.
    std::rotate(rasters_.begin(), kept, kept + 1);
  }
  bool freed = false;
  // The front picture, the one about to be drawn, is never evicted, so it stays even when it alone
  // exceeds kKeptBytes.
  while (rasters_.size() > 1 && keptBytes() > kKeptBytes) {
    cairo_surface_destroy(rasters_.back().surface);
    rasters_.pop_back();
    freed = true;
  }
  // A zoom level left behind: the memory of its pictures (and of their encodings) goes back to the
  // system, not only to the heap, so that a seat does not keep the size of its largest zoom.
  if (freed) malloc_trim(0);
  Raster& r = rasters_.front();
  regionsRedrawn_ = 0;
  if (!r.dirty.empty()) {
    cairo_t* cr = cairo_create(r.surface);
    cairo_scale(cr, scale, scale);
    for (const text::Rect& d : r.dirty) {
      // Whole pixels, so that smoothing at the region's edge matches a whole drawing.
      double x0 = std::floor(d.left * scale) / scale, y0 = std::floor(d.top * scale) / scale;
      double x1 = std::ceil(d.right * scale) / scale, y1 = std::ceil(d.bottom * scale) / scale;
      cairo_save(cr);
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      cairo_clip(cr);
      // Cleared first: the page's partly covered edge pixels are drawn over nothing, as in a
      // whole drawing, not over what the region held before.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      // The whole page is drawn, but the clip limits the pixels touched to this region.
      DrawPage(cr, document, page, caches);
      cairo_restore(cr);
      ++regionsRedrawn_;
    }
    cairo_destroy(cr);
    // This counts as a whole page only when the single dirty rectangle is the full page, as a new
    // picture or a fresh look leaves it.
    if (r.dirty.size() == 1 && r.dirty[0] == text::Rect{0, 0, ph, pw}) ++pagesDrawn_;
    r.dirty.clear();
  }
  // For area.left = 100 at scale 2, x = 200. The clamps keep at least one pixel inside the
  // picture; the 1e-6 stops a right edge a hair past a whole pixel from adding a column.
  const int x = std::clamp(static_cast<int>(std::floor(area.left * scale)), 0, pixelsWide - 1);
  const int y = std::clamp(static_cast<int>(std::floor(area.top * scale)), 0, pixelsHigh - 1);
  const int x1 = std::clamp(static_cast<int>(std::ceil(area.right * scale - 1e-6)), x + 1, pixelsWide);
  const int y1 = std::clamp(static_cast<int>(std::ceil(area.bottom * scale - 1e-6)), y + 1, pixelsHigh);
  *png = EncodePng(r.surface, x, y, x1 - x, y1 - y);
  *width = x1 - x, *height = y1 - y;
  if (png->empty()) return *error = "the picture could not be encoded", false;
  return true;
}

}  // namespace folio::host::render
