/*
 * Binds one plug-in module to a LayoutHost through three blocks of callbacks whose context pointer
 * is the loader. The host calls load (or passes an entry to activate directly), then activate,
 * then start. Activation lets the plug-in register its reserve and start-up handlers, and start
 * calls them in that order. HostQuirks change the answers, so tests can see how a plug-in reacts
 * to a host that differs.
 */
#include "host/loader/plugin_loader.h"

#include <dlfcn.h>

#include <vector>

#include "host/ui/dialog_template.h"

namespace folio::host {

namespace {
PluginLoader* Self(void* host) { return static_cast<PluginLoader*>(host); }
}  // namespace

PluginLoader::PluginLoader(LayoutHost& host, HostQuirks quirks) : host_(host), quirks_(quirks) {
  activation_.size = sizeof activation_;
  activation_.host = this;
  activation_.VersionCheck = &PluginLoader::VersionCheck;
  activation_.RegisterStartup = &PluginLoader::RegisterStartup;
  activation_.RegisterReserve = &PluginLoader::RegisterReserve;
  activation_.SetUp = &PluginLoader::SetUp;
  reserve_.host = this;
  reserve_.ReserveIds = &PluginLoader::ReserveIds;
  startup_.versionMajor = FOLIO_INTERFACE_MAJOR;
  // A quirk raises the interface minor or the services version by one, so the block carries a
  // number one above the SDK's.
  startup_.versionMinor = quirks.wrongInterface ? FOLIO_INTERFACE_MINOR + 1 : FOLIO_INTERFACE_MINOR;
  startup_.versionCode = FOLIO_INTERFACE_CODE;
  startup_.servicesVersion =
      quirks.otherServices ? FOLIO_HOST_SERVICES_VERSION + 1 : FOLIO_HOST_SERVICES_VERSION;
  startup_.host = this;
  startup_.RegisterEventHandler = &PluginLoader::RegisterEventHandler;
  startup_.FetchServiceTable = &PluginLoader::FetchServiceTable;
  startup_.LookupService = &PluginLoader::LookupService;
}

PluginLoader::~PluginLoader() {
  // The module stays loaded until the process ends: its timer and handlers may still be referenced.
}

bool PluginLoader::load(const std::string& path, std::string* error) {
  // RTLD_NOW resolves every symbol at load, so a missing import fails here rather than on first
  // use. RTLD_LOCAL keeps the module's symbols out of lookups for modules loaded later.
  module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module_ == nullptr) {
    *error = std::string("cannot load plug-in: ") + dlerror();
    return false;
  }
  entry_ = reinterpret_cast<int32_t (*)(FolioActivationBlock*)>(dlsym(module_, "plugin_activate_cb"));
  if (entry_ == nullptr) {
    *error = "not a plug-in: " + path + " has no plugin_activate_cb";
    return false;
  }
  // Dialog templates travel inside the module, like resources in a Windows module.
  if (const char* resources = static_cast<const char*>(dlsym(module_, "plugin_resources"))) {
    std::vector<DialogTemplate> templates;
    std::string parseError;
    if (!ParseDialogTemplates(resources, &templates, &parseError)) {
      *error = "the plug-in's dialog templates are damaged: " + parseError;
      return false;
    }
    // The templates reach the dialogs only after all of them have parsed; a damaged set is
    // rejected whole.
    host_.dialogs().setTemplates(std::move(templates));
  }
  return true;
}

int32_t PluginLoader::activate(int32_t (*entry)(FolioActivationBlock*)) {
  if (entry != nullptr) entry_ = entry;
  // With no entry point, the result is recorded as a failed activation, which start then returns.
  if (entry_ == nullptr) return activationResult_ = kFolioActivationFailed;
  activationResult_ = entry_(&activation_);
  return activationResult_;
}

int32_t PluginLoader::start() {
  if (activationResult_ != kFolioOk) return activationResult_;
  // The reserve handler is optional and runs first, so baseId_ is set before the start-up handler
  // runs.
  if (reserveHandler_ != nullptr) reserveHandler_(&reserve_);
  if (startupHandler_ == nullptr) return startupResult_ = kFolioActivationFailed;
  startupResult_ = startupHandler_(&startup_);
  return startupResult_;
}

void PluginLoader::buildMenus() { host_.events().dispatchSimple(kEventMenuSetup); }

uint8_t PluginLoader::VersionCheck(void* host, uint32_t code, int32_t, int32_t b, uint32_t, int32_t) {
  PluginLoader* self = Self(host);
  if (self->quirks_.refuseVersion) return 0;
  // The host serves plug-ins written for interface 11.
  return code != 0 && b == static_cast<int32_t>(FOLIO_INTERFACE_MAJOR) ? 1 : 0;
}

int32_t PluginLoader::RegisterStartup(void* host, FolioStartupHandler handler, int32_t, int32_t, int32_t) {
  Self(host)->startupHandler_ = handler;
  return 0;
}

int32_t PluginLoader::RegisterReserve(void* host, FolioReserveHandler handler, int32_t, int32_t, int32_t) {
  Self(host)->reserveHandler_ = handler;
  return 0;
}

int32_t PluginLoader::SetUp(void*, int32_t) { return 0; }

int32_t PluginLoader::ReserveIds(void* host, int32_t count, int32_t* first) {
  PluginLoader* self = Self(host);
  // Only the exact reserved count is accepted. The base id is always kFirstReservedId, and the
  // dialogs are given it too.
  if (count != FOLIO_RESERVED_IDS || first == nullptr) return 1;
  self->baseId_ = kFirstReservedId;
  *first = self->baseId_;
  self->host_.dialogs().setBaseId(self->baseId_);
  return 0;
}

int32_t PluginLoader::RegisterEventHandler(void* host, int32_t id, FolioEventHandler handler, int32_t a, int32_t b,
                                           int32_t c) {
  return Self(host)->host_.RegisterEventHandler(id, handler, a, b, c) ? 0 : 1;
}

void* PluginLoader::FetchServiceTable(void* host, uint32_t suite, int32_t) {
  PluginLoader* self = Self(host);
  // A missing core suite also tells the host that its core table is unbound.
  if (suite == FOLIO_SUITE_CORE && self->quirks_.noCoreTable) {
    self->host_.setCoreTableBound(false);
    return nullptr;
  }
  // A missingSuite of 0 means none, so suite 0 is never refused by this test.
  if (suite != 0 && suite == self->quirks_.missingSuite) return nullptr;
  // Every suite is served by the one HostServices object.
  return static_cast<HostServices*>(&self->host_);
}

// Only the utility service is reported as present.
int32_t PluginLoader::LookupService(void*, uint32_t code) { return code == FOLIO_UTILITY_SERVICE ? 1 : 0; }

}  // namespace folio::host
