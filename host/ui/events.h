// Event handlers registered by plug-ins, by host event number or dialog id, and their dispatch.
#ifndef FOLIOSET_HOST_UI_EVENTS_H_
#define FOLIOSET_HOST_UI_EVENTS_H_

#include <cstdint>
#include <map>
#include <vector>

#include "sdk/host_abi.h"

namespace folio::host {

class Events {
 public:
  struct Registration {
    int32_t id;
    FolioEventHandler handler;
  };
  // A later registration for the same id replaces the earlier one.
  void add(int32_t id, FolioEventHandler handler);
  bool has(int32_t id) const { return handlers_.count(id) != 0; }
  // Calls the handler registered for record->event; returns false when there is none.
  bool dispatch(FolioEventRecord* record);
  // Sends an event that carries nothing but its number; returns the handler's reply word.
  int32_t dispatchSimple(int32_t event);
  // Every registration in the order it was made (what a session's `dump events` prints).
  const std::vector<Registration>& log() const { return log_; }

 private:
  std::map<int32_t, FolioEventHandler> handlers_;
  std::vector<Registration> log_;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_UI_EVENTS_H_
