// CopyFileA, CreateDirectoryA, RemoveDirectoryA, DeleteFileA, MoveFileA, attributes; files replaced
// whole; full path names.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <win32/crt.h>
#include <win32/windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/missing_file.h"
#include "workstation.h"

namespace folio::platform::testing {
namespace {

class FilesTest : public WorkstationTest {};

DWORD Err() { return GetLastError(); }

TEST_F(FilesTest, CopyOverwritesUnlessAskedNotTo) {
  Put("c/src/page.lyd", "new page");
  Put("c/dst/Page.lyd", "old");
  std::filesystem::last_write_time(root_ + "/c/src/page.lyd",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));

  EXPECT_FALSE(CopyFileA("C:\\src\\page.lyd", "c:\\DST\\PAGE.LYD", TRUE));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(Get("c/dst/Page.lyd"), "old");

  ASSERT_TRUE(CopyFileA("C:\\src\\page.lyd", "c:\\DST\\PAGE.LYD", FALSE));
  EXPECT_EQ(Get("c/dst/Page.lyd"), "new page");  // the existing name, found ignoring case
  EXPECT_EQ(std::filesystem::last_write_time(root_ + "/c/dst/Page.lyd"),
            std::filesystem::last_write_time(root_ + "/c/src/page.lyd"));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/c/dst")) entries += e.exists();
  EXPECT_EQ(entries, 1);  // no temporary file left

