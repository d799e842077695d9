// The session's expectations (`expect ...`): a failed one fails the command.
#include "host/session/session.h"

#include <sys/stat.h>

#include <functional>

#include "host/lyd/lyd_file.h"
#include "host/session/box_text.h"
#include "platform/control.h"

namespace folio::host {

// Dispatches on the expectation's kind in the first argument. Each branch returns true when the
// expectation holds; otherwise it returns fail(c, ...) with a reason that names what was seen. A
// kind that no branch knows also fails.
bool Session::doExpect(const ScriptCommand& c) {
  const auto& a = c.args;
  if (a[0] == "message") {
    if (a.size() != 3) return fail(c, "expect message \"TITLE\" \"TEXT\"");
    for (const auto& m : messages_) {
      if (m.title == a[1] && m.text == a[2]) {
        // A match clears every recorded message, so a later `expect no-message` passes unless the
        // plug-in shows a new one.
        messages_.clear();
        return true;
      }
    }
    // On failure the messages are kept, and only the newest is reported ("none" when nothing was
    // shown).
    std::string seen = messages_.empty() ? "none"
                                         : Transcript::quote(messages_.back().title) + " " +
                                               Transcript::quote(messages_.back().text);
    return fail(c, "expected message " + Transcript::quote(a[1]) + " " + Transcript::quote(a[2]) +
                       ", last seen " + seen);
  }
  if (a[0] == "no-message") {
    if (!messages_.empty()) return fail(c, "unexpected message " + Transcript::quote(messages_.back().text));
    return true;
  }
  if (a[0] == "file" || a[0] == "no-file") {
    if (a.size() != 2) return fail(c, "expect file PATH");
    struct stat st {};
    // Any failing stat counts as absent, not just a missing path.
    bool exists = ::stat(platform::MapPath(a[1]).c_str(), &st) == 0;
    // For example, `expect file` on a missing path gives exists false and wanted true, so it fails
    // with "does not exist".
    if (exists != (a[0] == "file")) return fail(c, a[1] + (exists ? " exists" : " does not exist"));
    return true;
  }
  if (a[0] == "dialog") {
    if (a.size() != 2) return fail(c, "expect dialog ID|none");
    // Only the topmost dialog is compared, so a dialog open beneath it does not satisfy `expect
    // dialog ID`.
    DialogInstance* top = host_.dialogs().top();
    if (a[1] == "none")
      return top == nullptr ? true : fail(c, "dialog " + std::to_string(top->tpl->resource) + " is open");
    int32_t id = 0;
    std::string why;
    // The script's ID text is resolved to a resource number here; an unresolvable one fails with
    // the reason resourceOf gives.
    if (!host_.dialogs().resourceOf(a[1], &id, &why)) return fail(c, why);
    if (top == nullptr || top->tpl->resource != id) return fail(c, "dialog " + a[1] + " is not open");
    return true;
  }
  if (a[0] == "transcript") {
    if (a.size() != 2) return fail(c, "expect transcript \"TEXT\"");
    // A substring of any transcript line is enough.
    for (const auto& l : host_.transcript().lines()) {
      if (l.find(a[1]) != std::string::npos) return true;
    }
    return fail(c, "no transcript line holds " + Transcript::quote(a[1]));
  }
  if (a[0] == "menu" || a[0] == "no-menu") {
    if (a.size() != 2) return fail(c, "expect menu \"TEXT\"");
    std::vector<const platform::MenuEntry*> found;
    // A std::function is used so that the lambda can call itself. It matches pop-ups as well as
    // items, at any depth.
    std::function<void(const std::vector<platform::MenuEntry>&)> walk = [&](const auto& entries) {
      for (const auto& e : entries) {
        if (e.text == a[1]) found.push_back(&e);
        walk(e.items);
      }
    };
    walk(platform::MenuBar());
    // For example, `menu` with nothing found makes both sides true, and the expectation fails as
    // "missing".
    if (found.empty() == (a[0] == "menu"))
      return fail(c, "menu " + Transcript::quote(a[1]) + (found.empty() ? " missing" : " present"));
    return true;
  }
  if (a[0] == "text" || a[0] == "no-text") {
    if (a.size() < 3 || a.size() > 4) return fail(c, "expect text ELEMENT [STORYCODE] \"TEXT\"");
    // The expected text is the last argument; it is dropped so that findTagged sees only ELEMENT
    // and an optional STORYCODE from index 1.
    ScriptCommand tagged = c;
    tagged.args.pop_back();
    Box* b = findTagged(tagged, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + a[1]);
    // This is a substring search in the story's raw characters.
    bool holds = b->story.chars().find(a.back()) != std::string::npos;
    if (holds == (a[0] == "text")) return true;
    return fail(
        c, "the text of " + a[1] + (holds ? " holds " : " does not hold ") + Transcript::quote(a.back()));
  }
  if (a[0] == "same-document") {
    Document* d = host_.workspace().front();
    if (d == nullptr) return fail(c, "no document is open");
    // An empty dump means no earlier dump was taken, so there is nothing to compare.
    if (dumpedDocument_.empty()) return fail(c, "no document was dumped before");
    const std::string now = DocumentToLyd(*d);
    if (now == dumpedDocument_) return true;
    size_t at = 0;
    while (at < now.size() && at < dumpedDocument_.size() && now[at] == dumpedDocument_[at]) ++at;
    return fail(c, "the document differs from its dump from byte " + std::to_string(at));
  }
  if (a[0] == "bounds") {
    if (a.size() < 3 || a.size() > 4) return fail(c, "expect bounds ELEMENT [STORYCODE] \"T,L,B,R\"");
    ScriptCommand tagged = c;
    tagged.args.pop_back();
    Box* b = findTagged(tagged, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + a[1]);
    const FolioBoxRecord& r = b->record;
    // Each edge is formatted by Points, and the strings are compared exactly, so the script must
    // write the bounds in the same format.
    const std::string now = Points(r.top) + "," + Points(r.left) + "," + Points(r.bottom) + "," + Points(r.right);
    if (now == a.back()) return true;
    return fail(c, "the bounds of " + a[1] + " are " + now + ", not " + a.back());
  }
  if (a[0] == "same-text") {
    if (a.size() < 2 || a.size() > 3) return fail(c, "expect same-text ELEMENT [STORYCODE]");
    // No text argument follows, so the command is passed whole.
    Box* b = findTagged(c, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + a[1]);
    // Dumped texts are kept by box handle.
    auto kept = dumpedTexts_.find(b->handle);
    if (kept == dumpedTexts_.end()) return fail(c, "the text of " + a[1] + " was not dumped before");
    const std::string now = StyledText(b->story);
    if (now == kept->second) return true;
    size_t at = 0;
    while (at < now.size() && at < kept->second.size() && now[at] == kept->second[at]) ++at;
    // The byte offset is halved for the report, so a difference at byte 7 is reported as character
    // 3.
    return fail(c, "the text of " + a[1] + " differs from its dump from character " + std::to_string(at / 2));
  }
  return fail(c, "unknown expectation " + a[0]);
}

}  // namespace folio::host
