// A companion program runs for one workstation, as the plug-in does inside the host: the same
// drives and paths, the same settings file, and the same newsroom connection through the plug-in's
// database layer (the DSN, user and password of the settings). Messages the database layer would
// show in a message box are written to the program's log instead; nothing waits for a button.
#ifndef FOLIOSET_COMPANIONS_COMMON_COMPANION_WORKSTATION_H_
#define FOLIOSET_COMPANIONS_COMMON_COMPANION_WORKSTATION_H_

#include <functional>
#include <string>

namespace folio::companion {

struct WorkstationOptions {
  std::string root;     // the workstation's root (--root, else FOLIO_ROOT)
  std::string machine;  // the workstation's name; empty: the host name
};

// Maps the root and the drives of FOLIO_DRIVES, maps the server page location's drive as the host
// does, reads the settings file and selects its dialect. The settings' messages and the database
// layer's go to `onMessage` ("TITLE: TEXT"). False with the reason when the root or the settings
// file is not there or names no database the program can speak to.
bool OpenWorkstation(const WorkstationOptions& options,
                     const std::function<void(const std::string&)>& onMessage, std::string* error);

// Connects to the newsroom (the main connection of the database layer). False with the reason.
bool ConnectNewsroom(std::string* error);

// Closes the newsroom connection.
void CloseNewsroom();

}  // namespace folio::companion

#endif  // FOLIOSET_COMPANIONS_COMMON_COMPANION_WORKSTATION_H_
