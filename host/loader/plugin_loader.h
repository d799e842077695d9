// Loads a plug-in module and takes it through activation, id reservation and start-up.
#ifndef FOLIOSET_HOST_LOADER_PLUGIN_LOADER_H_
#define FOLIOSET_HOST_LOADER_PLUGIN_LOADER_H_

#include <cstdint>
#include <string>

#include "host/services/layout_host.h"
#include "sdk/host_abi.h"

namespace folio::host {

// Ways a host can differ from what the plug-in expects (used by tests of the binding).
struct HostQuirks {
  bool refuseVersion = false;   // the version check answers 0
  bool wrongInterface = false;  // the start-up block carries another interface version
  bool otherServices = false;   // the start-up block names another layout of HostServices
  bool noCoreTable = false;     // the core suite is missing
  uint32_t missingSuite = 0;    // this suite cannot be fetched
};

class PluginLoader {
 public:
  static constexpr int32_t kFirstReservedId = 16000;

  PluginLoader(LayoutHost& host, HostQuirks quirks = {});
  ~PluginLoader();

  // Loads the module at path; false with a message when it can't be loaded or has no entry point.
  bool load(const std::string& path, std::string* error);
  // Activates with an entry point given directly (tests link the plug-in statically).
  int32_t activate(int32_t (*entry)(FolioActivationBlock*));
  // Calls the id-reservation and start-up handlers; returns the start-up result (or the activation's).
  int32_t start();
  // Sends the menu set-up event (what the host does once its main window exists).
  void buildMenus();

  int32_t activationResult() const { return activationResult_; }
  int32_t startupResult() const { return startupResult_; }
  int32_t pluginBaseId() const { return baseId_; }

  // ABI callbacks (static; the host context is the loader).
  static uint8_t VersionCheck(void* host, uint32_t code, int32_t a, int32_t b, uint32_t c, int32_t d);
  static int32_t RegisterStartup(void* host, FolioStartupHandler handler, int32_t, int32_t, int32_t);
  static int32_t RegisterReserve(void* host, FolioReserveHandler handler, int32_t, int32_t, int32_t);
  static int32_t SetUp(void* host, int32_t value);
  static int32_t ReserveIds(void* host, int32_t count, int32_t* first);
  static int32_t RegisterEventHandler(void* host, int32_t id, FolioEventHandler handler, int32_t a, int32_t b,
                                      int32_t c);
  static void* FetchServiceTable(void* host, uint32_t suite, int32_t selectors);
  static int32_t LookupService(void* host, uint32_t code);

 private:
  LayoutHost& host_;
  HostQuirks quirks_;
  void* module_ = nullptr;
  int32_t (*entry_)(FolioActivationBlock*) = nullptr;
  FolioActivationBlock activation_{};
  FolioStartupBlock startup_{};
  FolioReserveBlock reserve_{};
  FolioStartupHandler startupHandler_ = nullptr;
  FolioReserveHandler reserveHandler_ = nullptr;
  int32_t activationResult_ = kFolioActivationFailed;
  int32_t startupResult_ = kFolioActivationFailed;
  int32_t baseId_ = 0;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_LOADER_PLUGIN_LOADER_H_
