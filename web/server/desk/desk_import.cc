/*
 * Turns an uploaded file into a story body: a JSON array of paragraphs, each an array of runs
 * {"text"} with bold, italic, superscript or subscript set only when true. Plain text is split at
 * blank lines here; .docx, .odt, .html and .md are written to a scratch file, read by pandoc into
 * its JSON tree and walked by Collector, which carries the marks down as a Style copied at each
 * level and merges neighbouring runs of one style.
 */
#include "web/server/desk/desk_import.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "web/server/ascii_lower.h"
#include "web/server/desk/scratch_file.h"

// The server's own environment, PATH included, is passed to pandoc.
extern char** environ;

namespace folio::desk {

using Json = nlohmann::json;

namespace {

constexpr int kPandocSeconds = 20;

struct Style {
  bool bold = false, italic = false, superscript = false, subscript = false;
};

class Collector {
 public:
  void Blocks(const Json& blocks, const Style& style) {
    if (!blocks.is_array()) return;
    for (const Json& block : blocks) Block(block, style);
  }
  // Empty paragraphs, such as a Para holding only a picture, are dropped; the paragraphs are moved
  // out, so Take is for one call.
  Json Take() {
    Json body = Json::array();
    for (Json& p : paragraphs_)
      if (!p.empty()) body.push_back(std::move(p));
    return body;
  }

 private:
  void Block(const Json& block, const Style& style) {
    const std::string t = block.value("t", "");
    const Json& c = block.contains("c") ? block["c"] : Json();
    if (t == "Para" || t == "Plain") {
      Paragraph(c, style);
    } else if (t == "Header" && c.is_array() && c.size() == 3) {
      Style bold = style;
      bold.bold = true;
      Paragraph(c[2], bold);
    } else if (t == "BlockQuote") {
      Blocks(c, style);
    } else if (t == "Div" && c.is_array() && c.size() == 2) {
      Blocks(c[1], style);
    } else if (t == "BulletList" && c.is_array()) {
      for (const Json& item : c) Blocks(item, style);
    } else if (t == "OrderedList" && c.is_array() && c.size() == 2) {
      for (const Json& item : c[1]) Blocks(item, style);
    } else if (t == "LineBlock" && c.is_array()) {
      // Each line of a LineBlock becomes its own paragraph.
      for (const Json& line : c) Paragraph(line, style);
    } else if (t == "CodeBlock" && c.is_array() && c.size() == 2 && c[1].is_string()) {
      // A code block's text goes in as one run, line breaks and all.
      paragraphs_.push_back(Json::array());
      Add(c[1].get<std::string>(), style);
    }  // tables, rules, raw blocks: no part of a story's body
  }

  void Paragraph(const Json& inlines, const Style& style) {
    paragraphs_.push_back(Json::array());
    Inlines(inlines, style);
  }

  void Inlines(const Json& inlines, const Style& style) {
    if (!inlines.is_array()) return;
    for (const Json& i : inlines) Inline(i, style);
  }

  void Inline(const Json& inline_, const Style& style) {
    const std::string t = inline_.value("t", "");
    const Json& c = inline_.contains("c") ? inline_["c"] : Json();
    Style s = style;
    if (t == "Str" && c.is_string()) {
      Add(c.get<std::string>(), style);
    } else if (t == "Space" || t == "SoftBreak" || t == "LineBreak") {
      Add(" ", style);
    } else if (t == "Emph") {
      s.italic = true;
      Inlines(c, s);
    } else if (t == "Strong") {
      s.bold = true;
      Inlines(c, s);
    } else if (t == "Superscript") {
      // Superscript and subscript exclude each other; the inner one wins.
      s.superscript = true;
      s.subscript = false;
      Inlines(c, s);
    } else if (t == "Subscript") {
      s.subscript = true;
      s.superscript = false;
      Inlines(c, s);
    } else if (t == "Underline" || t == "SmallCaps" || t == "Strikeout") {
      // Marks a run has no field for keep their text and lose the mark.
      Inlines(c, style);
    } else if ((t == "Span" || t == "Link") && c.is_array() && c.size() >= 2) {
      // Span's c is [attributes, inlines] and Link's [attributes, inlines, target], so c[1] is the
      // text in both.
      Inlines(c[1], style);
    } else if (t == "Quoted" && c.is_array() && c.size() == 2) {
      // c[0] is the quote type; the quotes are added as curly marks because a Quoted node's
      // inlines hold only the quoted words.
      const bool single = c[0].value("t", "") == "SingleQuote";
      Add(single ? "\u2018" : "\u201C", style);
      Inlines(c[1], style);
      Add(single ? "\u2019" : "\u201D", style);
    } else if ((t == "Code" || t == "Math") && c.is_array() && c.size() == 2 && c[1].is_string()) {
      Add(c[1].get<std::string>(), style);
    }  // notes, pictures, raw inlines: left out
  }

