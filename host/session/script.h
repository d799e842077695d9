// Session scripts: one command a line, '#' starts a comment. Words are separated by blanks; a word in
// double quotes may hold blanks, and \" and \\ inside it stand for " and \.
#ifndef FOLIOSET_HOST_SESSION_SCRIPT_H_
#define FOLIOSET_HOST_SESSION_SCRIPT_H_

#include <string>
#include <vector>

namespace folio::host {

struct ScriptCommand {
  int line = 0;                    // 1-based line in the script file
  std::string name;                // "press", "expect", ...
  std::vector<std::string> args;   // the words after the name, unquoted
  std::string rest;                // the raw text after the name (for `type`)
};

// Parses a script. On a malformed line returns false with "line N: why" in *error.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* out, std::string* error);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_SCRIPT_H_
