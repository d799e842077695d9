#include "host/model/document.h"

#include <algorithm>
#include <cstdint>

namespace folio::host {

namespace {
BoxHandle g_nextHandle = 1;
}

BoxHandle NewBoxHandle() { return g_nextHandle++; }

bool PageStackFits(int32_t pageWidth, int32_t pageHeight, int32_t pageCount) {
  return pageWidth > 0 && pageHeight > 0 && pageCount >= 1 && pageCount <= 32767 &&
         static_cast<int64_t>(pageHeight) * pageCount <= INT32_MAX;
}

Document::Document(int32_t pageWidth, int32_t pageHeight, int16_t pageCount)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), pageCount_(pageCount) {}

int32_t Document::pageOriginY(int16_t page) const { return (page - 1) * pageHeight_; }

void Document::setPath(const std::string& windowsPath) {
  path_ = windowsPath;
  size_t slash = windowsPath.find_last_of("\\/");
  name_ = slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1);
}

Box& Document::addBox(const FolioBoxRecord& record) {
  auto box = std::make_unique<Box>();
  box->handle = NewBoxHandle();
  box->storedId = nextStoredId_++;
  box->record = record;
  if (pageHeight_ > 0) {
    int32_t top = std::max(0, record.top);
    box->page = static_cast<int16_t>(std::min<int32_t>(top / pageHeight_ + 1, pageCount_));
  }
  boxes_.push_back(std::move(box));
  dirty_ = true;
  return *boxes_.back();
}

Box& Document::addLoadedBox(Box box) {
  auto owned = std::make_unique<Box>(std::move(box));
  owned->handle = NewBoxHandle();
  nextStoredId_ = std::max(nextStoredId_, owned->storedId + 1);
  boxes_.push_back(std::move(owned));
  return *boxes_.back();
}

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
  if (box->group != 0) {
    if (Box* parent = find(box->group)) {
      auto& v = parent->members;
      v.erase(std::remove(v.begin(), v.end(), handle), v.end());
    }
  }
  BoxHandle parent = box->group;
  if (selection_ == handle) selection_ = 0;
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
  std::vector<BoxHandle> valid;
  for (BoxHandle m : members) {
    Box* b = find(m);
    if (b != nullptr && std::find(valid.begin(), valid.end(), m) == valid.end()) valid.push_back(m);
  }
  if (valid.empty()) return nullptr;
  FolioBoxRecord record{};
  record.shape = kShapeRectangle;
  record.content = kContentNone;
  Box& group = addBox(record);
  group.isGroup = true;
  // A new group nests where its first member was.
  BoxHandle outer = find(valid.front())->group;
  for (BoxHandle m : valid) {
    Box* b = find(m);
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
    int32_t top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
    int32_t left = std::min(r.left, r.right), right = std::max(r.left, r.right);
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
  if (group->group != 0) updateGroupBounds(group->group);
}

}  // namespace folio::host
