// Activation, binding and start-up against the real host.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/core/event_table.h"
#include "plugin/core/handlers.h"
#include "plugin/core/menus.h"
#include "sdk/host_services_wrapper.h"
#include "tests/plugin/support/plugin_host_fixture.h"

namespace folio::testing {
namespace {

class ActivationTest : public PluginHostFixture {};

// When the version is refused, both activate and start report failure, and nothing is registered
// or opened on the host.
TEST_F(ActivationTest, RefusedVersionCheckLeavesThePluginInert) {
  MakeHost({.refuseVersion = true});
  EXPECT_EQ(loader->activate(&plugin_activate_cb), static_cast<int32_t>(kFolioActivationFailed));
  EXPECT_EQ(loader->start(), static_cast<int32_t>(kFolioActivationFailed));
  EXPECT_TRUE(host->events().log().empty());
  EXPECT_TRUE(host->dialogs().openDialogs().empty());
}

// One row per host quirk, with the codes expected from the direct binding call and from full
// start-up.
struct BindingCase {
  const char* name;
  host::HostQuirks quirks;
  int32_t bindResult;     // what the binding step answers
  int32_t startupResult;  // what start-up answers the host
};

// A wrong interface and a different HostServices layout are both answered as kFolioWrongInterface
// by binding, but start-up turns them into kFolioActivationFailed. A missing text suite fails both
// steps. A missing core table still binds and starts.
const BindingCase kBindingCases[] = {
    {"host as expected", {}, kFolioOk, kFolioOk},
    {"another interface version", {.wrongInterface = true}, kFolioWrongInterface, kFolioActivationFailed},
    {"another layout of HostServices", {.otherServices = true}, kFolioWrongInterface, kFolioActivationFailed},
    {"a suite missing", {.missingSuite = FOLIO_SUITE_TEXT}, kFolioActivationFailed, kFolioActivationFailed},
    {"no core table", {.noCoreTable = true}, kFolioOk, kFolioOk},
};

// Each case runs twice on fresh state: first BindHost with a startup block built by hand, then the
// loader's own start.
TEST_F(ActivationTest, BindingResultCodes) {
  for (const BindingCase& c : kBindingCases) {
    SCOPED_TRACE(c.name);
    ResetState();
    MakeHost(c.quirks);
    ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
    FolioStartupBlock block{};
    block.versionMajor = FOLIO_INTERFACE_MAJOR;
    // The hand-built block shows the mismatch itself, a minor version or services version one
    // higher, as the quirky host would.
    block.versionMinor = c.quirks.wrongInterface ? FOLIO_INTERFACE_MINOR + 1 : FOLIO_INTERFACE_MINOR;
    block.versionCode = FOLIO_INTERFACE_CODE;
    block.servicesVersion =
        c.quirks.otherServices ? FOLIO_HOST_SERVICES_VERSION + 1 : FOLIO_HOST_SERVICES_VERSION;
    block.host = loader.get();
    block.FetchServiceTable = &host::PluginLoader::FetchServiceTable;
    EXPECT_EQ(BindHost(&block), c.bindResult);

    // The first pass leaves binding state behind, so state and host are rebuilt before the
    // start-up pass.
    ResetState();
    MakeHost(c.quirks);
    ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
    EXPECT_EQ(loader->start(), c.startupResult);
    if (c.startupResult != kFolioOk) {
      // Nothing past the binding ran: no handler, no settings path, no login dialog.
      EXPECT_TRUE(host->events().log().empty());
      EXPECT_TRUE(State().settingsFile.path.empty());
      EXPECT_EQ(State().core.backupTimer, 0u);
    }
  }
}

// Start-up succeeds without the core table, and the gap only shows when a call needs it:
// GetDocumentPath answers kFolioNoCoreTable.
TEST_F(ActivationTest, MissingCoreTableIsRecordedAndDocumentPathFails) {
  MakeHost({.noCoreTable = true});
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  ASSERT_EQ(loader->start(), kFolioOk);
  host->newDocument(612 << 16, 792 << 16);
  std::string name, path;
  EXPECT_EQ(GetDocumentPath(&name, &path), static_cast<int32_t>(kFolioNoCoreTable));
}

// After a cancelled login only one event is registered, the login dialog at the host's first
// reserved id, and that id becomes pluginBaseId. The settings path and the backup timer are still
// set up.
TEST_F(ActivationTest, CancelledLoginRegistersOnlyTheLoginDialogAndStartsTheTimer) {
  MakeHost();
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  // Nobody answers the login dialog: the host closes it as its close box would (Cancel).
  ASSERT_EQ(loader->start(), kFolioOk);
  EXPECT_FALSE(State().identity.loggedIn);
  ASSERT_EQ(host->events().log().size(), 1u);
  EXPECT_EQ(host->events().log()[0].id, host::PluginLoader::kFirstReservedId);
  EXPECT_EQ(State().binding.pluginBaseId, host::PluginLoader::kFirstReservedId);
  EXPECT_NE(State().core.backupTimer, 0u);
  EXPECT_EQ(State().settingsFile.path, "C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini");
  const auto& lines = transcript.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "dialog open 30000 \"Login\""), lines.end());
}

