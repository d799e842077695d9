// The file a program last looked for and did not find: a user interface names it beside a message
// that only says a file is missing. The plug-in never includes this header.
#ifndef FOLIOSET_PLATFORM_MISSING_FILE_H_
#define FOLIOSET_PLATFORM_MISSING_FILE_H_

#include <string>

#include "platform/control.h"

namespace folio::platform {

// The last path (as the program wrote it) whose attributes GetFileAttributesA was asked for and that
// was not there, and forgets it: "" when none since the last call.
FOLIO_PLATFORM_API std::string TakeMissingFile();

}  // namespace folio::platform

#endif  // FOLIOSET_PLATFORM_MISSING_FILE_H_
