/*
 * Keeps, for each open document, a snapshot from the last checkpoint, an undo deque and a redo
 * stack, keyed by serial. checkpoint compares each open document with its snapshot; when it has
 * changed, the old snapshot is pushed as an undo step. undo and redo move snapshots between the
 * two stacks and restore the document from the one that becomes current.
 */
#include "host/edit/history.h"

#include <set>

namespace folio::host::edit {

void History::checkpoint(const Workspace& workspace, const Document* continuing) {
  std::set<uint64_t> open;
  for (const auto& d : workspace.documents()) {
    open.insert(d->serial());
    auto at = steps_.find(d->serial());
    if (at == steps_.end()) {
      // A document seen for the first time only gets its baseline; there is no step to take back
      // yet.
      steps_[d->serial()].now = d->content();
      continue;
    }
    Steps& s = at->second;
    if (d->holds(s.now)) {
      // The selection is no step of its own, but a step taken back brings it back as it was.
      s.now.selection = d->selection();
      s.now.selected = d->selected();
      continue;
    }
    Document::Content next = d->content(&s.now);
    // Steps are merged only when one exists; otherwise the change becomes the first step below.
    // The undo entry that stays is the state from before the action began.
    if (d.get() == continuing && !s.undo.empty()) {
      // The same action goes on (a word being typed): its step grows instead of a new one.
      s.redo.clear();
      s.now = std::move(next);
      continue;
    }
    s.undo.push_back(std::move(s.now));
    // Trims to kDepth: the 201st step pushes out the oldest.
    if (s.undo.size() > kDepth) s.undo.pop_front();
    s.redo.clear();
    s.now = std::move(next);
  }
  for (auto it = steps_.begin(); it != steps_.end();) {
    it = open.count(it->first) != 0 ? std::next(it) : steps_.erase(it);
  }
}

bool History::undo(Document& document) {
  auto at = steps_.find(document.serial());
  if (at == steps_.end() || at->second.undo.empty()) return false;
  Steps& s = at->second;
  s.redo.push_back(std::move(s.now));
  s.now = std::move(s.undo.back());
  s.undo.pop_back();
  document.restore(s.now);
  return true;
}

bool History::redo(Document& document) {
  auto at = steps_.find(document.serial());
  if (at == steps_.end() || at->second.redo.empty()) return false;
  Steps& s = at->second;
  s.undo.push_back(std::move(s.now));
  s.now = std::move(s.redo.back());
  s.redo.pop_back();
  document.restore(s.now);
  return true;
}

size_t History::undoSteps(const Document* document) const {
  auto at = document == nullptr ? steps_.end() : steps_.find(document->serial());
  return at == steps_.end() ? 0 : at->second.undo.size();
}

size_t History::redoSteps(const Document* document) const {
  auto at = document == nullptr ? steps_.end() : steps_.find(document->serial());
  return at == steps_.end() ? 0 : at->second.redo.size();
}

void History::replaced(uint64_t before, const Document& after) {
  auto at = steps_.find(before);
  if (at == steps_.end() || before == after.serial()) return;
  Steps moved = std::move(at->second);
  steps_.erase(at);
  steps_[after.serial()] = std::move(moved);
}

}  // namespace folio::host::edit
