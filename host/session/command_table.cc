/*
 * Holds the session's command forms in one static table and finds a form by its exact name.
 * CommandTable builds the vector on its first call, and every later call returns that same vector,
 * so pointers that FindCommand hands out stay valid. FindCommand walks the table in order and
 * returns the first entry whose name matches, or null.
 */
#include "host/session/command_table.h"

namespace folio::host {

const std::vector<CommandForm>& CommandTable() {
  // Each entry gives a name, the fewest and most words after it, and the word names: click takes 2
  // or 3 words, x, y and then mods if given. A most of -1 lets a command take any number of words,
  // and a trailing true marks commands that read the rest of the line as one text.
  static const std::vector<CommandForm> table = {
      {"answer", 1, 1, {"button"}},
      {"menu", 1, 1, {"path"}},
      {"dialog", 1, 1, {"id"}},
      {"set", 1, 2, {"item", "text"}},
      {"pick", 2, 2, {"item", "row"}},
      {"dpick", 2, 2, {"item", "row"}},
      {"check", 2, 2, {"item", "value"}},
      {"press", 1, 1, {"item"}},
      {"key", 1, 1, {"key"}},
      {"click", 2, 3, {"x", "y", "mods"}},
      {"mouse", 3, 4, {"action", "x", "y", "mods"}},
      {"drag", 4, 5, {"x", "y", "x2", "y2", "mods"}},
      {"move", 2, 2, {"dx", "dy"}},
      {"resize-from", 3, 3, {"handle", "dx", "dy"}},
      {"snap", 1, 1, {"value"}},
      {"undo", 0, 0, {}},
      {"redo", 0, 0, {}},
      {"caret", 1, 2, {"start", "end"}},
      {"select-text", 1, 1, {"unit"}},
      {"select", 1, 2, {"element", "code"}},
      {"select-group", 1, 2, {"element", "code"}},
      {"select-box", 1, 1, {"box"}},
      {"deselect", 0, 0, {}},
      {"select-inside", 2, 2, {"x", "y"}},
      {"select-outer", 0, 0, {}},
      {"resize", 2, 3, {"element", "code", "height"}},
      {"tool", 1, 1, {"value"}},
      {"idle", 1, 1, {"count"}},
      {"advance", 1, 1, {"seconds"}},
      {"open", 1, 1, {"file"}},
      {"new", 2, 3, {"width", "height", "pages"}},
      {"front", 1, 1, {"name"}},
      {"box", 5, 5, {"kind", "top", "left", "bottom", "right"}},
      {"type", 0, -1, {"text"}, true},
      {"paragraph", 0, 0, {}},
      {"copy-text", 0, 0, {}},
      {"paste-text", 0, -1, {"text"}, true},
      {"import-text", 1, 1, {"file"}},
      {"import-picture", 1, 1, {"file"}},
      {"tag", 1, 2, {"element", "code"}},
      {"group", 2, -1, {"ids"}},
      {"save", 0, 1, {"file"}},
      {"save-held", 0, 0, {}},
      {"close", 0, 0, {}},
      {"revert", 0, 0, {}},
      {"crash", 0, 0, {}},
      {"export", 2, 4, {"kind", "file", "scale", "page"}},
      {"expect", 1, -1, {"args"}},
      {"dump", 1, 3, {"args"}},
      {"echo", 0, -1, {"text"}, true},
      {"render", 2, 6, {"page", "scale", "rect"}},
      {"render-document", 3, 3, {"name", "page", "scale"}},
      {"state", 0, 0, {}},
  };
  // The table is a function-local static, so it is built once, and C++ makes that first build safe
  // across threads.
  return table;
}

// The match is exact and case-sensitive, so "Undo" finds nothing.
const CommandForm* FindCommand(const std::string& name) {
  for (const CommandForm& form : CommandTable()) {
    if (name == form.name) return &form;
  }
  // An unknown name gives null, which callers must check before they use the form.
  return nullptr;
}

}  // namespace folio::host
