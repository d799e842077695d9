// The layout tools on the real host: boxes made and tagged by hand, their bounds read back as 16.16
// values, the grid of the default settings.
#ifndef FOLIOSET_TESTS_PLUGIN_TOOLS_TOOLS_FIXTURE_H_
#define FOLIOSET_TESTS_PLUGIN_TOOLS_TOOLS_FIXTURE_H_

#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/tools/rules.h"
#include "tests/plugin/support/bound_host_fixture.h"

namespace folio::testing {

class ToolsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    State().startup.columnWidth = 1.673;
    State().startup.gutterWidth = 0.141;
    document_ = &NewDocument(2);
  }

  static int32_t Pt(double points) { return Fixed::fromPoints(points); }

  // A box of a content kind on page 1, tagged (content scope for story elements, box scope else).
  BoxHandle Make(int32_t content, double top, double left, double bottom, double right,
                 const std::string& element = "", int32_t scope = kScopeContent) {
    FolioBoxRecord* record = host_.NewBoxRecord(kShapeRectangle, content, 0);
    record->top = Pt(top), record->left = Pt(left), record->bottom = Pt(bottom), record->right = Pt(right);
    BoxHandle box = host_.CreateBox(record, 0, 0, 1);
    host_.ReleaseBoxRecord(record, 1);
    if (!element.empty()) {
      EXPECT_TRUE(WriteBoxTag(box, scope, element, "S1", 0));
    }
    return box;
  }
  BoxHandle Text(double top, double left, double bottom, double right, const std::string& element = "") {
    return Make(kContentText, top, left, bottom, right, element);
  }

  tools::Bounds BoundsOf(BoxHandle box) {
    const host::Box* b = document_->find(box);
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return {};
    return {b->record.top, b->record.left, b->record.bottom, b->record.right};
  }
  const FolioBoxRecord& RecordOf(BoxHandle box) { return document_->find(box)->record; }

  // Leaf boxes tagged with an element, in host order.
  std::vector<BoxHandle> Tagged(const std::string& element) {
    std::vector<BoxHandle> found;
    for (const auto& b : document_->boxes()) {
      BoxTag tag;
      if (!b->isGroup && ReadAnyBoxTag(b->handle, &tag) && SameName(tag.element, element))
        found.push_back(b->handle);
    }
    return found;
  }
  BoxHandle OneTagged(const std::string& element) {
    std::vector<BoxHandle> found = Tagged(element);
    EXPECT_EQ(found.size(), 1u) << element;
    return found.empty() ? 0 : found.front();
  }

  // Groups the boxes and selects the group.
  BoxHandle Group(std::vector<BoxHandle> boxes) {
    return host_.GroupBoxes(boxes.data(), static_cast<int32_t>(boxes.size()));
  }
  size_t GroupCount() {
    size_t n = 0;
    for (const auto& b : document_->boxes()) n += b->isGroup ? 1 : 0;
    return n;
  }

  // Replaces a box's text (8-bit, '\r' ends a paragraph) in one font and size.
  void SetText(BoxHandle box, const std::string& text, const char* font = "Times", double size = 10) {
    host_.SetTextSelection(box, 0, host_.GetTextLength(box));
    host_.InsertText(box, text.c_str());
    host_.SetTextSelection(box, 0, host_.GetTextLength(box));
    host_.SetTextFont(box, font);
    host_.SetTextAttribute(box, kAttrSize, size);
  }

  host::Document* document_ = nullptr;
};

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_TOOLS_TOOLS_FIXTURE_H_
