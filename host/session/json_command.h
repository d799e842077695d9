// serve's command reader: one JSON object a line, {"id":..,"cmd":"NAME",...words} or
// {"id":..,"line":"a script line"}, read into the same command a script line gives. folio-web checks
// a browser's commands with the same reader, more strictly.
#ifndef FOLIOSET_HOST_SESSION_JSON_COMMAND_H_
#define FOLIOSET_HOST_SESSION_JSON_COMMAND_H_

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "host/session/script.h"

namespace folio::host {

struct JsonCommand {
  std::string id = "null";  // the command's id as JSON text, given back in its answer
  ScriptCommand command;
};

// Reads one line. Texts are UTF-8 and become code page 1252 as typed text does
// (platform::Utf8ToCp1252Lossy: a character the code page lacks becomes '?'). On a malformed line
// returns false with the reason in *error; *out->id is then still the line's id when it had one.
bool ParseJsonCommand(const std::string& line, int sequence, JsonCommand* out, std::string* error);

// Whether a browser may send this command (folio-web asks before it passes one on). A front end of
// the host's own may send any command, a script line, and words as any text, number or true/false;
// a browser only the commands the table marks for it, no script line and no file, each word of its
// type ("x" a number, "mods" texts) by name or in "args" in a script line's order (not both), with
// an id that is a number or a text. False with the reason in *error.
bool CheckBrowserCommand(const nlohmann::json& doc, std::string* error);

// UTF-8 of 8-bit text as the page shows it (text::ToUtf8: control characters as blanks, the
// undefined bytes as the C1 controls of their numbers, which the command reader reads back as those
// bytes).
std::string Cp1252ToUtf8(const std::string& text);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_JSON_COMMAND_H_
