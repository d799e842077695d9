#include "host/session/script.h"

#include <map>
#include <sstream>

namespace folio::host {

namespace {

// Allowed commands with their least and most word counts (-1: any).
const std::map<std::string, std::pair<int, int>>& Commands() {
  static const std::map<std::string, std::pair<int, int>> commands = {
      {"answer", {1, 1}},      {"menu", {1, 1}},          {"dialog", {1, 1}},        {"set", {1, 2}},
      {"pick", {2, 2}},        {"dpick", {2, 2}},         {"check", {2, 2}},         {"press", {1, 1}},
      {"key", {1, 1}},         {"click", {2, 2}},         {"select", {1, 2}},        {"idle", {1, 1}},
      {"advance", {1, 1}},     {"open", {1, 1}},          {"new", {2, 3}},           {"box", {5, 5}},
      {"type", {0, -1}},       {"import-text", {1, 1}},   {"import-picture", {1, 1}}, {"save", {0, 1}},
      {"close", {0, 0}},       {"export", {2, 4}},        {"expect", {1, -1}},       {"dump", {1, 3}},
      {"deselect", {0, 0}},    {"echo", {0, -1}},         {"front", {1, 1}},
      {"revert", {0, 0}},
      {"crash", {0, 0}},
      {"paragraph", {0, 0}},
      {"tag", {1, 2}},
      {"group", {2, -1}},
      {"select-group", {1, 2}},
      {"resize", {2, 3}},
      {"tool", {1, 1}},
  };
  return commands;
}

bool SplitWords(const std::string& text, std::vector<std::string>* words, std::string* why) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char c = text[i++];
        if (c == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
          word += text[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) {
        *why = "a quoted word is not closed";
        return false;
      }
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
    }
    words->push_back(word);
  }
  return true;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>* out, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    std::string body = raw.substr(start);
    size_t end = body.find_first_of(" \t");
    ScriptCommand command;
    command.line = lineNo;
    command.name = body.substr(0, end);
    if (end != std::string::npos) {
      size_t restStart = body.find_first_not_of(" \t", end);
      command.rest = restStart == std::string::npos ? "" : body.substr(restStart);
    }
    auto known = Commands().find(command.name);
    if (known == Commands().end()) {
      *error = "line " + std::to_string(lineNo) + ": unknown command \"" + command.name + "\"";
      return false;
    }
    std::string why;
    if (command.name != "type" && !SplitWords(command.rest, &command.args, &why)) {
      *error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    int count = static_cast<int>(command.args.size());
    auto [least, most] = known->second;
    if (command.name != "type" && (count < least || (most >= 0 && count > most))) {
      *error = "line " + std::to_string(lineNo) + ": wrong number of words for \"" + command.name + "\"";
      return false;
    }
    out->push_back(std::move(command));
  }
  return true;
}

}  // namespace folio::host
