// A story as the desk edits it, and the story file the plug-in flows it from.
//
// The desk writes the story file in the newsroom's format: "%StoryInfo", "%Storyformat" (columns,
// lines per column), "%Headline1".."3", "%Slug1" with "%Slug1Head" (the crosser and its head) and
// "%Bodytext", whose first paragraphs are the byline and the dateline when the story has them. The
// body's local styles are the matter's switches ("\B", "\I", "\=", backslash-asterisk, "\S"/"\R").
//
// Reading a file back goes through the plug-in's own readers and its own matter conversion (the
// text the page is given), so what the desk shows is what a flow sets. The writer protects what the
// conversion would take as something else: a backslash ("\\"), a "}" before an "E" (which would end
// the matter), line breaks (soft in the matter: paragraphs are carriage returns).
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_STORY_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_STORY_H_

#include <string>
#include <vector>

namespace folio::desk {

// A piece of body text with its local styles. Text is Windows-1252, without control characters.
struct Run {
  std::string text;
  bool bold = false, italic = false, superscript = false, subscript = false;
  bool roman = false;  // the roman font; otherwise the story's script font
  bool operator==(const Run&) const = default;
};
using Paragraph = std::vector<Run>;

struct Story {
  std::string code;
  int version = 1;
  std::string author;                  // employee code
  std::vector<std::string> headlines;  // 1 to 3, plain text
  std::string crosserHead, crosser;    // the slug; empty: none
  std::string byline, dateline;        // the body's first paragraphs; empty: none
  std::vector<Paragraph> body;
  int columns = 2;                     // 1 to 8
  int lines = 0;                       // lines per column; 0: as long as it sets
  int setLines = 0;                    // for "as long as it sets": the lines the body set (copy fit), else 0
  bool operator==(const Story&) const = default;
};

// The script font the desk's stories are written with (the house's body face), and their column
// width and gutter (inches), those of the newsroom's page grid.
inline constexpr const char* kScriptFont = "Times New Roman";
inline constexpr double kColumnWidthInches = 1.799213;
inline constexpr double kGutterInches = 0.133858;

// Checks a story from the browser: a reason a person can act on, or "" when it may be written.
std::string CheckStory(const Story& story);

// The story file's text ("\n" line ends, as the database keeps the newsroom's files).
std::string WriteStoryFile(const Story& story);

// The story read back from a file the desk wrote (any other file reads as far as it goes). The
// code, version and author are the caller's (the tables') and are not read.
Story ReadStoryFile(const std::string& file);

// Words in the body (as the palette's size counts them: blank-separated).
int CountWords(const Story& story);

// The lines per column the file names: the format's lines, or the copy fit's for a free story, or
// an estimate from its length when neither is known (never 0: the flow needs 1 to 1000).
int FileLinesPerColumn(const Story& story);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_STORY_H_
