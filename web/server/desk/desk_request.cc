/*
 * Checks request bodies from the browser before they reach the store. ParseBody bounds the size
 * and nesting before parsing. TextField and NumberField read single fields into the newsroom's
 * code page or a bounded int, and each reports a user-facing reason. StoryFromJson builds a Story
 * from these, checks each headline, field and body run in turn, and finishes with CheckStory.
 */
#include "web/server/desk/desk_request.h"

#include <algorithm>
#include <cctype>

#include "newsroom/lib/code_page.h"

namespace folio::desk {

using Json = nlohmann::json;

namespace {

// The nesting of a JSON text, counted outside strings, before the parser sees it.
bool DepthWithin(std::string_view text, int limit) {
  // Brackets are counted by a scan of the raw text, so a deeply nested body is refused before the
  // parser recurses into it. For example, {"body":[[{"text":"a"}]]} reaches 4, within kMaxDepth.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" inside a string does not end it.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      // Closers are not floored at zero. Unbalanced text still passes here and is left for the
      // parser to reject.
      --depth;
    }
  }
  return true;
}

bool Flag(const Json& run, const char* name) {
  auto at = run.find(name);
  // Only a JSON true sets the style. "true", 1 and absent all read as false.
  return at != run.end() && at->is_boolean() && at->get<bool>();
}

}  // namespace

bool ParseBody(std::string_view text, Json* out, std::string* error) {
  if (text.size() > kMaxBodyBytes) return *error = "The request is too large.", false;
  if (!DepthWithin(text, kMaxDepth)) return *error = "The request is nested too deeply.", false;
  *out = Json::parse(text, nullptr, false);
  if (out->is_discarded() || !out->is_object()) return *error = "The request is not a JSON object.", false;
  return true;
}

bool TextField(const Json& object, const char* name, size_t limit, std::string* out, std::string* error) {
  // Cleared first, so an absent or null field leaves "" and succeeds.
  out->clear();
  auto at = object.find(name);
  if (at == object.end() || at->is_null()) return true;
  if (!at->is_string()) return *error = std::string("\"") + name + "\" is text.", false;
  std::string bad;
  if (!newsroom::Utf8ToCp1252Strict(at->get_ref<const std::string&>(), out, &bad))
    return *error = "The character " + bad + " cannot be set in the newsroom's code page.", false;
  // The limit counts code-page bytes after conversion. For example, "é" is two UTF-8 bytes but
  // counts as one.
  if (out->size() > limit)
    return *error = std::string("\"") + name + "\" is at most " + std::to_string(limit) + " characters long.", false;
  return true;
}

bool NumberField(const Json& object, const char* name, int low, int high, int fallback, int* out,
                 std::string* error) {
  auto at = object.find(name);
  if (at == object.end() || at->is_null()) return *out = fallback, true;
  // Only integer JSON numbers pass, so 2.0 or "2" is refused. The range check keeps the value
  // within int for the cast below.
  if (!at->is_number_integer() || at->get<long long>() < low || at->get<long long>() > high)
    return *error = std::string("\"") + name + "\" is a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ".",
           false;
  *out = static_cast<int>(at->get<long long>());
  return true;
}

bool IsStoryCode(std::string_view code) {
  // The size limit is under 32, so 1 to 31 characters. The unsigned char cast keeps isalnum
  // defined for bytes above 127.
  return !code.empty() && code.size() < 32 && std::all_of(code.begin(), code.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

bool StoryFromJson(const Json& object, Story* story, std::string* error) {
  if (!object.is_object()) return *error = "The story is missing.", false;
  *story = Story{};
  if (!TextField(object, "code", 31, &story->code, error)) return false;
  if (!story->code.empty() && !IsStoryCode(story->code)) return *error = "That is no story code.", false;
  auto headlines = object.find("headlines");
  if (headlines == object.end() || !headlines->is_array() || headlines->size() > 3)
    return *error = "A story has one to three headlines.", false;
  for (const Json& h : *headlines) {
    std::string text;
    // Each headline is wrapped in a one-field object so that TextField's type, code-page and
    // length checks apply to it. Null or empty headlines are dropped.
    if (!TextField(Json{{"headline", h}}, "headline", 300, &text, error)) return false;
    if (!text.empty()) story->headlines.push_back(text);
  }
  if (!TextField(object, "crosserHead", 200, &story->crosserHead, error) ||
      !TextField(object, "crosser", 1000, &story->crosser, error) ||
      !TextField(object, "byline", 35, &story->byline, error) ||
      !TextField(object, "dateline", 20, &story->dateline, error) ||
      !NumberField(object, "columns", 1, 8, 2, &story->columns, error) ||
      !NumberField(object, "lines", 0, 1000, 0, &story->lines, error) ||
      !NumberField(object, "setLines", 0, 1000, 0, &story->setLines, error))
    return false;
  auto body = object.find("body");
  if (body != object.end()) {
    if (!body->is_array() || body->size() > 2000) return *error = "The body is a list of paragraphs.", false;
    for (const Json& p : *body) {
      if (!p.is_array() || p.size() > 2000) return *error = "A paragraph is a list of runs.", false;
      Paragraph paragraph;
      for (const Json& r : p) {
        if (!r.is_object()) return *error = "A run is an object.", false;
        Run run;
        if (!TextField(r, "text", 60000, &run.text, error)) return false;
        run.bold = Flag(r, "bold");
        run.italic = Flag(r, "italic");
        run.superscript = Flag(r, "superscript");
        run.subscript = Flag(r, "subscript");
        run.roman = Flag(r, "roman");
        // Runs with no text are dropped, but a paragraph is kept even if all its runs were empty.
        if (!run.text.empty()) paragraph.push_back(std::move(run));
      }
      story->body.push_back(std::move(paragraph));
    }
  }
  // CheckStory returns the reason as text, and "" means the story passes.
  const std::string why = CheckStory(*story);
  if (!why.empty()) return *error = why, false;
  return true;
}

}  // namespace folio::desk
