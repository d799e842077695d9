/*
 * Keeps one handler per id plus a log of every registration. dispatchSimple sends a zeroed record
 * with row -1 and returns its reply, which is 0 if no handler ran.
 */
#include "host/ui/events.h"

namespace folio::host {

void Events::add(int32_t id, FolioEventHandler handler) {
  handlers_[id] = handler;
  log_.push_back({id, handler});
}

bool Events::dispatch(FolioEventRecord* record) {
  auto it = handlers_.find(record->event);
  if (it == handlers_.end() || it->second == nullptr) return false;
  it->second(record);
  return true;
}

int32_t Events::dispatchSimple(int32_t event) {
  FolioEventRecord record{};
  record.event = event;
  record.row = -1;
  dispatch(&record);
  return record.reply;
}

}  // namespace folio::host
