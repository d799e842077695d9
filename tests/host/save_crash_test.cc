#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "host/lyd/lyd_file.h"
#include "sdk/fixed.h"

namespace folio::host {
namespace {

// A document of some megabytes, so that a save takes long enough to be killed in the middle.
std::unique_ptr<Document> Large(char fill) {
  auto d = std::make_unique<Document>(Fixed::fromPoints(612), Fixed::fromPoints(792), 1);
  for (int i = 0; i < 40; ++i) {
    FolioBoxRecord r{};
    r.bottom = r.right = Fixed::fromPoints(100 + i);
    d->addBox(r).story.replace(0, 0, std::string(60'000, fill), text::CharAttrs{});
  }
  return d;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A host killed at any moment of a save leaves the whole old file or the whole new one, and the next
// save clears away what the killed one left.
TEST(SaveCrash, KilledSavesLeaveTheOldOrTheNewFile) {
  std::string folder = ::testing::TempDir() + "crash/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string path = folder + "page.lyd";
  auto a = Large('a'), b = Large('b');
  const std::string texts[2] = {DocumentToLyd(*a), DocumentToLyd(*b)};
  std::string error;
  ASSERT_TRUE(SaveDocumentFile(*a, path, &error)) << error;
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveDocumentFile(*a, path, &error)) << error;
  auto saveMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
          .count();

  std::mt19937 random(20261213);
  int sawOld = 0, sawNew = 0;
  for (int run = 0; run < 20; ++run) {
    const std::string& old = Read(path);
    int next = old == texts[0] ? 1 : 0;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveDocumentFile(next == 1 ? *b : *a, path, nullptr);
      _exit(0);
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int64_t>(0, saveMicros * 3 / 2)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string now = Read(path);
    ASSERT_TRUE(now == texts[0] || now == texts[1])
        << "run " << run << ": a file of " << now.size() << " bytes";
    (now == old ? sawOld : sawNew)++;
  }
  ASSERT_TRUE(SaveDocumentFile(*a, path, &error)) << error;
  size_t files = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "temporary files of killed saves are left";
  EXPECT_GT(sawOld + sawNew, 0);
  std::printf("killed saves: %d kept the old file, %d had written the new one\n", sawOld, sawNew);
}

}  // namespace
}  // namespace folio::host
