// Paths made of a configured folder (a setting) and names from elsewhere: a page file's own record,
// the database, a dialog, a centre's row, the host's document name, a picture's path. Such a name may
// say anything ("..\..\WINDOWS\system32", "c:\", "\\server\share", a NUL, 300 characters): each
// becomes exactly one name inside its folder or the path is not made, and the whole path, made as
// Windows makes it (dots resolved), must still lie inside the folder. Every path the plug-in writes,
// copies to or deletes under a configured folder comes from PathUnder.
#ifndef FOLIOSET_PLUGIN_BASE_SAFE_PATHS_H_
#define FOLIOSET_PLUGIN_BASE_SAFE_PATHS_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace folio {

// True when the name is one part of a path that stays in its folder: not empty, not "." or "..", not
// only dots and blanks (Windows drops those from a name's end), at most 255 characters, no "\", "/"
// or ":", no control character (NUL included) and none of < > " | ? *.
bool IsSafeName(std::string_view name);

// folder + "\" + the names joined by "\" (a folder given with its trailing "\" keeps one). Empty
// when a name is not a safe name or the whole path does not lie inside the folder.
std::string PathUnder(const std::string& folder, std::initializer_list<std::string_view> names);

// True when `path` lies inside `folder`, both made whole as Windows makes them (GetFullPathNameA:
// "." and ".." resolved, "/" as "\") and compared without regard to case, and no folder between the
// two is a link (the folder itself may be one; a link at the last name is the file operation's to
// refuse or replace). The folder itself is not inside itself.
bool LiesUnder(const std::string& folder, const std::string& path);

// The message when a name read from elsewhere would leave its folder: what it was for and that
// nothing was written.
std::string UnsafePathMessage(const std::string& what, const std::string& name);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_SAFE_PATHS_H_
