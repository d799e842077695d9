// Runs the plug-in (linked in statically) against the real layout host on a scratch workstation:
// a fresh root folder, a virtual clock, message boxes recorded, the plug-in's state reset.
#ifndef FOLIOSET_TESTS_PLUGIN_SUPPORT_PLUGIN_HOST_FIXTURE_H_
#define FOLIOSET_TESTS_PLUGIN_SUPPORT_PLUGIN_HOST_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/loader/plugin_loader.h"
#include "host/services/layout_host.h"
#include "host/ui/dialog_template.h"
#include "platform/control.h"
#include "plugin/base/state.h"
#include "win32/windows.h"

extern "C" int32_t plugin_activate_cb(FolioActivationBlock* block);
extern "C" const char plugin_resources[];

namespace folio::testing {

struct ShownMessage {
  std::string title, text;
};

class PluginHostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/folio-test-XXXXXX";
    root_ = mkdtemp(pattern);
    // Drive C: with the plug-in's working folder, as an installed workstation has them.
    std::filesystem::create_directories(std::filesystem::path(root_) / "c/folioset/foliosetR2");
    platform::Reset();
    platform::SetRoot(root_);
    platform::UseVirtualClock(platform::kDefaultVirtualTime);
    platform::SetMessageBoxSink([this](const std::string& text, const std::string& title, unsigned) {
      messages.push_back({title, text});
      return answer;
    });
    state_ = std::make_unique<ScopedState>();
  }

  void TearDown() override {
    loader.reset();
    host.reset();
    state_.reset();
    platform::Reset();
    std::filesystem::remove_all(root_);
  }

  // Makes the host (with the plug-in's dialog templates) and a loader with the given quirks.
  void MakeHost(host::HostQuirks quirks = {}) {
    host = std::make_unique<host::LayoutHost>(transcript);
    std::vector<host::DialogTemplate> templates;
    std::string error;
    ASSERT_TRUE(host::ParseDialogTemplates(plugin_resources, &templates, &error)) << error;
    host->dialogs().setTemplates(std::move(templates));
    loader = std::make_unique<host::PluginLoader>(*host, quirks);
  }

  // Writes the workstation's settings file.
  void WriteSettings(const std::string& text) {
    std::filesystem::path dir = std::filesystem::path(root_) / "c/WINDOWS/system32/LayoutINI";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "KqVmrDezu_Flow.ini", std::ios::binary) << text;
  }

  // Points the plug-in's settings reads at the workstation's settings file (as start-up does).
  void UseSettingsFile() {
    State().settingsFile.path = "C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini";
  }

  std::string Path(const std::string& windowsPath) { return platform::MapPath(windowsPath); }

  std::string root_;
  host::Transcript transcript;
  std::unique_ptr<host::LayoutHost> host;
  std::unique_ptr<host::PluginLoader> loader;
  std::vector<ShownMessage> messages;
  int answer = IDOK;

 private:
  std::unique_ptr<ScopedState> state_;
};

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_SUPPORT_PLUGIN_HOST_FIXTURE_H_
