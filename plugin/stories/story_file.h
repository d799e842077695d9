// The story file: a tagged text file with the story's identity, its layout format, and one section
// per story element (headlines, slugs, body) holding the element's type style and its matter.
//
// Sections start with a line "%Name"; inside, each line holds one tag "\Name{value}". The readers
// work by position, as the newsroom's other programs read the file:
//  - a section is found by scanning from offset 1 (so a section at the very start is never found);
//  - a tag is searched from the section's position to the end of the file, not to the next
//    section, so a tag missing from its section is taken from a later one;
//  - a value ends at "}" (or at the inch mark and "}" for the four inch tags) and is cut to 20
//    characters; a tag without its terminator reads as an empty value.
// Files are 8-bit text with CR LF on disk and "\n" in memory.
#ifndef FOLIOSET_PLUGIN_STORIES_STORY_FILE_H_
#define FOLIOSET_PLUGIN_STORIES_STORY_FILE_H_

#include <cstddef>
#include <string>

namespace folio {

// Where the flow and the palette keep the story last fetched, and Create News its dummy story.
inline constexpr const char* kWorkingStoryFile = "c:\\folioset\\foliosetR2\\Test.sty";
inline constexpr const char* kDummyStoryFile = "c:\\folioset\\foliosetR2\\myTest.sty";

// The record read from "%Storyformat". A tag that is missing leaves its field as it was.
struct StoryFormat {
  double columnWidth = 0;  // inches
  double gutter = 0;       // inches
  double textInset = 0;
  int columns = 0;
  int headlines = 0;
  int slugs = 0;
};

// The record read from one element section. A tag that is missing leaves its field as it was.
struct ElementStyle {
  std::string scriptFont;  // up to 20 characters
  double scriptSize = 0;
  std::string romanFont;
  double romanSize = 0;
  double track = 0;
  double descent = 0;
  double horizontalScale = 0;
  double leading = 0;
  std::string alignment;
  double firstLineIndent = 0;  // inches
  double frameThickness = 0;   // inches
  int startColumn = 0;
  int columns = 0;  // 2 when the tag has no closing brace
};

// ---- Readers over the file's text (in memory, "\n" line ends) ----
namespace story_text {
inline constexpr size_t kValueLength = 20;
// Offset of the section line, or 0 when it is not found at or after offset 1.
size_t FindSection(const std::string& file, const std::string& section);
// The positional reader: the value of tag (with its "{") in section, cut to 20 characters. False
// when the section or the tag is missing (the value is then untouched).
bool TagValue(const std::string& file, const std::string& section, const std::string& tag,
              std::string* value);
// The simpler reader: tag without its brace; the value runs from the next "{" to the next "}"
// (to the end of the file without one), uncut. Empty when the section or tag is missing.
std::string PlainTagValue(const std::string& file, const std::string& section, const std::string& tag);
void ReadFormat(const std::string& file, StoryFormat* format);
void ReadStyle(const std::string& file, const std::string& section, ElementStyle* style);
// Lines per column, columns and words joined by "*"; "0*0" without a "%Storyformat".
std::string SizeText(const std::string& file);
// The plain text of the "%Headline1" matter, at most bufferSize - 1 characters; the placeholder
// headline for an empty file.
std::string HeadlineText(const std::string& file, size_t bufferSize);
// How far into a story file SizeText and HeadlineText (with this buffer) look: one past the last
// character either reads, or npos when a search of theirs runs to the end of the text. Where it is
// not npos, any longer text that begins with this one gives them the same results.
size_t PaletteReadEnd(const std::string& file, size_t bufferSize);
// What keeps the palette's columns from reading the file, for the row's note ("no %Storyformat
// section; control characters in its headline"), the headline read with this buffer; empty when
// they read it.
std::string PaletteFaults(const std::string& file, size_t bufferSize);
// The complete text of a dummy story.
std::string DummyStory(int columns, int headlineLines, bool bodySecondLine, bool slug, bool secondHeadline,
                       bool secondHeadlineSecondLine);
}  // namespace story_text

// The placeholder headline (script font encoding) and the dummy story's placeholder word.
extern const char kPlaceholderHeadline[];
extern const char kPlaceholderWord[];

// ---- The same on a story file (Windows path) ----
// Reads the file, CR LF turned into "\n". When it cannot be opened shows "Error in Opening STY
// File" titled with the path and returns false.
bool LoadStoryFile(const std::string& path, std::string* text);
// Reads the file without a message (the palette's size and headline readers, the fetch check).
bool ReadStoryFileQuietly(const std::string& path, std::string* text);
StoryFormat ReadStoryFormat(const std::string& path, StoryFormat initial = {});
ElementStyle ReadElementStyle(const std::string& path, const std::string& section, ElementStyle initial = {});
std::string ReadLinesPerColumn(const std::string& path);
std::string ReadSizeText(const std::string& path);
std::string ReadHeadlineText(const std::string& path, size_t bufferSize);
// Writes the dummy story (CR LF on disk, replaced atomically). False when it cannot be written.
bool WriteDummyStoryFile(const std::string& path, int columns, int headlineLines, bool bodySecondLine,
                         bool slug, bool secondHeadline, bool secondHeadlineSecondLine);

// "\n" to CR LF, and back.
std::string ToDiskLineEnds(const std::string& text);
std::string FromDiskLineEnds(const std::string& text);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_STORY_FILE_H_
