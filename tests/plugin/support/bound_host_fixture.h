// A plug-in state bound directly to the real layout host (no activation), on a fresh workstation
// root, with message boxes, started programs and the host's transcript collected for assertions.
// plugin_host_fixture.h beside it runs the plug-in through activation and start-up instead.
#ifndef FOLIOSET_TESTS_PLUGIN_SUPPORT_BOUND_HOST_FIXTURE_H_
#define FOLIOSET_TESTS_PLUGIN_SUPPORT_BOUND_HOST_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/model/document.h"
#include "host/services/layout_host.h"
#include "host/ui/transcript.h"
#include "platform/control.h"
#include "plugin/base/state.h"
#include "sdk/fixed.h"

namespace folio::testing {

class CoreTest : public ::testing::Test {
 public:
  static constexpr uint16_t kFirstMenuId = 1000;

 protected:
  static constexpr const char* kSettingsPath = "C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini";

  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("core_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    ResetPlatform();
    State().binding.host = &host_;
    State().binding.coreTableBound = true;
    State().settingsFile.path = kSettingsPath;
    CoreState& core = State().core;
    for (size_t i = 0; i < core.menuIds.size(); ++i)
      core.menuIds[i] = static_cast<uint16_t>(kFirstMenuId + i);
    WriteSettings("");
  }

  // The platform layer as freshly loaded (an empty menu bar, no keys down), on this test's root,
  // with message boxes and started programs collected.
  void ResetPlatform() {
    platform::Reset();
    platform::SetRoot(root_.string());
    platform::SetMessageBoxSink([this](const std::string& text, const std::string& title, unsigned) {
      messages_.push_back(title + "|" + text);
      return IDOK;
    });
    platform::SetProcessSink([this](const std::string& application, const std::string&, bool) {
      processes_.push_back(application);
    });
  }

  void TearDown() override {
    platform::Reset();
    std::filesystem::remove_all(root_);
  }

  // Replaces the settings file with this INI text.
  void WriteSettings(const std::string& ini) { WriteFile(kSettingsPath, ini); }

  void WriteFile(const std::string& windowsPath, const std::string& text) {
    std::filesystem::path path = platform::MapPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  host::Document& NewDocument(int16_t pages = 1) {
    return host_.newDocument(Fixed::fromPoints(612), Fixed::fromPoints(792), pages);
  }

  // A document saved at a Windows path (its folders made first), in front.
  host::Document& SavedDocument(const std::string& windowsPath) {
    host::Document& d = NewDocument();
    std::filesystem::create_directories(std::filesystem::path(platform::MapPath(windowsPath)).parent_path());
    std::string error;
    EXPECT_TRUE(host_.saveDocument(d, windowsPath, &error)) << error;
    return d;
  }

  // A text box on page 1 (points), selected.
  BoxHandle Box(double top, double left, double bottom, double right) {
    FolioBoxRecord* record = host_.NewBoxRecord(kShapeRectangle, kContentText, 0);
    record->top = Fixed::fromPoints(top);
    record->left = Fixed::fromPoints(left);
    record->bottom = Fixed::fromPoints(bottom);
    record->right = Fixed::fromPoints(right);
    BoxHandle box = host_.CreateBox(record, 0, 0, 1);
    host_.ReleaseBoxRecord(record, 1);
    return box;
  }

  // The host transcript lines since the test began.
  const std::vector<std::string>& HostLines() const { return transcript_.lines(); }

  ScopedState state_;
  std::filesystem::path root_;
  host::Transcript transcript_;
  host::LayoutHost host_{transcript_};
  std::vector<std::string> messages_;
  std::vector<std::string> processes_;
};

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_SUPPORT_BOUND_HOST_FIXTURE_H_
