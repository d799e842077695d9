#include "host/render/render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/render/page_view.h"
#include "host/text/tagged_import.h"
#include "sdk/fixed.h"

namespace folio::host::render {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

uint32_t U32(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; }

FolioBoxRecord Record(double top, double left, double bottom, double right, int32_t shape, int32_t content) {
  FolioBoxRecord r{};
  r.top = Fixed::fromPoints(top), r.left = Fixed::fromPoints(left);
  r.bottom = Fixed::fromPoints(bottom), r.right = Fixed::fromPoints(right);
  r.shape = shape, r.content = content, r.columns = 1, r.frameShade = 100, r.backgroundShade = 100;
  r.pictureScaleX = r.pictureScaleY = Fixed::kPoint;
  return r;
}

// A page with a tinted headline box, two columns of styled body text, a runaround box and a rule.
std::unique_ptr<Document> SamplePage() {
  auto doc = std::make_unique<Document>(Fixed::fromPoints(400), Fixed::fromPoints(300), 1);
  text::CharAttrs headline;
  headline.size = 28, headline.bold = true, headline.font = "Times";
  doc->styles().define("Headline", headline, text::ParagraphAttrs{});
  Box& head = doc->addBox(Record(20, 20, 70, 380, kShapeRectangle, kContentText));
  head.record.backgroundColour = doc->colours().find("Yellow")->id;
  head.record.backgroundShade = 30;
  text::ImportTaggedText(head.story, doc->styles(), doc->colours(), "@Headline:Storm closes the harbour");
  Box& body = doc->addBox(Record(80, 20, 280, 380, kShapeRectangle, kContentText));
  body.record.columns = 2, body.record.gutter = Fixed::fromPoints(12);
  body.record.frameWidth = Fixed::fromPoints(1);
  std::string text =
      "<B>HARBOUR TOWN<B> \x96 The storm that crossed the coast on <I>Tuesday<I> closed the "
      "harbour for the first time since 1987. <c\"Red\">Fishing boats<c\"Black\"> stayed in, "
      "and the ferry to the islands was cancelled. E=mc<+>2<+>, H<->2<->O, <z16>big<z12> and "
      "<f\"Courier\">mono<f\"Arial\"> text. Caf\xE9 \x93quoted\x94 \x80 10.\n";
  std::string all;
  for (int i = 0; i < 4; ++i) all += text;
  text::ImportTaggedText(body.story, doc->styles(), doc->colours(), all);
  Box& over = doc->addBox(Record(150, 150, 210, 250, kShapeOval, kContentNone));
  over.record.backgroundColour = doc->colours().find("Cyan")->id;
  over.record.runaround = kRunaroundItem;
  over.record.runaroundLeft = over.record.runaroundRight = Fixed::fromPoints(6);
  Box& rule = doc->addBox(Record(75, 20, 75, 380, kShapeLine, kContentNone));
  rule.record.frameWidth = Fixed::fromPoints(2);
  rule.record.frameColour = doc->colours().find("Blue")->id;
  return doc;
}

std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

TEST(Render, PngHasThePagePixelSizeAtTheScale) {
  auto doc = SamplePage();
  HostCaches caches;
  for (double scale : {1.0, 2.0, 0.5}) {
    std::string path = TempPath("page.png");
    std::string error;
    ASSERT_TRUE(ExportPage(*doc, 1, kExportPng, path, scale, caches, &error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), static_cast<int>(400 * scale));
    EXPECT_EQ(cairo_image_surface_get_height(png), static_cast<int>(300 * scale));
    cairo_surface_destroy(png);
  }
  // The page a person looks at: kept beside the test run.
  std::string error;
  EXPECT_TRUE(ExportPage(*doc, 1, kExportPng, TempPath("sample_page.png"), 2.0, caches, &error));
  std::string missing = TempPath("no/such/folder/x.png");
  EXPECT_FALSE(ExportPage(*doc, 1, kExportPng, missing, 1.0, caches, &error));
  EXPECT_FALSE(ExportPage(*doc, 2, kExportPng, TempPath("p2.png"), 1.0, caches, &error));
  EXPECT_FALSE(ExportPage(*doc, 1, kExportPng, "", 1.0, caches, &error));  // a name that maps to nowhere
  EXPECT_EQ(error, "no file name to write");
}

TEST(Render, EpsBoundingBoxIsThePage) {
  auto doc = SamplePage();
  HostCaches caches;
  std::string path = TempPath("page.eps");
  std::string error;
  ASSERT_TRUE(ExportPage(*doc, 1, kExportEps, path, 1.0, caches, &error)) << error;
  std::string eps = ReadFile(path);
  EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(eps, m, std::regex("%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")));
  EXPECT_EQ(m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str(), "0 0 400 300");
  ASSERT_TRUE(ExportPage(*doc, 1, kExportPdf, TempPath("page.pdf"), 1.0, caches, &error)) << error;
  EXPECT_EQ(ReadFile(TempPath("page.pdf")).rfind("%PDF-", 0), 0u);
}

