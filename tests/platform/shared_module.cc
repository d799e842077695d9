// A stand-in plug-in module: it only calls the Windows services, as libfolioset.so does.
#include <win32/windows.h>

extern "C" __attribute__((visibility("default"))) int ModuleAsk() {
  HMENU bar = GetMenu(GetForegroundWindow());
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 77, "&Flow");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Module");
  DrawMenuBar(GetForegroundWindow());
  return MessageBoxA(nullptr, "From the module", "Module", MB_YESNO);
}
