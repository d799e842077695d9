// Undo and redo: every change to a document, by the host or a plug-in, a user action at a time.
// The host calls checkpoint() each time it waits for the user; what changed since the last one
// becomes one step. Steps share the boxes they did not change.
#ifndef FOLIOSET_HOST_EDIT_HISTORY_H_
#define FOLIOSET_HOST_EDIT_HISTORY_H_

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "host/model/workspace.h"

namespace folio::host::edit {

class History {
 public:
  // Steps kept per document; the oldest go first.
  static constexpr size_t kDepth = 200;

  // Ends the user action: a document that changed since the last checkpoint gets an undo step (and
  // loses its redo steps). Forgets documents no longer open. `continuing`, when given, is a document
  // whose change goes on the action of its last step (a word typed a key at a time): that step takes
  // it, so that one undo takes the whole back.
  void checkpoint(const Workspace& workspace, const Document* continuing = nullptr);
  // Takes the document back one step | forward one step; false when there is none.
  bool undo(Document& document);
  bool redo(Document& document);
  size_t undoSteps(const Document* document) const;
  size_t redoSteps(const Document* document) const;
  // A document read again from its file replaced `before`: its steps go with it, and the reading is
  // the next step (so that it can be undone too).
  void replaced(uint64_t before, const Document& after);

 private:
  struct Steps {
    Document::Content now;  // the document at the last checkpoint
    std::deque<Document::Content> undo;
    std::vector<Document::Content> redo;
  };
  std::map<uint64_t, Steps> steps_;  // by document serial
};

}  // namespace folio::host::edit

#endif  // FOLIOSET_HOST_EDIT_HISTORY_H_