  void Add(const std::string& text, const Style& style) {
    if (paragraphs_.empty()) paragraphs_.push_back(Json::array());
    Json& p = paragraphs_.back();
    // Only true marks are written, so value(..., false) reads an absent mark as off.
    auto same = [&](const Json& run) {
      return run.value("bold", false) == style.bold && run.value("italic", false) == style.italic &&
             run.value("superscript", false) == style.superscript && run.value("subscript", false) == style.subscript;
    };
    // Example: "Hello", a Space and "world" in one style end as the single run "Hello world".
    if (!p.empty() && same(p.back())) {
      p.back()["text"] = p.back()["text"].get<std::string>() + text;
      return;
    }
    Json run = {{"text", text}};
    if (style.bold) run["bold"] = true;
    if (style.italic) run["italic"] = true;
    if (style.superscript) run["superscript"] = true;
    if (style.subscript) run["subscript"] = true;
    p.push_back(std::move(run));
  }

  std::vector<Json> paragraphs_;
};

// The plain text's paragraphs: blocks between blank lines, their lines joined.
Json PlainBody(std::string_view text) {
  Json body = Json::array();
  std::string paragraph;
  auto end = [&] {
    if (!paragraph.empty()) body.push_back(Json::array({Json{{"text", paragraph}}}));
    paragraph.clear();
  };
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    if (blank) {
      end();
      continue;
    }
    std::replace(line.begin(), line.end(), '\t', ' ');
    paragraph += (paragraph.empty() ? "" : " ") + line;
  }
  end();
  return body;
}

// Runs pandoc on the file; its JSON in *out, else its words in *why.
bool RunPandoc(const std::string& format, const std::string& input, std::string* out, std::string* why) {
  ScratchFile output(".json"), messages(".txt");
  if (output.path().empty() || messages.path().empty()) return *why = "no scratch file", false;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // pandoc reads nothing from stdin; its JSON goes to one scratch file and its messages to the
  // other.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, output.path().c_str(), O_WRONLY | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, messages.path().c_str(), O_WRONLY | O_TRUNC, 0600);
  // --sandbox keeps pandoc's readers and writers to the file named here, with no other file or
  // network access.
  std::vector<std::string> words = {"pandoc", "--sandbox", "-f", format, "-t", "json", input};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp looks pandoc up on PATH; any failure to start is reported as pandoc missing.
  const int spawned = posix_spawnp(&pid, "pandoc", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return *why = "pandoc is not installed", false;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPandocSeconds);
  // Polled every 10 ms; at the deadline the child is killed and then reaped so it does not linger.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return *why = "reading it took too long", false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Only exit status 0 counts; a signal or any other status falls through to the messages below.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ReadWholeFile(output.path(), out);
  std::string words2;
  ReadWholeFile(messages.path(), &words2);
  // The first line of pandoc's messages is the reason given; empty messages give a stock one.
  const size_t line = words2.find('\n');
  *why = line == std::string::npos ? words2 : words2.substr(0, line);
  if (why->empty()) *why = "pandoc could not read it";
  return false;
}

}  // namespace

Json BodyOfPandoc(const Json& document) {
  Collector collector;
  // A document that is not an object holding blocks gives an empty body.
  if (document.is_object() && document.contains("blocks")) collector.Blocks(document["blocks"], Style{});
  return collector.Take();
}

bool ImportBody(std::string_view bytes, const std::string& name, Json* body, std::string* error) {
  const size_t dot = name.rfind('.');
  // The ending keeps its dot and is lowercased: "Story.DOCX" gives ".docx"; a name with no dot
  // gives "" and is refused.
  const std::string ending = dot == std::string::npos ? "" : web::AsciiLower(name.substr(dot));
  const char* format = ending == ".docx"                      ? "docx"
                       : ending == ".odt"                     ? "odt"
                       : ending == ".html" || ending == ".htm" ? "html"
                       : ending == ".md"                      ? "markdown"
                       : nullptr;
  // The size is checked before the format, so a large .txt is refused too.
  if (bytes.size() > kMaxImportBytes) return *error = name + " is larger than 10 MB.", false;
  if (ending == ".txt") {
    *body = PlainBody(bytes);
    return true;
  }
  if (format == nullptr) return *error = name + " is no .docx, .odt, .html, .md or .txt file.", false;
  ScratchFile input(ending);
  if (input.path().empty()) return *error = name + " cannot be read now.", false;
  {
    std::ofstream out(input.path(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return *error = name + " cannot be read now.", false;
  }
  std::string json, why;
  if (!RunPandoc(format, input.path(), &json, &why)) return *error = name + " cannot be read: " + why, false;
  const Json document = Json::parse(json, nullptr, false);
  if (document.is_discarded()) return *error = name + " cannot be read.", false;
  *body = BodyOfPandoc(document);
  return true;
}

}  // namespace folio::desk
