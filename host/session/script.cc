/*
 * Turns a script's text into commands, one for each line that is neither blank nor a comment. Each
 * name is checked against the command table. A command whose form takes raw text keeps only
 * `rest`. Every other command also has its words split out and counted against the form's least
 * and most. Parsing stops at the first bad line.
 */
#include "host/session/script.h"

#include "host/session/command_table.h"

#include <sstream>

namespace folio::host {

namespace {

// Example: a "b c" d\" gives the three words a, b c and d\", because escapes count only inside
// quotes. A quoted word ends at its closing quote, so "ab"cd gives ab and cd, and "" gives an
// empty word. A backslash before any other character is kept as it stands.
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
      // Reaching the end of the text inside quotes fails the whole line rather than taking what
      // was read.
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
    // Every line is counted, blank and comment lines included, so the numbers in errors and in
    // `line` match the file.
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = raw.find_first_not_of(" \t");
    // A '#' starts a comment only as the line's first non-blank character; later on a line it is
    // an ordinary character.
    if (start == std::string::npos || raw[start] == '#') continue;
    std::string body = raw.substr(start);
    size_t end = body.find_first_of(" \t");
    ScriptCommand command;
    command.line = lineNo;
    command.name = body.substr(0, end);
    if (end != std::string::npos) {
      size_t restStart = body.find_first_not_of(" \t", end);
      // `rest` keeps everything after the blanks that follow the name, trailing blanks and quotes
      // included.
      command.rest = restStart == std::string::npos ? "" : body.substr(restStart);
    }
    const CommandForm* known = FindCommand(command.name);
    if (known == nullptr) {
      *error = "line " + std::to_string(lineNo) + ": unknown command \"" + command.name + "\"";
      return false;
    }
    std::string why;
    // A raw-text command is never split, so its args stay empty and its word count is not checked.
    if (!known->rawText && !SplitWords(command.rest, &command.args, &why)) {
      *error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    int count = static_cast<int>(command.args.size());
    const int least = known->least, most = known->most;
    // A negative `most` means the form sets no upper bound on its words.
    if (!known->rawText && (count < least || (most >= 0 && count > most))) {
      *error = "line " + std::to_string(lineNo) + ": wrong number of words for \"" + command.name + "\"";
      return false;
    }
    // When a later line fails, the commands of earlier lines are already in *out.
    out->push_back(std::move(command));
  }
  return true;
}

}  // namespace folio::host
