#include "host/session/json_command.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "host/session/command_table.h"
#include "host/text/cp1252.h"
#include "newsroom/lib/code_page.h"

namespace folio::host {

namespace {

using nlohmann::json;

// A JSON value as one command word: texts as they are, numbers as JSON writes them, true and false
// as 1 and 0.
bool Word(const json& value, std::string* word) {
  if (value.is_string()) {
    *word = newsroom::Utf8ToCp1252Lossy(value.get_ref<const std::string&>());
  } else if (value.is_boolean()) {
    *word = value.get<bool>() ? "1" : "0";
  } else if (value.is_number()) {
    *word = value.dump();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& text) { return text::ToUtf8(text).utf8; }

bool ParseJsonCommand(const std::string& line, int sequence, JsonCommand* out, std::string* error) {
  json doc = json::parse(line, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return *error = "a command is one JSON object", false;
  if (auto id = doc.find("id"); id != doc.end())
    out->id = id->dump(-1, ' ', false, json::error_handler_t::replace);
  if (auto text = doc.find("line"); text != doc.end()) {
    if (!text->is_string()) return *error = "\"line\" is a script line", false;
    std::vector<ScriptCommand> parsed;
    std::string why;
    std::string body = newsroom::Utf8ToCp1252Lossy(text->get_ref<const std::string&>());
    if (body.find_first_of("\r\n") != std::string::npos) return *error = "\"line\" is one line", false;
    if (!ParseScript(body, &parsed, &why)) return *error = why.substr(why.find(": ") + 2), false;
    if (parsed.size() != 1) return *error = "\"line\" holds no command", false;
    out->command = std::move(parsed.front());
    out->command.line = sequence;
    return true;
  }
  auto name = doc.find("cmd");
  if (name == doc.end() || !name->is_string()) return *error = "a command names its \"cmd\"", false;
  const CommandForm* form = FindCommand(name->get<std::string>());
  if (form == nullptr) return *error = "unknown command \"" + name->get<std::string>() + "\"", false;
  ScriptCommand& c = out->command;
  c.line = sequence;
  c.name = form->name;
  std::vector<std::string> words;
  if (auto args = doc.find("args"); args != doc.end()) {
    if (!args->is_array()) return *error = "\"args\" is an array", false;
    for (const json& value : *args) {
      std::string word;
      if (!Word(value, &word)) return *error = "a word is a text, a number or true/false", false;
      words.push_back(word);
    }
  } else {
    for (const char* wordName : form->words) {
      auto value = doc.find(wordName);
      if (value == doc.end() || value->is_null()) continue;
      std::string word;
      if (value->is_array() && std::string(wordName) == "mods") {
        // Modifiers join as a key does: Shift+Ctrl.
        for (const json& m : *value) {
          if (!m.is_string()) return *error = "\"mods\" holds texts", false;
          word += (word.empty() ? "" : "+") + m.get<std::string>();
        }
        if (!word.empty()) words.push_back(word);
      } else if (value->is_array()) {
        for (const json& element : *value) {
          if (!Word(element, &word))
            return *error = "\"" + std::string(wordName) + "\" holds texts or numbers", false;
          words.push_back(word);
        }
      } else if (Word(*value, &word)) {
        words.push_back(word);
      } else {
        return *error = "\"" + std::string(wordName) + "\" is a text or a number", false;
      }
    }
  }
  if (form->rawText) {
    for (const std::string& w : words) c.rest += (c.rest.empty() ? "" : " ") + w;
    if (c.rest.find_first_of("\r\n") != std::string::npos) return *error = "a text is one line", false;
    if (c.name != "type") c.args = words;
    return true;
  }
  const int count = static_cast<int>(words.size());
  if (count < form->least || (form->most >= 0 && count > form->most))
    return *error = "wrong number of words for \"" + c.name + "\"", false;
  c.args = std::move(words);
  return true;
}

}  // namespace folio::host
