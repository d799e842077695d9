// The utility service: database connections, multi-column text boxes, number formatting, refresh.
#include <cstdio>
#include <string>

#include "host/services/layout_host.h"
#include "host/services/text_util.h"

namespace folio::host {

// The plug-in opens and closes connections freely; the pool keeps them open in between.
int32_t LayoutHost::OpenDbConnection(const char* dsn, const char* user, const char* password, void** environment,
                                     void** connection) {
  // Both handles come back through the out-pointers, and the pool's return value is passed on
  // unchanged.
  return dbPool_.open(dsn, user, password, environment, connection);
}

void LayoutHost::CloseDbConnection(void* environment, void* connection) { dbPool_.close(environment, connection); }

BoxHandle LayoutHost::CreateTextBox(int32_t columnWidth, int32_t gutter, int32_t columns, int32_t top, int32_t left,
                                   int32_t height) {
  Document* document = workspace_.front();
  // Only the workspace's front document gets the box; with no document, no columns or a
  // non-positive column width, nothing is made and 0 is returned.
  if (document == nullptr || columns < 1 || columnWidth <= 0) return 0;
  FolioBoxRecord* record = NewBoxRecord(kShapeRectangle, kContentText, 0);
  record->top = top;
  record->left = left;
  // A height of zero or less falls back to 72 * 65536, 72 points in 16.16 fixed.
  record->bottom = top + (height > 0 ? height : 72 * 65536);
  // The width spans every column plus the gutters between them: 3 columns of 100 with a gutter of
  // 10 give right = left + 320.
  record->right = left + columns * columnWidth + (columns - 1) * gutter;
  record->columns = columns;
  record->gutter = gutter;
  BoxHandle box = CreateBox(record, 0, 0, 1);
  ReleaseBoxRecord(record, 1);
  return box;
}

void LayoutHost::Refresh() { transcript_.line("refresh"); }

int32_t LayoutHost::FormatNumber(double value, char* out, int32_t outSize) {
  char buf[64];
  // Rounds to three decimals, then drops trailing zeros and a bare point: 2.500 becomes "2.5" and
  // 3.000 becomes "3".
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // -0.0001 prints as "-0.000", is trimmed to "-0", and is shown as "0".
  if (text == "-0") text = "0";
  // The text is cut to fit outSize and zero-terminated, and the count of characters copied is
  // returned.
  return CopyOut(text, out, outSize);
}

}  // namespace folio::host
