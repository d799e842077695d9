// What a browser may ask of its seat's host. The browser speaks the host's serve protocol, but only
// the commands the command table marks for a browser, the ones a page maker's hands make: nothing
// that names a file on the workstation (open, import, export, save under a name), moves the clock,
// runs a raw script line or checks expectations; and each word of its type.
#ifndef FOLIOSET_WEB_SERVER_COMMAND_FILTER_H_
#define FOLIOSET_WEB_SERVER_COMMAND_FILTER_H_

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace folio::web {

// Checks one command line from the browser. On success returns true and sets *forward to the line
// to send to the host: the text as the browser sent it, its line breaks between tokens made spaces
// so that it stays one line (it is never rebuilt from the parsed value). Otherwise false with the
// reason in *error, for an answer to the browser; nothing is sent to the host.
bool FilterCommand(std::string_view line, std::string* forward, std::string* error);

// The same for a line already read with ReadBrowserJson into `command`.
bool FilterCommand(const nlohmann::json& command, std::string_view line, std::string* forward, std::string* error);

// The commands a browser may send, for its sender: {"click": [{"name":"x","type":"number"}, ...,
// {"name":"mods","type":"mods","optional":true}], ...}, the words in a script line's order; an
// array word has "array": [least, most] (most -1: any number). A word naming a file is left out.
nlohmann::json BrowserCommands();

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_COMMAND_FILTER_H_
