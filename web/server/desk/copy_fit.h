// Copy fit: how many lines a story's body sets in its columns, set as a flow sets it: the layout
// host's own text engine (fonts, styles, hyphenation, breaking) and the plug-in's own steps of a
// flow (the matter converted and imported, the body's style sheet, byline and dateline), on the
// style sheets of the page template the story is for. The lines a text sets do not depend on the
// height of its box, only on the column's width: the count is the page's once the story is flown
// and fitted. One story at a time (the host and the plug-in's steps are one process-wide state).
#ifndef FOLIOSET_WEB_SERVER_DESK_COPY_FIT_H_
#define FOLIOSET_WEB_SERVER_DESK_COPY_FIT_H_

#include <string>

namespace folio::desk {

struct CopyFit {
  int lines = 0;           // lines the body sets in all
  int columns = 0;         // the story's columns
  int linesPerColumn = 0;  // the deepest column when the lines are shared out evenly
};

// Sets the body of `storyFile` (the story file's text) with the style sheets of the page template
// `templatePath` (a Windows path of the workstation). False with the reason (no template, no body).
bool FitCopy(const std::string& storyFile, const std::string& templatePath, CopyFit* fit, std::string* error);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_COPY_FIT_H_
