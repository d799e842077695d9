// Filling a story element's box: import of the converted matter, the style sheets from the
// settings, and the byline and dateline of the body.
#ifndef FOLIOSET_PLUGIN_STORIES_ELEMENT_TEXT_H_
#define FOLIOSET_PLUGIN_STORIES_ELEMENT_TEXT_H_

#include <string>

#include "sdk/host_services.h"

namespace folio {

// Imports a tagged-text file at the box's insertion point. True when the host took it.
bool ImportElementText(BoxHandle box, const std::string& path);
// Applies a style sheet to the whole text (no style sheet first, then the named one). When the
// layout has no such sheet, `fallback` is looked up instead (empty: the text keeps the import's
// formatting). True when a sheet was applied.
bool ApplyStyleSheetToBox(BoxHandle box, const std::string& name, const std::string& fallback = "");
// The first headline's style sheet name for the story's column count.
std::string HeadlineStyleSheet(int columns);
// Styles a short first paragraph as the byline (with the special character before it) and a short
// second paragraph as the dateline, by the settings.
void StyleBylineAndDateline(BoxHandle body);
// Inserts a picture's caption at 9 points and styles it with the caption style sheet ("Normal"
// when the layout has none).
void FillCaption(BoxHandle box, const std::string& caption);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_ELEMENT_TEXT_H_
