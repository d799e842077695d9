/*
 * Keeps a document's boxes in one flat list it owns, with nesting held both ways: each box's group
 * handle and each group's ordered members list. content() takes an undo snapshot that reuses
 * unchanged box copies from the previous snapshot, holds() checks a snapshot against the live
 * state, and restore() copies one back and marks the document dirty. removeBox, makeGroup,
 * addToGroup and dissolveGroup update both sides of the group links. Bounds are then recomputed up
 * the chain by updateGroupBounds. Handles come from a counter shared by all documents; storedIds
 * come from each document's own counter.
 */
#include "host/model/document.h"

#include <cstring>

#include <algorithm>
#include <cstdint>

namespace folio::host {

namespace {
// Starts at 1 so that 0 can mean "no box" or "no group" in Box::group, selection_ and outermost().
BoxHandle g_nextHandle = 1;
// Pre-incremented in the constructor, so the first document gets serial 1.
uint64_t g_nextSerial = 0;
}

BoxHandle NewBoxHandle() { return g_nextHandle++; }

// Example: page 612, margins 36 each, 2 columns, gutter 12: span 540, width (540-12)/2 = 264,
// giving 36..300 and 312..576. Empty when there are no columns or the gutters use up the whole
// span; edges are truncated toward zero.
std::vector<std::pair<int32_t, int32_t>> ColumnEdges(const PageGrid& grid, int32_t pageWidth) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const int64_t left = grid.left, right = int64_t{pageWidth} - grid.right;
  if (grid.columns < 1) return out;
  const double width = (static_cast<double>(right - left) - double(grid.columns - 1) * grid.gutter) / grid.columns;
  for (int32_t c = 0; c < grid.columns && width > 0; ++c) {
    const double start = static_cast<double>(left) + c * (width + grid.gutter);
    out.emplace_back(static_cast<int32_t>(start), static_cast<int32_t>(start + width));
  }
  return out;
}

// Pages stack vertically (see pageOriginY), so height times count must fit int32. For example, 792
// × 32767 fits.
bool PageStackFits(int32_t pageWidth, int32_t pageHeight, int32_t pageCount) {
  return pageWidth > 0 && pageHeight > 0 && pageCount >= 1 && pageCount <= 32767 &&
         static_cast<int64_t>(pageHeight) * pageCount <= INT32_MAX;
}

Document::Document(int32_t pageWidth, int32_t pageHeight, int16_t pageCount)
    : serial_(++g_nextSerial), pageWidth_(pageWidth), pageHeight_(pageHeight), pageCount_(pageCount) {}

void Document::toggleSelected(BoxHandle box) {
  auto at = std::find(selected_.begin(), selected_.end(), box);
  if (at != selected_.end()) {
    selected_.erase(at);
  } else {
    selected_.push_back(box);
  }
  // The primary selection is always the earliest box still in selected_, or 0 when none is.
  selection_ = selected_.empty() ? 0 : selected_.front();
}

// Story text is compared only through revision(), so a story edit is seen only if it changes the
// revision. The record is compared byte for byte.
bool SameBox(const Box& a, const Box& b) {
  return a.handle == b.handle && a.storedId == b.storedId &&
         std::memcmp(&a.record, &b.record, sizeof a.record) == 0 && a.group == b.group &&
         a.isGroup == b.isGroup && a.members == b.members && a.page == b.page &&
         a.story.revision() == b.story.revision() && a.picture.path == b.picture.path &&
         a.picture.resolvedPath == b.picture.resolvedPath &&
         a.picture.modifiedAtImport == b.picture.modifiedAtImport &&
         a.picture.widthPoints == b.picture.widthPoints && a.picture.heightPoints == b.picture.heightPoints &&
         a.data == b.data;
}

// Boxes are matched by handle. An unchanged box shares the previous snapshot's immutable copy, so
// a run of snapshots stores each unchanged box once.
Document::Content Document::content(const Content* previous) const {
  Content c;
  c.pageWidth = pageWidth_;
  c.pageHeight = pageHeight_;
  c.pageCount = pageCount_;
  std::map<BoxHandle, const std::shared_ptr<const Box>*> before;
  if (previous != nullptr) {
    for (const auto& b : previous->boxes) before[b->handle] = &b;
  }
  c.boxes.reserve(boxes_.size());
  for (const auto& b : boxes_) {
    auto kept = before.find(b->handle);
    if (kept != before.end() && SameBox(**kept->second, *b)) {
      c.boxes.push_back(*kept->second);
    } else {
      c.boxes.push_back(std::make_shared<const Box>(*b));
    }
  }
  c.selection = selection_;
  c.selected = selected_;
  c.styles = styles_;
  c.colours = colours_;
  c.data = data_;
  c.nextStoredId = nextStoredId_;
  return c;
}

