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

// Whether a browser's value is of the word's type (one value of an array word).
bool Fits(const json& value, WordType type) {
  switch (type) {
    case WordType::kText:
    case WordType::kLine:
    case WordType::kMods:
      return value.is_string();
    case WordType::kInt:
      return value.is_number_integer();
    case WordType::kNumber:
      return value.is_number();
    case WordType::kRef:
      return value.is_string() || value.is_number_integer();
    case WordType::kFlag:
      return value.is_boolean() || value.is_number_integer() || value.is_string();
    case WordType::kFile:
      return false;
  }
  return false;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string NotOfType(const WordForm& w) {
  if (w.type == WordType::kFile) return "a browser names no file (" + Quoted(w.name) + ")";
  return Quoted(w.name) + " is not " + (w.array ? "an array of " : "") + WordTypeName(w.type);
}

// The word of each of `count` words given in a row, as a script line gives them: the words the form
// cannot do without, and optional ones from the left as far as the count reaches. False when no
// reading of the form takes that many.
bool PlaceWords(const CommandForm& form, size_t count, std::vector<const WordForm*>* slots) {
  const auto& words = form.words;
  std::vector<size_t> needed(words.size() + 1, 0);  // what the words from i on cannot do without
  for (size_t i = words.size(); i-- > 0;) {
    const WordForm& w = words[i];
    needed[i] = needed[i + 1] + (w.optional ? 0 : w.array ? static_cast<size_t>(w.least) : 1);
  }
  if (count < needed[0]) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    const WordForm& w = words[i];
    const size_t room = count - slots->size() - needed[i + 1];
    size_t take = 0;
    if (w.type == WordType::kLine) {
      take = room;
    } else if (w.array) {
      if (room >= static_cast<size_t>(w.least))
        take = w.most < 0 ? room : std::min(room, static_cast<size_t>(w.most));
    } else {
      take = room >= 1 ? 1 : 0;
    }
    if (!w.optional && take == 0) return false;
    slots->insert(slots->end(), take, &w);
  }
  return slots->size() == count;
}

// The words of {"args":[...]}: texts, numbers or true/false; a browser's each of its word's type.
bool ArgsWords(const json& args, const CommandForm& form, bool strict, std::vector<std::string>* words,
               std::string* error) {
  if (!args.is_array()) return *error = "\"args\" is an array", false;
  std::vector<const WordForm*> slots;
  if (strict && !PlaceWords(form, args.size(), &slots))
    return *error = "wrong number of words for " + Quoted(form.name), false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (strict && !Fits(args[i], slots[i]->type)) return *error = NotOfType(*slots[i]), false;
    std::string word;
    if (!Word(args[i], &word)) return *error = "a word is a text, a number or true/false", false;
    words->push_back(word);
  }
  return true;
}

// The words a command gives by name, in the form's order.
bool NamedWords(const json& doc, const CommandForm& form, bool strict, std::vector<std::string>* words,
                std::string* error) {
  for (const WordForm& w : form.words) {
    auto value = doc.find(w.name);
    if (value == doc.end() || value->is_null()) continue;
    if (strict && w.type == WordType::kFile) return *error = NotOfType(w), false;
    std::string word;
    if (value->is_array() && w.type == WordType::kMods) {
      // Modifiers join as a key does: Shift+Ctrl.
      for (const json& m : *value) {
        if (!m.is_string()) return *error = "\"mods\" holds texts", false;
        word += (word.empty() ? "" : "+") + m.get<std::string>();
      }
      if (!word.empty()) words->push_back(word);
    } else if (value->is_array()) {
      if (strict && !w.array) return *error = NotOfType(w), false;
      if (strict && (value->size() < static_cast<size_t>(w.least) ||
                     (w.most >= 0 && value->size() > static_cast<size_t>(w.most))))
        return *error = Quoted(w.name) + " holds the wrong number of words", false;
      for (const json& element : *value) {
        if (strict && !Fits(element, w.type)) return *error = NotOfType(w), false;
        if (!Word(element, &word)) return *error = Quoted(w.name) + " holds texts or numbers", false;
        words->push_back(word);
      }
    } else {
      if (strict && (w.array || !Fits(*value, w.type))) return *error = NotOfType(w), false;
      if (!Word(*value, &word)) return *error = Quoted(w.name) + " is a text or a number", false;
      words->push_back(word);
    }
  }
  return true;
}

