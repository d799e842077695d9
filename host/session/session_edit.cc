// Session commands of editing: moving and resizing the selection, snapping, undo and redo, text at
// a caret, revert, and pictures of a page.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/edit/caret.h"
#include "host/edit/geometry.h"
#include "host/session/session.h"
#include "host/session/words.h"
#include "platform/control.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio::host {

Session::Caret Session::caret() const {
  Caret c = caret_;
  Document* d = host_.workspace().front();
  const Box* b = d == nullptr ? nullptr : d->find(c.box);
  if (b == nullptr || c.box != d->selection() || b->record.content != kContentText) return Caret{};
  c.start = std::clamp(c.start, 0, b->story.size());
  c.end = std::clamp(c.end, c.start, b->story.size());
  return c;
}

bool Session::doEdit(const ScriptCommand& c) {
  const auto& a = c.args;
  const std::string& n = c.name;
  if (n == "snap") {
    if (a[0] != "on" && a[0] != "off" && a[0] != "1" && a[0] != "0") return fail(c, "snap on or off");
    editor_.setSnapping(a[0] == "on" || a[0] == "1");
    return true;
  }
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  if (n == "undo" || n == "redo") {
    checkpoint();
    const bool undo = n == "undo";
    if (!(undo ? history_.undo(*d) : history_.redo(*d))) return fail(c, "nothing to " + n);
    // The caret stays where it was (within the text as it is now), so that typing goes on there.
    // The plug-ins bring what they keep of the page (a story's flown mark) in step with it; one that
    // cannot (the story was taken by another page meanwhile) refuses, and the step is taken back.
    FolioEventRecord step{};
    step.event = kEventHistoryStep;
    step.item = undo ? kHistoryUndo : kHistoryRedo;
    step.row = -1;
    host_.events().dispatch(&step);
    if (step.reply == 1) {
      if (Document* now = host_.workspace().front()) undo ? history_.redo(*now) : history_.undo(*now);
      host_.transcript().line(n + " refused");
    }
    return true;
  }
  double dx = 0, dy = 0;
  const size_t first = n == "move" ? 0 : 1;
  if (!ParseDouble(a[first], &dx) || !ParseDouble(a[first + 1], &dy) ||
      !(std::abs(dx) < 32768 && std::abs(dy) < 32768))
    return fail(c, n + " wants a distance DX DY in points");
  if (n == "move") {
    if (!editor_.moveSelection(*d, Fixed::fromPoints(dx), Fixed::fromPoints(dy), true))
      return fail(c, "nothing is selected");
    return true;
  }
  edit::Handle handle = edit::HandleNamed(a[0]);
  if (handle == edit::Handle::kNone) return fail(c, "a handle is tl, t, tr, r, br, b, bl or l");
  if (!editor_.resizeSelection(*d, handle, Fixed::fromPoints(dx), Fixed::fromPoints(dy)))
    return fail(c, "no box is selected (a group is resized through its boxes)");
  return true;
}

bool Session::doText(const ScriptCommand& c) {
  BoxHandle box = host_.GetCurrentBox();
  if (box == 0) return fail(c, "no box is selected");
  Document* d = host_.workspace().front();
  const Box* b = d->find(box);
  if (c.name == "caret") {
    long start = 0, end = 0;
    if (!ParseInt(c.args[0], &start) || (c.args.size() == 2 && !ParseInt(c.args[1], &end)))
      return fail(c, "caret wants START [END]");
    if (c.args.size() == 1) end = start;
    if (b == nullptr || b->record.content != kContentText) return fail(c, "the selected box takes no text");
    const long length = b->story.size();
    if (start < 0 || end < start || end > length)
      return fail(c, "the text has " + std::to_string(length) + " characters");
    caret_ = {box, static_cast<int32_t>(start), static_cast<int32_t>(end)};
    caretAnchor_ = caret_.start;
    return true;
  }
  // Typing goes to the caret when one was put in this box, else to the end of the text.
  Caret at = caret();
  if (at.box == 0) {
    at.start = at.end = host_.GetTextLength(box);
  }
  host_.SetTextSelection(box, at.start, at.end);
  const std::string text = c.name == "paragraph" ? "\r" : c.rest;
  // One key after another where the last left off, in the same word and without a pause: one step.
  const int64_t now = platform::NowMillis();
  const bool key = text.size() == 1 && text != "\r";
  typingContinues_ = key && typing_.box == box && typing_.end == at.start && at.start == at.end &&
                     !typing_.wordEnded && now - typing_.atMs < kTypingPauseMs;
  if (!host_.InsertText(box, text.c_str())) {
    typingContinues_ = false;
    typing_ = TypingRun{};
    return fail(c, "the selected box takes no text");
  }
  const int32_t after = at.start + static_cast<int32_t>(text.size());
  if (caret_.box == box) caret_.start = caret_.end = caretAnchor_ = after;
  const bool wordChar = key && (std::isalnum(static_cast<unsigned char>(text[0])) ||
                                static_cast<unsigned char>(text[0]) >= 0xC0 || text[0] == '\'' || text[0] == '-');
  // A word ends with the first key after it that is not a letter: that key still belongs to its step.
  typing_ = key ? TypingRun{box, after, !wordChar, now} : TypingRun{};
  return true;
}

