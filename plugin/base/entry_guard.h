// The guard around every entry from the host: the module's entry point, start-up, id reservation,
// each event and dialog handler, timer procedures. Nothing the plug-in throws may unwind into the
// host (a C++ exception crossing the module boundary ends the host). What a guarded entry throws is
// caught here, reported, and the host gets the entry's failure value.
//
// Handlers are wrapped where they are registered, so the handlers themselves need no try/catch:
//   Host().RegisterEventHandler(id, &Guarded<&OnSomething>, a, b, 0);
//   block->RegisterStartup(host, &Guarded<&OnStartup, kFolioActivationFailed>, a, b, 0);
#ifndef FOLIOSET_PLUGIN_BASE_ENTRY_GUARD_H_
#define FOLIOSET_PLUGIN_BASE_ENTRY_GUARD_H_

#include <cstdint>
#include <exception>
#include <string>

#include "sdk/host_abi.h"

namespace folio {

// Tells the user (a message box) and the error stream that an entry stopped on an internal error.
// Never throws.
void ReportFault(const std::string& entry, const char* what) noexcept;

// Counts an entry from the host (State().binding.entries): each is one command of the user, for
// whatever is kept per command (the database is opened again at most once in one).
void CountEntry() noexcept;

// Runs body(); when it throws, reports the fault under the entry's name and returns failureValue.
template <typename Body>
int32_t GuardEntry(const char* entry, int32_t failureValue, Body&& body) noexcept {
  CountEntry();
  try {
    return body();
  } catch (const std::exception& e) {
    ReportFault(entry, e.what());
  } catch (...) {
    ReportFault(entry, "unknown exception");
  }
  return failureValue;
}

// How the report names an entry.
std::string EntryName(const FolioEventRecord* record);
std::string EntryName(const FolioStartupBlock* block);
std::string EntryName(const FolioReserveBlock* block);

// Handler with the guard around it. Event handlers answer 0 whatever happens (the host reads only
// the reply word of the record), so their failure value is 0; start-up answers
// kFolioActivationFailed.
template <auto Handler, int32_t kFailureValue = kFolioOk, typename Block>
int32_t Guarded(Block* block) noexcept {
  std::string name;
  try {
    name = EntryName(block);
  } catch (...) {
  }
  return GuardEntry(name.c_str(), kFailureValue, [block] { return Handler(block); });
}

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_ENTRY_GUARD_H_
