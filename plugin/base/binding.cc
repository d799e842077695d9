#include "plugin/base/binding.h"

#include <cstring>

#include "plugin/base/state.h"

namespace folio {

namespace {

struct Suite {
  uint32_t code;
  int32_t selectors;
};

// The suites the plug-in uses, in the order they are fetched; the core table comes first.
constexpr Suite kSuites[] = {
    {FOLIO_SUITE_DOCUMENTS, 11}, {FOLIO_SUITE_BOXES, 11},   {FOLIO_SUITE_RECORDS, 5}, {FOLIO_SUITE_GROUPS, 7},
    {FOLIO_SUITE_DATA, 7},       {FOLIO_SUITE_MEMORY, 3},   {FOLIO_SUITE_TEXT, 11},   {FOLIO_SUITE_STYLES, 3},
    {FOLIO_SUITE_PICTURES, 4},   {FOLIO_SUITE_DIALOGS, 19}, {FOLIO_SUITE_EVENTS, 1},
};
constexpr int32_t kCoreSelectors = 8;

}  // namespace

int32_t BindHost(FolioStartupBlock* block) {
  HostBinding& core = State().binding;
  // The service tables are one C++ object of the host's build: calling it through another layout of
  // HostServices would call the wrong methods, so a host of another layout is refused like a host of
  // another interface.
  if (block == nullptr || block->versionMajor != FOLIO_INTERFACE_MAJOR ||
      block->versionMinor != FOLIO_INTERFACE_MINOR || block->versionCode != FOLIO_INTERFACE_CODE ||
      block->servicesVersion != FOLIO_HOST_SERVICES_VERSION) {
    return kFolioWrongInterface;
  }
  std::memcpy(core.startupCopy, block, sizeof core.startupCopy);
  if (block->FetchServiceTable == nullptr) return kFolioActivationFailed;
  void* coreTable = block->FetchServiceTable(block->host, FOLIO_SUITE_CORE, kCoreSelectors);
  core.coreTableBound = coreTable != nullptr;
  void* table = coreTable;
  for (const Suite& suite : kSuites) {
    void* fetched = block->FetchServiceTable(block->host, suite.code, suite.selectors);
    if (fetched == nullptr) return kFolioActivationFailed;
    if (table == nullptr) table = fetched;
  }
  // Every table is the host's one HostServices object.
  core.host = static_cast<HostServices*>(table);
  return kFolioOk;
}

bool BindUtilityService() {
  HostBinding& core = State().binding;
  FolioStartupBlock* block = core.startupBlock;
  if (block == nullptr || block->LookupService == nullptr ||
      !block->LookupService(block->host, FOLIO_UTILITY_SERVICE)) {
    return false;
  }
  core.utilityBound = block->FetchServiceTable(block->host, FOLIO_UTILITY_SERVICE, 6) != nullptr;
  return core.utilityBound;
}

int32_t GetDocumentPath(std::string* name, std::string* path) {
  name->clear();
  path->clear();
  if (!State().binding.coreTableBound) return kFolioNoCoreTable;
  char nameBuffer[256] = {};
  char pathBuffer[1024] = {};
  int32_t result = Host().GetDocumentPath(nameBuffer, sizeof nameBuffer, pathBuffer, sizeof pathBuffer);
  *name = nameBuffer;
  *path = pathBuffer;
  return result;
}

}  // namespace folio
