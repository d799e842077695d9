// The story's pictures and captions, placed around the body box by each picture's position.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/element_text.h"
#include "plugin/stories/story_flow.h"
#include "plugin/tools/operations.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kPictureTrace = "c:\\folioset\\foliosetR2\\ddf.txt";
constexpr int32_t kCaptionHeight = 70 * Fixed::kPoint;

// One picture row of the story; `height` is in inches, and `position` is compared without regard
// to case.
struct PictureRow {
  std::string path;
  double height = 0;
  double width = 0;  // inches with FITPIC "1", else columns
  std::string caption;
  std::string position;
  std::string scan;
};

// Selects `image_width` or `col` as the third column by `fitPicture`; the SQL text overwrites the
// trace file before it runs, and an SQL error gives no rows.
std::vector<PictureRow> QueryPictures(const std::string& code, bool fitPicture) {
  std::string text = db::Fill(
      std::string("select  processimagepath, image_height, ") + (fitPicture ? "image_width" : "col") +
          ", (select photoinfo2.caption from photoinfo2 where photoinfo2.FILEPATH=storypictures.path) as "
          "caption, "
          "position, scan from storypictures where storycode='{C}' and processimagepath is not NULL",
      {{"C", db::SqlLiteral(code)}});
  WriteTextFile(kPictureTrace, text, "w");
  std::vector<PictureRow> rows;
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(text) == db::kSqlError) return rows;
  PictureRow row;
  s.BindText(1, &row.path, 500);
  s.Bind(2, &row.height);
  s.Bind(3, &row.width);
  s.BindText(4, &row.caption, 2000);
  s.BindText(5, &row.position, 21);
  s.BindText(6, &row.scan, 6);
  // The columns stay bound to the members of `row`; `row` is cleared before each fetch so that
  // every row starts from empty strings and zeros. Any result other than success or success with
  // info ends the loop.
  while (true) {
    row = PictureRow{};
    int16_t rc = s.Fetch();
    if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) break;
    rows.push_back(row);
  }
  return rows;
}

