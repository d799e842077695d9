// Story matter to the host's tagged text, and the working files the elements go through on their
// way into their boxes.
//
// Matter control sequences: "\S" script font, "\R" roman font, "\B" bold, "\I" italic, "\="
// superscript, backslash-asterisk subscript, "\\" a backslash, "\<" a "<", "\c" "\l" "\r" nothing,
// a backslash before any other character gives "/" and that character. Soft line breaks are
// dropped, except for the dummy story of Create News; a lone CR (a paragraph end) goes through.
// Characters the import reads as tags ("<", ">", "@") are written as its escapes. No tag the import
// cannot read is written: an element without a script font leaves the font alone at "\S", and a
// roman size that is no number from 1 to 1000 points gives way to the settings' default size.
#ifndef FOLIOSET_PLUGIN_STORIES_TAGGED_TEXT_H_
#define FOLIOSET_PLUGIN_STORIES_TAGGED_TEXT_H_

#include <string>

#include "plugin/stories/story_file.h"

namespace folio {

inline constexpr const char* kTaggedTextFile = "c:\\folioset\\foliosetR2\\test.ttg";
inline constexpr const char* kEnterFile = "c:\\folioset\\foliosetR2\\enter.txt";

// What the conversion needs besides the matter: the element's script font, the roman font's size
// and name from the settings, and whether line breaks are kept.
inline constexpr const char* kDefaultRomanSize = "10.3";
struct MatterFonts {
  std::string scriptFont;
  std::string romanSize = kDefaultRomanSize;
  std::string romanFont = "Arial";
  bool keepLineBreaks = false;
};

// The tagged text of a section's matter ("" when the section or its "\Matter{" is missing). The
// matter ends at "}E" or at the end of the file.
std::string ConvertMatterText(const std::string& file, const std::string& section, const MatterFonts& fonts);

// The fonts a flow converts an element's matter with: the element's script font, the roman font of
// the settings, the keep-line-breaks mode of the flow in progress.
MatterFonts FlowFonts(const ElementStyle& style);

// Reads the story file and writes the section's matter to "test.ttg", with the roman font from the
// settings and the keep-line-breaks mode of the flow in progress. Messages: "Error in Opening STY
// File" or "Error in Opening TTG File", each titled with the path. True when written.
bool ConvertMatter(const std::string& storyPath, const ElementStyle& style, const std::string& section);
// The same from the story file's text already read.
bool ConvertMatterOf(const std::string& storyText, const ElementStyle& style, const std::string& section);

// Writes a working file (replaced whole); on failure shows `failure` titled with the path.
bool WriteWorkingFile(const std::string& path, const std::string& text, const char* failure);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_TAGGED_TEXT_H_