// Boxes are compared position by position, so the same boxes in a different order do not match.
bool Document::holds(const Content& c) const {
  if (c.pageWidth != pageWidth_ || c.pageHeight != pageHeight_ || c.pageCount != pageCount_ ||
      c.boxes.size() != boxes_.size() || c.nextStoredId != nextStoredId_ || c.data != data_ ||
      c.styles.all() != styles_.all() || c.colours.all() != colours_.all()) {
    return false;
  }
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (!SameBox(*c.boxes[i], *boxes_[i])) return false;
  }
  return true;
}

// Copies keep their snapshot handles, so selection and group links stay valid after the restore.
void Document::restore(const Content& c) {
  pageWidth_ = c.pageWidth;
  pageHeight_ = c.pageHeight;
  pageCount_ = c.pageCount;
  boxes_.clear();
  for (const auto& b : c.boxes) boxes_.push_back(std::make_unique<Box>(*b));
  selection_ = c.selection;
  selected_ = c.selected;
  styles_ = c.styles;
  colours_ = c.colours;
  data_ = c.data;
  nextStoredId_ = c.nextStoredId;
  dirty_ = true;
}

uint64_t Fingerprint(const Document& d) {
  // Seeded with the serial so that equal contents in two documents give different values. Each
  // byte is xored in and then multiplied.
  uint64_t h = 1469598103934665603ull ^ d.serial();
  auto mix = [&h](const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const auto& b : d.boxes()) {
    mix(&b->record, sizeof b->record);
    const uint64_t revision = b->story.revision();
    mix(&revision, sizeof revision);
    mix(&b->handle, sizeof b->handle);
    mix(&b->page, sizeof b->page);
    // Members, plug-in records and the picture path count only by their sizes, so some changes
    // leave the value the same.
    const size_t sizes[] = {b->members.size(), b->data.size(), b->picture.path.size()};
    mix(sizes, sizeof sizes);
  }
  return h;
}

// Page 1 starts at 0 and page 3 at 2 × pageHeight.
int32_t Document::pageOriginY(int16_t page) const { return (page - 1) * pageHeight_; }

void Document::setPath(const std::string& windowsPath) {
  path_ = windowsPath;
  size_t slash = windowsPath.find_last_of("\\/");
  // Example: "C:\Docs\a.lyd" gives the name "a.lyd"; a path with no separator is its own name.
  name_ = slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1);
}

Box& Document::addBox(const FolioBoxRecord& record) {
  auto box = std::make_unique<Box>();
  box->handle = NewBoxHandle();
  box->storedId = nextStoredId_++;
  box->record = record;
  if (pageHeight_ > 0) {
    int32_t top = std::max(0, record.top);
    // Example: top 1600, height 792 gives 1600/792 + 1 = page 3, capped at pageCount. A negative
    // top counts as 0, which is page 1.
    box->page = static_cast<int16_t>(std::min<int32_t>(top / pageHeight_ + 1, pageCount_));
  }
  boxes_.push_back(std::move(box));
  dirty_ = true;
  return *boxes_.back();
}

// Keeps the storedId read from the file but takes a fresh handle. nextStoredId_ is raised past the
// storedId so that later addBox calls do not reuse it. This does not set dirty_.
Box& Document::addLoadedBox(Box box) {
  auto owned = std::make_unique<Box>(std::move(box));
  owned->handle = NewBoxHandle();
  nextStoredId_ = std::max(nextStoredId_, owned->storedId + 1);
  boxes_.push_back(std::move(owned));
  return *boxes_.back();
}

// Linear search over all boxes.
Box* Document::find(BoxHandle handle) {
  for (auto& b : boxes_) {
    if (b->handle == handle) return b.get();
  }
  return nullptr;
}

const Box* Document::find(BoxHandle handle) const {
  for (const auto& b : boxes_) {
    if (b->handle == handle) return b.get();
  }
  return nullptr;
}

Box* Document::findByStoredId(int32_t storedId) {
  for (auto& b : boxes_) {
    if (b->storedId == storedId) return b.get();
  }
  return nullptr;
}

bool Document::removeBox(BoxHandle handle) {
  Box* box = find(handle);
  if (box == nullptr) return false;
  // The members go first, detached, so that the last of them does not take this group away with it
  // (an emptied group is removed) while it is still being removed here.
  std::vector<BoxHandle> members = std::move(box->members);
  box->members.clear();
  for (BoxHandle m : members) {
    if (Box* member = find(m)) member->group = 0;
    removeBox(m);
  }
  // Unlinks this box from its parent's members before the box is erased.
  if (box->group != 0) {
    if (Box* parent = find(box->group)) {
      auto& v = parent->members;
      v.erase(std::remove(v.begin(), v.end(), handle), v.end());
    }
  }
  // Saved now, because box dangles once the erase below runs.
  BoxHandle parent = box->group;
  if (selection_ == handle) selection_ = 0;
  selected_.erase(std::remove(selected_.begin(), selected_.end(), handle), selected_.end());
  // Falls back to the earliest remaining selected box.
  if (selection_ == 0 && !selected_.empty()) selection_ = selected_.front();
  boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [&](const auto& b) { return b->handle == handle; }),
               boxes_.end());
  // A group left with no members goes too.
  if (parent != 0) {
    Box* p = find(parent);
    if (p != nullptr && p->members.empty()) removeBox(parent);
    else if (p != nullptr) updateGroupBounds(parent);
  }
  dirty_ = true;
  return true;
}

