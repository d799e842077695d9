// Boxes and box records of the front document.
#include <algorithm>

#include "host/services/layout_host.h"
#include "host/text/layout.h"

namespace folio::host {

namespace {

// A record for a new box: sensible looks for each content.
FolioBoxRecord DefaultRecord(int32_t shape, int32_t content) {
  // Value-initialised, so every field not set below starts at zero.
  FolioBoxRecord r{};
  r.shape = shape;
  r.content = content;
  r.frameColour = 2;  // Black
  r.frameShade = 100;
  r.backgroundShade = 100;
  r.columns = 1;
  // 0x10000 is the same fixed-point unit that gives the 1 pt insets below, so pictures start at a
  // scale of one in both directions.
  r.pictureScaleX = r.pictureScaleY = 0x10000;
  if (content == kContentText) {
    r.insetTop = r.insetLeft = r.insetBottom = r.insetRight = 0x10000;  // 1 pt
  }
  // Only line shapes get a frame width by default, so a new line has a visible 1 pt stroke.
  if (shape == kShapeLine) r.frameWidth = 0x10000;
  return r;
}

}  // namespace

BoxHandle LayoutHost::GetCurrentBox() {
  Document* document = workspace_.front();
  // 0 is the null box handle throughout these services, so no front document means no selection.
  return document == nullptr ? 0 : document->selection();
}

int32_t LayoutHost::SelectBox(BoxHandle handle) {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  // Handle 0 clears the selection and still counts as success. A non-zero handle must name a box
  // of the front document.
  if (handle == 0) {
    document->select(0);
    return 1;
  }
  if (document->find(handle) == nullptr) return 0;
  // Selecting a member of a group selects the box itself (as the content tool would).
  document->select(handle);
  return 1;
}

int32_t LayoutHost::DeleteBox(BoxHandle handle, int32_t) {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  // Handle 0 means the selected box. The removed box's cached text layout is forgotten, so no
  // stale layout stays keyed by its handle.
  if (handle == 0) handle = document->selection();
  if (!document->removeBox(handle)) return 0;
  caches_.layouts.forget(handle);
  return 1;
}

bool LayoutHost::deleteSelectionByUser() {
  Document* document = workspace_.front();
  if (document == nullptr || document->selection() == 0) return false;
  // Any non-zero answer from a veto handler stops the delete before anything changes.
  if (events_.dispatchSimple(kEventDeleteVeto) != 0) {
    transcript_.line("delete refused");
    return false;
  }
  BoxHandle handle = document->selection();
  // The stored id is read before DeleteBox because the box no longer exists afterwards.
  int32_t storedId = document->find(handle)->storedId;
  if (DeleteBox(handle, 1) == 0) return false;
  transcript_.line("box " + std::to_string(storedId) + " deleted");
  // The save and ad-box events are sent only after the box is really gone.
  events_.dispatchSimple(kEventSaveAfterDelete);
  events_.dispatchSimple(kEventAdBoxesCheck);
  return true;
}

BoxHandle LayoutHost::FirstBox(int32_t, int32_t) {
  Document* document = workspace_.front();
  if (document == nullptr || document->boxes().empty()) return 0;
  return document->boxes().front()->handle;
}

// This is a linear search for the handle, so walking every box with FirstBox and NextBox takes
// quadratic time. An unknown handle or the last box gives 0.
BoxHandle LayoutHost::NextBox(BoxHandle handle, int32_t) {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  const auto& boxes = document->boxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (boxes[i]->handle == handle) return i + 1 < boxes.size() ? boxes[i + 1]->handle : 0;
  }
  return 0;
}

int32_t LayoutHost::StoredIdOfBox(BoxHandle handle) {
  Box* b = box(handle);
  return b == nullptr ? 0 : b->storedId;
}

BoxHandle LayoutHost::BoxFromStoredId(int32_t id) {
  Document* document = workspace_.front();
  if (document == nullptr || id == 0) return 0;
  Box* b = document->findByStoredId(id);
  return b == nullptr ? 0 : b->handle;
}

int32_t LayoutHost::GetBoxPage(BoxHandle handle, int32_t, int16_t* page) {
  Box* b = box(handle);
  if (b == nullptr) return 0;
  if (page) *page = b->page;
  return 1;
}

int32_t LayoutHost::GetTextChain(BoxHandle) {
  // Boxes of this host never link text from one to another: every box stands alone.
  return 0;
}

int32_t LayoutHost::GetToolMode() { return workspace_.toolMode; }

int32_t LayoutHost::SetToolMode(int32_t mode) {
  workspace_.toolMode = mode;
  return 1;
}

FolioBoxRecord* LayoutHost::NewBoxRecord(int32_t shape, int32_t content, int32_t) {
  // Shapes or contents outside their ranges give null. Each record is owned by records_, keyed by
  // its own address, until ReleaseBoxRecord; that address is the only hold the plug-in has on it.
  if (shape < kShapeLine || shape > kShapeOval || content < kContentNone || content > kContentPicture) return nullptr;
  auto record = std::make_unique<FolioBoxRecord>(DefaultRecord(shape, content));
  FolioBoxRecord* raw = record.get();
  records_[raw] = std::move(record);
  return raw;
}

FolioBoxRecord* LayoutHost::GetBoxRecord(int32_t, BoxHandle handle, int32_t) {
  Box* b = box(handle);
  if (b == nullptr) return nullptr;
  // This is a copy of the box's record, so editing it changes nothing until ApplyBoxRecord.
  auto record = std::make_unique<FolioBoxRecord>(b->record);
  FolioBoxRecord* raw = record.get();
  records_[raw] = std::move(record);
  return raw;
}

int32_t LayoutHost::ApplyBoxRecord(FolioBoxRecord* record, BoxHandle handle, int32_t, int32_t) {
  Box* b = box(handle);
  // Only records this host handed out and has not yet released are accepted.
  if (b == nullptr || record == nullptr || records_.count(record) == 0) return 0;
  Document* document = workspace_.front();
  if (b->isGroup) {
    // Moving a group moves its members by the same offset.
    int32_t dy = record->top - b->record.top, dx = record->left - b->record.left;
    std::vector<BoxHandle> pending = b->members;
    while (!pending.empty()) {
      Box* m = document->find(pending.back());
      pending.pop_back();
      if (m == nullptr) continue;
      m->record.top += dy, m->record.bottom += dy, m->record.left += dx, m->record.right += dx;
      pending.insert(pending.end(), m->members.begin(), m->members.end());
    }
    document->updateGroupBounds(b->handle);
  } else {
    int32_t keepContent = b->record.content;
    b->record = *record;
    // A box's content kind is fixed once it holds text or a picture.
    if (keepContent != kContentNone && b->record.content != keepContent && b->record.shape != kShapeLine) {
      b->record.content = keepContent;
    }
    // A member's new bounds can change its group's bounds.
    if (b->group != 0) document->updateGroupBounds(b->group);
  }
  document->setDirty(true);
  return 1;
}

int32_t LayoutHost::ReleaseBoxRecord(FolioBoxRecord* record, int32_t) {
  // Gives 1 only for a live record. Erasing it frees the record, so the plug-in must not use that
  // pointer again.
  return records_.erase(record) ? 1 : 0;
}

BoxHandle LayoutHost::CreateBox(FolioBoxRecord* record, int32_t, int32_t, int32_t) {
  Document* document = workspace_.front();
  if (document == nullptr || record == nullptr) return 0;
  Box& b = document->addBox(*record);
  // The new box becomes the selection, so GetCurrentBox returns it next.
  document->select(b.handle);
  return b.handle;
}

}  // namespace folio::host
