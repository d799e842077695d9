/*
 * Turns tagged text into characters with one attribute set each, then splices them into a story.
 * Parser reads the input once and carries the current CharAttrs in attrs_. Each plain character is
 * stored with a copy of them, and tags change them. "@Name:" at a paragraph start resets them to
 * the sheet's and records the paragraph's style sheet, and each line break becomes '\r'. Anything
 * unreadable is kept as literal text and a problem is noted against the current input line.
 * ImportTaggedText replaces the selection with the result, applies the differing attribute runs
 * and recorded paragraph sheets, and leaves the insertion point after the import.
 */
#include "host/text/tagged_import.h"

#include <algorithm>
#include <charconv>

namespace folio::host::text {
namespace {

class Parser {
 public:
  Parser(std::string_view in, const CharAttrs& start, const StyleSheets& styles, const Colours& colours)
      : in_(in), attrs_(start), styles_(styles), colours_(colours) {}

  ParsedTaggedText run() {
    bool paragraphStart = true;
    while (pos_ < in_.size()) {
      char c = in_[pos_];
      if (c == '\r' || c == '\n') {
        pos_ += (c == '\r' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\n') ? 2 : 1;
        put('\r');
        ++line_;
        paragraphStart = true;
        continue;
      }
      // '@' starts a style sheet only as a paragraph's first character; anywhere else it is plain
      // text.
      if (paragraphStart && c == '@') {
        styleSheet();
        paragraphStart = false;
        continue;
      }
      paragraphStart = false;
      if (c == '<') {
        tag();
      } else if (c == '>' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '>') {
        put('>');
        pos_ += 2;
      } else {
        put(c);
        ++pos_;
      }
    }
    return std::move(out_);
  }

 private:
  void put(char c) {
    out_.chars += c;
    // Each character gets its own copy of the current attributes, so attrs stays exactly as long
    // as chars.
    out_.attrs.push_back(attrs_);
  }
  void putLiteral(std::string_view text) {
    for (char c : text) put(c);
  }
  void problem(std::string message) { out_.problems.push_back({line_, std::move(message)}); }

  static std::string Printable(std::string_view text) {
    // Messages are clipped to 60 bytes and control characters become spaces, so each message stays
    // on one line.
    std::string s(text.substr(0, 60));
    for (char& c : s) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return text.size() > 60 ? s + "..." : s;
  }

  // "@Name:" at a paragraph start; "@:" is Normal.
  void styleSheet() {
    size_t end = pos_ + 1;
    while (end < in_.size() && in_[end] != ':' && in_[end] != '\r' && in_[end] != '\n' && in_[end] != '<') ++end;
    if (end >= in_.size() || in_[end] != ':') {
      problem("style sheet name without ':' in \"" + Printable(in_.substr(pos_, end - pos_)) + "\"");
      // Only the '@' is consumed. The rest is then read as ordinary text and tags, since run
      // clears paragraphStart.
      put('@');
      ++pos_;
      return;
    }
    std::string name(in_.substr(pos_ + 1, end - pos_ - 1));
    const StyleSheet* sheet = styles_.find(name.empty() ? "Normal" : name);
    // An unknown name is still consumed up to its ':', and the attributes are left as they were.
    if (sheet == nullptr) {
      problem("unknown style sheet \"" + Printable(name) + "\"");
    } else {
      // The '\r's emitted so far give the 0-based paragraph of the parsed text.
      int32_t paragraph = static_cast<int32_t>(std::count(out_.chars.begin(), out_.chars.end(), '\r'));
      out_.paragraphStyles.push_back({paragraph, sheet->id});
      // Tag styling set before this point in the input is replaced by the sheet's character
      // attributes.
      attrs_ = sheet->chars;
    }
    pos_ = end + 1;
  }

  // One tag "<...>" at pos_. A tag it cannot read goes in as literal text and is reported.
  void tag() {
    size_t close = pos_ + 1;
    // An escape: "<\X>" is the character X.
    if (close + 2 < in_.size() + 0 && in_[close] == '\\' && in_[close + 2] == '>') {
      put(in_[close + 1]);
      pos_ = close + 3;
      return;
    }
    bool quoted = false;
    while (close < in_.size()) {
      char c = in_[close];
      // Quotes hide '>', so <f"A>B"> sets the font "A>B". A line break ends the scan even inside
      // quotes.
      if (c == '"') quoted = !quoted;
      else if (!quoted && c == '>') break;
      else if (c == '\r' || c == '\n') break;
      ++close;
    }
    if (close >= in_.size() || in_[close] != '>') {
      problem("unterminated tag \"" + Printable(in_.substr(pos_, close - pos_)) + "\"");
      // Only the '<' becomes text; the characters after it are read again as usual.
      put('<');
      ++pos_;
      return;
    }
    std::string_view body = in_.substr(pos_ + 1, close - pos_ - 1);
    // Items apply as they are read, so a tag such as <B z0> would already have toggled bold. The
    // saved copy undoes that, and the whole tag goes in as text.
    CharAttrs saved = attrs_;
    std::string why;
    if (body.empty() || !items(body, &why)) {
      attrs_ = saved;
      problem("malformed tag \"<" + Printable(body) + ">\"" + (why.empty() ? "" : ": " + why));
      putLiteral(in_.substr(pos_, close - pos_ + 1));
    }
    pos_ = close + 1;
  }

  bool number(std::string_view body, size_t* i, double* value) {
    size_t start = *i;
    // std::from_chars rejects a leading '+', so it is dropped. It must consume every character, so
    // "1.2.3" fails, and "z" with no digits fails as empty.
    if (*i < body.size() && (body[*i] == '-' || body[*i] == '+')) ++*i;
    while (*i < body.size() && ((body[*i] >= '0' && body[*i] <= '9') || body[*i] == '.')) ++*i;
    std::string text(body.substr(start, *i - start));
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
  }

  bool quotedName(std::string_view body, size_t* i, std::string* name) {
    if (*i >= body.size() || body[*i] != '"') return false;
    // There is no escape for a quote inside the name, and "" gives an empty name.
    size_t end = body.find('"', *i + 1);
    if (end == std::string_view::npos) return false;
    *name = std::string(body.substr(*i + 1, end - *i - 1));
    *i = end + 1;
    return true;
  }

  bool items(std::string_view body, std::string* why) {
    size_t i = 0;
    while (i < body.size()) {
      char c = body[i++];
      double v = 0;
      std::string name;
      switch (c) {
        case 'B': attrs_.bold = !attrs_.bold; break;
        case 'I': attrs_.italic = !attrs_.italic; break;
        case 'U': attrs_.underline = !attrs_.underline; break;
        case '+': attrs_.baselineShift = attrs_.baselineShift == 1 ? 0 : 1; break;
        case '-': attrs_.baselineShift = attrs_.baselineShift == -1 ? 0 : -1; break;
        // P clears only the style flags and the baseline shift; font, size, colour, shade, scale
        // and tracking stay.
        case 'P':
          attrs_.bold = attrs_.italic = attrs_.underline = false;
          attrs_.baselineShift = 0;
          break;
        case 'f':
          if (!quotedName(body, &i, &name) || name.empty()) return *why = "font name in quotes expected", false;
          attrs_.font = name;
          break;
        case 'c': {
          if (!quotedName(body, &i, &name)) return *why = "colour name in quotes expected", false;
          const Colour* colour = colours_.find(name);
          if (colour == nullptr) return *why = "unknown colour \"" + Printable(name) + "\"", false;
          attrs_.colour = colour->id;
          break;
        }
        case 'z':
          if (!number(body, &i, &v) || v < 1 || v > 1000) return *why = "size from 1 to 1000 expected", false;
          attrs_.size = v;
          break;
        case 's':
          if (!number(body, &i, &v) || v < 0 || v > 100) return *why = "shade from 0 to 100 expected", false;
          // The shade is truncated: s50.7 gives 50.
          attrs_.shade = static_cast<int32_t>(v);
          break;
        case 'h':
          if (!number(body, &i, &v) || v < 25 || v > 400) return *why = "scale from 25 to 400 expected", false;
          attrs_.horizontalScale = v;
          break;
        case 't':
          if (!number(body, &i, &v) || v < -500 || v > 500) return *why = "tracking from -500 to 500 expected", false;
          attrs_.tracking = v;
          break;
        // A space only separates items, as in <B z14 c"Red">.
        case ' ':
          break;
        default:
          // A control character is shown as a space in the message.
          return *why = std::string("unknown item '") + (static_cast<unsigned char>(c) < 0x20 ? ' ' : c) + "'",
                 false;
      }
    }
    return true;
  }

  std::string_view in_;
  size_t pos_ = 0;
  int32_t line_ = 1;
  CharAttrs attrs_;
  const StyleSheets& styles_;
  const Colours& colours_;
  ParsedTaggedText out_;
};

}  // namespace

ParsedTaggedText ParseTaggedText(std::string_view input, const CharAttrs& start, const StyleSheets& styles,
                                 const Colours& colours) {
  return Parser(input, start, styles, colours).run();
}

TaggedImport ImportTaggedText(Story& story, const StyleSheets& styles, const Colours& colours,
                              std::string_view input) {
  // Clamping keeps at and selectionEnd inside the text before replace uses them.
  story.clampSelection();
  int32_t at = story.selectionStart;
  CharAttrs start = story.selectionAttrs();
  ParsedTaggedText parsed = ParseTaggedText(input, start, styles, colours);
  // Every new character first takes start. Only runs that differ are then edited: attributes
  // [s,s,b,b,s] inserted at 10 give a single edit of [12, 14).
  story.replace(at, story.selectionEnd, parsed.chars, start);
  int32_t n = static_cast<int32_t>(parsed.chars.size());
  for (int32_t i = 0; i < n;) {
    int32_t j = i + 1;
    while (j < n && parsed.attrs[j] == parsed.attrs[i]) ++j;
    if (!(parsed.attrs[i] == start)) {
      const CharAttrs& a = parsed.attrs[i];
      story.editAttrs(at + i, at + j, [&](CharAttrs& c) { c = a; });
    }
    i = j;
  }
  // Imported paragraph 0 is the paragraph that held the insertion point, so "@Head:" at the very
  // start restyles that existing paragraph. Imported paragraph k becomes story paragraph
  // firstParagraph + k.
  int32_t firstParagraph = story.paragraphOf(at);
  for (auto [paragraph, id] : parsed.paragraphStyles) {
    const StyleSheet* sheet = styles.byId(id);
    // Sheets are looked up again by id, and only their paragraph attributes are copied here;
    // character attributes came from the parse.
    if (sheet == nullptr) continue;
    ParagraphAttrs& p = story.paragraph(firstParagraph + paragraph);
    p = sheet->paragraph;
    p.styleSheet = id;
  }
  // Typing after the import continues in the last imported character's attributes.
  if (n > 0) story.insertionAttrs() = parsed.attrs.back();
  story.selectionStart = story.selectionEnd = at + n;
  story.touch();
  return TaggedImport{n, std::move(parsed.problems)};
}

}  // namespace folio::host::text