// With base 16000 the table registers kEventRawMessage first, then ids counting up from 16001,
// ending with 16018.
TEST_F(ActivationTest, EventTableRegistersInItsOrderAfterTheLoginDialog) {
  MakeHost();
  State().binding.host = host.get();
  State().binding.pluginBaseId = 16000;
  RegisterEventHandlers(5, 200);
  const auto& log = host->events().log();
  ASSERT_EQ(log.size(), kEventTableSize);
  EXPECT_EQ(log.front().id, kEventRawMessage);
  EXPECT_EQ(log[1].id, 16001);      // the story palette list
  EXPECT_EQ(log.back().id, 16018);  // the Import Page dialog
}

// A host call that throws stands for any fault inside a handler (a bad_alloc, an out_of_range).
class ThrowingHost : public HostServicesWrapper {
 public:
  using HostServicesWrapper::HostServicesWrapper;
  // Each override throws a different standard exception type, so the guard is shown to catch more
  // than one kind.
  int32_t OpenPluginDialog(int32_t, int32_t, int32_t*) override { throw std::runtime_error("dialog gone"); }
  int32_t SelectItemText(int32_t, int32_t) override { throw std::out_of_range("no such item"); }
};

// The menu id 1234 is mapped to kOpenPage, so the dispatch reaches the throwing OpenPluginDialog.
// The guard catches the exception: dispatch still returns true, the reply stays 0, and one
// "FolioSet Error" message names the event number and the exception text.
TEST_F(ActivationTest, HandlersAreGuardedWhereTheyAreRegistered) {
  MakeHost();
  ThrowingHost throwing(host.get());
  State().binding.host = &throwing;
  State().binding.pluginBaseId = 16000;
  State().core.menuIds[static_cast<size_t>(Command::kOpenPage)] = 1234;
  RegisterEventHandlers(5, 200);  // the event table's registrations

  // "Open &Page": the menu handler reaches the throwing dialog call; the host gets 0 and carries on.
  FolioEventRecord menu{};
  menu.event = kEventMenuCommand;
  menu.item = 1234;
  EXPECT_TRUE(host->events().dispatch(&menu));
  EXPECT_EQ(menu.reply, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "FolioSet Error");
  EXPECT_NE(messages[0].text.find("(event 9): dialog gone"), std::string::npos) << messages[0].text;
}

// The host is swapped after start-up, so the login handler registered there hits the throwing
// SelectItemText when its open event arrives. The message names event 16000.
TEST_F(ActivationTest, StartupAndTheLoginDialogAreGuarded) {
  MakeHost();
  ASSERT_EQ(loader->activate(&plugin_activate_cb), kFolioOk);
  ASSERT_EQ(loader->start(), kFolioOk);  // the login dialog's handler is registered by start-up
  ThrowingHost throwing(host.get());
  State().binding.host = &throwing;
  FolioEventRecord opened{};
  opened.event = host::PluginLoader::kFirstReservedId + dialogs::kLoginSlot;
  opened.kind = kDialogOpened;
  EXPECT_TRUE(host->events().dispatch(&opened));
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().text.find("(event 16000): no such item"), std::string::npos)
      << messages.back().text;
}

// Without a settings file the version "3.02.00" is written under the default folder, and no
// message is shown.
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

// The configured folder does not exist, so writing the marker fails. That gives exactly one "Error
// in opening file" message, yet start-up still returns OK and goes on to start the backup timer.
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
