// The session commands: the one table that script lines and serve's JSON commands are read by.
#ifndef FOLIOSET_HOST_SESSION_COMMAND_TABLE_H_
#define FOLIOSET_HOST_SESSION_COMMAND_TABLE_H_

#include <string>
#include <vector>

namespace folio::host {

// A command's form: its name and the words it takes, for script lines and JSON commands alike.
struct CommandForm {
  const char* name;
  int least;                       // fewest words after the name
  int most;                        // most words, -1 for any number
  std::vector<const char*> words;  // the words' names in a JSON command, in order; the last one of a
                                   // command that takes any number of words takes an array
  bool rawText = false;            // the rest of the line is one text, taken as written (`type`, `echo`)
};

// The command of this name, or null.
const CommandForm* FindCommand(const std::string& name);
const std::vector<CommandForm>& CommandTable();

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_COMMAND_TABLE_H_
