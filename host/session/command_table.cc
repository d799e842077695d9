#include "host/session/command_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace folio::host {

namespace {

constexpr bool Browser = true, Script = false;

struct TypeName {
  WordType type;
  const char* name;
};
constexpr TypeName kTypes[] = {
    {WordType::kText, "text"}, {WordType::kInt, "int"},   {WordType::kNumber, "number"},
    {WordType::kRef, "ref"},   {WordType::kFlag, "flag"}, {WordType::kMods, "mods"},
    {WordType::kFile, "file"}, {WordType::kLine, "line"},
};

// "N", "N," or "N,M" of an array's counts.
bool ParseCounts(std::string_view text, WordForm* word) {
  const size_t comma = text.find(',');
  auto number = [](std::string_view digits, int* value) {
    if (digits.empty() || digits.size() > 3) return false;
    *value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      *value = *value * 10 + (c - '0');
    }
    return true;
  };
  if (!number(text.substr(0, comma), &word->least)) return false;
  if (comma == std::string_view::npos) {
    word->most = word->least;
    return word->least > 0;
  }
  const std::string_view most = text.substr(comma + 1);
  if (most.empty()) {
    word->most = -1;
    return true;
  }
  return number(most, &word->most) && word->most >= word->least && word->most > 0;
}

bool ParseWord(std::string_view text, WordForm* word, std::string* error) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return *error = "no NAME:TYPE in \"" + std::string(text) + "\"", false;
  std::string_view name = text.substr(0, colon), type = text.substr(colon + 1);
  if (name.back() == '?') {
    word->optional = true;
    name.remove_suffix(1);
  }
  if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string_view::npos)
    return *error = "a word's name is lower-case letters and digits: \"" + std::string(text) + "\"", false;
  word->name = std::string(name);
  if (const size_t open = type.find('['); open != std::string_view::npos) {
    if (type.back() != ']' || !ParseCounts(type.substr(open + 1, type.size() - open - 2), word))
      return *error = "an array is TYPE[N], TYPE[N,] or TYPE[N,M]: \"" + std::string(text) + "\"", false;
    word->array = true;
    type = type.substr(0, open);
  }
  for (const TypeName& t : kTypes) {
    if (type == t.name) {
      word->type = t.type;
      if ((word->type == WordType::kLine || word->type == WordType::kMods) && word->array)
        return *error = "a " + std::string(type) + " word is no array: \"" + std::string(text) + "\"", false;
      return true;
    }
  }
  return *error = "unknown type in \"" + std::string(text) + "\"", false;
}

CommandForm Form(Command id, const char* name, bool browser, const char* words) {
  CommandForm form{id, name, browser, {}};
  std::string error;
  if (!ParseWordForms(words, &form.words, &error)) {
    // The table is the program's own: a line that does not read is a fault of the build.
    std::fprintf(stderr, "command table: %s: %s\n", name, error.c_str());
    std::abort();
  }
  for (const WordForm& w : form.words) {
    if (w.type == WordType::kLine) {
      form.rawText = true;
      form.most = -1;
      continue;
    }
    if (!w.optional) form.least += w.array ? w.least : 1;
    if (form.most >= 0) form.most = w.array && w.most < 0 ? -1 : form.most + (w.array ? w.most : 1);
  }
  return form;
}

}  // namespace

bool ParseWordForms(std::string_view text, std::vector<WordForm>* words, std::string* error) {
  words->clear();
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(text.find(' ', at), text.size());
    WordForm word;
    if (!ParseWord(text.substr(at, end - at), &word, error)) return false;
    for (const WordForm& before : *words) {
      if (before.name == word.name) return *error = "the word \"" + word.name + "\" twice", false;
    }
    words->push_back(std::move(word));
    at = end;
  }
  for (size_t i = 0; i < words->size(); ++i) {
    if ((*words)[i].type == WordType::kLine && words->size() != 1)
      return *error = "a line word is a command's only word", false;
  }
  return true;
}

const char* WordTypeName(WordType type) {
  for (const TypeName& t : kTypes) {
    if (t.type == type) return t.name;
  }
  return "text";
}

const std::vector<CommandForm>& CommandTable() {
  static const std::vector<CommandForm> table = {
#define FOLIO_COMMAND(id, name, who, words) Form(Command::id, name, who, words),
#include "host/session/commands.def"
#undef FOLIO_COMMAND
  };
  return table;
}

const CommandForm* FindCommand(std::string_view name) {
  for (const CommandForm& form : CommandTable()) {
    if (name == form.name) return &form;
  }
  return nullptr;
}

}  // namespace folio::host
