/*
 * Keeps the open documents front first: a new document goes in at index 0, bringing one forward
 * moves it there, and closing removes index 0.
 */
#include "host/model/workspace.h"

#include <algorithm>

namespace folio::host {

Document& Workspace::add(std::unique_ptr<Document> document) {
  documents_.insert(documents_.begin(), std::move(document));
  return *documents_.front();
}

void Workspace::bringToFront(Document* document) {
  auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == document; });
  // A document not in the list, or already in front, stays where it is.
  if (it == documents_.end() || it == documents_.begin()) return;
  std::unique_ptr<Document> owned = std::move(*it);
  documents_.erase(it);
  documents_.insert(documents_.begin(), std::move(owned));
}

void Workspace::closeFront() {
  if (!documents_.empty()) documents_.erase(documents_.begin());
}

}  // namespace folio::host
