// The boundary to Pango: the shared context, fonts and attributes of story characters, and Pango
// layouts of runs of a story's text.
#ifndef FOLIOSET_HOST_TEXT_PANGO_TEXT_H_
#define FOLIOSET_HOST_TEXT_PANGO_TEXT_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/text/cp1252.h"
#include "host/text/story.h"
#include "host/text/styles.h"

struct _PangoLayout;
struct _PangoContext;

namespace folio::host::text {

_PangoContext* SharedContext();
int ToPango(double points);
double FromPango(int units);

// UTF-8 text of the story's characters [from, to).
Utf8Text StoryUtf8(const Story& story, int32_t from, int32_t to);

// An unwrapped, unaligned Pango layout of the story's characters [from, to) (their UTF-8 text utf),
// followed by `suffix` (UTF-8, set like the last character: a hyphen at a break).
std::shared_ptr<_PangoLayout> TextLayoutOf(const Story& story, int32_t from, int32_t to, const Utf8Text& utf,
                                           const CharAttrs& base, const Colours& colours,
                                           std::string_view suffix = {});

// Width in points of a hyphen set in these attributes.
double HyphenWidth(const CharAttrs& attrs);

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_PANGO_TEXT_H_
