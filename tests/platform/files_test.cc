// CopyFileA, CreateDirectoryA, RemoveDirectoryA, DeleteFileA, MoveFileA, attributes.
#include <sys/stat.h>
#include <win32/crt.h>
#include <win32/windows.h>

#include <cerrno>
#include <cstdio>
#include <thread>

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
