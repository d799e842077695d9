// The settings file as the companion programs and the browser workstation's server read it: where it
// lies, the folders it names, the programs' own log-in and the days the previews are kept.
#include "companions/common/workstation_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "newsroom/lib/settings_file.h"
#include "platform/control.h"

namespace folio::companion {
namespace {

namespace fs = std::filesystem;

class WorkstationSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("settings-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    platform::SetRoot(root_.string());
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& text) {
    const fs::path file = platform::MapPath(newsroom::SettingsFilePath());
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << text;
  }
  fs::path root_;
};

TEST_F(WorkstationSettingsTest, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(HasSettingsFile(&error));
  EXPECT_EQ(error, "the workstation has no settings file (" + newsroom::SettingsFilePath() + ")");
  EXPECT_NE(newsroom::SettingsFilePath().find("\\LayoutINI\\KqVmrDezu_Flow.ini"), std::string::npos);
  Write("[TEMPLATE LOCATION]\n");
  EXPECT_TRUE(HasSettingsFile(&error));
}

// The previews' folder: its own setting, else "Previews" beside the server page location.
TEST_F(WorkstationSettingsTest, Folders) {
  const struct {
    const char* settings;
    const char* server;
    const char* previews;
  } cases[] = {
      {"", "c:\\Layuotpages", "c:\\Previews"},
      {"[TEMPLATE LOCATION]\nPageLocationServer=s:\\Layoutpages\\\\\n", "s:\\Layoutpages", "s:\\Previews"},
      {"[TEMPLATE LOCATION]\nPageLocationServer=s:\\\n", "s:\\", "s:\\Previews"},
      {"[template location]\npagelocationserver=s:\\Pages\n[PAGE IMAGES]\nPreviewLocation=p:\\Web\\\n",
       "s:\\Pages", "p:\\Web"},
  };
  for (const auto& c : cases) {
    Write(c.settings);
    EXPECT_EQ(ServerPageLocation(), c.server) << c.settings;
    EXPECT_EQ(PreviewLocation(), c.previews) << c.settings;
  }
}

// The programs' own connection takes the log-in whole; without one it reaches "newsroom".
TEST_F(WorkstationSettingsTest, OwnLogIn) {
  Write("");
  DatabaseLogin login = DatabaseLoginFromSettings();
  EXPECT_EQ(login.dsn, "newsroom");
  EXPECT_EQ(login.user, "");
  const std::string longDsn = "newsroom-cluster-of-the-north-bureau";
  Write("[Database Connection]\nDSN=" + longDsn + "\nUID=folio\nPWD=se;cret\n");
  login = DatabaseLoginFromSettings();
  EXPECT_EQ(login.dsn, longDsn);
  EXPECT_EQ(login.user, "folio");
  EXPECT_EQ(login.password, "se;cret");
}

// The days kept, read as the plug-in reads them for the check's results; a value that is not a plain
// number is named.
TEST_F(WorkstationSettingsTest, KeepDays) {
  const struct {
    const char* value;  // nullptr: no such key
    int days;
    bool noted;
  } cases[] = {{nullptr, 14, false}, {"30", 30, false},      {"0", 0, false},
               {"20days", 20, true}, {"two weeks", 0, true}, {"-5", 0, true}};
  for (const auto& c : cases) {
    Write(c.value == nullptr ? "[PAGE IMAGES]\n" : std::string("[PAGE IMAGES]\nKeepDays=") + c.value + "\n");
    std::string note;
    EXPECT_EQ(PreviewKeepDays(&note), c.days) << (c.value ? c.value : "none");
    EXPECT_EQ(!note.empty(), c.noted) << note;
  }
}

}  // namespace
}  // namespace folio::companion
