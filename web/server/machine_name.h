// The machine names of a server's seats. The page lock tells workstations apart by machine name and
// user, and several folio-web servers share one newsroom, so a seat's name must be unique across them
// all: by default it carries the server's host name and a mark of the server (its host and seats
// folder), the same at every start so that a restarted server finds its seats' locks again.
#ifndef FOLIOSET_WEB_SERVER_MACHINE_NAME_H_
#define FOLIOSET_WEB_SERVER_MACHINE_NAME_H_

#include <cstddef>
#include <string>

namespace folio::web {

// The plug-in keeps a workstation's name to 16 characters (the lock's machine column holds more).
constexpr std::size_t kMachineNameLength = 16;

// The longest prefix whose seat names (prefix, "-", the seat number in two or three digits) fit.
constexpr std::size_t kMachinePrefixLength = kMachineNameLength - 4;

// The default prefix: up to six letters and digits of the host name's first label, upper case, then
// "-" and five hex digits of a hash of the whole host name and the seats folder.
std::string ServerMachinePrefix(const std::string& hostName, const std::string& seatsDir);

// The host name as the system reports it, "" when it cannot.
std::string ThisHostName();

// Seat `number`'s machine name: prefix-NN.
std::string SeatMachineName(const std::string& prefix, int number);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_MACHINE_NAME_H_
