// New connections to the newsroom database: the layout host's pool for the plug-in, the companion
// programs' and folio-web's own connections.
//
// A data source may name a list of servers (`SERVER=h:p1,h:p2,h:p3`: the nodes of a cluster). The
// driver takes the first server that accepts the connection and passes over one that refuses it,
// but a server whose machine or process is frozen accepts the connection and then never greets:
// the driver waits for its connect time-out (the data source's CONN_TIMEOUT) and gives up on the
// whole list. So when a connection through a list fails that way, the list is tried again from each
// next server in turn, and the server that answered is remembered per data source: later
// connections start there instead of waiting on the frozen one again.
#ifndef FOLIOSET_NEWSROOM_LIB_DB_CONNECT_H_
#define FOLIOSET_NEWSROOM_LIB_DB_CONNECT_H_

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace folio::newsroom {

// The servers of a data source's SERVER setting when it lists more than one, else empty.
std::vector<std::string> ServerList(const std::string& serverSetting);
// The list starting at server `first` and going round (the driver tries them in that order).
std::string ServerListFrom(const std::vector<std::string>& servers, size_t first);

class DbConnector {
 public:
  // A new connection: 1 with both handles set, 0 with both null when the data source cannot be
  // reached (or refuses the account, or is not configured); `error`, when given, then gets the
  // driver's words for the last try.
  int connect(const std::string& dsn, const std::string& user, const std::string& password,
              void** environment, void** connection, std::string* error = nullptr);

 private:
  // Where each data source's list starts now (0: as the data source says).
  std::mutex mutex_;
  std::map<std::string, size_t> firstServer_;
};

}  // namespace folio::newsroom

#endif  // FOLIOSET_NEWSROOM_LIB_DB_CONNECT_H_
