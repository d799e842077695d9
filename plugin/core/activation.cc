// The module's entry point, id reservation and start-up.
#include <string>

#include "newsroom/lib/settings_file.h"
#include "plugin/ads/operations.h"
#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/entry_guard.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/core/dispatch.h"
#include "plugin/core/event_table.h"
#include "plugin/core/handlers.h"
#include "plugin/db/handlers.h"
#include "plugin/db/paper_date.h"
#include "plugin/dupcheck/operations.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_hooks.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/operations.h"
#include "plugin/tools/line_account.h"
#include "plugin/tools/operations.h"
#include "win32/windows.h"

namespace folio {

namespace {

// The plug-in's identity as the host's version check takes it.
constexpr uint32_t kPluginCode = FOLIO_FOURCC('D', 'E', 'Z', 'U');
// Passed with kPluginCode to the host's VersionCheck during activation; a zero result from that
// check makes activation fail.
constexpr uint32_t kPluginVersionCode = 0x402E0011;
constexpr int32_t kRegistrationA = 5;
constexpr int32_t kRegistrationB = 200;
// 150000 ms, so the page backup timer fires every 150 seconds.
constexpr uint32_t kBackupPeriodMs = 150000;
// Written as the whole content of layoutversion.txt by WriteVersionMarker.
constexpr const char* kVersionMarkerText = "3.02.00";

// SetTimer calls this with no window; GuardEntry runs PageBackupTimer under the label shown, and
// the lambda's 0 is discarded because a TIMERPROC returns nothing.
void CALLBACK BackupTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  GuardEntry("the page backup timer", 0, [] {
    PageBackupTimer();
    return 0;
  });
}

void CALLBACK LockWatchTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  GuardEntry("the lock watch", 0, [] {
    LockWatchTick();
    return 0;
  });
}

// The host version marker: "3.02.00" in layoutversion.txt in the folder "PathImport1" names. That
// value is written for command lines (a quoted folder and a blank), so the quotes are taken off
// before it is used as a folder.
void WriteVersionMarker() {
  // An empty PathImport1 value stays empty, so the marker goes to a bare "layoutversion.txt";
  // otherwise a backslash is added when missing so the file name joins onto the folder.
  std::string folder = UnquotePath(settings::Read(settings::kExeQueryPathImport1V2));
  if (!folder.empty() && folder.back() != '\\') folder += "\\";
  WriteTextFile(folder + "layoutversion.txt", kVersionMarkerText, "w");
}

}  // namespace

// Asks the host for FOLIO_RESERVED_IDS ids and stores the first in binding.pluginBaseId, the base
// every dialog slot is added to. A null block or callback leaves the base id as it was; 0 is
// returned either way.
int32_t OnReserveIds(FolioReserveBlock* block) {
  if (block != nullptr && block->ReserveIds != nullptr) {
    block->ReserveIds(block->host, FOLIO_RESERVED_IDS, &State().binding.pluginBaseId);
  }
  return 0;
}

int32_t OnStartup(FolioStartupBlock* block) {
  HostBinding& binding = State().binding;
  CoreState& core = State().core;
  // Kept before BindHost runs, so the block is on record even when binding fails.
  binding.startupBlock = block;
  // The page-area hooks below are installed before this result is checked, so they are in place
  // even when binding fails.
  int32_t bound = BindHost(block);
  // After every open of a page: the flow flags go back, and the colour-scheme ring is built from
  // the settings of that page.
  PageAreaHooks().resetFlowFlags = [] {
    ResetPageFlowFlags();
    LoadColourSchemes();
  };
  PageAreaHooks().showStoryPalette = [] {
    if (State().palette.open) CloseStoryPalette();
    // The palette is closed first when it is marked open, so this hook always ends with a freshly
    // opened palette.
    OpenStoryPalette();
  };
  PageAreaHooks().flowAds = &FlowAdsOfOpenedPage;
  PageAreaHooks().pageSaved = &SettleSavedContinuations;
  PageAreaHooks().storeCheckedText = &StorePageText;
  PageAreaHooks().checkDuplicates = &CheckStoredPage;
  PageAreaHooks().removeCheckedText = &RemovePageText;
  PageAreaHooks().exportLineAccount = [] { ExportLineAccount(); };
  // Nothing is registered with the host and no settings are read once binding has failed.
  if (bound != kFolioOk) return kFolioActivationFailed;
  Host().RegisterEventHandler(binding.pluginBaseId + dialogs::kLoginSlot, &Guarded<&OnLoginDialogEvent>,
                              kRegistrationA, kRegistrationB, 0);

  // Set before any of the settings reads that follow.
  State().settingsFile.path = newsroom::SettingsFilePath();
  settings::ReadStartupSettings();
  WriteVersionMarker();
  settings::SelectDialect(settings::Read(settings::kDatabaseDatabaseName));

  // The login outcome is read from identity.loggedIn once this dialog call returns.
  Host().RunPluginDialog(binding.pluginBaseId + dialogs::kLoginSlot, 0, 0);
  if (State().identity.loggedIn) {
    RegisterEventHandlers(kRegistrationA, kRegistrationB);
    LoadPaperDate();
    // One host id per menuIds slot; CommandId and CommandForId map these ids to commands, and
    // CommandForId treats id 0 as not yet obtained.
    for (uint16_t& id : core.menuIds) id = static_cast<uint16_t>(Host().NewUniqueId());
    BindUtilityService();
  }
  // Both timers start whether or not the login succeeded; their ids are kept in core state.
  core.backupTimer = SetTimer(nullptr, 0, kBackupPeriodMs, &BackupTimerProc);
  core.lockWatchTimer = SetTimer(nullptr, 0, kLockWatchPeriodMs, &LockWatchTimerProc);
  return 0;
}

namespace {

// Checks the host version, then registers the start-up and id-reservation handlers, each wrapped
// by Guarded.
int32_t Activate(FolioActivationBlock* block) {
  if (block == nullptr || block->VersionCheck == nullptr) return kFolioActivationFailed;
  // A zero from VersionCheck is a refusal, and activation stops before anything is registered.
  if (block->VersionCheck(block->host, kPluginCode, 0, 11, kPluginVersionCode, 0) == 0) {
    return kFolioActivationFailed;
  }
  block->SetUp(block->host, 200);
  block->RegisterStartup(block->host, &Guarded<&OnStartup, kFolioActivationFailed>, kRegistrationA,
                         kRegistrationB, 0);
  block->RegisterReserve(block->host, &Guarded<&OnReserveIds>, kRegistrationA, kRegistrationB, 0);
  return kFolioOk;
}

}  // namespace
}  // namespace folio

// Exported C entry point; GuardEntry runs Activate under the label "activation" and is given
// kFolioActivationFailed as its fallback.
extern "C" __attribute__((visibility("default"))) int32_t plugin_activate_cb(FolioActivationBlock* block) {
  return folio::GuardEntry("activation", kFolioActivationFailed, [block] { return folio::Activate(block); });
}
