// Activation, binding and start-up against the real host.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin/base/binding.h"
#include "plugin/core/event_table.h"
#include "tests/plugin/support/plugin_host_fixture.h"

namespace folio::testing {
namespace {

class ActivationTest : public PluginHostFixture {};

TEST_F(ActivationTest, RefusedVersionCheckLeavesThePluginInert) {
  MakeHost({.refuseVersion = true});
  EXPECT_EQ(loader->activate(&plugin_activate_cb), static_cast<int32_t>(kFolioActivationFailed));
  EXPECT_EQ(loader->start(), static_cast<int32_t>(kFolioActivationFailed));
  EXPECT_TRUE(host->events().log().empty());
  EXPECT_TRUE(host->dialogs().openDialogs().empty());
}

struct BindingCase {
  const char* name;
  host::HostQuirks quirks;
  int32_t bindResult;     // what the binding step answers
  int32_t startupResult;  // what start-up answers the host
};

const BindingCase kBindingCases[] = {
    {"host as expected", {}, kFolioOk, kFolioOk},
    {"another interface version", {.wrongInterface = true}, kFolioWrongInterface, kFolioActivationFailed},
    {"a suite missing", {.missingSuite = FOLIO_SUITE_TEXT}, kFolioActivationFailed, kFolioActivationFailed},
    {"no core table", {.noCoreTable = true}, kFolioOk, kFolioOk},
};

TEST_F(ActivationTest, BindingResultCodes) {
  for (const BindingCase& c : kBindingCases) {
    SCOPED_TRACE(c.name);
    ResetState();
    MakeHost(c.quirks);
    ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
    FolioStartupBlock block{};
    block.versionMajor = FOLIO_INTERFACE_MAJOR;
    block.versionMinor = c.quirks.wrongInterface ? FOLIO_INTERFACE_MINOR + 1 : FOLIO_INTERFACE_MINOR;
    block.versionCode = FOLIO_INTERFACE_CODE;
    block.host = loader.get();
    block.FetchServiceTable = &host::PluginLoader::FetchServiceTable;
    EXPECT_EQ(BindHost(&block), c.bindResult);

    ResetState();
    MakeHost(c.quirks);
    ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
    EXPECT_EQ(loader->start(), c.startupResult);
    if (c.startupResult != kFolioOk) {
      // Nothing past the binding ran: no handler, no settings path, no login dialog.
      EXPECT_TRUE(host->events().log().empty());
      EXPECT_TRUE(State().core.settingsFilePath.empty());
      EXPECT_EQ(State().core.backupTimer, 0u);
    }
  }
}

TEST_F(ActivationTest, MissingCoreTableIsRecordedAndDocumentPathFails) {
  MakeHost({.noCoreTable = true});
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  ASSERT_EQ(loader->start(), kFolioOk);
  host->newDocument(612 << 16, 792 << 16);
  std::string name, path;
  EXPECT_EQ(GetDocumentPath(&name, &path), static_cast<int32_t>(kFolioNoCoreTable));
}

TEST_F(ActivationTest, CancelledLoginRegistersOnlyTheLoginDialogAndStartsTheTimer) {
  MakeHost();
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  // Nobody answers the login dialog: the host closes it as its close box would (Cancel).
  ASSERT_EQ(loader->start(), kFolioOk);
  EXPECT_FALSE(State().identity.loggedIn);
  ASSERT_EQ(host->events().log().size(), 1u);
  EXPECT_EQ(host->events().log()[0].id, host::PluginLoader::kFirstReservedId);
  EXPECT_EQ(State().core.pluginBaseId, host::PluginLoader::kFirstReservedId);
  EXPECT_NE(State().core.backupTimer, 0u);
  EXPECT_EQ(State().core.settingsFilePath, "C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini");
  const auto& lines = transcript.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "dialog open 30000 \"Login\""), lines.end());
}

TEST_F(ActivationTest, EventTableRegistersInItsOrderAfterTheLoginDialog) {
  MakeHost();
  State().core.host = host.get();
  State().core.pluginBaseId = 16000;
  RegisterEventHandlers(5, 200);
  const auto& log = host->events().log();
  ASSERT_EQ(log.size(), kEventTableSize);
  EXPECT_EQ(log.front().id, kEventRawMessage);
  EXPECT_EQ(log[1].id, 16001);      // the story palette list
  EXPECT_EQ(log.back().id, 16018);  // the Import Page dialog
}

TEST_F(ActivationTest, VersionMarkerIsWrittenWithTheQuotedDefaultFolder) {
  // No settings file: "PathImport1" falls back to its quoted default, whose quotes are taken off.
  MakeHost();
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  ASSERT_EQ(loader->start(), kFolioOk);
  std::ifstream marker(Path("c:\\folioset\\foliosetR2\\layoutversion.txt"));
  std::stringstream text;
  text << marker.rdbuf();
  EXPECT_EQ(text.str(), "3.02.00");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ActivationTest, VersionMarkerThatCannotBeWrittenIsReportedOnceAndStartupGoesOn) {
  WriteSettings("[ExeQuery]\nPathImport1=\"c:\\no such folder\\\" \n");
  MakeHost();
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  EXPECT_EQ(loader->start(), kFolioOk);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Message");
  EXPECT_EQ(messages[0].text, "Error in opening file");
  EXPECT_NE(State().core.backupTimer, 0u);
}

}  // namespace
}  // namespace folio::testing
