// A workstation root laid out as an installer leaves a Windows workstation.
#ifndef FOLIOSET_APP_WORKSTATION_H_
#define FOLIOSET_APP_WORKSTATION_H_

#include <string>

namespace folio::app {

// Creates what a first run needs under the mapped root: the plug-in's working folder, the settings
// file (never overwritten when it exists), the page folders, and the server drive that the settings'
// "PageLocationServer" lies on (mapped for this run, as a network drive) with that folder on it.
// Returns false with a message when the root cannot be written. *prepared tells whether anything
// was created. A server folder that cannot be made does not stop the workstation (the server may be
// down at start-up; pages are kept here and each copy to the server says when it fails): *warning
// says so, and is empty otherwise.
bool PrepareWorkstation(bool* prepared, std::string* error, std::string* warning);

// The companion programs the plug-in starts by their Windows command lines ("&Import Page", "&Copy
// Page"): where those lines point ("c:\Folioset\prjlayoutimportpage.exe" and the like), a small
// launcher runs folio-import from `programFolder` for this workstation, its output kept beside it
// (NAME.out). A launcher is written when missing or out of date; a file there that is not one of
// these launchers (a program put there by hand) is left alone, and so is everything when
// `programFolder` holds no folio-import.
void InstallCompanionLaunchers(const std::string& programFolder);

}  // namespace folio::app

#endif  // FOLIOSET_APP_WORKSTATION_H_
