// The host and a dynamically loaded module share one platform state: what the module does through
// the Windows calls is what the host sees through control.h.
#include <dlfcn.h>
#include <win32/windows.h>

#include "workstation.h"

namespace folio::platform::testing {
namespace {

class SharedStateTest : public WorkstationTest {};

TEST_F(SharedStateTest, ModuleAndHostSeeOneState) {
  void* module = dlopen(FOLIO_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto ask = reinterpret_cast<int (*)()>(dlsym(module, "ModuleAsk"));
  ASSERT_NE(ask, nullptr);
  std::string asked;
  SetMessageBoxSink([&](const std::string& text, const std::string& title, unsigned) {
    asked = title + ": " + text;
    return IDNO;
  });
  EXPECT_EQ(ask(), IDNO);
  EXPECT_EQ(asked, "Module: From the module");
  std::vector<MenuEntry> bar = MenuBar();
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].text, "&Module");
  ASSERT_EQ(bar[0].items.size(), 1u);
  EXPECT_EQ(bar[0].items[0].id, 77u);
  EXPECT_EQ(DrawMenuBarCount(), 1u);
  dlclose(module);
}

}  // namespace
}  // namespace folio::platform::testing
