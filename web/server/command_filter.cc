#include "web/server/command_filter.h"

#include <array>

#include "web/server/browser_json.h"

namespace folio::web {

namespace {

// The session commands a page maker's mouse, keyboard and dialogs make, and the views asked for.
constexpr std::array<std::string_view, 38> kAllowed = {
    "answer", "menu",  "dialog",     "set",    "pick",   "dpick",    "check",  "press",
    "key",    "click", "mouse",      "drag",   "move",   "resize-from", "snap", "undo",
    "redo",   "caret", "select",     "select-group", "deselect", "resize", "tool", "front",
    "type",   "paragraph", "save",   "save-held", "close",  "render", "state", "select-inside",
    "select-outer", "select-text", "select-box", "render-document", "copy-text", "paste-text"};

bool Allowed(std::string_view cmd) {
  for (std::string_view a : kAllowed) {
    if (a == cmd) return true;
  }
  return false;
}

}  // namespace

bool FilterCommand(std::string_view line, std::string* forward, std::string* error) {
  nlohmann::json command;
  if (!ReadBrowserJson(line, &command, error)) return false;
  return FilterCommand(command, line, forward, error);
}

bool FilterCommand(const nlohmann::json& command, std::string_view line, std::string* forward, std::string* error) {
  if (!command.is_object()) {
    *error = "not a JSON object";
    return false;
  }
  if (command.contains("line")) {
    *error = "script lines are not taken from a browser";
    return false;
  }
  auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string()) {
    *error = "no command";
    return false;
  }
  const std::string name = cmd->get<std::string>();
  if (!Allowed(name)) {
    *error = "the command \"" + name + "\" is not taken from a browser";
    return false;
  }
  // A save goes to the document's own file; a save under a name would name a file.
  if (name == "save" || name == "save-held") {
    for (auto it = command.begin(); it != command.end(); ++it) {
      if (it.key() != "id" && it.key() != "cmd" && !(it.key() == "args" && it->is_array() && it->empty())) {
        *error = "a save from a browser names no file";
        return false;
      }
    }
  }
  // A raw line break can only stand between tokens (inside a string it is not JSON), so a space
  // there means the same to the host's reader.
  forward->assign(line);
  for (char& c : *forward) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return true;
}

}  // namespace folio::web
