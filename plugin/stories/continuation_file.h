// The story file of a continuation part: the continued story's file with the chosen column count,
// its first headline section carrying a short headline that refers back, and its body section
// carrying the matter that did not fit on the first page. Slug and further headline sections are
// left out, and the format's headline and slug counts say so, so that the flow makes no empty boxes
// for them. Its "%defaults{}" section says "\continued{1}": the part is the rest of a story, whose
// first paragraphs are no byline or dateline.
#ifndef FOLIOSET_PLUGIN_STORIES_CONTINUATION_FILE_H_
#define FOLIOSET_PLUGIN_STORIES_CONTINUATION_FILE_H_

#include <cstdint>
#include <string>

namespace folio {

// The working files of a continuation: the continued story as fetched, the continuation written
// from it, and the copy the database statements are read from.
inline constexpr const char* kContinuedStoryFile = "C:\\folioset\\foliosetR2\\TEST.STY";
inline constexpr const char* kContinuationFile = "C:\\folioset\\foliosetR2\\TEST1.STY";
inline constexpr const char* kContinuationFileSource = "c:\\folioset\\foliosetR2\\test1.sty";
inline constexpr const char* kContinuationFileCopy = "c:\\folioset\\foliosetR2\\test2.sty";

// The continuation's headline from the text of the first headline box: cut after its third word
// and followed by "..."; without text, the back-reference to the page the story starts on (in the
// script font's encoding). Written as matter (a backslash doubled).
std::string ContinuationHeadline(const std::string& headlineText, uint32_t page);

// The continuation's file (in memory, "\n" line ends). Empty when the story file has no
// "\Columns{" in a "%Storyformat" section or no "%Bodytext" section: it is then no story file.
std::string BuildContinuationFile(const std::string& storyFile, const std::string& columns,
                                  const std::string& headline, const std::string& matter);

// True when the story file is a continuation part's: "\continued{1}" in its "%defaults{}" section.
bool IsContinuationPart(const std::string& storyFile);

// The matter of a section exactly as it stands in the file: from "\Matter{" to the "}" that is
// followed by "E" (or to the end of the file). Empty when the section or its matter is missing.
std::string SectionMatter(const std::string& file, const std::string& section);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_CONTINUATION_FILE_H_
