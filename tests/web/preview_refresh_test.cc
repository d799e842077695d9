// The overview's preview refresh starts the page images pass and does not wait for it: the pass
// runs to its end in the background (here a stand-in that waits for the test's word), one at a time.
#include "web/server/preview_refresh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace folio::web {
namespace {

namespace fs = std::filesystem;

// Waits (bounded) until `done` says yes.
template <typename Done>
bool AwaitTrue(Done done) {
  for (int i = 0; i < 2400; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PreviewRefreshTest, ThePassRunsToItsEndInTheBackgroundOneAtATime) {
  const fs::path root = fs::path(::testing::TempDir()) / ("refresh-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // The stand-in pass: "--root ROOT"; says it started, waits for the word, says it finished.
  const fs::path program = root / "pass.sh";
  std::ofstream(program) << "#!/bin/sh\necho started >> \"$2/log\"\n"
                            "while [ ! -e \"$2/go\" ]; do sleep 0.02; done\n"
                            "rm \"$2/go\"\necho finished >> \"$2/log\"\n";
  fs::permissions(program, fs::perms::owner_all);
  {
    PreviewRefresh refresh;
    refresh.Configure(program.string(), root.string());
    refresh.Refresh(std::chrono::milliseconds(0));
    ASSERT_TRUE(AwaitTrue([&] { return Read(root / "log") == "started\n"; })) << Read(root / "log");
    EXPECT_TRUE(refresh.Running());
    // Asked again while it runs: no second pass.
    refresh.Refresh(std::chrono::milliseconds(0));
    std::ofstream(root / "go") << "1";
    ASSERT_TRUE(AwaitTrue([&] { return !refresh.Running(); }));
    EXPECT_EQ(Read(root / "log"), "started\nfinished\n");
    // Over: the next request starts the next pass, which the end of the server stops.
    refresh.Refresh(std::chrono::milliseconds(0));
    ASSERT_TRUE(AwaitTrue([&] { return Read(root / "log") == "started\nfinished\nstarted\n"; }));
  }
  EXPECT_EQ(Read(root / "log"), "started\nfinished\nstarted\n");
  fs::remove_all(root);
}

}  // namespace
}  // namespace folio::web
