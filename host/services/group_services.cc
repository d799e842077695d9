// Groups of boxes.
#include "host/services/layout_host.h"

namespace folio::host {

// Gives 1 only for a group box itself, not for a member of one. Handle 0 asks about the selected
// box.
int32_t LayoutHost::IsBoxGrouped(BoxHandle handle) {
  Box* b = box(handle);
  return b != nullptr && b->isGroup ? 1 : 0;
}

// The full member count is returned even when it exceeds capacity, and only the first capacity
// handles are written. For example, 5 members with capacity 3 write 3 and return 5. A null array
// just counts.
int32_t LayoutHost::GetGroupMembers(BoxHandle group, BoxHandle* members, int32_t capacity) {
  Box* g = box(group);
  if (g == nullptr || !g->isGroup) return 0;
  int32_t n = 0;
  for (BoxHandle m : g->members) {
    if (members != nullptr && n < capacity) members[n] = m;
    ++n;
  }
  return n;
}

int32_t LayoutHost::IsGroupMember(BoxHandle handle) {
  Box* b = box(handle);
  return b != nullptr && b->group != 0 ? 1 : 0;
}

// Works on the selection. A selected member has its group dissolved and stays selected, while a
// selected group is dissolved and 0 is passed to select.
int32_t LayoutHost::Ungroup() {
  Document* document = workspace_.front();
  Box* b = box(0);
  if (document == nullptr || b == nullptr) return 0;
  BoxHandle group = b->isGroup ? b->handle : b->group;
  BoxHandle keep = b->isGroup ? 0 : b->handle;
  if (group == 0 || !document->dissolveGroup(group)) return 0;
  document->select(keep);
  return 1;
}

// The box joins the group of the selection, whether the selected box is that group or one of its
// members. The second argument is ignored.
int32_t LayoutHost::AddToGroup(BoxHandle handle, int32_t) {
  Document* document = workspace_.front();
  Box* selected = box(0);
  if (document == nullptr || selected == nullptr) return 0;
  BoxHandle group = selected->isGroup ? selected->handle : selected->group;
  return group != 0 && document->addToGroup(group, handle) ? 1 : 0;
}

int32_t LayoutHost::DissolveGroup(BoxHandle group) {
  Document* document = workspace_.front();
  return document != nullptr && document->dissolveGroup(group) ? 1 : 0;
}

BoxHandle LayoutHost::GroupBoxes(const BoxHandle* boxes, int32_t count) {
  Document* document = workspace_.front();
  if (document == nullptr || boxes == nullptr || count < 1) return 0;
  // The handles are copied, so the caller's array is not kept. The new group becomes the
  // selection.
  std::vector<BoxHandle> members(boxes, boxes + count);
  Box* group = document->makeGroup(members);
  if (group == nullptr) return 0;
  document->select(group->handle);
  return group->handle;
}

}  // namespace folio::host
