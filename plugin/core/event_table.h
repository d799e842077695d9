// The plug-in's event handlers and the order they are registered in after a successful login.
#ifndef FOLIOSET_PLUGIN_CORE_EVENT_TABLE_H_
#define FOLIOSET_PLUGIN_CORE_EVENT_TABLE_H_

#include <cstddef>
#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

struct EventTableEntry {
  bool dialog;                // id is an offset from PluginBaseId
  int32_t id;                 // host event number, or dialog offset
  FolioEventHandler handler;  // the area's handler inside the entry guard
};

extern const EventTableEntry kEventTable[];
extern const size_t kEventTableSize;

// Registers every handler of the table, in order (the login dialog is registered at start-up).
void RegisterEventHandlers(int32_t a, int32_t b);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_EVENT_TABLE_H_
