// Windows paths onto the workstation root.
#include <win32/windows.h>

#include "workstation.h"

namespace folio::platform::testing {
namespace {

// Checks how MapPath turns Windows paths into locations under the workstation root, and the calls
// that depend on that mapping. Drive letters become lower-case top folders and UNC paths go under
// unc. ".." is clamped at the drive or share, and names holding characters Windows forbids map to
// an empty string. Existing folders and files are matched without regard to case, while new names
// keep the caller's case. MapDrive or the FOLIO_DRIVES variable can send a drive or a share to
// another folder. The remaining tests cover GetDriveTypeA, the system folder names and
// GetComputerNameA with short buffers.
class PathTest : public WorkstationTest {};

TEST_F(PathTest, MapsDrivesSharesSeparatorsAndDots) {
  struct {
    const char* windows;
    const char* onDisk;  // relative to the root; "" when the name is invalid
  } cases[] = {
      {"C:\\folioset\\a.txt", "c/folioset/a.txt"},
      {"c:/folioset//a.txt", "c/folioset/a.txt"},
      {"D:\\Pages\\", "d/Pages"},
      {"C:", "c"},
      {"\\\\Server\\Share\\dir\\f.txt", "unc/Server/Share/dir/f.txt"},
      {"//server/share/../x", "unc/server/share/x"},  // ".." stops at the share
      {"C:\\a\\.\\b\\..\\c", "c/a/c"},
      {"C:\\..\\..\\a", "c/a"},  // never above the drive
      {"folio\\a.txt", "c/folio/a.txt"},  // relative: against C:\ .
      {"\\folio\\a.txt", "c/folio/a.txt"},
      {"C:\\dir. \\name.txt.", "c/dir/name.txt"},  // trailing dots and blanks dropped
      {"\"c:\\folioset\\\"\\layoutversion.txt", ""},
      {"C:\\a|b", ""},
      {"C:\\a:b", ""},
      {"C:\\a*", ""},
  };
  for (const auto& c : cases) {
    // An empty onDisk is compared against an empty string rather than root_ plus "/", so invalid
    // names require MapPath to return empty.
    std::string expected = *c.onDisk != '\0' ? root_ + "/" + c.onDisk : "";
    EXPECT_EQ(MapPath(c.windows), expected) << c.windows;
  }
}

TEST_F(PathTest, NamesDifferingInCaseAreOneFile) {
  Put("c/folioset/foliosetR2/Test.sty", "style");
  std::string expected = root_ + "/c/folioset/foliosetR2/Test.sty";
  // Both spellings resolve to the one file Put created, in its on-disk case, whatever case the
  // path is written in.
  EXPECT_EQ(MapPath("C:\\FOLIOSET\\foliosetr2\\TEST.STY"), expected);
  EXPECT_EQ(MapPath("c:\\folioset\\foliosetR2\\Test.sty"), expected);
  // GetFileAttributesA goes through the same case-insensitive lookup, so a third casing still
  // finds the file.
  EXPECT_EQ(GetFileAttributesA("C:\\FolioSet\\FOLIOSETR2\\test.STY"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(PathTest, NewNamesKeepTheCallersCase) {
  Put("c/Folio/keep.txt", "");
  // The existing folder Folio is reused in its own case, while the new NewDir is created in the
  // case given.
  ASSERT_TRUE(CreateDirectoryA("C:\\FOLIO\\NewDir", nullptr));
  EXPECT_TRUE(Exists("c/Folio/NewDir"));
  // Later.TXT does not exist, so its name keeps the argument's case while the folders above it
  // take their on-disk case.
  EXPECT_EQ(MapPath("c:\\folio\\newdir\\Later.TXT"), root_ + "/c/Folio/NewDir/Later.TXT");
  // WritePrivateProfileStringA creates its file through the same mapping, so Made.ini lands in the
  // existing NewDir in the caller's case.
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "c:\\folio\\NEWDIR\\Made.ini"));
  EXPECT_TRUE(Exists("c/Folio/NewDir/Made.ini"));
}

TEST_F(PathTest, DrivesCanBeMappedElsewhere) {
  std::string server = root_ + "/server-pages";
  std::filesystem::create_directories(server + "/Day1");
  // With S mapped, the path leaves root_ for the server folder, yet DAY1 still finds the existing
  // Day1.
  MapDrive('S', server);
  EXPECT_EQ(MapPath("s:\\DAY1\\p.lyd"), server + "/Day1/p.lyd");
  // An unmapped letter falls back to a lower-case folder under the root even though that folder
  // was never created.
  EXPECT_EQ(MapPath("t:\\x"), root_ + "/t/x");

  // The variable holds comma-separated letter=folder pairs; the trailing slash on u's folder does
  // not appear in the mapped result.
  setenv("FOLIO_DRIVES", "t=/srv/t,u=/srv/u/", 1);
  EXPECT_TRUE(MapDrivesFromEnv());
  EXPECT_EQ(MapPath("T:\\a"), "/srv/t/a");
  EXPECT_EQ(MapPath("u:\\a"), "/srv/u/a");
  // A colon in place of '=' makes the setting invalid, so MapDrivesFromEnv returns false.
  setenv("FOLIO_DRIVES", "t:/bad", 1);
  EXPECT_FALSE(MapDrivesFromEnv());
  unsetenv("FOLIO_DRIVES");
}

// The output share goes to a shared folder as the server drive does, by FOLIO_DRIVES alone; other
// shares stay under the root, and ".." still stops at the share.
TEST_F(PathTest, SharesCanBeMappedElsewhere) {
  std::string out = root_ + "/shared-out";
  std::filesystem::create_directories(out + "/Output");
  // Shares may be written //server/share or \\server\share, and are matched without regard to
  // case, as the \\SERVER\FolioSet row shows.
  std::string drives = "s=/srv/pages,//server/folioset=" + out + "/,\\\\Print\\Plates=/srv/plates";
  setenv("FOLIO_DRIVES", drives.c_str(), 1);
  EXPECT_TRUE(MapDrivesFromEnv());
  // The variable is unset before the cases run, so the mappings must persist after
  // MapDrivesFromEnv has read it.
  unsetenv("FOLIO_DRIVES");
  struct {
    const char* windows;
    std::string onDisk;
  } cases[] = {
      {"\\\\server\\folioset\\output\\p1.pdf", out + "/Output/p1.pdf"},
      {"\\\\SERVER\\FolioSet\\..\\..\\x", out + "/x"},
      {"//print/plates/a.tif", "/srv/plates/a.tif"},
      {"\\\\server\\other\\a", root_ + "/unc/server/other/a"},
      {"s:\\Layoutpages", "/srv/pages/Layoutpages"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapPath(c.windows), c.onDisk) << c.windows;
  std::filesystem::create_directories(root_ + "/c");
  // A mapped share root reports DRIVE_REMOTE, as a mapped drive does.
  EXPECT_EQ(GetDriveTypeA("\\\\server\\folioset\\"), DRIVE_REMOTE);

  // Each entry is refused: a server without a share, an empty share, a share without '=', an empty
  // target, and a path deeper than server and share.
  for (const char* bad : {"//server=/x", "//server/=/x", "//server/share", "//a/b=", "//a/b/c=/x"}) {
    setenv("FOLIO_DRIVES", bad, 1);
    EXPECT_FALSE(MapDrivesFromEnv()) << bad;
  }
  unsetenv("FOLIO_DRIVES");
}

TEST_F(PathTest, DriveTypes) {
  std::filesystem::create_directories(root_ + "/c");
  MapDrive('s', root_ + "/server");
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
  // A null root is answered like C:\, as DRIVE_FIXED.
  EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("s:\\"), DRIVE_REMOTE);  // mapped as a network drive is
  EXPECT_EQ(GetDriveTypeA("S:"), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveTypeA("\\\\server\\pages\\"), DRIVE_REMOTE);
  // q has neither a mapping nor a folder under the root, so it reports DRIVE_NO_ROOT_DIR.
  EXPECT_EQ(GetDriveTypeA("q:\\"), DRIVE_NO_ROOT_DIR);
}

TEST_F(PathTest, SystemFolders) {
  char buffer[MAX_PATH];
  // The return is the length without the terminating zero: "C:\WINDOWS\system32" is 19 characters.
  EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 19u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\system32");
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  std::memcpy(buffer, "untouched", 10);
  EXPECT_EQ(GetSystemDirectoryA(buffer, 19), 20u);  // too small: the size needed
  // 19 bytes cannot hold 19 characters plus the zero, so nothing is written and the buffer keeps
  // its old text.
  EXPECT_STREQ(buffer, "untouched");
}

TEST_F(PathTest, ComputerName) {
  SetMachineName("Desk-07");
  char buffer[16];
  DWORD size = sizeof buffer;
  ASSERT_TRUE(GetComputerNameA(buffer, &size));
  EXPECT_STREQ(buffer, "Desk-07");
  // On success size is set to the name's length, 7, not counting the zero.
  EXPECT_EQ(size, 7u);
  size = 7;
  // A size of 7 leaves no room for the zero, so the call fails with ERROR_BUFFER_OVERFLOW and sets
  // size to the 8 bytes needed.
  EXPECT_FALSE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(size, 8u);
}

}  // namespace
}  // namespace folio::platform::testing
