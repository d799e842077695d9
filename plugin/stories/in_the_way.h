// Naming what stands on the page where a story was to go, in the words a refusal uses.
#ifndef FOLIOSET_PLUGIN_STORIES_IN_THE_WAY_H_
#define FOLIOSET_PLUGIN_STORIES_IN_THE_WAY_H_

#include <string>

#include "sdk/host_services.h"

namespace folio {

// "the group of story CTY-1004", "the Headline1 box of story CTY-1005", "the AD box", "a line",
// "a picture box", "a box".
std::string WhatIsInTheWay(BoxHandle box);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_IN_THE_WAY_H_