// Whether a key is the name of a word that names a file, in any command.
bool NamesAFile(const std::string& key) {
  for (const CommandForm& form : CommandTable()) {
    for (const WordForm& w : form.words) {
      if (w.type == WordType::kFile && w.name == key) return true;
    }
  }
  return false;
}

// A browser's command has an id it would give (a number or a text), names no file (not even under a
// key its command does not read) and gives its words one way: by name or as "args", not both (the
// host would read only the one). Other keys that are no word of the command the host does not read.
bool OneWayAndPlainId(const json& doc, const CommandForm& form, std::string* error) {
  if (auto id = doc.find("id"); id != doc.end() && !id->is_number() && !id->is_string())
    return *error = "\"id\" is a number or a text", false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (NamesAFile(it.key())) return *error = "a browser names no file (" + Quoted(it.key()) + ")", false;
  }
  if (!doc.contains("args")) return true;
  for (const WordForm& w : form.words) {
    if (w.name != "args" && doc.contains(w.name))
      return *error = "words are given by name or as \"args\", not both", false;
  }
  return true;
}

// The command's form and its words; a browser's are checked as the table has them for a browser.
bool ReadWords(const json& doc, bool browser, const CommandForm** form, std::vector<std::string>* words,
               std::string* error) {
  auto name = doc.find("cmd");
  if (name == doc.end() || !name->is_string()) return *error = "a command names its \"cmd\"", false;
  const CommandForm* f = *form = FindCommand(name->get<std::string>());
  if (f == nullptr) return *error = "unknown command " + Quoted(name->get<std::string>()), false;
  if (browser && !f->browser) return *error = "the command " + Quoted(f->name) + " is not taken from a browser", false;
  if (browser && !OneWayAndPlainId(doc, *f, error)) return false;
  auto args = doc.find("args");
  if (!(args != doc.end() ? ArgsWords(*args, *f, browser, words, error) : NamedWords(doc, *f, browser, words, error)))
    return false;
  const int count = static_cast<int>(words->size());
  if (!f->rawText && (count < f->least || (f->most >= 0 && count > f->most)))
    return *error = "wrong number of words for " + Quoted(f->name), false;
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
  const CommandForm* form = nullptr;
  std::vector<std::string> words;
  if (!ReadWords(doc, false, &form, &words, error)) return false;
  ScriptCommand& c = out->command;
  c.line = sequence;
  c.name = form->name;
  if (!form->rawText) {
    c.args = std::move(words);
    return true;
  }
  for (const std::string& w : words) c.rest += (c.rest.empty() ? "" : " ") + w;
  // Text typed live may hold line ends (a paste, a story editor's edit): each is a paragraph mark,
  // and the whole is typed as one command, one undo step. Any other text is one line.
  if (c.name == "type" || c.name == "paste-text") {
    std::string marked;
    for (size_t i = 0; i < c.rest.size(); ++i) {
      if (c.rest[i] == '\r' && i + 1 < c.rest.size() && c.rest[i + 1] == '\n') continue;
      marked += c.rest[i] == '\n' ? '\r' : c.rest[i];
    }
    c.rest = std::move(marked);
  } else if (c.rest.find_first_of("\r\n") != std::string::npos) {
    return *error = "a text is one line", false;
  }
  return true;
}

bool CheckBrowserCommand(const json& doc, std::string* error) {
  if (!doc.is_object()) return *error = "not a JSON object", false;
  if (doc.contains("line")) return *error = "script lines are not taken from a browser", false;
  const CommandForm* form = nullptr;
  std::vector<std::string> words;
  return ReadWords(doc, true, &form, &words, error);
}

}  // namespace folio::host