bool Session::caretKey(int vk, bool ctrl, bool shift) {
  Caret at = caret();
  if (at.box == 0) return false;
  Document* d = host_.workspace().front();
  const Box* b = d->find(at.box);
  if (vk == VK_BACK || vk == VK_DELETE || vk == VK_RETURN) {
    if (ctrl || shift) return false;
    if (at.start == at.end && vk != VK_RETURN) {
      if (vk == VK_BACK && at.start > 0) --at.start;
      if (vk == VK_DELETE && at.end < host_.GetTextLength(at.box)) ++at.end;
      if (at.start == at.end) return true;
    }
    // Enter ends the paragraph at the caret (over a selection, in its place).
    const char* text = vk == VK_RETURN ? "\r" : "";
    host_.SetTextSelection(at.box, at.start, at.end);
    host_.InsertText(at.box, text);
    caret_.start = caret_.end = caretAnchor_ = at.start + (vk == VK_RETURN ? 1 : 0);
    return true;
  }
  if ((vk == 'B' || vk == 'I') && ctrl && !shift) {
    // Bold and italic as local styles over the style sheet: the selected range turns over as its
    // first character has it (nothing selected: nothing to style).
    if (at.start == at.end) return true;
    const int32_t attribute = vk == 'B' ? kAttrBold : kAttrItalic;
    double on = 0;
    host_.GetTextAttribute(at.box, at.start, attribute, &on);
    host_.SetTextSelection(at.box, at.start, at.end);
    host_.SetTextAttribute(at.box, attribute, on != 0 ? 0 : 1);
    return true;
  }
  edit::CaretMove move;
  switch (vk) {
    case VK_LEFT: move = ctrl ? edit::CaretMove::kWordLeft : edit::CaretMove::kLeft; break;
    case VK_RIGHT: move = ctrl ? edit::CaretMove::kWordRight : edit::CaretMove::kRight; break;
    case VK_UP: move = edit::CaretMove::kUp; break;
    case VK_DOWN: move = edit::CaretMove::kDown; break;
    case VK_HOME: move = edit::CaretMove::kLineStart; break;
    case VK_END: move = edit::CaretMove::kLineEnd; break;
    default: return false;
  }
  // Shift moves the selection's free end; without it a selection collapses to the side moved to.
  const bool ranged = at.start != at.end;
  if (caretAnchor_ != at.start && caretAnchor_ != at.end) caretAnchor_ = at.start;
  const int32_t active = caretAnchor_ == at.start ? at.end : at.start;
  int32_t to = 0;
  if (!shift && ranged && (move == edit::CaretMove::kLeft || move == edit::CaretMove::kRight)) {
    to = move == edit::CaretMove::kLeft ? at.start : at.end;
    caretAnchor_ = to;
    caret_ = {at.box, to, to};
    return true;
  }
  to = edit::MovedCaret(host_.caches(), *d, *b, active, move);
  if (shift) {
    caret_ = {at.box, std::min(caretAnchor_, to), std::max(caretAnchor_, to)};
  } else {
    caret_ = {at.box, to, to};
    caretAnchor_ = to;
  }
  return true;
}

bool Session::doSelectText(const ScriptCommand& c) {
  Caret at = caret();
  if (at.box == 0) return fail(c, "no caret is in a text box");
  const Box* b = host_.workspace().front()->find(at.box);
  int32_t start = 0, end = 0;
  if (c.args[0] == "word") {
    edit::WordAround(b->story, at.start, &start, &end);
  } else if (c.args[0] == "paragraph") {
    edit::ParagraphAround(b->story, at.start, &start, &end);
  } else {
    return fail(c, "select-text wants word or paragraph");
  }
  caret_ = {at.box, start, end};
  caretAnchor_ = start;
  return true;
}

