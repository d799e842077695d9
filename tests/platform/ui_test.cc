// Message boxes, menus, keys and the clipboard.
#include <win32/windows.h>

#include <sstream>
#include <vector>

#include "workstation.h"

namespace folio::platform::testing {
namespace {

class UiTest : public WorkstationTest {};

// Without a sink, a box answers with its first button: IDYES for a yes/no box and IDOK for an OK
// box. Once a sink is set, it receives the text, the title and the type of each call. Its answer
// comes back only when that answer is one of the box's own buttons.
TEST_F(UiTest, MessageBoxesAskTheHost) {
  EXPECT_EQ(MessageBoxA(nullptr, "text", "title", MB_YESNO | MB_ICONQUESTION), IDYES);  // default: first button
  EXPECT_EQ(MessageBoxA(nullptr, "text", "title", MB_OK), IDOK);

  std::vector<std::string> seen;
  int answer = IDNO;
  SetMessageBoxSink([&](const std::string& text, const std::string& title, unsigned type) {
    seen.push_back(title + "|" + text + "|" + std::to_string(type));
    return answer;
  });
  EXPECT_EQ(MessageBoxA(MainWindow(), "Delete the page?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Saved.", nullptr, MB_OK), IDOK);  // IDNO is no button of an OK box
  // The sink captures answer by reference, so changing it here changes what the next box returns.
  answer = IDCANCEL;
  EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Q", MB_OKCANCEL), IDCANCEL);
  // The types add up as MB_YESNO 4 plus MB_ICONQUESTION 32 giving 36, MB_OK giving 0 and
  // MB_OKCANCEL giving 1. A null title reaches the sink as "Error".
  EXPECT_EQ(seen, (std::vector<std::string>{"Confirm|Delete the page?|36", "Error|Saved.|0", "Q|Go on?|1"}));
}

// Flattens a menu tree into one string so that a whole bar can be compared at once. Each separator
// becomes "-;", each item becomes "text=id;", and each popup becomes "text{...};" with its own
// items dumped recursively inside the braces.
std::string Dump(const std::vector<MenuEntry>& entries) {
  std::ostringstream out;
  for (const MenuEntry& e : entries) {
    if (e.separator) {
      out << "-;";
    } else if (e.popup) {
      out << e.text << "{" << Dump(e.items) << "};";
    } else {
      out << e.text << "=" << e.id << ";";
    }
  }
  return out.str();
}

TEST_F(UiTest, MenuBarReadsBackAsBuilt) {
  HMENU bar = GetMenu(GetForegroundWindow());
  ASSERT_NE(bar, nullptr);
  // The main window is top level, so it has no parent.
  EXPECT_EQ(GetParent(MainWindow()), nullptr);
  ASSERT_TRUE(AppendMenuA(bar, MF_STRING, 100, "&File"));

  HMENU pages = CreatePopupMenu();
  HMENU columns = CreatePopupMenu();
  // This item is added with id 0; it gets 501 below by position and is then renamed by that
  // command id.
  ASSERT_TRUE(AppendMenuA(columns, MF_STRING, 0, "&Two Column"));
  ASSERT_TRUE(AppendMenuA(pages, MF_POPUP, reinterpret_cast<UINT_PTR>(columns), "&Change Column"));
  ASSERT_TRUE(AppendMenuA(pages, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenuA(pages, MF_STRING, 0, "&Open Page"));
  ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pages), "&Pages"));
  // Only direct items are counted: the nested column popup counts as one of the three.
  EXPECT_EQ(GetMenuItemCount(pages), 3);

  // Ids given afterwards by position, with the 32-bit structure size and with our own.
  MENUITEMINFOA info{};
  info.fMask = MIIM_ID;
  info.cbSize = 44;
  info.wID = 501;
  ASSERT_TRUE(SetMenuItemInfoA(columns, 0, TRUE, &info));
  info.cbSize = sizeof info;
  info.wID = 502;
  ASSERT_TRUE(SetMenuItemInfoA(pages, 2, TRUE, &info));
  // Positions run from 0 to 2, so position 3 fails and sets ERROR_MENU_ITEM_NOT_FOUND.
  EXPECT_FALSE(SetMenuItemInfoA(pages, 3, TRUE, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MENU_ITEM_NOT_FOUND));
  // By command id, found in a submenu.
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<char*>("&Three Column");
  // With FALSE, 501 is looked up as a command id, starting at the bar and reaching two popups down
  // into columns.
  ASSERT_TRUE(SetMenuItemInfoA(bar, 501, FALSE, &info));

  // The counter is read before the draw, so only this one call's increment is checked.
  unsigned draws = DrawMenuBarCount();
  ASSERT_TRUE(DrawMenuBar(MainWindow()));
  EXPECT_EQ(DrawMenuBarCount(), draws + 1);
  EXPECT_EQ(Dump(MenuBar()), "&File=100;&Pages{&Change Column{&Three Column=501;};-;&Open Page=502;};");

  ASSERT_TRUE(DestroyMenu(pages));  // takes its submenu along
  // A count of -1 shows that the columns handle no longer names a menu.
  EXPECT_EQ(GetMenuItemCount(columns), -1);
}

TEST_F(UiTest, KeyStateHasTheHighBitWhileDown) {
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
  SetKeyDown(VK_LCONTROL, true);
  SetKeyDown(VK_F2, true);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);  // either Ctrl counts as Ctrl
  EXPECT_LT(GetKeyState(VK_F2), 0);
  EXPECT_LT(GetAsyncKeyState(VK_F2), 0);
  // Shift was never pressed, so its high bit stays clear.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // Releasing clears the down bit but leaves the toggle bit set by the earlier press.
  ReleaseAllKeys();
  EXPECT_GE(GetKeyState(VK_F2), 0);
  EXPECT_EQ(GetKeyState(VK_F2) & 1, 1);  // toggled by the one press
}

TEST_F(UiTest, ClipboardHoldsText) {
  EXPECT_FALSE(EmptyClipboard());  // not open
  SetClipboardText("old");
  ASSERT_TRUE(OpenClipboard(MainWindow()));
  // A second open while the clipboard is already open fails.
  EXPECT_FALSE(OpenClipboard(MainWindow()));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(ClipboardText(), "");
  // Six bytes hold "story" and its terminating NUL.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(mem), "story", 6);
  GlobalUnlock(mem);
  // On success the call hands back the same handle it was given.
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
  auto* text = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(text, "story");
  ASSERT_TRUE(CloseClipboard());
  // The text set inside the open/close pair is what the host reads afterwards.
  EXPECT_EQ(ClipboardText(), "story");
}

}  // namespace
}  // namespace folio::platform::testing
