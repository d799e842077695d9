// The companions' read-only connection opens as the host's connections do: through a data source
// whose list of servers starts with one that took the connection and never answered, it reaches the
// next server (and starts there the next time); a refused password is told in the driver's words
// and no server is tried again for it. The server is private, reached over TCP on a loopback port;
// the frozen one is a socket here that accepts and never greets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "companions/overview/read_only_db.h"

namespace folio::companions {
namespace {

std::string ServerDir() {
  const char* dir = std::getenv("FOLIO_TEST_DB_DIR");
  return dir != nullptr ? dir : "/tmp/folio-read-only-db";
}

// A loopback socket listening on a port of the system's choosing; -1 when none.
int Listen(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// A server whose process froze: connections are taken and held, nothing is ever sent. Counts them.
class FrozenServer {
 public:
  FrozenServer() : listener_(Listen(&port_)) {
    if (listener_ >= 0) thread_ = std::thread([this] { Run(); });
  }
  ~FrozenServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) close(fd);
    if (listener_ >= 0) close(listener_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  void Run() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      held_.push_back(fd);
      ++connections_;
    }
  }
  int port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::vector<int> held_;  // touched by the thread only until it is joined
  std::thread thread_;
};

FrozenServer* gFrozenFirst = nullptr;    // first in the list of data source t_frozen_first
FrozenServer* gFrozenRefused = nullptr;  // first in the list of data source t_refused

bool Server(const std::string& arguments) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  if (script == nullptr) return false;
  return std::system(("FOLIO_DB_HOST= " + std::string(script) + " " + arguments + " >/dev/null 2>&1").c_str()) ==
         0;
}

// The private server listening on a loopback port, an account for it there, and the data sources
// (written before the driver manager first reads them).
class PrivateServer : public ::testing::Environment {
 public:
  void SetUp() override {
    int port = 0;
    const int probe = Listen(&port);
    ASSERT_GE(probe, 0);
    close(probe);
    Server("stop '" + ServerDir() + "'");  // a server left from a run that was stopped
    ASSERT_EQ(std::system(("rm -rf '" + ServerDir() + "'").c_str()), 0);
    ASSERT_TRUE(Server("start '" + ServerDir() + "' --listen " + std::to_string(port)));
    // The private server's account is for its socket; the data sources here come over TCP.
    ASSERT_EQ(std::system(("mariadb --defaults-file='" + ServerDir() +
                           "/my.cnf' -uroot -e \"CREATE USER 'folio'@'127.0.0.1' IDENTIFIED BY 'folio';"
                           " GRANT ALL PRIVILEGES ON newsroom.* TO 'folio'@'127.0.0.1';\"")
                              .c_str()),
              0);
    gFrozenFirst = new FrozenServer;
    gFrozenRefused = new FrozenServer;
    ASSERT_GT(gFrozenFirst->port(), 0);
    ASSERT_GT(gFrozenRefused->port(), 0);
    const std::string real = "127.0.0.1:" + std::to_string(port);
    std::ofstream ini(ServerDir() + "/lists.ini");
    auto section = [&](const char* name, int frozenPort) {
      ini << "[" << name << "]\nDriver=MariaDB\nSERVER=127.0.0.1:" << frozenPort << "," << real
          << "\nDATABASE=newsroom\nUSER=folio\nPASSWORD=folio\nCHARSET=latin1\n"
          << "CONN_TIMEOUT=2\nREAD_TIMEOUT=2\nWRITE_TIMEOUT=2\n\n";
    };
    section("t_frozen_first", gFrozenFirst->port());
    section("t_refused", gFrozenRefused->port());
    ini.close();
    setenv("ODBCSYSINI", ServerDir().c_str(), 1);  // the driver's odbcinst.ini
    setenv("ODBCINI", (ServerDir() + "/lists.ini").c_str(), 1);
  }
  void TearDown() override {
    delete gFrozenFirst;
    delete gFrozenRefused;
    Server("stop '" + ServerDir() + "'");
  }
};
const auto* const kPrivateServer = ::testing::AddGlobalTestEnvironment(new PrivateServer);

TEST(ReadOnlyDbThroughAList, ReachesTheNextServerAndStartsThereNextTime) {
  {
    ReadOnlyDb db;
    std::string error;
    ASSERT_TRUE(db.Open({"t_frozen_first", "folio", "folio"}, &error)) << error;
    std::vector<Row> rows;
    ASSERT_TRUE(db.Query("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ?",
                         {"newsroom"}, &rows, &error))
        << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0][0], "0");
    // Still read-only: the account may write, the session may not.
    EXPECT_FALSE(db.Query("CREATE TABLE newsroom.t_written (n INT)", {}, &rows, &error));
    EXPECT_NE(error.find("READ ONLY"), std::string::npos) << error;
  }
  EXPECT_EQ(gFrozenFirst->connections(), 1);
  // The server that answered is where the next connection starts: the frozen one is not waited on.
  ReadOnlyDb again;
  std::string error;
  ASSERT_TRUE(again.Open({"t_frozen_first", "folio", "folio"}, &error)) << error;
  EXPECT_EQ(gFrozenFirst->connections(), 1);
}

TEST(ReadOnlyDbThroughAList, ARefusedPasswordIsToldInTheDriversWordsAndNotTriedAgain) {
  ReadOnlyDb db;
  std::string error;
  EXPECT_FALSE(db.Open({"t_refused", "folio", "not-the-password"}, &error));
  EXPECT_NE(error.find("t_refused"), std::string::npos) << error;
  EXPECT_NE(error.find("Access denied"), std::string::npos) << error;
  // Passed over once on the way to the server that refused; no second round through the list.
  EXPECT_EQ(gFrozenRefused->connections(), 1);
  std::vector<Row> rows;
  EXPECT_FALSE(db.Query("SELECT 1", {}, &rows, &error));
}

}  // namespace
}  // namespace folio::companions
