#include "web/server/command_filter.h"

#include "host/session/command_table.h"
#include "host/session/json_command.h"
#include "web/server/browser_json.h"

namespace folio::web {

bool FilterCommand(std::string_view line, std::string* forward, std::string* error) {
  nlohmann::json command;
  if (!ReadBrowserJson(line, &command, error)) return false;
  return FilterCommand(command, line, forward, error);
}

bool FilterCommand(const nlohmann::json& command, std::string_view line, std::string* forward, std::string* error) {
  if (!host::CheckBrowserCommand(command, error)) return false;
  // A raw line break can only stand between tokens (inside a string it is not JSON), so a space
  // there means the same to the host's reader.
  forward->assign(line);
  for (char& c : *forward) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return true;
}

nlohmann::json BrowserCommands() {
  nlohmann::json commands = nlohmann::json::object();
  for (const host::CommandForm& form : host::CommandTable()) {
    if (!form.browser) continue;
    nlohmann::json words = nlohmann::json::array();
    for (const host::WordForm& w : form.words) {
      if (w.type == host::WordType::kFile) continue;  // never taken from a browser
      nlohmann::json word = {{"name", w.name}, {"type", host::WordTypeName(w.type)}};
      if (w.optional) word["optional"] = true;
      if (w.array) word["array"] = {w.least, w.most};
      words.push_back(std::move(word));
    }
    commands[form.name] = std::move(words);
  }
  return commands;
}

}  // namespace folio::web
