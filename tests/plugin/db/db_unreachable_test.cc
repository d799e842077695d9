// A database that is not there: a data source whose socket has no server behind it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "tests/plugin/db/db_test_support.h"

namespace folio {
namespace {

// The driver manager reads its data sources when first used, so they are written before any test.
class NoServer : public ::testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("folio_noserver_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream ini(dir / "odbc.ini");
    ini << "[nowhere]\nDriver=MariaDB\nSOCKET=" << (dir / "no-server.sock").string()
        << "\nDATABASE=newsroom\nUSER=folio\nPASSWORD=folio\nCHARSET=latin1\n";
    ini.close();
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
  }
};
const auto* const kNoServer = ::testing::AddGlobalTestEnvironment(new NoServer);

using UnreachableTest = testing::DbTest;

TEST_F(UnreachableTest, EveryTryFailsAtOnceWithTheMessagesAndNothingBreaks) {
  State().startup.dsn = "nowhere";
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(db::ConnectMainDatabase("nowhere", "folio", "folio"), 0);
  EXPECT_EQ(Messages(), "[ERROR] Error in connecting to database.\n");
  messages_.clear();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(CheckLogin("demo", "demo"));
  EXPECT_EQ(Messages(), "[ERROR] Error in connecting to database.\n[ERROR] Error in connecting to database.\n"
                        "[ERROR] Error in connecting to database.\n");
  EXPECT_FALSE(State().identity.loggedIn);
  EXPECT_EQ(db::MainConnection(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));

  // Work asked of a connection that is not there is refused and reported, never a crash.
  messages_.clear();
  EXPECT_EQ(db::EditionPageCount(1), 0u);
  EXPECT_EQ(Messages(), "[ERROR] Error in connecting to database.\n");
  messages_.clear();
  State().paperDate.workDate = "kept";
  LoadPaperDate();
  EXPECT_EQ(State().paperDate.workDate, "kept");
  EXPECT_FALSE(IsServerDate("12-05-2026"));
}

}  // namespace
}  // namespace folio