Box* Document::makeGroup(const std::vector<BoxHandle>& members) {
  // Drops unknown and repeated handles but keeps the caller's order. It returns null when nothing
  // is left.
  std::vector<BoxHandle> valid;
  for (BoxHandle m : members) {
    Box* b = find(m);
    if (b != nullptr && std::find(valid.begin(), valid.end(), m) == valid.end()) valid.push_back(m);
  }
  if (valid.empty()) return nullptr;
  FolioBoxRecord record{};
  record.shape = kShapeRectangle;
  record.content = kContentNone;
  // The group is an ordinary box with its own storedId. Boxes are held by unique_ptr, so this
  // reference outlives the push into boxes_.
  Box& group = addBox(record);
  group.isGroup = true;
  // A new group nests where its first member was.
  BoxHandle outer = find(valid.front())->group;
  for (BoxHandle m : valid) {
    Box* b = find(m);
    // A member leaves its old group here, but that group is neither removed nor re-bounded even if
    // this empties it.
    if (b->group != 0) {
      if (Box* old = find(b->group)) {
        auto& v = old->members;
        v.erase(std::remove(v.begin(), v.end(), m), v.end());
      }
    }
    b->group = group.handle;
    group.members.push_back(m);
  }
  BoxHandle groupHandle = group.handle;
  if (outer != 0 && find(outer) != nullptr) {
    find(groupHandle)->group = outer;
    find(outer)->members.push_back(groupHandle);
  }
  updateGroupBounds(groupHandle);
  return find(groupHandle);
}

bool Document::addToGroup(BoxHandle groupHandle, BoxHandle boxHandle) {
  Box* group = find(groupHandle);
  Box* box = find(boxHandle);
  if (group == nullptr || box == nullptr || !group->isGroup || groupHandle == boxHandle) return false;
  // Already a member: nothing changes and the call succeeds.
  if (box->group == groupHandle) return true;
  if (box->group != 0) {
    if (Box* old = find(box->group)) {
      auto& v = old->members;
      v.erase(std::remove(v.begin(), v.end(), boxHandle), v.end());
    }
  }
  box->group = groupHandle;
  group->members.push_back(boxHandle);
  updateGroupBounds(groupHandle);
  dirty_ = true;
  return true;
}

// Members move up to the group's own parent, or to top level, and are appended after that parent's
// existing members. Only the group box itself is erased.
bool Document::dissolveGroup(BoxHandle groupHandle) {
  Box* group = find(groupHandle);
  if (group == nullptr || !group->isGroup) return false;
  BoxHandle outer = group->group;
  std::vector<BoxHandle> members = group->members;
  for (BoxHandle m : members) {
    if (Box* b = find(m)) {
      b->group = outer;
      if (outer != 0) {
        if (Box* o = find(outer)) o->members.push_back(m);
      }
    }
  }
  group->members.clear();
  if (selection_ == groupHandle) selection_ = 0;
  selected_.erase(std::remove(selected_.begin(), selected_.end(), groupHandle), selected_.end());
  if (selection_ == 0 && !selected_.empty()) selection_ = selected_.front();
  if (outer != 0) {
    if (Box* o = find(outer)) {
      auto& v = o->members;
      v.erase(std::remove(v.begin(), v.end(), groupHandle), v.end());
    }
  }
  boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(),
                              [&](const auto& b) { return b->handle == groupHandle; }),
               boxes_.end());
  dirty_ = true;
  return true;
}

// Climbs the group links to the top box. It stops at a link to a missing box and returns 0 for an
// unknown handle.
BoxHandle Document::outermost(BoxHandle handle) const {
  const Box* box = find(handle);
  while (box != nullptr && box->group != 0) {
    const Box* parent = find(box->group);
    if (parent == nullptr) break;
    box = parent;
  }
  return box == nullptr ? 0 : box->handle;
}

void Document::updateGroupBounds(BoxHandle groupHandle) {
  Box* group = find(groupHandle);
  if (group == nullptr || !group->isGroup) return;
  bool first = true;
  for (BoxHandle m : group->members) {
    const Box* b = find(m);
    if (b == nullptr) continue;
    const FolioBoxRecord& r = b->record;
    // Normalised, so a record with top below bottom or left past right still counts by its true
    // extent.
    int32_t top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
    int32_t left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    // A group whose members are all missing keeps its old bounds.
    if (first) {
      group->record.top = top, group->record.left = left, group->record.bottom = bottom, group->record.right = right;
      first = false;
    } else {
      group->record.top = std::min(group->record.top, top);
      group->record.left = std::min(group->record.left, left);
      group->record.bottom = std::max(group->record.bottom, bottom);
      group->record.right = std::max(group->record.right, right);
    }
  }
  // Nested groups grow or shrink with their members all the way up.
  if (group->group != 0) updateGroupBounds(group->group);
}

}  // namespace folio::host
