// Seats' machine names: unique across servers that share a newsroom, within what the plug-in keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "web/server/machine_name.h"

namespace folio::web {
namespace {

TEST(MachineNameTest, ServersOnOneNewsroomNeverShareASeatName) {
  struct Server {
    const char* host;
    const char* seatsDir;
  };
  // Two servers on one host; hosts whose names agree in what the name shows of them; a host name
  // with nothing usable; an empty one.
  const Server servers[] = {
      {"press", "/srv/folio/seats"},
      {"press", "/srv/folio/seats-2"},
      {"pagination-server-1.newsroom.example", "/srv/seats"},
      {"pagination-server-2.newsroom.example", "/srv/seats"},
      {"paginationbox", "/srv/seats"},
      {"-_-", "/srv/seats"},
      {"", "/srv/seats"},
  };
  std::set<std::string> names;
  for (const Server& s : servers) {
    const std::string prefix = ServerMachinePrefix(s.host, s.seatsDir);
    SCOPED_TRACE(std::string(s.host) + " " + s.seatsDir + ": " + prefix);
    // The same at every start, so that a restarted server's seats find their locks again.
    EXPECT_EQ(prefix, ServerMachinePrefix(s.host, s.seatsDir));
    EXPECT_LE(prefix.size(), kMachinePrefixLength);
    for (int seat : {1, 99, 256}) {
      const std::string name = SeatMachineName(prefix, seat);
      EXPECT_LE(name.size(), kMachineNameLength) << name;
      EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"), std::string::npos) << name;
      EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
  }
  EXPECT_EQ(ServerMachinePrefix("press.newsroom.example", "/s").substr(0, 6), "PRESS-");
  EXPECT_EQ(ServerMachinePrefix("", "/s").substr(0, 4), "WEB-");
  EXPECT_EQ(SeatMachineName("WEB", 1), "WEB-01");
}

}  // namespace
}  // namespace folio::web
