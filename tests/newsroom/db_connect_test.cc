// A data source's list of servers, and the list from a given server on, as the host hands it to the
// driver when the first server of the list took a connection and never answered.
#include "newsroom/lib/db_connect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio::newsroom {
namespace {

TEST(ServerListTest, ListsOnlyASettingOfSeveralServers) {
  const struct {
    const char* setting;
    std::vector<std::string> servers;
  } cases[] = {
      {"", {}},
      {"db.example", {}},
      {"127.0.0.1:3306,", {}},
      {"h:1,h:2,h:3", {"h:1", "h:2", "h:3"}},
      {" h:1 , h:2 ", {"h:1", "h:2"}},
      {"h:1,,h:2", {"h:1", "h:2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerList(c.setting), c.servers) << c.setting;
}

TEST(ServerListTest, GoesRoundFromTheServerGiven) {
  const std::vector<std::string> servers = {"h:1", "h:2", "h:3"};
  EXPECT_EQ(ServerListFrom(servers, 0), "h:1,h:2,h:3");
  EXPECT_EQ(ServerListFrom(servers, 1), "h:2,h:3,h:1");
  EXPECT_EQ(ServerListFrom(servers, 2), "h:3,h:1,h:2");
}

}  // namespace
}  // namespace folio::newsroom
