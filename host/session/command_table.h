// The session commands: the one table (commands.def) that script lines, serve's JSON commands and
// a browser's commands are read by.
#ifndef FOLIOSET_HOST_SESSION_COMMAND_TABLE_H_
#define FOLIOSET_HOST_SESSION_COMMAND_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

namespace folio::host {

// Each command of the table by its Id.
enum class Command {
#define FOLIO_COMMAND(id, name, who, words) id,
#include "host/session/commands.def"
#undef FOLIO_COMMAND
};

// What a word holds (see commands.def).
enum class WordType { kText, kInt, kNumber, kRef, kFlag, kMods, kFile, kLine };

// One word of a command, or a run of them that JSON gives as one array.
struct WordForm {
  std::string name;       // its name in a JSON command
  WordType type = WordType::kText;
  bool optional = false;  // may be left out
  bool array = false;     // a run of words, one array in JSON
  int least = 1;          // an array's fewest words
  int most = 1;           // an array's most words, -1 for any number
};

// A command's form: its name and the words it takes, for script lines and JSON commands alike.
struct CommandForm {
  Command id;
  const char* name;
  bool browser;                  // a browser may send it (folio-web passes it on)
  std::vector<WordForm> words;   // in the order a script line gives them
  int least = 0;                 // fewest words after the name
  int most = 0;                  // most words, -1 for any number
  bool rawText = false;          // the rest of the line is one text, taken as written (`type`, `echo`)
};

// The command of this name, or null.
const CommandForm* FindCommand(std::string_view name);
const std::vector<CommandForm>& CommandTable();
// The name of a type as commands.def writes it ("number").
const char* WordTypeName(WordType type);

// Reads a command's words as commands.def writes them ("x:number mods?:mods"). False with the
// reason in *error when the text is not in that form.
bool ParseWordForms(std::string_view text, std::vector<WordForm>* words, std::string* error);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_COMMAND_TABLE_H_
