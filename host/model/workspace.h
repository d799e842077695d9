// The host's open documents, front first, and the host-wide tool mode.
#ifndef FOLIOSET_HOST_MODEL_WORKSPACE_H_
#define FOLIOSET_HOST_MODEL_WORKSPACE_H_

#include <memory>
#include <vector>

#include "host/model/document.h"

namespace folio::host {

class Workspace {
 public:
  Document* front() { return documents_.empty() ? nullptr : documents_.front().get(); }
  const Document* front() const { return documents_.empty() ? nullptr : documents_.front().get(); }
  int frontIndex() const { return documents_.empty() ? -1 : 0; }
  // Adds a document in front.
  Document& add(std::unique_ptr<Document> document);
  void bringToFront(Document* document);
  void closeFront();
  const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
  int untitledCounter = 0;
  int32_t toolMode = 0;

 private:
  std::vector<std::unique_ptr<Document>> documents_;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_MODEL_WORKSPACE_H_
