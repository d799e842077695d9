/*
 * Counts each entry from the host, reports a fault caught by the guard, and names the entry for
 * that report.
 */
#include "plugin/base/entry_guard.h"

#include <cstdio>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"

namespace folio {

void CountEntry() noexcept { ++State().binding.entries; }

void ReportFault(const std::string& entry, const char* what) noexcept {
  // The error stream first: it needs nothing that could fail again.
  std::fprintf(stderr, "folioset: %s stopped on an internal error: %s\n", entry.c_str(), what);
  std::fflush(stderr);
  // Building the message or showing the box may throw. This function is noexcept, so anything
  // escaping it would end the host.
  try {
    ShowMessage("The action was stopped by an internal error (" + entry + "): " + what +
                    ". Nothing more was done; save your page and try again.",
                "FolioSet Error");
  } catch (...) {
  }
}

std::string EntryName(const FolioEventRecord* record) {
  // A missing record still gets a name, so the report always has something to show.
  return record == nullptr ? "an event" : "event " + std::to_string(record->event);
}
std::string EntryName(const FolioStartupBlock*) { return "start-up"; }
std::string EntryName(const FolioReserveBlock*) { return "id reservation"; }

}  // namespace folio
