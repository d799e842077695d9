// Menus built with the Windows menu calls; the main window's bar is read back by the host.
#include <cstddef>
#include <map>
#include <mutex>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// One entry of a menu. A popup item is marked by a non-null submenu, and its id is never reported.
// A separator item keeps no text. state holds only the MF_GRAYED, MF_DISABLED and MF_CHECKED bits.
struct MenuItem {
  std::string text;
  UINT id = 0;
  HMENU submenu = nullptr;
  UINT state = 0;
  bool separator = false;
};

// popup records whether the menu came from CreatePopupMenu or from CreateMenu and the bar code.
struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

// Shared by every menu call, and each exported call locks mu before it touches the map. Handles
// are plain counters cast to HMENU, starting at 0x10000. nextHandle only grows, so a destroyed
// handle is never issued again and later fails the lookup. bar can be null after SetMenu(hwnd,
// nullptr) or after the bar menu is destroyed.
struct MenuState {
  std::mutex mu;
  std::map<HMENU, Menu> menus;
  uintptr_t nextHandle = 0x10000;
  HMENU bar = nullptr;  // the main window's menu
  unsigned drawCount = 0;
};

MenuState& Menus() {
  // Allocated once and never freed, so the state outlives static destruction order.
  static auto* state = new MenuState;
  return *state;
}

HMENU NewMenuLocked(MenuState& s, bool popup) {
  // The caller must hold s.mu. The first handle is 0x10000 and the next is 0x10001; operator[]
  // below inserts a default Menu under the new handle.
  HMENU h = reinterpret_cast<HMENU>(s.nextHandle++);
  s.menus[h].popup = popup;
  return h;
}

Menu* FindMenu(MenuState& s, HMENU h) {
  auto it = s.menus.find(h);
  // Null for a handle that was never issued or has been destroyed.
  return it == s.menus.end() ? nullptr : &it->second;
}