TEST(Render, Bmp8HeadersPaletteAndPixels) {
  auto doc = SamplePage();
  HostCaches caches;
  std::string path = TempPath("page.bmp");
  std::string error;
  ASSERT_TRUE(ExportPage(*doc, 1, kExportBmp8, path, 0.75, caches, &error)) << error;
  std::string b = ReadFile(path);
  const uint32_t w = 300, h = 225, row = (w + 3) & ~3u;
  ASSERT_GE(b.size(), 54u + 1024u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(U32(b, 2), b.size());
  EXPECT_EQ(U32(b, 10), 14u + 40u + 1024u);
  EXPECT_EQ(U32(b, 14), 40u);
  EXPECT_EQ(U32(b, 18), w);
  EXPECT_EQ(U32(b, 22), h);
  EXPECT_EQ(U16(b, 26), 1);
  EXPECT_EQ(U16(b, 28), 8);
  EXPECT_EQ(U32(b, 30), 0u);
  EXPECT_EQ(U32(b, 34), row * h);
  EXPECT_EQ(U32(b, 46), 256u);
  EXPECT_EQ(b.size(), 54u + 1024u + row * h);
  const auto& palette = Bmp8Palette();
  for (int i = 0; i < 256; ++i) {
    uint32_t c = palette[i];
    ASSERT_EQ(uint8_t(b[54 + 4 * i]), c & 255) << i;            // blue
    ASSERT_EQ(uint8_t(b[54 + 4 * i + 1]), c >> 8 & 255) << i;   // green
    ASSERT_EQ(uint8_t(b[54 + 4 * i + 2]), c >> 16 & 255) << i;  // red
    ASSERT_EQ(uint8_t(b[54 + 4 * i + 3]), 0) << i;
  }
  // Rows run bottom-up: the last row of the file is the page's top edge (white paper); the rule
  // at y = 75 points (row 56 at this scale) is blue.
  auto pixel = [&](uint32_t x, uint32_t y) { return palette[uint8_t(b[54 + 1024 + (h - 1 - y) * row + x])]; };
  EXPECT_EQ(pixel(5, 0), 0xFFFFFFu);
  EXPECT_EQ(pixel(150, 56), 0x0000FFu);
}

TEST(Render, PaletteIsCubeAndGreysAndNearestIsExactForItsOwnColours) {
  const auto& palette = Bmp8Palette();
  EXPECT_EQ(palette[0], 0x000000u);
  EXPECT_EQ(palette[251], 0xFFFFFFu);
  EXPECT_EQ(palette[252], 0x404040u);
  for (int i = 0; i < 256; ++i) {
    uint32_t c = palette[i];
    uint8_t n = NearestPaletteIndex(c >> 16 & 255, c >> 8 & 255, c & 255);
    EXPECT_EQ(palette[n], c) << i;
  }
}

// A live view draws again only what a change touched, and the picture is the one a whole drawing
// gives: a box with runaround moved (its old and new place, and the text flowing around it), a rule
// recoloured, a box deleted.
TEST(PageView, RedrawingTheTouchedRegionsGivesTheWholeDrawing) {
  auto doc = SamplePage();
  HostCaches caches;
  PageView view;
  std::string png, fresh, error;
  int w = 0, h = 0;
  ASSERT_TRUE(view.render(*doc, 1, 1.5, nullptr, caches, &png, &w, &h, &error)) << error;
  EXPECT_EQ(view.changes(doc.get()).size(), 1u);  // the whole page, once
  EXPECT_TRUE(view.changes(doc.get()).empty());
  Box* oval = doc->boxes()[2].get();
  Box* rule = doc->boxes()[3].get();
  struct Change {
    const char* label;
    std::function<void()> apply;
    size_t regions;
  } changes[] = {
      {"the oval moved: its old and new place and the body text", [&] {
         oval->record.left += Fixed::fromPoints(60), oval->record.right += Fixed::fromPoints(60);
       }, 1},
      {"the rule recoloured", [&] { rule->record.frameColour = doc->colours().find("Red")->id; }, 1},
      {"the headline deleted", [&] { doc->removeBox(doc->boxes()[0]->handle); }, 1},
  };
  for (const Change& c : changes) {
    c.apply();
    std::vector<Region> dirty = view.changes(doc.get());
    EXPECT_EQ(dirty.size(), c.regions) << c.label;
    ASSERT_TRUE(view.render(*doc, 1, 1.5, nullptr, caches, &png, &w, &h, &error)) << error;
    EXPECT_GE(view.regionsRedrawn(), 1u) << c.label;
    PageView whole;
    ASSERT_TRUE(whole.render(*doc, 1, 1.5, nullptr, caches, &fresh, &w, &h, &error)) << error;
    EXPECT_TRUE(png == fresh) << c.label;
  }
  // Nothing changed: nothing is drawn again. A region is cut from the page's picture.
  ASSERT_TRUE(view.render(*doc, 1, 1.5, nullptr, caches, &png, &w, &h, &error));
  EXPECT_EQ(view.regionsRedrawn(), 0u);
  text::Rect part{10, 20, 110, 220};
  ASSERT_TRUE(view.render(*doc, 1, 1.5, &part, caches, &png, &w, &h, &error));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 150);
  text::Rect off{500, 0, 600, 10};
  EXPECT_FALSE(view.render(*doc, 1, 1.5, &off, caches, &png, &w, &h, &error));
  EXPECT_FALSE(view.render(*doc, 2, 1.5, nullptr, caches, &png, &w, &h, &error));
}