// True only for a path that exists and is not a directory.
bool FileExists(const std::string& windowsPath) {
  DWORD attributes = GetFileAttributesA(windowsPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void Message(const char* text) { ShowMessage(text, "Error"); }

// The top of the story's highest box among those this flow made (headlines stand above the body).
int32_t StoryTop(int32_t bodyTop) {
  int32_t top = bodyTop;
  for (BoxHandle box : State().stories.flowedBoxes) {
    FolioBoxRecord* r = Host().GetBoxRecord(0, box, 0);
    if (r == nullptr) continue;
    top = std::min(top, std::min(r->top, r->bottom));
    Host().ReleaseBoxRecord(r, 0);
  }
  return top;
}

}  // namespace

// The body's record is read only when there are pictures. The result lists each placed picture,
// followed by its caption when it has one.
std::vector<BoxHandle> FlowStoryPictures(const std::string& code, BoxHandle body, const StoryFormat& format) {
  const bool fit = settings::Read(settings::kDatabaseConnectionFitpic) == "1";
  std::vector<PictureRow> rows = QueryPictures(code, fit);
  std::vector<BoxHandle> placed;
  FolioBoxRecord* br = rows.empty() ? nullptr : Host().GetBoxRecord(0, body, 0);
  if (br == nullptr) return placed;
  const int32_t T = br->top, L = br->left, B = br->bottom, R = br->right;
  Host().ReleaseBoxRecord(br, 0);
  // Pictures over the story stand over its headlines, not over the body under them.
  const int32_t storyTop = StoryTop(T);
  int32_t pageWidth = 0, pageHeight = 0;
  Host().GetPageSize(&pageWidth, &pageHeight);
  const int32_t gutter = Fixed::fromInches(format.gutter);

  for (PictureRow& p : rows) {
    // Sizes under 0.01 fall back to 1.5 inches high and one column or one inch wide. For example,
    // a width of 2 columns at 1.8 inches with a 0.2-inch gutter gives 2 × 1.8 + 1 × 0.2 = 3.8
    // inches.
    if (std::fabs(p.height) < 0.01) p.height = 1.5;
    if (p.width < 0.01) p.width = 1.0;
    double widthInches = fit ? p.width : p.width * format.columnWidth + (p.width - 1) * format.gutter;
    if (!FileExists(p.path)) {
      Message("Picture File is Missing");
      continue;
    }
    int32_t height = Fixed::fromInches(p.height), width = Fixed::fromInches(widthInches);
    // A page size the host leaves at zero does not limit the picture.
    if ((pageWidth > 0 && width > pageWidth) || (pageHeight > 0 && height > pageHeight)) {
      Message("Picture size is very large to flow");
      continue;
    }
    // The box is made at the origin with only its size; MoveBox places it once its final height is
    // known.
    FolioBoxRecord* record = Host().NewBoxRecord(kShapeRectangle, kContentPicture, 0);
    if (record == nullptr) continue;
    record->top = 0;
    record->left = 0;
    record->bottom = height;
    record->right = width;
    BoxHandle picture = Host().CreateBox(record, 0, 0, 0);
    Host().ReleaseBoxRecord(record, 0);
    if (picture == 0) continue;
    // A picture that cannot be imported leaves no empty box behind.
    if (!Host().ImportPicture(picture, p.path.c_str())) {
      Host().DeleteBox(picture, 0);
      Message("Picture File is Missing");
      continue;
    }
    // Tagged with its story, so that it leaves the page with the story's body.
    WriteBoxTag(picture, kScopeContent, element::kStoryPicture, code, 0);
    Host().FitPictureToBox(picture);
    Host().SelectBox(picture);
    // FitBoxToImage works on the selection, so the picture is selected first. H and W are read
    // after the fit, and the requested size is used when the record cannot be read.
    FitBoxToImage();
    FolioBoxRecord* pr = Host().GetBoxRecord(0, picture, 0);
    int32_t H = pr ? pr->bottom - pr->top : height, W = pr ? pr->right - pr->left : width;
    if (pr) Host().ReleaseBoxRecord(pr, 0);

    BoxHandle caption = 0;
    int32_t Hc = 0;
    // A "CAPTION" position places the picture with no caption box, even when the row carries
    // caption text.
    if (!p.caption.empty() && strcasecmp(p.position.c_str(), "CAPTION") != 0) {
      caption = Host().CreateTextBox(W, 0, 1, 0, 0, kCaptionHeight);
      if (caption != 0) {
        Hc = kCaptionHeight;  // until fitted
        WriteBoxTag(caption, kScopeContent, element::kCaption, code, 0);
        FillCaption(caption, p.caption);
        // The caption mode is set only around the fit of this caption and cleared right after it.
        State().tools.captionMode = true;
        FitBoxToText(caption);
        State().tools.captionMode = false;
        int32_t ct = 0, cb = 0;
        if (FolioBoxRecord* cr = Host().GetBoxRecord(0, caption, 0)) {
          ct = cr->top;
          cb = cr->bottom;
          Host().ReleaseBoxRecord(cr, 0);
        }
        if (cb > ct) Hc = cb - ct;
      }
    }
    const std::string& pos = p.position;
    // A position the table does not know stands over the story like "TOP", its caption under it.
    int32_t px = L, py = caption ? storyTop - H - Hc : storyTop - H, cx = L, cy = storyTop - Hc;
    if (strcasecmp(pos.c_str(), "BOTTOM") == 0) {
      // Under the body: the picture starts at its bottom and the caption under the picture.
      px = L, py = B, cx = L, cy = B + H;
    } else if (strcasecmp(pos.c_str(), "CAPTION") == 0) {
      px = L, py = storyTop - H;
    } else if (strcasecmp(pos.c_str(), "LEFT") == 0) {
      // Its columns and a gutter to the left, so that both picture and body start on a column
      // (a picture fitted to its image may come out a little narrower than its columns).
      px = L - (fit ? W + gutter : Fixed::fromInches(p.width * (format.columnWidth + format.gutter)));
      // For example, 2 columns of 1.8 inches with a 0.2-inch gutter put the picture's left edge 4
      // inches left of the body.
      py = T, cx = px, cy = T + H;
    } else if (strcasecmp(pos.c_str(), "RIGHT") == 0) {
      px = R + gutter, py = T, cx = px, cy = T + H;
    }
    // MoveBox takes the top before the left.
    MoveBox(picture, py, px);
    placed.push_back(picture);
    if (caption != 0) {
      MoveBox(caption, cy, cx);
      placed.push_back(caption);
    }
  }
  return placed;
}

}  // namespace folio