// The item with command id `id` in `menu` or its submenus (depth-limited against cycles).
MenuItem* FindById(MenuState& s, HMENU menu, UINT id, int depth = 0) {
  // Past 16 levels the search gives up, so a menu reachable from itself cannot recurse without
  // end.
  Menu* m = FindMenu(s, menu);
  if (m == nullptr || depth > 16) return nullptr;
  for (MenuItem& item : m->items) {
    if (item.submenu != nullptr) {
      // Popup items are searched through and never matched themselves. The first match in
      // depth-first item order wins.
      if (MenuItem* found = FindById(s, item.submenu, id, depth + 1)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

void DestroyLocked(MenuState& s, HMENU h, int depth = 0) {
  // The caller holds the lock. A submenu shared by two menus is destroyed along with whichever
  // parent goes first.
  auto it = s.menus.find(h);
  if (it == s.menus.end() || depth > 16) return;
  // The submenu handles are copied out because erase below invalidates it->second.
  std::vector<HMENU> subs;
  for (const MenuItem& item : it->second.items) {
    if (item.submenu != nullptr) subs.push_back(item.submenu);
  }
  // Erasing before the recursion means a cycle that leads back to h finds nothing and stops.
  s.menus.erase(it);
  if (s.bar == h) s.bar = nullptr;
  for (HMENU sub : subs) DestroyLocked(s, sub, depth + 1);
}

// Builds the host's MenuEntry tree from the stored items, with the same 16-level limit. The caller
// holds the lock.
std::vector<MenuEntry> EntriesOf(MenuState& s, HMENU h, int depth = 0) {
  std::vector<MenuEntry> out;
  Menu* m = FindMenu(s, h);
  if (m == nullptr || depth > 16) return out;
  for (const MenuItem& item : m->items) {
    MenuEntry e;
    e.text = item.text;
    e.separator = item.separator;
    e.popup = item.submenu != nullptr;
    // Popup entries report id 0, whatever id the item stores.
    e.id = e.popup ? 0 : item.id;
    // An item counts as enabled only when neither the grayed bit nor the disabled bit is set.
    e.enabled = (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
    e.checked = (item.state & MF_CHECKED) != 0;
    if (e.popup) e.items = EntriesOf(s, item.submenu, depth + 1);
    out.push_back(std::move(e));
  }
  return out;
}

// Whether the field ending at `end` lies inside the caller's structure size.
bool Has(const MENUITEMINFOA* info, size_t end) { return info->cbSize >= end; }

}  // namespace

namespace internal {
void ResetMenus() {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  // The handle counter is not reset, so handles from before the reset stay invalid.
  s.menus.clear();
  s.drawCount = 0;
  s.bar = NewMenuLocked(s, false);
}
}  // namespace internal

std::vector<MenuEntry> MenuBar() {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  // Returns a copy. It is empty when no bar is set.
  return EntriesOf(s, s.bar);
}

unsigned DrawMenuBarCount() {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  return s.drawCount;
}

}  // namespace folio::platform

namespace {
using folio::platform::Menus;
using folio::platform::MenuState;
using folio::platform::internal::Fail;

// The main window's bar, created on first use.
HMENU BarLocked(MenuState& s) {
  // After SetMenu(hwnd, nullptr), the next GetMenu creates a fresh empty bar.
  if (s.bar == nullptr) s.bar = folio::platform::NewMenuLocked(s, false);
  return s.bar;
}
}  // namespace

extern "C" {

FOLIOWIN_API HMENU WINAPI GetMenu(HWND hwnd) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  try {
    // The try catches an allocation failure from inserting a new bar.
    return hwnd == folio::platform::MainWindow() ? BarLocked(s) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

FOLIOWIN_API BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  if (hwnd != folio::platform::MainWindow()) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  // A null menu is accepted and detaches the bar.
  if (menu != nullptr && folio::platform::FindMenu(s, menu) == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE);
  // The previous bar is not destroyed and stays in the map under its handle.
  s.bar = menu;
  return TRUE;
}

FOLIOWIN_API HMENU WINAPI CreateMenu(void) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  return folio::platform::NewMenuLocked(s, false);
}

FOLIOWIN_API HMENU WINAPI CreatePopupMenu(void) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  return folio::platform::NewMenuLocked(s, true);
}

FOLIOWIN_API BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  try {
    MenuState& s = Menus();
    std::lock_guard lock(s.mu);
    folio::platform::Menu* m = folio::platform::FindMenu(s, menu);
    if (m == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE);
    folio::platform::MenuItem item;
    // Only these three state bits are stored; MF_SEPARATOR and MF_POPUP decide the kind of item
    // instead.
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if ((flags & MF_SEPARATOR) != 0) {
      item.separator = true;
    } else {
      item.text = newItem != nullptr ? newItem : "";
      if ((flags & MF_POPUP) != 0) {
        // With MF_POPUP, idNewItem carries the submenu handle rather than a command id.
        item.submenu = reinterpret_cast<HMENU>(idNewItem);
        // Failing here returns before push_back, so the menu is left unchanged.
        if (folio::platform::FindMenu(s, item.submenu) == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE);
      } else {
        item.id = static_cast<UINT>(idNewItem);
      }
    }
    m->items.push_back(std::move(item));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  try {
    // cbSize must at least reach fType, which covers cbSize and fMask. Every later field is read
    // only when Has shows it lies inside the caller's size, so a smaller structure supplies just
    // the fields it holds.
    if (info == nullptr || info->cbSize < offsetof(MENUITEMINFOA, fType)) return Fail(ERROR_INVALID_PARAMETER);
    MenuState& s = Menus();
    std::lock_guard lock(s.mu);
    folio::platform::Menu* m = folio::platform::FindMenu(s, menu);
    if (m == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE);
    folio::platform::MenuItem* target = nullptr;
    if (byPosition) {
      // An out-of-range position leaves target null, which gives ERROR_MENU_ITEM_NOT_FOUND.
      if (item < m->items.size()) target = &m->items[item];
    } else {
      // Matching by id also searches the submenus, through FindById.
      target = folio::platform::FindById(s, menu, item);
    }
    if (target == nullptr) return Fail(ERROR_MENU_ITEM_NOT_FOUND);
    using folio::platform::Has;
    UINT mask = info->fMask;
    if ((mask & MIIM_ID) && Has(info, offsetof(MENUITEMINFOA, wID) + sizeof(UINT))) target->id = info->wID;
    if ((mask & MIIM_STATE) && Has(info, offsetof(MENUITEMINFOA, fState) + sizeof(UINT))) {
      target->state = info->fState;
    }
    if ((mask & MIIM_SUBMENU) && Has(info, offsetof(MENUITEMINFOA, hSubMenu) + sizeof(HMENU))) {
      if (info->hSubMenu != nullptr && folio::platform::FindMenu(s, info->hSubMenu) == nullptr) {
        return Fail(ERROR_INVALID_MENU_HANDLE);
      }
      target->submenu = info->hSubMenu;
    }
    // Computed from fType before the separator flag is updated: MIIM_TYPE without MFT_SEPARATOR
    // means dwTypeData holds the text.
    bool typeHasText = (mask & MIIM_TYPE) && (info->fType & MFT_SEPARATOR) == 0;
    if ((mask & (MIIM_TYPE | MIIM_FTYPE)) && Has(info, offsetof(MENUITEMINFOA, fType) + sizeof(UINT))) {
      target->separator = (info->fType & MFT_SEPARATOR) != 0;
    }
    if (((mask & MIIM_STRING) || typeHasText) && Has(info, offsetof(MENUITEMINFOA, dwTypeData) + sizeof(LPSTR))) {
      // A null dwTypeData sets empty text.
      target->text = info->dwTypeData != nullptr ? info->dwTypeData : "";
    }
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API int WINAPI GetMenuItemCount(HMENU menu) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  folio::platform::Menu* m = folio::platform::FindMenu(s, menu);
  if (m == nullptr) {
    // GetMenuItemCount signals a bad handle with -1 plus the last error, not with FALSE.
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

FOLIOWIN_API HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  folio::platform::Menu* m = folio::platform::FindMenu(s, menu);
  // Non-popup items also give null, since their submenu is null.
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].submenu;
}

FOLIOWIN_API UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  folio::platform::Menu* m = folio::platform::FindMenu(s, menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
  const folio::platform::MenuItem& item = m->items[static_cast<size_t>(position)];
  return item.submenu != nullptr ? 0xFFFFFFFFu : item.id;
}

FOLIOWIN_API BOOL WINAPI DestroyMenu(HMENU menu) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  // The lookup runs before the try, so an unknown handle reports ERROR_INVALID_MENU_HANDLE and not
  // a memory error.
  if (folio::platform::FindMenu(s, menu) == nullptr) return Fail(ERROR_INVALID_MENU_HANDLE);
  try {
    folio::platform::DestroyLocked(s, menu);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  return TRUE;
}

FOLIOWIN_API BOOL WINAPI DrawMenuBar(HWND hwnd) {
  MenuState& s = Menus();
  std::lock_guard lock(s.mu);
  if (hwnd != folio::platform::MainWindow()) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  // Nothing is drawn; the host reads the count through DrawMenuBarCount.
  ++s.drawCount;
  return TRUE;
}

}  // extern "C"