  ASSERT_TRUE(CopyFileA("C:\\src\\page.lyd", "c:\\dst\\Fresh.lyd", TRUE));
  EXPECT_EQ(Get("c/dst/Fresh.lyd"), "new page");
}

TEST_F(FilesTest, CopyErrors) {
  Put("c/src/page.lyd", "x");
  Put("c/dst/locked.lyd", "keep");
  ASSERT_TRUE(SetFileAttributesA("c:\\dst\\locked.lyd", FILE_ATTRIBUTE_READONLY));
  struct {
    const char* from;
    const char* to;
    DWORD error;
  } cases[] = {
      {"c:\\src\\missing.lyd", "c:\\dst\\x.lyd", ERROR_FILE_NOT_FOUND},
      {"c:\\nofolder\\a.lyd", "c:\\dst\\x.lyd", ERROR_PATH_NOT_FOUND},
      {"c:\\src\\page.lyd", "c:\\nofolder\\x.lyd", ERROR_PATH_NOT_FOUND},
      {"c:\\src\\page.lyd", "c:\\dst\\locked.lyd", ERROR_ACCESS_DENIED},
      {"c:\\src\\page.lyd", "c:\\dst\\bad|name", ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CopyFileA(c.from, c.to, FALSE)) << c.from << " -> " << c.to;
    EXPECT_EQ(Err(), c.error) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(Get("c/dst/locked.lyd"), "keep");
}

// The copy and the reads made through no link: a link at the file's name or on the way to it, or
// something that is not a file there, is refused at the open itself (whatever a caller looked at
// before), and nothing is written or read through it.
TEST_F(FilesTest, CopiesAndReadsThroughNoLink) {
  namespace fs = std::filesystem;
  Put("c/windows/system32/victim.ini", "password=secret");
  Put("c/pages/page.lyd", "page");
  Put("outside/day/page.lyd", "secret page");
  fs::create_symlink(root_ + "/c/windows/system32/victim.ini", root_ + "/c/pages/linked.lyd");
  fs::create_directory_symlink(root_ + "/outside/day", root_ + "/c/pages/day");
  ASSERT_EQ(mkfifo((root_ + "/c/pages/pipe.lyd").c_str(), 0600), 0);
  Put("c/kept/note.txt", "");
  const struct {
    const char* what;
    const char* from;  // below c:\pages
    DWORD error;
  } rows[] = {
      {"a file", "page.lyd", ERROR_SUCCESS},
      {"a link at the name", "linked.lyd", ERROR_STOPPED_ON_SYMLINK},
      {"a link on the way", "day\\page.lyd", ERROR_ACCESS_DENIED},
      {"a pipe", "pipe.lyd", ERROR_ACCESS_DENIED},
      {"nothing there", "missing.lyd", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string from = std::string("c:\\pages\\") + row.from;
    const std::string relative = std::string(row.from) == "day\\page.lyd" ? "day/page.lyd" : row.from;
    EXPECT_EQ(CopyFileNoLinkA(from.c_str(), "c:\\kept\\copy.lyd", TRUE), row.error == ERROR_SUCCESS);
    if (row.error != ERROR_SUCCESS) {
      EXPECT_EQ(Err(), row.error);
    }
    std::string read = "left";
    FileStamp stamp;
    EXPECT_EQ(ReadFileBelow(root_ + "/c/pages", relative, 100, &read, &stamp), row.error);
    // A Linux path's folder is taken as given (a command line named it): only its last name is asked.
    if (relative.find('/') == std::string::npos) {
      EXPECT_EQ(ReadLinuxFile(root_ + "/c/pages/" + relative, 100, &read), row.error);
    }
    if (row.error == ERROR_SUCCESS) {
      EXPECT_EQ(read, "page");
      EXPECT_EQ(stamp.size, 4);
      EXPECT_EQ(Get("c/kept/copy.lyd"), "page");
    } else {
      EXPECT_EQ(read, "");
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/c/kept"), fs::directory_iterator()), 2);
  std::string cut;
  EXPECT_EQ(ReadFileBelow(root_ + "/c/pages", "page.lyd", 3, &cut), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  // The plain copy follows a link at its source, as Windows does: the difference is the caller's to choose.
  EXPECT_TRUE(CopyFileA("c:\\pages\\linked.lyd", "c:\\kept\\followed.ini", TRUE));
}

TEST_F(FilesTest, CreateAndRemoveDirectories) {
  std::filesystem::create_directories(root_ + "/c");
  ASSERT_TRUE(CreateDirectoryA("c:\\Pages", nullptr));
  EXPECT_FALSE(CreateDirectoryA("C:\\PAGES", nullptr));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA("c:\\missing\\Day", nullptr));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  Put("c/Pages/p.lyd", "");
  EXPECT_FALSE(RemoveDirectoryA("c:\\pages"));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectoryA("c:\\pages\\p.lyd"));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_DIRECTORY));
  ASSERT_TRUE(DeleteFileA("c:\\PAGES\\P.LYD"));
  EXPECT_TRUE(RemoveDirectoryA("c:\\pages"));
  EXPECT_FALSE(Exists("c/Pages"));
  EXPECT_FALSE(RemoveDirectoryA("c:\\pages"));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A folder and its missing folders are made one at a time from the drive's folder (a drive not there
// yet is made too); a link where a folder is to be, at the last name or on the way, is refused and
// nothing is made through it. A folder a setting names (anchored) may itself be a link.
TEST_F(FilesTest, FoldersAreMadeWithoutFollowingALink) {
  namespace fs = std::filesystem;
  const std::string outside = root_ + "/outside";
  const struct {
    const char* what;
    const char* link;  // a link to the outside folder planted here first (a Linux path under the root)
    const char* path;  // the folder to make
    DWORD error;
    const char* made;  // a folder that is there afterwards
  } rows[] = {
      {"ordinary folders", nullptr, "c:\\Layoutpages\\2026-12-05\\p1", ERROR_SUCCESS, "c/Layoutpages/2026-12-05/p1"},
      {"a drive not there yet", nullptr, "s:\\Previews\\2026-12-05", ERROR_SUCCESS, "s/Previews/2026-12-05"},
      {"there already, any case", nullptr, "C:\\LAYOUTPAGES", ERROR_SUCCESS, "c/Layoutpages"},
      {"a link at the folder to make", "c/Layoutpages/2026-12-06", "c:\\Layoutpages\\2026-12-06", ERROR_ACCESS_DENIED,
       nullptr},
      {"a link on the way", "c/Layoutpages/2026-12-07", "c:\\Layoutpages\\2026-12-07\\p1", ERROR_ACCESS_DENIED,
       nullptr},
      {"a file where a folder is to be", nullptr, "c:\\Layoutpages\\note.txt\\p1", ERROR_ALREADY_EXISTS, nullptr},
      {"not a name", nullptr, "c:\\Layout|pages", ERROR_INVALID_NAME, nullptr},
  };
  fs::create_directories(outside);
  Put("c/Layoutpages/note.txt", "note");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.link != nullptr) fs::create_directory_symlink(outside, root_ + "/" + row.link);
    EXPECT_EQ(MakeFolders(row.path), row.error);
    if (row.made != nullptr) {
      EXPECT_TRUE(fs::is_directory(root_ + "/" + row.made));
    }
    EXPECT_TRUE(fs::is_empty(outside));
  }
  // Anchored, the linked folder is taken as given and the folders below it are made in it.
  AnchorWindowsFolder("c:\\Layoutpages\\2026-12-06");
  EXPECT_EQ(MakeFolders("c:\\Layoutpages\\2026-12-06\\p1"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(fs::is_directory(outside + "/p1"));

  // Linux paths below a folder taken as given: the same, and nothing above it is reached.
  fs::create_directories(root_ + "/previews");
  fs::create_directory_symlink(outside, root_ + "/previews/2026-12-08");
  EXPECT_EQ(MakeFoldersBelow(root_ + "/previews", "2026-12-05/p1"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(fs::is_directory(root_ + "/previews/2026-12-05/p1"));
  EXPECT_EQ(MakeFoldersBelow(root_ + "/previews", "2026-12-08"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReplaceFileBelow(root_ + "/previews", "2026-12-08/a.png", "png"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(DeleteFileBelow(root_ + "/previews", "2026-12-08/p1"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(MakeFoldersBelow(root_ + "/previews", "../escaped"), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(ReplaceFileBelow(root_ + "/previews", "2026-12-05/../../a.txt", "x"), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_FALSE(fs::exists(root_ + "/escaped"));
  EXPECT_EQ(ReplaceFileBelow(root_ + "/previews", "2026-12-05/a.png", "png"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Get("previews/2026-12-05/a.png"), "png");
  EXPECT_EQ(DeleteFileBelow(root_ + "/previews", "2026-12-05/a.png"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_FALSE(fs::exists(root_ + "/previews/2026-12-05/a.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);  // p1 alone
}

TEST_F(FilesTest, ReadOnlyFilesResistDeletion) {
  Put("c/a.txt", "x");
  ASSERT_TRUE(SetFileAttributesA("c:\\A.TXT", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA("c:\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(DeleteFileA("c:\\a.txt"));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesA("c:\\a.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("c:\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(DeleteFileA("c:\\a.txt"));
  EXPECT_FALSE(DeleteFileA("c:\\a.txt"));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA("c:\\a.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, TheLastFileLookedForAndNotFoundIsKeptOnceForAMessage) {
  Put("c/pics/here.tif", "x");
  TakeMissingFile();
  EXPECT_EQ(GetFileAttributesA("c:\\pics\\gone.tif"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesA("c:\\pics\\here.tif"), INVALID_FILE_ATTRIBUTES);
  // A file found afterwards does not hide the one that was missing; taking it forgets it.
  EXPECT_EQ(TakeMissingFile(), "c:\\pics\\gone.tif");
  EXPECT_EQ(TakeMissingFile(), "");
}

TEST_F(FilesTest, MoveDoesNotReplace) {
  Put("c/a.txt", "a");
  Put("c/b.txt", "b");
  EXPECT_FALSE(MoveFileA("c:\\a.txt", "c:\\B.txt"));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileA("c:\\A.txt", "c:\\C.txt"));
  EXPECT_EQ(Get("c/C.txt"), "a");
}

TEST_F(FilesTest, MoveExReplacesWhenAsked) {
  Put("c/a.txt", "a");
  Put("c/b.txt", "b");
  EXPECT_FALSE(MoveFileExA("c:\\a.txt", "c:\\b.txt", 0));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileExA("c:\\A.txt", "c:\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Get("c/b.txt"), "a");
  EXPECT_FALSE(Exists("c/a.txt"));
  std::filesystem::create_directories(root_ + "/c/folder");
  Put("c/d.txt", "d");
  EXPECT_FALSE(MoveFileExA("c:\\d.txt", "c:\\folder", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Err(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FilesTest, CRuntimeOpensWindowsPaths) {
  Put("c/Folder/Note.txt", "text");
  FILE* f = OpenWindowsFile("C:\\FOLDER\\note.TXT", "rb");
  ASSERT_NE(f, nullptr);
  char buffer[8] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 4u);
  std::fclose(f);
  EXPECT_STREQ(buffer, "text");
  EXPECT_EQ(OpenWindowsFile("c:\\missing\\x.txt", "rb"), nullptr);
  EXPECT_EQ(OpenWindowsFile("c:\\bad|name.txt", "wb"), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(FilesTest, LastErrorBelongsToTheThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  std::thread([] {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    SetLastError(ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace folio::platform::testing

namespace folio::platform::testing {
namespace {

class ReplaceTest : public WorkstationTest {
 protected:
  std::vector<std::string> Names(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/" + relative))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static BOOL Replace(const char* path, const std::string& text) {
    return ReplaceWindowsFile(path, text.data(), text.size());
  }
};

TEST_F(ReplaceTest, ReplacesWholeKeepingModeAndLeavesNothingBeside) {
  Put("c/plans/page.txt", "old plan");
  std::filesystem::permissions(root_ + "/c/plans/page.txt", std::filesystem::perms(0640));
  ASSERT_TRUE(Replace("C:\\PLANS\\Page.txt", "new plan"));
  EXPECT_EQ(Get("c/plans/page.txt"), "new plan");
  EXPECT_EQ(std::filesystem::status(root_ + "/c/plans/page.txt").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(Names("c/plans"), std::vector<std::string>{"page.txt"});

  ASSERT_TRUE(Replace("c:\\plans\\fresh.txt", ""));
  EXPECT_TRUE(Exists("c/plans/fresh.txt"));

  // A read-only file and a missing folder: refused, the old file untouched, nothing left beside.
  std::filesystem::permissions(root_ + "/c/plans/page.txt", std::filesystem::perms(0444));
  EXPECT_FALSE(Replace("c:\\plans\\page.txt", "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(Replace("c:\\nowhere\\page.txt", "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Get("c/plans/page.txt"), "new plan");
  EXPECT_EQ(Names("c/plans"), (std::vector<std::string>{"fresh.txt", "page.txt"}));
}

// Links planted where an earlier version wrote its temporary ("<file>.folio-new"), at the names a
// counter would give, and at the file's own name: none is written through.
TEST_F(ReplaceTest, PlantedLinksAreNeverFollowed) {
  Put("c/windows/system32/victim.ini", "password=secret");
  const std::string victim = root_ + "/c/windows/system32/victim.ini";
  Put("c/plans/page.txt", "old plan");
  std::vector<std::string> planted = {"page.txt.folio-new", "own.txt"};
  const std::string pid = std::to_string(getpid());
  for (int n = 0; n < 64; ++n) {
    planted.push_back(".~page.txt." + pid + "." + std::to_string(n));
    planted.push_back(".~own.txt." + pid + "." + std::to_string(n));
  }
  for (const std::string& name : planted) std::filesystem::create_symlink(victim, root_ + "/c/plans/" + name);

  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(Replace("c:\\plans\\page.txt", "plan " + std::to_string(round)));
  }
  ASSERT_TRUE(Replace("c:\\plans\\own.txt", "own plan"));
  EXPECT_EQ(Get("c/windows/system32/victim.ini"), "password=secret");
  EXPECT_EQ(Get("c/plans/page.txt"), "plan 2");
  EXPECT_FALSE(std::filesystem::is_symlink(root_ + "/c/plans/own.txt"));  // the link itself replaced
  EXPECT_EQ(Get("c/plans/own.txt"), "own plan");
  EXPECT_EQ(Names("c/plans").size(), planted.size() + 1);  // no temporary of ours left
}

// A replacement killed after writing its temporary leaves it beside the file; the next replacement
// of that file clears it away, but never the temporary of a replacement still running, another
// file's, or a fresh one another machine may be writing.
TEST_F(ReplaceTest, TemporariesOfKilledReplacementsAreClearedByTheNext) {
  char raw[256] = {};
  gethostname(raw, sizeof raw - 1);
  std::string machine;
  for (const char* c = raw; *c != '\0'; ++c)
    machine += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
  const std::string live = std::to_string(getpid());
  const struct {
    std::string name;
    bool hoursOld;
    bool cleared;
  } temporaries[] = {
      {".~page.txt." + machine + ".999999999.aaaa", false, true},      // this machine, process gone
      {".~page.txt." + machine + "." + live + ".bbbb", false, false},  // this machine, still running
      {".~page.txt.elsewhere.999999999.cccc", false, false},           // another machine, fresh
      {".~page.txt.elsewhere.999999999.eeee", true, true},             // another machine, hours old
      {".~other.txt." + machine + ".999999999.dddd", false, false},    // another file's
  };
  Put("c/plans/page.txt", "old plan");
  for (const auto& t : temporaries) {
    Put("c/plans/" + t.name, "half");
    if (t.hoursOld)
      std::filesystem::last_write_time(root_ + "/c/plans/" + t.name,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  }
  ASSERT_TRUE(Replace("c:\\plans\\page.txt", "new plan"));
  for (const auto& t : temporaries)
    EXPECT_EQ(std::filesystem::exists(root_ + "/c/plans/" + t.name), !t.cleared) << t.name;
  EXPECT_EQ(Get("c/plans/page.txt"), "new plan");
}

// Two savers of one file, the first held after writing its temporary until the second has written
// its own: each writes a file of its own, and the file ends whole (one of the two texts).
TEST_F(ReplaceTest, TwoSaversAtOnceEachLeaveAWholeFile) {
  Put("c/plans/page.txt", "old plan");
  const std::string first(100000, 'A'), second(70000, 'B');
  std::mutex mu;
  std::condition_variable changed;
  int written = 0;
  std::vector<std::string> temporaries;
  SetReplaceStepHook([&](const std::string& path, ReplaceStep step) {
    if (step != ReplaceStep::kWritten) return;
    std::unique_lock lock(mu);
    for (const std::string& name : Names("c/plans"))
      if (name.rfind(".~", 0) == 0) temporaries.push_back(name);
    ++written;
    changed.notify_all();
    // The first saver waits for the second to have written too (bounded, so a fault fails, not hangs).
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return written >= 2; });
    EXPECT_EQ(path, root_ + "/c/plans/page.txt");
  });
  BOOL a = FALSE, b = FALSE;
  std::thread saverA([&] { a = Replace("c:\\plans\\page.txt", first); });
  {
    std::unique_lock lock(mu);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return written >= 1; });
  }
  std::thread saverB([&] { b = Replace("c:\\plans\\page.txt", second); });
  saverA.join();
  saverB.join();
  SetReplaceStepHook(nullptr);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  std::set<std::string> distinct(temporaries.begin(), temporaries.end());
  EXPECT_EQ(distinct.size(), 2u);  // the second saw two temporaries at once: one each
  std::string result = Get("c/plans/page.txt");
  EXPECT_TRUE(result == first || result == second) << result.size();
  EXPECT_EQ(Names("c/plans"), std::vector<std::string>{"page.txt"});
}

// A page copied to the server by a process killed between writing the copy and putting it in place:
// the server keeps the old page whole, and the next copy there clears what the killed one left.
TEST_F(ReplaceTest, ACopyKilledBeforeItsRenameLeavesTheOldFileWhole) {
  const std::string page(200000, 'N');
  Put("c/local/page.lyd", page);
  Put("c/server/page.lyd", "old page");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetReplaceStepHook([](const std::string&, ReplaceStep step) {
      if (step == ReplaceStep::kWritten) raise(SIGKILL);
    });
    CopyFileA("c:\\local\\page.lyd", "c:\\server\\page.lyd", FALSE);
    _exit(0);  // not reached when the copy reaches its kill point
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the copy did not reach its kill point";
  EXPECT_EQ(Get("c/server/page.lyd"), "old page");
  const std::vector<std::string> left = Names("c/server");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].rfind(".~page.lyd.", 0), 0u) << left[0];  // a hidden scratch name, never a page's
  ASSERT_TRUE(CopyFileA("c:\\local\\page.lyd", "c:\\server\\page.lyd", FALSE));
  EXPECT_EQ(Get("c/server/page.lyd"), page);
  EXPECT_EQ(Names("c/server"), std::vector<std::string>{"page.lyd"});
}

TEST_F(ReplaceTest, FullPathNamesAreMadeByRule) {
  struct Case {
    const char* name;
    const char* full;
  } cases[] = {
      {"c:\\pages\\2026-12-05\\a.lyd", "C:\\pages\\2026-12-05\\a.lyd"},
      {"c:/pages//x/../a.lyd", "C:\\pages\\a.lyd"},
      {"c:\\pages\\..\\..\\..\\WINDOWS\\system32", "C:\\WINDOWS\\system32"},
      {"c:\\pages\\.. \\x", "C:\\pages\\x"},  // ".. " is a name that Windows makes empty, not ".."
      {"c:\\pages\\...\\x", "C:\\pages\\x"},
      {"c:\\pages\\name. \\", "C:\\pages\\name"},
      {"\\\\server\\share\\..\\..\\other", "\\\\server\\share\\other"},
      {"folio\\a.txt", "C:\\folio\\a.txt"},
      {"\\folio\\.\\a.txt", "C:\\folio\\a.txt"},
      {"s:", "S:\\"},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH] = {};
    char* part = nullptr;
    DWORD n = GetFullPathNameA(c.name, sizeof buffer, buffer, &part);
    EXPECT_EQ(std::string(buffer), c.full) << c.name;
    EXPECT_EQ(n, std::strlen(c.full)) << c.name;
  }
  char small[4];
  EXPECT_EQ(GetFullPathNameA("c:\\pages\\a.lyd", sizeof small, small, nullptr), 15u);
  EXPECT_EQ(GetFullPathNameA("", sizeof small, small, nullptr), 0u);
}

}  // namespace
}  // namespace folio::platform::testing
