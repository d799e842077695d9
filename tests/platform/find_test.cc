// Wildcards and FindFirstFileA / FindNextFileA.
#include <win32/windows.h>

#include <vector>

#include "workstation.h"

namespace folio::platform::testing {
namespace {

// Checks the platform layer's wildcard matching against a table of Windows-style patterns. It then
// drives FindFirstFileA, FindNextFileA and FindClose over folders laid out under the workstation
// root. The FindTest fixture collects every name a search yields. It loops until FindNextFileA
// fails, then requires the error to be ERROR_NO_MORE_FILES and the handle to close. The tests
// expect case-insensitive matching, and "." and ".." except at a drive root. They also expect a
// filled size, attributes and write time, and distinct errors for no match and for a missing
// folder.
TEST(Wildcard, MatchesTheWindowsWay) {
  struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "anything.txt", true},
      {"*.*", "README", true},  // "*.*" also takes names without a dot
      {"*.*", "a.b.c", true},
      {"*.txt", "Page1.TXT", true},
      {"*.txt", "page1.txt.bak", false},
      {"*.txt", "txt", false},
      {"page?.lyd", "PAGE7.lyd", true},
      {"page?.lyd", "page.lyd", false},
      {"page?.lyd", "page12.lyd", false},
      {"p*1*.lyd", "p_0110.lyd", true},
      {"name.*", "name", true},
      {"name.*", "name.ext", true},
      {"name.*", "names", false},
      {"*.", "README", true},  // a pattern ending in a dot: names without a dot
      {"*.", "a.txt", false},
      {"exact.ini", "EXACT.INI", true},
      {"exact.ini", "exact.in", false},
      {"*a", "banana", true},
      {"*a", "bananas", false},
  };
  // Pattern and name are streamed into the failure message so a failing row of the table can be
  // told apart from the others.
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

class FindTest : public WorkstationTest {
 protected:
  // Returns an empty vector when FindFirstFileA fails, so callers cannot tell no match from an
  // error; error codes are checked separately in ReportsNoMatchAndMissingFolder.
  std::vector<std::string> Find(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    // A do-while is needed because FindFirstFileA has already filled data with the first entry,
    // which must be kept before the first FindNextFileA call overwrites it.
    do names.push_back(data.cFileName);
    while (FindNextFileA(h, &data));
    // The loop ending must mean the list ran out, not that some other error cut it short.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  }
};

TEST_F(FindTest, ListsMatchingEntriesWithDotsExceptAtADriveRoot) {
  Put("c/Pages/b.lyd", "12345");
  Put("c/Pages/A.LYD", "");
  Put("c/Pages/notes.txt", "");
  std::filesystem::create_directories(root_ + "/c/Pages/Sub");
  using Names = std::vector<std::string>;
  EXPECT_EQ(Find("C:\\pages\\*.lyd"), (Names{"A.LYD", "b.lyd"}));
  // Expected lists are in byte order, upper case before lower, so "Sub" comes before "b.lyd"; the
  // lower-case pattern still finds A.LYD.
  EXPECT_EQ(Find("c:\\PAGES\\*.*"), (Names{".", "..", "A.LYD", "Sub", "b.lyd", "notes.txt"}));
  // At a drive root no "." or ".." is expected, and with only Pages created under c the single
  // name is Pages.
  EXPECT_EQ(Find("c:\\*"), (Names{"Pages"}));
  // A pattern without wildcards returns the name in its on-disk case, not the case asked for.
  EXPECT_EQ(Find("c:\\pages\\B.LYD"), (Names{"b.lyd"}));
}

TEST_F(FindTest, FillsTheFindData) {
  Put("c/Pages/b.lyd", "12345");
  std::filesystem::create_directories(root_ + "/c/Pages/Sub");
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("c:\\pages\\b.lyd", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // b.lyd was written with the five bytes "12345", so the low size word is 5.
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  WIN32_FILE_ATTRIBUTE_DATA info;
  ASSERT_TRUE(GetFileAttributesExA("C:\\Pages\\B.lyd", GetFileExInfoStandard, &info));
  // The find data's write time must agree with GetFileAttributesExA for the same file reached
  // through a differently cased path.
  EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwHighDateTime);
  FindClose(h);
  // Searching for a folder's own name, with no wildcard, returns that folder's entry carrying only
  // the directory attribute.
  h = FindFirstFileA("c:\\pages\\sub", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(h);
}

TEST_F(FindTest, ReportsNoMatchAndMissingFolder) {
  Put("c/Pages/a.txt", "");
  WIN32_FIND_DATAA data;
  // The folder exists but holds no .lyd file, which gives ERROR_FILE_NOT_FOUND; a missing folder
  // gives ERROR_PATH_NOT_FOUND instead.
  EXPECT_EQ(FindFirstFileA("c:\\pages\\*.lyd", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA("c:\\nowhere\\*.lyd", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // FindClose refuses INVALID_HANDLE_VALUE rather than treating it as a handle to close.
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

}  // namespace
}  // namespace folio::platform::testing
