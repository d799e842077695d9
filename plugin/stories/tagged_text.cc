#include "plugin/stories/tagged_text.h"

#include <cstdio>
#include <cstdlib>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "win32/crt.h"
#include "win32/windows.h"

namespace folio {

namespace {

// A name inside a font tag: a quote or ">" would end the tag early.
std::string TagSafe(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c != '"' && c != '>' && c != '<') out += c;
  }
  return out;
}

// A size the import reads: a plain decimal number of points from 1 to 1000.
bool IsTagSize(const std::string& size) {
  if (size.empty() || size.find_first_not_of("0123456789.") != std::string::npos ||
      size.find('.') != size.rfind('.') || size.front() == '.' || size.back() == '.')
    return false;
  const double points = std::strtod(size.c_str(), nullptr);
  return points >= 1 && points <= 1000;
}

class MatterWriter {
 public:
  explicit MatterWriter(const MatterFonts& fonts) : fonts_(fonts) {}

  // A character that follows an ordinary one (or starts the matter).
  void Plain(char b) {
    switch (b) {
      case '\\':
      case '}':
        break;  // decided by the character after it
      case '\n':
        if (fonts_.keepLineBreaks) out_ += '\n';
        break;
      case '<':
        out_ += "<\\<>";
        break;
      case '>':
        out_ += ">>";
        break;
      case '@':
        out_ += "<\\@>";
        break;
      default:
        out_ += b;
    }
  }

  // The character after a backslash.
  void Control(char b) {
    switch (b) {
      case 'B':
        out_ += "<B>";
        break;
      case 'I':
        out_ += "<I>";
        break;
      case 'U':  // written by a continuation's matter
        out_ += "<U>";
        break;
      case '=':
        out_ += "<+>";
        break;
      case '*':
        out_ += "<->";
        break;
      case 'S':
        out_ += FontTag("", fonts_.scriptFont);
        break;
      case 'R':
        out_ += FontTag(IsTagSize(fonts_.romanSize) ? fonts_.romanSize : kDefaultRomanSize, fonts_.romanFont);
        break;
      case '\\':
        out_ += "<\\\\>";
        break;
      case '<':
        out_ += "<\\<>";
        break;
      case 'c':
      case 'l':
      case 'r':
        break;
      case '}':
        out_ += "/}";
        break;
      default:
        out_ += '/';
        if (b == '\\' || b == '}') {
          out_ += b;
        } else {
          Plain(b);
        }
    }
  }

  void Raw(char c) { out_ += c; }

  // "<z" size "f" quoted font ">", with the parts that are there; nothing for neither.
  static std::string FontTag(const std::string& size, const std::string& font) {
    const std::string name = TagSafe(font);
    if (size.empty() && name.empty()) return std::string();
    return "<" + (size.empty() ? "" : "z" + size) + (name.empty() ? "" : "f\"" + name + "\"") + ">";
  }
  std::string Take() { return std::move(out_); }

 private:
  const MatterFonts& fonts_;
  std::string out_;
};

}  // namespace

std::string ConvertMatterText(const std::string& file, const std::string& section, const MatterFonts& fonts) {
  size_t from = story_text::FindSection(file, section);
  if (from == 0) return std::string();
  size_t matter = file.find("\\Matter{", from);
  if (matter == std::string::npos) return std::string();
  size_t i = matter + 8;
  if (i >= file.size()) return std::string();
  MatterWriter w(fonts);
  char a = file[i++];
  // The first character is written in the light of none before it; a leading "/" is dropped.
  if (a != '/') w.Plain(a);
  // Whether `a` was the second half of a backslash pair: it is then no longer a backslash or a
  // brace waiting for its next character.
  bool aUsed = false;
  bool ended = false;
  while (i < file.size()) {
    char b = file[i++];
    if (a == '}' && b == 'E') {
      ended = true;
      break;
    }
    if (a == '}' && !aUsed) w.Raw('}');
    if (a == '\\' && !aUsed) {
      w.Control(b);
      a = b;
      aUsed = true;
      continue;
    }
    w.Plain(b);
    a = b;
    aUsed = false;
  }
  // The matter ran to the end of the file: a brace still waiting is text.
  if (!ended && a == '}' && !aUsed) w.Raw('}');
  return w.Take();
}

bool WriteWorkingFile(const std::string& path, const std::string& text, const char* failure) {
  if (ReplaceWindowsFile(path.c_str(), text.data(), text.size())) return true;
  ShowMessage(failure, path.c_str());
  return false;
}

MatterFonts FlowFonts(const ElementStyle& style) {
  MatterFonts fonts;
  fonts.scriptFont = style.scriptFont;
  fonts.romanSize = settings::Read(settings::kRomanSettingFontSize);
  fonts.romanFont = settings::Read(settings::kRomanSettingFontName);
  fonts.keepLineBreaks = State().stories.keepLineBreaks;
  return fonts;
}

bool ConvertMatterOf(const std::string& storyText, const ElementStyle& style, const std::string& section) {
  return WriteWorkingFile(kTaggedTextFile, ConvertMatterText(storyText, section, FlowFonts(style)),
                          "Error in Opening TTG File");
}

bool ConvertMatter(const std::string& storyPath, const ElementStyle& style, const std::string& section) {
  std::string text;
  if (!LoadStoryFile(storyPath, &text)) return false;
  return ConvertMatterOf(text, style, section);
}

}  // namespace folio