// Zooming through the levels does not keep every level's picture: beyond the budget the least
// recently used go, the one just drawn stays.
TEST(PageView, KeptPicturesStayWithinTheirBudget) {
  auto doc = SamplePage();
  HostCaches caches;
  PageView view;
  std::string png, error;
  int w = 0, h = 0;
  for (double scale : {1.0, 4.0, 6.0, 8.0, 4.0, 1.0}) {
    ASSERT_TRUE(view.render(*doc, 1, scale, nullptr, caches, &png, &w, &h, &error)) << error;
    EXPECT_TRUE(view.keptBytes() <= PageView::kKeptBytes || view.keptPictures() == 1)
        << "scale " << scale << ": " << view.keptBytes() << " bytes in " << view.keptPictures() << " pictures";
  }
  EXPECT_GE(view.keptPictures(), 2u);  // small pictures are still kept together
}

// A zoom past what a page picture may hold is drawn at the largest scale within it (said to the
// caller), a region of it cut at that scale; scales out of range are refused.
TEST(PageView, APicturePastItsSizeIsDrawnSmaller) {
  auto doc = SamplePage();  // 400 by 300 points: 8 million pixels at a scale of 8.16
  HostCaches caches;
  PageView view;
  std::string png, error;
  int w = 0, h = 0;
  double drawn = 0;
  for (double asked : {1.0, 8.0, 8.5, 32.0}) {
    ASSERT_TRUE(view.render(*doc, 1, asked, nullptr, caches, &png, &w, &h, &error, &drawn)) << asked << error;
    if (asked < 8.16) {
      EXPECT_EQ(drawn, asked);
    } else {
      EXPECT_GT(drawn, 8.15) << asked;
      EXPECT_LT(drawn, 8.17) << asked;
    }
    EXPECT_EQ(w, static_cast<int>(std::ceil(400 * drawn - 1e-6))) << asked;
    EXPECT_LE(static_cast<double>(w) * h, PageView::kMaxPicturePixels) << asked;
  }
  text::Rect part{10, 20, 110, 220};
  ASSERT_TRUE(view.render(*doc, 1, 32, &part, caches, &png, &w, &h, &error)) << error;
  EXPECT_EQ(w, static_cast<int>(std::ceil(220 * drawn) - std::floor(20 * drawn)));
  for (double refused : {0.0, 0.04, -1.0, 32.5, std::nan("")}) {
    EXPECT_FALSE(view.render(*doc, 1, refused, nullptr, caches, &png, &w, &h, &error)) << refused;
  }
}

}  // namespace
}  // namespace folio::host::render
