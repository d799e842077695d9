// A layout document: pages, boxes in host order, style sheets and colours, plug-in records.
#ifndef FOLIOSET_HOST_MODEL_DOCUMENT_H_
#define FOLIOSET_HOST_MODEL_DOCUMENT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/model/box.h"
#include "host/text/styles.h"

namespace folio::host {

// A page's column grid: margins, column count and gutter; the columns share what the margins leave.
// A new document has the house's usual grid until its page's own row gives it its grid (fromPage).
struct PageGrid {
  int32_t top = 54 << 16, left = 36 << 16, bottom = 36 << 16, right = 36 << 16;
  int32_t columns = 8;
  int32_t gutter = 665305;  // 0.141 inch
  bool fromPage = false;
};

// The columns' left and right edges across a page this wide (16.16 points, page coordinates); none
// when the margins and gutters leave no room for them.
std::vector<std::pair<int32_t, int32_t>> ColumnEdges(const PageGrid& grid, int32_t pageWidth);

// Whether two boxes are the same in everything a document keeps of them.
bool SameBox(const Box& a, const Box& b);

class Document {
 public:
  Document(int32_t pageWidth, int32_t pageHeight, int16_t pageCount = 1);

  // Geometry, 16.16 points. Pages are stacked vertically in document coordinates; each page has its
  // own origin so boxes hold page coordinates plus the page's origin.
  int32_t pageWidth() const { return pageWidth_; }
  int32_t pageHeight() const { return pageHeight_; }
  int16_t pageCount() const { return pageCount_; }
  void setPageCount(int16_t count) { pageCount_ = count; }
  int32_t pageOriginY(int16_t page) const;  // 1-based page

  // Unique among the documents of a run (an address may be used again by a later document).
  uint64_t serial() const { return serial_; }

  // File identity.
  const std::string& name() const { return name_; }  // file name, "Untitled-N" before the first save
  const std::string& path() const { return path_; }  // Windows path, empty before the first save
  void setPath(const std::string& windowsPath);
  void setUntitledName(const std::string& name) { name_ = name; }
  bool dirty() const { return dirty_; }
  void setDirty(bool dirty) { dirty_ = dirty; }

  // Boxes, in host order. New boxes go to the end (on top).
  Box& addBox(const FolioBoxRecord& record);  // assigns handle and stored id
  Box* find(BoxHandle handle);
  const Box* find(BoxHandle handle) const;
  Box* findByStoredId(int32_t storedId);
  const std::vector<std::unique_ptr<Box>>& boxes() const { return boxes_; }
  // Removes a box; a group takes its members with it. Returns false for an unknown box.
  bool removeBox(BoxHandle handle);

  // Groups. Members keep their place in host order; the group box comes after its last member.
  Box* makeGroup(const std::vector<BoxHandle>& members);  // null when fewer than one valid member
  bool addToGroup(BoxHandle group, BoxHandle box);
  bool dissolveGroup(BoxHandle group);  // members become members of the group's own group
  // The outermost group holding a box, or the box itself.
  BoxHandle outermost(BoxHandle box) const;
  // Recomputes a group's bounds from its members (and its parents').
  void updateGroupBounds(BoxHandle group);

  // Selection: the current box (or group), the one plug-ins are told of, and the boxes selected with
  // it (a shift-click adds one), current first. select() makes one box (or none) the selection.
  BoxHandle selection() const { return selection_; }
  void select(BoxHandle box) {
    selection_ = box;
    selected_.clear();
    if (box != 0) selected_.push_back(box);
  }
  const std::vector<BoxHandle>& selected() const { return selected_; }
  // Adds a box to the selection, or takes it out when it is in already (a shift-click).
  void toggleSelected(BoxHandle box);

  // The page's column grid and margins, which moves and resizes snap to (points, 16.16).
  PageGrid& grid() { return grid_; }
  const PageGrid& grid() const { return grid_; }

  // What undo keeps of a document: everything but its name, path and dirty mark. A box that did not
  // change since `previous` was taken is shared with it, so steps cost only what they changed.
  struct Content {
    int32_t pageWidth = 0, pageHeight = 0;
    int16_t pageCount = 1;
    std::vector<std::shared_ptr<const Box>> boxes;
    BoxHandle selection = 0;
    std::vector<BoxHandle> selected;
    text::StyleSheets styles;
    text::Colours colours;
    std::map<uint32_t, std::vector<char>> data;
    int32_t nextStoredId = 1;
  };
  Content content(const Content* previous = nullptr) const;
  // Whether the document still holds what `content` kept (the selection aside).
  bool holds(const Content& content) const;
  void restore(const Content& content);

  // Style sheets and colours.
  text::StyleSheets& styles() { return styles_; }
  const text::StyleSheets& styles() const { return styles_; }
  text::Colours& colours() { return colours_; }
  const text::Colours& colours() const { return colours_; }

  // Plug-in records on the document (scope 4), by key.
  std::map<uint32_t, std::vector<char>>& data() { return data_; }
  const std::map<uint32_t, std::vector<char>>& data() const { return data_; }

  // Handles are unique across documents of a run; loaders set the next stored id.
  int32_t nextStoredId() const { return nextStoredId_; }
  void setNextStoredId(int32_t id) { nextStoredId_ = id; }
  Box& addLoadedBox(Box box);  // keeps the box's stored id, gives it a run handle

 private:
  uint64_t serial_;
  int32_t pageWidth_;
  int32_t pageHeight_;
  int16_t pageCount_;
  std::string name_;
  std::string path_;
  bool dirty_ = false;
  std::vector<std::unique_ptr<Box>> boxes_;
  BoxHandle selection_ = 0;
  std::vector<BoxHandle> selected_;
  PageGrid grid_;
  text::StyleSheets styles_;
  text::Colours colours_;
  std::map<uint32_t, std::vector<char>> data_;
  int32_t nextStoredId_ = 1;
};

// Whether pages of this size stack into the document's 16.16 coordinates: sides positive, 1 to 32767
// pages, and the last page's bottom within range.
bool PageStackFits(int32_t pageWidth, int32_t pageHeight, int32_t pageCount);

// A short fingerprint of what a document holds (its boxes' records, texts and order): it changes
// when the document does, as far as anybody sees.
uint64_t Fingerprint(const Document& document);

// Run-wide source of box handles (boxes of all documents share one space).
BoxHandle NewBoxHandle();

}  // namespace folio::host

#endif  // FOLIOSET_HOST_MODEL_DOCUMENT_H_
