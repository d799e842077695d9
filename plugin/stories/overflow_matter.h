// The text a continued story gives away, as story matter: the body box's text after its last shown
// line, with the host's character styles written as the matter's control sequences, and the way
// back from that matter to styled text when a continuation is taken back.
//
// The matter starts with "\S" (the script font). Before every run whose style differs from the run
// before it, the previous run's sequence is written again (switching its toggles off) and then the
// new run's: bold "\B", italic "\I", underline "\U", in that order. A backslash of the text is
// written "\\" so that it comes back as itself, and a "}" followed by "E" (which would end the
// matter) is written "}\cE": "\c" is an alignment mark that every reader of matter drops.
#ifndef FOLIOSET_PLUGIN_STORIES_OVERFLOW_MATTER_H_
#define FOLIOSET_PLUGIN_STORIES_OVERFLOW_MATTER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

// Style bits of a character, as the host reports them.
inline constexpr uint8_t kStyleBold = 1;
inline constexpr uint8_t kStyleItalic = 2;
inline constexpr uint8_t kStyleUnderline = 4;

// The sequence of a set of style bits ("" for none).
std::string StyleSequence(uint8_t bits);

// Appends one character of text as matter (`next` is the text's character after it, 0 at the end).
void AppendAsMatter(std::string* out, char c, char next);

// Matter for text whose characters have the styles given one byte per character (styles shorter
// than text count as unstyled).
std::string BuildOverflowMatter(std::string_view text, const std::vector<uint8_t>& styles);

// A piece of text in one style.
struct StyledRun {
  std::string text;
  uint8_t bits = 0;
  bool operator==(const StyledRun&) const = default;
};

// Reads matter written by BuildOverflowMatter back into runs: "\S", "\R" and the alignment marks
// "\c", "\l", "\r" are dropped, "\B", "\I" and "\U" toggle their bit, "\\" is a backslash; any
// other pair stands for its second character. Empty runs are left out.
std::vector<StyledRun> ReadOverflowMatter(std::string_view matter);

// What a continued body keeps in its note: the continuation line put into the body and the matter
// taken out of it, on one line each. The note field cuts what does not fit; such a note is full.
std::string ContinuationNote(const std::string& line, const std::string& matter);
// False when the note holds no continuation (empty, or the single blank of a fresh story).
bool ReadContinuationNote(const std::string& note, std::string* line, std::string* matter);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_OVERFLOW_MATTER_H_