bool Session::doClipboard(const ScriptCommand& c) {
  const Caret at = caret();
  if (at.box == 0) return fail(c, "no caret is in a text box");
  Document* d = host_.workspace().front();
  Box* b = d->find(at.box);
  if (c.name == "copy-text") {
    if (at.start == at.end) return fail(c, "no text is selected");
    clip_.chars = b->story.chars().substr(at.start, at.end - at.start);
    clip_.attrs.clear();
    for (int32_t i = at.start; i < at.end; ++i) clip_.attrs.push_back(b->story.attrsAt(i));
    return true;
  }
  // Typed as `type` types it, in the box's own style; the local styles copied go back over it.
  host_.SetTextSelection(at.box, at.start, at.end);
  if (!host_.InsertText(at.box, c.rest.c_str())) return fail(c, "the selected box takes no text");
  const int32_t end = at.start + static_cast<int32_t>(c.rest.size());
  if (c.rest == clip_.chars) {
    for (int32_t i = at.start; i < end; ++i) {
      const text::CharAttrs& from = clip_.attrs[static_cast<size_t>(i - at.start)];
      b->story.editAttrs(i, i + 1, [&](text::CharAttrs& a) {
        a.bold = from.bold, a.italic = from.italic, a.underline = from.underline;
        a.baselineShift = from.baselineShift;
      });
    }
    d->setDirty(true);
  }
  caret_ = {at.box, end, end};
  caretAnchor_ = end;
  return true;
}

bool Session::doRevert(const ScriptCommand& c) {
  Document* before = host_.workspace().front();
  const uint64_t serial = before == nullptr ? 0 : before->serial();
  checkpoint();
  std::string error;
  if (!host_.revertFrontDocument(&error)) return fail(c, "cannot revert: " + error);
  // The document read again takes the place of the old one in the history: reverting is a step.
  if (Document* after = host_.workspace().front()) history_.replaced(serial, *after);
  caret_ = Caret{};
  return true;
}

bool Session::doRender(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  const auto& a = c.args;
  if (c.name == "render-document") {
    const Document* other = nullptr;
    for (const auto& open : host_.workspace().documents()) {
      if (open->name() == a[0]) other = open.get();
    }
    if (other == nullptr) return fail(c, "no open document is named " + a[0]);
    long page = 0;
    double scale = 0;
    if (!ParseInt(a[1], &page) || !ParseDouble(a[2], &scale) || page < 1 || page > 32767)
      return fail(c, "render-document wants NAME PAGE SCALE");
    std::string error;
    Picture p;
    if (!render::RenderWhole(*other, static_cast<int16_t>(page), scale, host_.caches(), &p.png, &p.width,
                             &p.height, &error, &p.scale))
      return fail(c, "cannot render: " + error);
    picture_ = std::move(p);
    return true;
  }
  long page = 0;
  double scale = 0, v[4] = {0, 0, 0, 0};
  if (!ParseInt(a[0], &page) || !ParseDouble(a[1], &scale))
    return fail(c, "render wants PAGE SCALE [T L B R]");
  if (a.size() != 2 && a.size() != 6) return fail(c, "render wants PAGE SCALE [T L B R]");
  for (size_t i = 2; i < a.size(); ++i) {
    if (!ParseDouble(a[i], &v[i - 2])) return fail(c, "render wants PAGE SCALE [T L B R]");
  }
  text::Rect rect{v[0], v[1], v[2], v[3]};
  std::string error;
  Picture p;
  if (page < 1 || page > 32767 ||
      !pageView_.render(*d, static_cast<int16_t>(page), scale, a.size() == 6 ? &rect : nullptr,
                        host_.caches(), &p.png, &p.width, &p.height, &error, &p.scale)) {
    return fail(c, "cannot render: " + (error.empty() ? "no page " + a[0] : error));
  }
  picture_ = std::move(p);
  return true;
}

// Where a drag from one point to another would land, asked while the page maker drags (nothing on
// the page changes): the host's own snapping, so the ghost shows what the drop will do.
bool Session::doSnapPreview(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  double v[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    if (!ParseDouble(c.args[i], &v[i]) || !(std::fabs(v[i]) < 32768))
      return fail(c, "snap-preview wants X Y X2 Y2 in points within the pages");
  }
  edit::DragPreview preview;
  if (!editor_.previewDrag(*d, host_.GetToolMode(), Fixed::fromPoints(v[0]), Fixed::fromPoints(v[1]),
                           Fixed::fromPoints(v[2]), Fixed::fromPoints(v[3]), &preview))
    return fail(c, "nothing to drag there");
  snapPreview_ = std::move(preview);
  return true;
}

}  // namespace folio::host
