/*
 * Reads and writes the tagged story file. The story_text readers work on the text held in memory:
 * FindSection finds the first occurrence of a section, and TagValue, PlainTagValue, ReadFormat and
 * ReadStyle search for tags from that point to the end of the file. SizeText and HeadlineText
 * build the palette's size and headline columns, and PaletteReadEnd and PaletteFaults report how
 * far those two read and what stops them. The path-level functions load a file through
 * FromDiskLineEnds and run one reader; when loading fails they return the caller's initial record
 * or an empty string. Writers go through ToDiskLineEnds.
 */
#include "plugin/stories/story_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "win32/windows.h"

namespace folio {

// E3 F0 55 C7 55 20 DC E6 A7 D9 20 D9 E3 55 E8 B4 20 E7 D7 DC E8
const char kPlaceholderHeadline[] =
    "\xE3\xF0\x55\xC7\x55\x20\xDC\xE6\xA7\xD9\x20\xD9\xE3\x55\xE8\xB4\x20\xE7\xD7\xDC\xE8";
// B7 F0 A4 B7 EA A4
const char kPlaceholderWord[] = "\xB7\xF0\xA4\xB7\xEA\xA4";

namespace story_text {

namespace {

// The four tags whose value ends in an inch mark before the closing brace.
bool IsInchTag(const std::string& tag) {
  // These values are written with a trailing inch mark, as in \Gutter{0.133858"}, so TagValue
  // stops before that mark and strtod sees only the number.
  return tag == "\\ColumnWidth{" || tag == "\\Gutter{" || tag == "\\FirstLineIndent{" ||
         tag == "\\Frame Thickness{";
}

// Text that does not start with a number reads as 0; trailing text such as an inch mark is
// ignored.
double ToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
int ToInt(const std::string& text) { return std::atoi(text.c_str()); }

// When the tag or its section is missing, the field keeps whatever the caller set.
void ReadDouble(const std::string& file, const std::string& section, const char* tag, double* field) {
  std::string value;
  if (TagValue(file, section, tag, &value)) *field = ToDouble(value);
}
void ReadInt(const std::string& file, const std::string& section, const char* tag, int* field) {
  std::string value;
  if (TagValue(file, section, tag, &value)) *field = ToInt(value);
}
void ReadText(const std::string& file, const std::string& section, const char* tag, std::string* field) {
  std::string value;
  if (TagValue(file, section, tag, &value)) *field = value;
}

}  // namespace

size_t FindSection(const std::string& file, const std::string& section) {
  // 0 doubles as "not found", which is why the search starts at offset 1.
  if (section.empty() || file.size() < 2) return 0;
  size_t at = file.find(section, 1);
  return at == std::string::npos ? 0 : at;
}

bool TagValue(const std::string& file, const std::string& section, const std::string& tag,
              std::string* value) {
  size_t from = FindSection(file, section);
  if (from == 0) return false;
  size_t at = file.find(tag, from);
  if (at == std::string::npos) return false;
  size_t start = at + tag.size();
  // For an inch tag the value ends at the inch mark followed by a brace. For other tags it ends at
  // the first brace, even one that belongs to a later line.
  size_t end = file.find(IsInchTag(tag) ? "\"}" : "}", start);
  // A tag with no terminator still counts as found, but with an empty value.
  if (end == std::string::npos) {
    value->clear();
    return true;
  }
  *value = file.substr(start, std::min(end - start, kValueLength));
  return true;
}

std::string PlainTagValue(const std::string& file, const std::string& section, const std::string& tag) {
  size_t from = FindSection(file, section);
  if (from == 0) return std::string();
  size_t at = file.find(tag, from);
  if (at == std::string::npos) return std::string();
  // The opening brace is the next one anywhere after the tag name, so "\Columns" also matches
  // "\Columns{2}".
  size_t open = file.find('{', at + tag.size());
  if (open == std::string::npos) return std::string();
  size_t close = file.find('}', open + 1);
  // With no closing brace the value runs to the end of the file.
  return file.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

void ReadFormat(const std::string& file, StoryFormat* f) {
  const std::string s = "%Storyformat";
  ReadDouble(file, s, "\\ColumnWidth{", &f->columnWidth);
  ReadDouble(file, s, "\\Gutter{", &f->gutter);
  ReadDouble(file, s, "\\Textinset{", &f->textInset);
  ReadInt(file, s, "\\Columns{", &f->columns);
  ReadInt(file, s, "\\Headlines{", &f->headlines);
  ReadInt(file, s, "\\Slugs{", &f->slugs);
}

void ReadStyle(const std::string& file, const std::string& s, ElementStyle* e) {
  ReadText(file, s, "\\ScriptFont{", &e->scriptFont);
  ReadDouble(file, s, "\\ScriptSize{", &e->scriptSize);
  ReadText(file, s, "\\RomanFont{", &e->romanFont);
  ReadDouble(file, s, "\\RomanSize{", &e->romanSize);
  ReadDouble(file, s, "\\Track{", &e->track);
  ReadDouble(file, s, "\\Descent{", &e->descent);
  ReadDouble(file, s, "\\Hscale{", &e->horizontalScale);
  ReadDouble(file, s, "\\Leading{", &e->leading);
  ReadText(file, s, "\\Allignment{", &e->alignment);
  ReadDouble(file, s, "\\FirstLineIndent{", &e->firstLineIndent);
  ReadDouble(file, s, "\\Frame Thickness{", &e->frameThickness);
  ReadInt(file, s, "\\StartColumn{", &e->startColumn);
  // The column count reads 2 when its value has no closing brace.
  size_t from = FindSection(file, s);
  // Searched like TagValue, from the section onward.
  size_t at = from == 0 ? std::string::npos : file.find("\\NColumn{", from);
  if (at != std::string::npos) {
    // 9 is the length of "\NColumn{". atoi stops at the brace, so "\NColumn{5}" reads 5.
    size_t start = at + 9;
    e->columns = file.find('}', start) == std::string::npos ? 2 : ToInt(file.substr(start, kValueLength));
  }
}

std::string SizeText(const std::string& file) {
  const std::string s = "%Storyformat";
  if (FindSection(file, s) == 0) return "0*0";
  // For the dummy story this gives "14*2*348" when columns is 2. Each missing tag leaves its part
  // empty, as in "**348".
  return PlainTagValue(file, s, "\\LinesPerColumn") + "*" + PlainTagValue(file, s, "\\Columns") + "*" +
         PlainTagValue(file, s, "\\Words");
}

std::string HeadlineText(const std::string& file, size_t bufferSize) {
  // bufferSize counts a terminator, so a buffer of 0 or 1 leaves room for no character.
  size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  if (file.empty()) return std::string(kPlaceholderHeadline).substr(0, room);
  size_t from = FindSection(file, "%Headline1");
  if (from == 0) return std::string();
  size_t matter = file.find("\\Matter", from);
  if (matter == std::string::npos) return std::string();
  // 7 is the length of "\Matter". The matter begins after the next brace.
  size_t i = file.find('{', matter + 7);
  if (i == std::string::npos) return std::string();
  std::string out;
  for (++i; i < file.size() && out.size() < room; ++i) {
    char c = file[i];
    // Only "}E", as in "}EndOfMatter", ends the headline. A brace followed by anything else is
    // kept as text.
    if (c == '}' && i + 1 < file.size() && file[i + 1] == 'E') break;
    if (c == '\\') {
      // For example, the dummy story's "\S\B" prefix disappears entirely.
      ++i;  // the backslash and the character after it are dropped
      continue;
    }
    out += c;
  }
  return out;
}

std::string PaletteFaults(const std::string& file, size_t bufferSize) {
  if (file.empty()) return "an empty story file";
  std::string faults;
  // Faults are joined with "; " in the order they are checked.
  auto add = [&](const char* fault) { faults += (faults.empty() ? "" : "; ") + std::string(fault); };
  if (FindSection(file, "%Storyformat") == 0) add("no %Storyformat section");
  if (FindSection(file, "%Headline1") == 0) {
    add("no %Headline1 section");
  } else {
    // The row is one line of text: a NUL would end it, other control bytes show as nothing.
    const std::string headline = HeadlineText(file, bufferSize);
    // Tab, CR and LF are allowed; any other byte below 0x20 counts as a fault.
    if (std::any_of(headline.begin(), headline.end(),
                    [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\r' && c != '\n'; }))
      add("control characters in its headline");
  }
  return faults;
}

size_t PaletteReadEnd(const std::string& file, size_t bufferSize) {
  constexpr size_t kOpen = std::string::npos;
  size_t end = 0;
  // Finds what from the given offset and pushes end past it. It returns the offset just after the
  // match, or kOpen when the search runs to the end of the text.
  auto past = [&](const std::string& what, size_t from) {
    const size_t at = file.find(what, from);
    if (at == std::string::npos) return kOpen;
    end = std::max(end, at + what.size());
    return at + what.size();
  };
  // SizeText: the section, then each tag's braces.
  const std::string format = "%Storyformat";
  const size_t section = FindSection(file, format);
  // Without the section, SizeText's search covers the whole text, and a longer text could still
  // contain the section.
  if (section == 0) return kOpen;
  end = std::max(end, section + format.size());
  for (const char* tag : {"\\LinesPerColumn", "\\Columns", "\\Words"}) {
    size_t at = past(tag, section);
    // This mirrors PlainTagValue: the tag, its next opening brace, then its next closing brace. A
    // missing piece means the read ran to the end of the text.
    if (at == kOpen || (at = past("{", at)) == kOpen || past("}", at) == kOpen) return kOpen;
  }
  // HeadlineText: the section, its matter, and the matter's characters up to "}E" or a full buffer.
  const std::string headline = "%Headline1";
  const size_t from = FindSection(file, headline);
  // These steps follow HeadlineText, except that an empty file, which gives the placeholder, is
  // treated as open.
  if (from == 0 || file.empty()) return kOpen;
  end = std::max(end, from + headline.size());
  size_t i = past("\\Matter", from);
  if (i == kOpen || (i = past("{", i)) == kOpen) return kOpen;
  const size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  // taken counts the characters HeadlineText keeps; a backslash and the character after it are not
  // counted.
  for (size_t taken = 0; taken < room; ++i) {
    // The headline stopped at the end of the text, so a longer text could extend it.
    if (i >= file.size()) return kOpen;
    if (file[i] == '}') {  // the character after it decides
      // Whether this brace ends the matter depends on a character that is not yet present.
      if (i + 1 >= file.size()) return kOpen;
      // Both the brace and the 'E' were read, so the end is two characters on.
      if (file[i + 1] == 'E') return std::max(end, i + 2);
      // A kept brace still had the following character read to decide whether it ended the matter.
      end = std::max(end, i + 2);
    }
    if (file[i] == '\\') {
      ++i;  // dropped with the character after it, whatever that is
      continue;
    }
    ++taken;
  }
  // The buffer is full: i is one past the last character taken. For example, a buffer of 4 and
  // matter "{abcdef" take "abc", and the read ends at 'd'.
  return std::max(end, i);
}

std::string DummyStory(int columns, int headlineLines, bool bodySecondLine, bool slug, bool secondHeadline,
                       bool secondHeadlineSecondLine) {
  const std::string word = kPlaceholderWord;
  // The identity section is the same for every dummy story; only the format, headline, slug and
  // body sections vary with the arguments.
  std::string t =
      "%StoryInfo\n\\Storyhead{}\n\\Version{1}\n\\Storytitle{}\n\\Source{Agency}\n\\PubDate{}\n\\DueDate{}\n"
      "\\DueTime{}\n\\Author{JD0001}\n\\Revision{1}\n\\Owner{JD0001}\n\\DateOfArrival{08/07/2002 4:33:17 "
      "AM}\n"
      "\\StoryCode{A-2-10886}\n\\Center{58}\n\\Categories{pol}\n\\SubCategories{}\n\\KeyWords{}\n"
      "\\Refrences{}\n\\Priority{Low}\n";
  t += "%Publication{}\n\\Publication{}\n\\Editionlist{}\n";
  t += "%Storyformat\n\\ColumnTemplate{Normal}\n\\ColumnWidth{1.799213\"}\n\\Gutter{0.133858\"}\n\\Columns{" +
       std::to_string(columns) + "}\n\\ColumnGrid{0.0}\n\\BoxThickness{0.0}\n\\Textinset{0.0}\n";
  // Headlines and Slugs follow the flags, so ReadFormat agrees with the sections written below.
  t += std::string("\\Headlines{") + (secondHeadline ? "2" : "1") + "}\n\\Slugs{" + (slug ? "1" : "0") +
       "}\n\\LinesPerColumn{14}\n\\Words{348}\n\\Chars{2034}\n";
  t += "%Headline1\n\\Template{18Bold}\n\\ScriptFont{Arial}\n\\ScriptSize{18.0}\n\\ScriptWeight{Bold}\n"
       "\\RomanFont{Courier}\n\\RomanSize{14.0}\n\\RomanWeight{Normal}\n\\Track{0.0}\n\\Descent{0.0}\n"
       "\\Hscale{1}\n\\Leading{18.5}\n\\Underline{0}\n\\Italic{0}\n\\Allignment{centered}\n"
       "\\ColSpread{All Columns}\n\\FirstLineIndent{0.0\"}\n\\FrameThickness{0.0}\n\\FrameColour{0,0,64}\n"
       "\\TextInset{0.0}\n\\BoxColour{255,255,255}\n\\TextColour{0,0,0}\n";
  // HeadlineText drops the "\S\B" prefix, so the headline column shows only the placeholder words.
  t += "\\NColumn{5}\n\\Lines{1}\n\\Matter{\\S\\B";
  // Each headline line is one placeholder word, with lines separated by "\n".
  for (int i = 0; i < headlineLines; ++i) t += (i > 0 ? "\n" : "") + word;
  t += "}EndOfMatter\n";
  if (secondHeadline) {
    t += "%Headline2\n\\Matter{\\S" + word + " " + word + " " + word;
    if (secondHeadlineSecondLine) t += "\n\\S" + word + " ";
    t += "}EndOfMatter\n";
  }
  if (slug) {
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += (i > 0 ? " " : "") + word;
    // A slug is one word followed by two lines of eight words each.
    t += "%Slug1\n\\Matter{" + word + "\n" + eight + "\n" + eight + "}EndOfMatter\n";
  }
  t += "%Bodytext\n\\Matter{" + word;
  if (bodySecondLine) t += "\n " + word;
  t += "}EndOfMatter\n";
  return t;
}

}  // namespace story_text

std::string ToDiskLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Each "\n" gains a CR, including one already preceded by a CR, so "\r\n" in memory becomes
    // "\r\r\n" on disk.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string FromDiskLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays. "\r\r\n" therefore reads back
    // as "\r\n", and the two conversions round-trip.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

bool ReadStoryFileQuietly(const std::string& path, std::string* text) {
  // Cleared first, so a failed read leaves text empty rather than holding an earlier value.
  text->clear();
  std::string raw;
  if (!ReadTextFile(path, &raw)) return false;
  *text = FromDiskLineEnds(raw);
  return true;
}

bool LoadStoryFile(const std::string& path, std::string* text) {
  if (ReadStoryFileQuietly(path, text)) return true;
  // The message carries the path as its title.
  ShowMessage("Error in Opening STY File", path.c_str());
  return false;
}

StoryFormat ReadStoryFormat(const std::string& path, StoryFormat initial) {
  std::string text;
  // On a failed load the caller's initial record comes back unchanged, and missing tags keep their
  // initial values.
  if (LoadStoryFile(path, &text)) story_text::ReadFormat(text, &initial);
  return initial;
}

ElementStyle ReadElementStyle(const std::string& path, const std::string& section, ElementStyle initial) {
  std::string text;
  if (LoadStoryFile(path, &text)) story_text::ReadStyle(text, section, &initial);
  return initial;
}

std::string ReadLinesPerColumn(const std::string& path) {
  std::string text;
  // An empty result cannot tell a failed load from an empty value; the load has already shown its
  // message.
  if (!LoadStoryFile(path, &text)) return std::string();
  return story_text::PlainTagValue(text, "%Storyformat", "\\LinesPerColumn");
}

std::string ReadSizeText(const std::string& path) {
  std::string text;
  if (!LoadStoryFile(path, &text)) return std::string();
  return story_text::SizeText(text);
}

std::string ReadHeadlineText(const std::string& path, size_t bufferSize) {
  std::string text;
  if (!LoadStoryFile(path, &text)) return std::string();
  return story_text::HeadlineText(text, bufferSize);
}

bool WriteDummyStoryFile(const std::string& path, int columns, int headlineLines, bool bodySecondLine,
                         bool slug, bool secondHeadline, bool secondHeadlineSecondLine) {
  std::string text = story_text::DummyStory(columns, headlineLines, bodySecondLine, slug, secondHeadline,
                                            secondHeadlineSecondLine);
  // The text is built in memory and converted to CR LF in one pass before it is written.
  return WriteTextFile(path, ToDiskLineEnds(text), "w");
}

}  // namespace folio
