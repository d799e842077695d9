/*
 * Turns a continued body's overflow text and its per-character styles into story matter, and turns
 * that matter back into styled runs. BuildOverflowMatter and ReadOverflowMatter undo each other
 * through the same style toggles. ContinuationNote packs the continuation line and the matter into
 * the body's note, and ReadContinuationNote splits them again at the first newline.
 */
#include "plugin/stories/overflow_matter.h"

namespace folio {

std::string StyleSequence(uint8_t bits) {
  std::string out;
  if (bits & kStyleBold) out += "\\B";
  if (bits & kStyleItalic) out += "\\I";
  if (bits & kStyleUnderline) out += "\\U";
  return out;
}

void AppendAsMatter(std::string* out, char c, char next) {
  if (c == '\\') *out += '\\';
  *out += c;
  if (c == '}' && next == 'E') *out += "\\c";
}

std::string BuildOverflowMatter(std::string_view text, const std::vector<uint8_t>& styles) {
  std::string out = "\\S";
  uint8_t previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t bits = i < styles.size() ? styles[i] & (kStyleBold | kStyleItalic | kStyleUnderline) : 0;
    // Example: text "ab" with styles {1,0} gives "\S\Ba\Bb". The second "\B" switches bold off,
    // and the last run's toggles are never closed at the end.
    if (bits != previous) {
      out += StyleSequence(previous);
      out += StyleSequence(bits);
      previous = bits;
    }
    AppendAsMatter(&out, text[i], i + 1 < text.size() ? text[i + 1] : '\0');
  }
  return out;
}

std::vector<StyledRun> ReadOverflowMatter(std::string_view matter) {
  std::vector<StyledRun> runs;
  StyledRun run;
  // A toggle closes the current run first and keeps it only if it has text, so "\B\I" in a row
  // changes the bits twice without making an empty run.
  auto toggle = [&](uint8_t bit) {
    if (!run.text.empty()) runs.push_back(run);
    run.text.clear();
    run.bits ^= bit;
  };
  for (size_t i = 0; i < matter.size(); ++i) {
    // A backslash at the very end has no pair and is kept as text.
    if (matter[i] != '\\' || i + 1 == matter.size()) {
      run.text += matter[i];
      continue;
    }
    char c = matter[++i];
    switch (c) {
      case 'S':
      case 'R':
      case 'c':
      case 'l':
      case 'r':
        break;
      case 'B':
        toggle(kStyleBold);
        break;
      case 'I':
        toggle(kStyleItalic);
        break;
      case 'U':
        toggle(kStyleUnderline);
        break;
      default:
        run.text += c;
    }
  }
  if (!run.text.empty()) runs.push_back(run);
  return runs;
}

std::string ContinuationNote(const std::string& line, const std::string& matter) {
  return line + "\n" + matter;
}

bool ReadContinuationNote(const std::string& note, std::string* line, std::string* matter) {
  // Only the first newline splits the note, so the line can never hold a newline but the matter
  // can; a note with no newline is answered false and leaves both outputs as they were.
  size_t end = note.find('\n');
  if (end == std::string::npos) return false;
  *line = note.substr(0, end);
  *matter = note.substr(end + 1);
  return true;
}

}  // namespace folio
