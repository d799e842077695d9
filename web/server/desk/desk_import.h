// A story's body from a file a reporter brings: .docx, .odt, .html, .md or .txt. The formats are
// read by pandoc (Debian's), one reader for all of them that gives its own document tree with the
// emphasis, strong, super- and subscript the body keeps as local styles; it runs sandboxed (it reads
// the one file given and nothing else, writes nothing), with a time limit. A plain text file needs
// no reader: its paragraphs are the blocks between blank lines.
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_IMPORT_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_IMPORT_H_

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace folio::desk {

inline constexpr size_t kMaxImportBytes = 10u << 20;

// The body of the file `name` (its extension says its format) as paragraphs of runs, the
// browser's form: [[{"text": "...", "italic": true}, ...], ...], text in UTF-8. False with a message
// that names the file when it cannot be read.
bool ImportBody(std::string_view bytes, const std::string& name, nlohmann::json* body, std::string* error);

// The paragraphs of pandoc's document tree (its JSON output), in the same form.
nlohmann::json BodyOfPandoc(const nlohmann::json& document);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_IMPORT_H_
