// Names from a page file's own record, the database or a dialog never steer a write, a copy or a
// deletion out of its configured folder: every path builder over hostile names (a table), and the
// page's saves, backup, collect and line account run on a page whose record names hostile date
// folders, with every file of the workstation checked afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/base/safe_paths.h"
#include "plugin/pages/collect_output.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_tag.h"
#include "plugin/pages/server_paths.h"
#include "plugin/pages/server_save.h"
#include "plugin/tools/line_account.h"
#include "tests/plugin/support/bound_host_fixture.h"
#include "win32/crt.h"
#include "win32/windows.h"

namespace folio {
namespace {

// What a record, a row or a dialog may hold where a name is expected.
const std::vector<std::string>& HostileNames() {
  static const std::vector<std::string> names = {
      "..\\..\\WINDOWS\\system32",
      "..",
      "../../etc",
      "c:\\WINDOWS\\system32",
      "c:",
      "s:victim",
      "\\\\server\\share\\victim",
      "\\",
      "/etc",
      "",
      ".. ",
      "...",
      std::string("2026\0..\\..", 10),
      "2026-12-05\\..\\..\\..",
      std::string(300, 'a'),
      "a\x01b",
  };
  return names;
}

// True when the Windows path is empty (not made) or lies inside the Windows folder, judged on the
// mapped Linux paths, apart from the check under test.
bool EmptyOrInside(const std::string& folder, const std::string& path) {
  if (path.empty()) return true;
  std::string root = platform::MapPath(folder), file = platform::MapPath(path);
  return !root.empty() && file.size() > root.size() + 1 && file.compare(0, root.size() + 1, root + "/") == 0;
}

TEST(HostilePathsTest, EveryBuilderKeepsItsPathsInsideItsFolder) {
  PaperDate date;
  date.issueDay = "06";
  date.issueMonth = "12";
  date.issueYear = "2026";
  using Builder = std::function<std::vector<std::pair<std::string, std::string>>(const std::string&)>;
  // Each builder gives (folder, path) pairs for one hostile name put where a name goes.
  const std::map<std::string, Builder> builders = {
      {"PathUnder",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\pages", PathUnder("c:\\pages", {v})},
             {"c:\\pages", PathUnder("c:\\pages\\", {"2026-12-05", v})}};
       }},
      {"PageFileIn",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\pages", PageFileIn("c:\\pages\\", v, "p.lyd")},
             {"c:\\pages", PageFileIn("c:\\pages\\", "2026-12-05", v)}};
       }},
      {"MakePagePaths",
       [&](const std::string& v) {
         std::vector<std::pair<std::string, std::string>> out;
         for (int slot = 0; slot < 4; ++slot) {
           PagePathInputs in;
           in.pageRoot = "c:\\pages\\";
           in.serverRoot = "s:\\pages\\";
           in.templateFolder = "c:\\templates";
           in.dummyPath = slot == 0 ? v : "Cit8-1";
           in.shortName = slot == 1 ? v : "CTY";
           in.importedName = slot == 2 ? v : "kel";
           in.page = "1";
           in.date = date;
           in.dateFolder = slot == 3 ? v : "2026-12-05";
           in.ownFolder = slot % 2 == 0;
           PagePaths p;
           std::string bad;
           if (!MakePagePaths(in, &p, &bad)) continue;
           for (const std::string* local : {&p.dateFolder, &p.pageFolder, &p.pageFile, &p.filesFolder})
             out.push_back({"c:\\pages", *local});
           out.push_back({"s:\\pages", p.serverFile});
           out.push_back({"c:\\templates", p.templateFile});
         }
         return out;
       }},
      {"TemplateFile",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\templates", TemplateFile("c:\\templates", v)}};
       }},
      {"LibraryFile",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\library", LibraryFile("c:\\library", v, "CTY", "L")},
             {"c:\\library", LibraryFile("c:\\library", "C", "CTY", v)}};
       }},
      {"PreviousPageFile",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\pages", PreviousPageFile("c:\\pages\\", v, "City", "1")},
             {"c:\\pages", PreviousPageFile("c:\\pages\\", "2026-12-04", v, "1")}};
       }},
      {"AdDummyReferenceFile",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\addummy", AdDummyReferenceFile("c:\\addummy", "2026-12-05", v, "1")},
             {"c:\\addummy", AdDummyReferenceFile("c:\\addummy", v, "City", "1")}};
       }},
      {"BuildPageFilePaths",
       [](const std::string& v) {
         std::vector<std::pair<std::string, std::string>> out;
         for (bool own : {false, true}) {
           for (const PageFilePaths& p :
                {BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", v, "p.lyd", own),
                 BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", "2026-12-05", v, own)}) {
             out.push_back({"c:\\pages", p.local});
             out.push_back({"s:\\pages", p.server});
             out.push_back({"s:\\pages", p.serverFolder});
           }
         }
         return out;
       }},
      {"EpaperEpsPath",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\epaper", EpaperEpsPath("c:\\epaper", v)}};
       }},
      {"PageImagePath",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\images", PageImagePath("c:\\images", v, false)},
             {"c:\\images", PageImagePath("c:\\images", v, true)}};
       }},
      {"CollectFolder",
       [](const std::string& v) {
         return std::vector<std::pair<std::string, std::string>>{
             {"c:\\output", CollectFolder("c:\\output", v, "p.lyd", false)},
             {"c:\\output", CollectFolder("c:\\output", v, "p.lyd", true)},
             {"c:\\output", CollectFolder("c:\\output", "2026-12-05", v, true)}};
       }},
  };
  for (const auto& [builder, build] : builders) {
    for (const std::string& hostile : HostileNames()) {
      for (const auto& [folder, path] : build(hostile)) {
        EXPECT_TRUE(EmptyOrInside(folder, path)) << builder << " with \"" << hostile << "\" made " << path;
        EXPECT_EQ(path.empty(), !LiesUnder(folder, path)) << builder << " with \"" << hostile << "\"";
      }
    }
  }
  // The ordinary names still make their paths.
  EXPECT_EQ(PageFileIn("c:\\pages\\", "2026-12-05", "p.lyd"), "c:\\pages\\2026-12-05\\p.lyd");
  EXPECT_EQ(PathUnder("c:\\", {"x.lyd"}), "c:\\x.lyd");
  EXPECT_EQ(PathUnder("\\\\server\\share\\", {"out", "p.lyd"}), "\\\\server\\share\\out\\p.lyd");
}

// The workstation's files, by Linux path relative to the root, with their contents.
std::map<std::string, std::string> Files(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files[std::filesystem::relative(e.path(), root).string()] = text.str();
  }
  return files;
}

class HostileRecordTest : public testing::CoreTest {};

// A page file whose own record names a hostile date folder is saved, backed up, collected and
// passed: files appear or change only inside the configured folders, and none outside is touched.
TEST_F(HostileRecordTest, NothingIsWrittenOrDeletedOutsideTheConfiguredFolders) {
  const std::vector<std::string> folders = {"c:\\Layoutpages", "s:\\Layoutpages", "c:\\logs",
                                            "c:\\lineaccount", "c:\\output",      "c:\\images"};
  const std::vector<std::string> dateFolders = {"..\\..\\WINDOWS\\system32\\LayoutINI",
                                                "..\\..\\WINDOWS\\system32",
                                                "c:\\WINDOWS\\system32",
                                                "\\\\server\\share",
                                                "s:..\\victims",
                                                "/victims",
                                                "..",
                                                "..."};
  for (const std::string checkInOut : {"N", "Y"}) {
    for (const std::string& dateFolder : dateFolders) {
      SCOPED_TRACE("Checkinout=" + checkInOut + " date folder \"" + dateFolder + "\"");
      WriteSettings(
          "[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\nPageLocationServer=s:\\Layoutpages\n"
          "PageImageFilePath=c:\\images\n[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\logs\n"
          "[TIMER SETTINGS]\nLineaccountpath=c:\\lineaccount\\\n[Collect For Output]\n"
          "Folder Name=c:\\output\n[Database Connection]\nCheckinout=" +
          checkInOut + "\n");
      for (const char* victim :
           {"c:\\WINDOWS\\system32\\victim.dll", "c:\\WINDOWS\\system32\\LayoutINI\\p", "c:\\victims\\a.txt",
            "s:\\victims\\a.txt", "\\\\server\\share\\a.txt", "c:\\Layoutpages\\victim.txt"})
        WriteFile(victim, "keep me");
      State().startup.pageLocation = "c:\\Layoutpages\\";
      State().startup.pageLocationServer = "s:\\Layoutpages\\";
      SavedDocument("c:\\Layoutpages\\2026-12-05\\p.lyd");
      PageTag tag;
      tag.editionCode = "1";
      tag.pageNo = "1";
      tag.pageFileName = "p.lyd";
      tag.dateFolder = dateFolder;
      ASSERT_TRUE(WritePageTag(tag));
      State().page.editionCode = 1;
      State().page.pageId = 1;
      State().pages.pageOpen = true;
      State().pages.openPages = 1;
      State().pageSaving.saveCounter = 100;  // the page images are due as well

      const std::map<std::string, std::string> before = Files(root_);
      CopyFrontPageToServer();
      SavePageToServer();
      AfterHostSave(1);
      PageBackupTimer();
      EXPECT_EQ(CollectForOutput(), 0);
      EXPECT_FALSE(ExportLineAccount());
      const std::map<std::string, std::string> after = Files(root_);

      auto inFolders = [&](const std::string& relative) {
        for (const std::string& folder : folders) {
          std::string root = std::filesystem::relative(platform::MapPath(folder), root_).string() + "/";
          if (relative.compare(0, root.size(), root) == 0) return true;
        }
        return false;
      };
      for (const auto& [file, text] : before) {
        auto now = after.find(file);
        EXPECT_TRUE(now != after.end() || inFolders(file)) << "deleted: " << file;
        EXPECT_TRUE(now == after.end() || now->second == text || inFolders(file)) << "changed: " << file;
      }
      for (const auto& [file, text] : after) {
        EXPECT_TRUE(before.count(file) != 0 || inFolders(file)) << "written: " << file;
      }
      EXPECT_FALSE(messages_.empty());  // the refusals were said
      messages_.clear();
    }
  }
}

}  // namespace
}  // namespace folio

namespace folio {
namespace {

class CollectTest : public testing::CoreTest {
 protected:
  // A picture box holding a copy of a demo picture at a Windows path: on page 1, or beside it on the
  // pasteboard when `left` lies past the page's right edge.
  BoxHandle PictureBox(const std::string& windowsPath, const char* demoPicture, double left = 100) {
    std::filesystem::path file = platform::MapPath(windowsPath);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::copy_file(std::filesystem::path(FOLIO_AD_PICTURES) / demoPicture, file,
                               std::filesystem::copy_options::overwrite_existing);
    FolioBoxRecord* record = host_.NewBoxRecord(kShapeRectangle, kContentPicture, 0);
    record->top = Fixed::fromPoints(100);
    record->left = Fixed::fromPoints(left);
    record->bottom = Fixed::fromPoints(200);
    record->right = Fixed::fromPoints(left + 100);
    BoxHandle box = host_.CreateBox(record, 0, 0, 1);
    host_.ReleaseBoxRecord(record, 1);
    EXPECT_EQ(host_.ImportPicture(box, windowsPath.c_str()), 1);
    return box;
  }
  bool Exists(const std::string& windowsPath) {
    return std::filesystem::exists(platform::MapPath(windowsPath));
  }
};

// Pages of the day are collected into one day folder. A collect that fails takes back what it made
// itself (its page copy, a picture new there) and nothing that was there before: another page's
// picture of the same name and another page's file stay.
TEST_F(CollectTest, AFailedCollectRemovesOnlyWhatItMade) {
  WriteSettings("[Collect For Output]\nFolder Name=c:\\output\n[Database Connection]\nCheckinout=N\n");
  WriteFile("c:\\output\\2026-12-05\\shared.png", "another page's picture");
  WriteFile("c:\\output\\2026-12-05\\other.lyd", "another page");
  // A picture whose copy cannot land: a folder stands at its name.
  std::filesystem::create_directories(platform::MapPath("c:\\output\\2026-12-05\\blocked.png"));
  SavedDocument("c:\\Layoutpages\\2026-12-05\\p.lyd");
  PageTag tag;
  tag.editionCode = "1";
  tag.pageNo = "1";
  tag.dateFolder = "2026-12-05";
  ASSERT_TRUE(WritePageTag(tag));
  PictureBox("c:\\pictures\\shared.png", "Cafe-Display.png");
  PictureBox("c:\\pictures\\new.png", "Cinema.png");
  PictureBox("c:\\pictures\\blocked.png", "Cinema.png");

  EXPECT_EQ(CollectForOutput(), 0);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(),
            "c:\\output\\2026-12-05\\blocked.png|Error in Copying The Picture. \"Collect For Output\" & "
            "\"Page Pass\" is not Possible.");
  EXPECT_FALSE(Exists("c:\\output\\2026-12-05\\p.lyd"));
  EXPECT_FALSE(Exists("c:\\output\\2026-12-05\\new.png"));
  EXPECT_TRUE(Exists("c:\\output\\2026-12-05\\shared.png"));
  EXPECT_TRUE(Exists("c:\\output\\2026-12-05\\other.lyd"));
}

// A picture put aside on the pasteboard is not printed: the pass neither collects it nor stops when
// its file went missing.
TEST_F(CollectTest, PicturesOnThePasteboardAreNotCollected) {
  WriteSettings("[Collect For Output]\nFolder Name=c:\\output\n[Database Connection]\nCheckinout=N\n");
  SavedDocument("c:\\Layoutpages\\2026-12-05\\p.lyd");  // 612 points wide
  PageTag tag;
  tag.editionCode = "1";
  tag.pageNo = "1";
  tag.dateFolder = "2026-12-05";
  ASSERT_TRUE(WritePageTag(tag));
  PictureBox("c:\\pictures\\on.png", "Cinema.png");
  PictureBox("c:\\pictures\\aside.png", "Cinema.png", 700);
  PictureBox("c:\\pictures\\gone.png", "Cinema.png", 700);
  std::filesystem::remove(platform::MapPath("c:\\pictures\\gone.png"));

  EXPECT_EQ(CollectForOutput(), 1);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_TRUE(Exists("c:\\output\\2026-12-05\\on.png"));
  EXPECT_FALSE(Exists("c:\\output\\2026-12-05\\aside.png"));
}

}  // namespace
}  // namespace folio

namespace folio {
namespace {

using CentrePageTest = testing::CoreTest;

// A link planted at a folder between a configured folder and the file (a date folder, a centre's
// folder) would carry a write, a copy or a deletion elsewhere: no path is made through it, on the
// workstation or on the server drive. The same folders as real folders still make their paths.
TEST_F(CentrePageTest, ALinkAtAFolderInsideAConfiguredFolderIsNeverFollowed) {
  WriteFile("c:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.lyd", "password=secret");
  const std::string outside = platform::MapPath("c:\\WINDOWS\\system32\\LayoutINI");
  for (const char* link : {"c:\\Layoutpages\\2026-12-05", "s:\\Layoutpages\\2026-12-05",
                           "c:\\folioset\\upload\\north", "c:\\Layoutpages\\2026-12-06\\inner"}) {
    std::filesystem::create_directories(std::filesystem::path(platform::MapPath(link)).parent_path());
    std::filesystem::create_directory_symlink(outside, platform::MapPath(link));
  }
  std::filesystem::create_directories(platform::MapPath("c:\\Layoutpages\\2026-12-07"));
  std::filesystem::create_directories(platform::MapPath("s:\\Layoutpages\\2026-12-07"));
  const PageFilePaths linked =
      BuildPageFilePaths("c:\\Layoutpages\\", "s:\\Layoutpages\\", "2026-12-05", "KqVmrDezu_Flow.lyd", false);
  const PageFilePaths plain =
      BuildPageFilePaths("c:\\Layoutpages\\", "s:\\Layoutpages\\", "2026-12-07", "KqVmrDezu_Flow.lyd", false);
  const struct {
    const char* what;
    std::string made;
    std::string expected;
  } cases[] = {
      {"a date folder that is a link", PathUnder("c:\\Layoutpages", {"2026-12-05", "p.lyd"}), ""},
      {"a folder deeper in", PathUnder("c:\\Layoutpages", {"2026-12-06", "inner", "p.lyd"}), ""},
      {"the page file's folder", PageFileIn("c:\\Layoutpages\\", "2026-12-05", "KqVmrDezu_Flow.lyd"), ""},
      {"the local page file", linked.local, ""},
      {"the server copy", linked.server, ""},
      {"a real date folder", PathUnder("c:\\Layoutpages", {"2026-12-07", "p.lyd"}),
       "c:\\Layoutpages\\2026-12-07\\p.lyd"},
      {"a real server copy", plain.server, "s:\\Layoutpages\\2026-12-07\\KqVmrDezu_Flow.lyd"},
      {"the link itself as the last name", PathUnder("c:\\Layoutpages", {"2026-12-05"}),
       "c:\\Layoutpages\\2026-12-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected) << c.what;
  EXPECT_FALSE(IsCentrePageFile("c:\\folioset\\upload", "c:\\folioset\\upload\\north\\KqVmrDezu_Flow.lyd"));
}

// A path made while its folders were real folders, and a link swapped in at one of them before the
// file is used: every write, replacement and deletion walks the path again from its drive and
// refuses the link, so nothing outside changes and nothing lands there. Each operation also runs on
// the real folders, where it does what it always did.
TEST_F(CentrePageTest, ALinkSwappedInAfterThePathWasMadeIsRefusedWhenTheFileIsUsed) {
  const std::string outside = "c:\\WINDOWS\\system32\\LayoutINI";
  struct Operation {
    const char* what;
    std::function<bool()> run;  // on files in the page folder; true when it did it
    const char* lands;                                   // the name it makes in the folder, if any
    const char* removes;                                 // the name it takes away, if any
  };
  // The paths, made under the configured folder while every folder on the way is a real one.
  std::map<std::string, std::string> made;
  auto make = [&] {
    for (const char* name : {"new.txt", "keep.txt", "new", "empty"})
      made[name] = PathUnder("c:\\Layoutpages", {"2026-12-05", "p1", name});
  };
  auto in = [&](const char* name) { return made.at(name); };
  const Operation operations[] = {
      {"ReplaceWindowsFile", [&]() { return ReplaceWindowsFile(in("new.txt").c_str(), "x", 1) != 0; }, "new.txt", nullptr},
      {"ReplaceWindowsFile over a file", [&]() { return ReplaceWindowsFile(in("keep.txt").c_str(), "x", 1) != 0; }, nullptr, nullptr},
      {"AppendWindowsFile", [&]() { return AppendWindowsFile(in("keep.txt").c_str(), "x", 1) != 0; }, nullptr, nullptr},
      {"WritePrivateProfileStringA", [&]() { return WritePrivateProfileStringA("S", "K", "V", in("new.txt").c_str()) != 0; }, "new.txt", nullptr},
      {"CopyFileA", [&]() { return CopyFileA("c:\\source.txt", in("new.txt").c_str(), FALSE) != 0; }, "new.txt", nullptr},
      {"CopyFileA over a file", [&]() { return CopyFileA("c:\\source.txt", in("keep.txt").c_str(), FALSE) != 0; }, nullptr, nullptr},
      {"MoveFileExA into", [&]() { return MoveFileExA("c:\\moved.txt", in("new.txt").c_str(), MOVEFILE_REPLACE_EXISTING) != 0; }, "new.txt", nullptr},
      {"MoveFileA out of", [&]() { return MoveFileA(in("keep.txt").c_str(), "c:\\taken.txt") != 0; }, nullptr, "keep.txt"},
      {"DeleteFileA", [&]() { return DeleteFileA(in("keep.txt").c_str()) != 0; }, nullptr, "keep.txt"},
      {"CreateDirectoryA", [&]() { return CreateDirectoryA(in("new").c_str(), nullptr) != 0; }, "new", nullptr},
      {"RemoveDirectoryA", [&]() { return RemoveDirectoryA(in("empty").c_str()) != 0; }, nullptr, "empty"},
      {"SetFileAttributesA", [&]() { return SetFileAttributesA(in("keep.txt").c_str(), FILE_ATTRIBUTE_READONLY) != 0; }, nullptr, nullptr},
      {"OpenWindowsFile for writing", [&]() {
         FILE* file = OpenWindowsFile(in("keep.txt").c_str(), "w");
         if (file != nullptr) std::fclose(file);
         return file != nullptr;
       }, nullptr, nullptr},
      // The host's own writes: the document's save and a page's export.
      {"the host's save", [&]() { return host_.SaveFrontDocumentAs(in("new.txt").c_str()) != 0; }, "new.txt", nullptr},
      {"the host's save over a file", [&]() { return host_.SaveFrontDocumentAs(in("keep.txt").c_str()) != 0; }, nullptr, nullptr},
      {"the host's PNG export", [&]() { return host_.ExportPage(1, kExportPng, in("new.txt").c_str(), 0.2) != 0; }, "new.txt", nullptr},
      {"the host's PDF export over a file", [&]() { return host_.ExportPage(1, kExportPdf, in("keep.txt").c_str(), 1.0) != 0; }, nullptr, nullptr},
      {"LockWindowsFile", [&]() {
         const int token = LockWindowsFile(in("new.txt").c_str());
         UnlockWindowsFile(token);
         return token >= 0;
       }, "new.txt", nullptr},
  };
  NewDocument();  // the front document the host saves and exports
  // Each folder of the path in turn becomes the link: the date folder, a folder deeper in.
  const char* const swapped[] = {"c:\\Layoutpages\\2026-12-05", "c:\\Layoutpages\\2026-12-05\\p1"};
  auto fill = [&](const std::string& folder) {
    WriteFile(folder + "\\keep.txt", "keep me");
    std::filesystem::create_directories(platform::MapPath(folder + "\\empty"));
  };
  for (const Operation& op : operations) {
    for (const char* link : swapped) {
      SCOPED_TRACE(std::string(op.what) + " with a link at " + link);
      std::filesystem::remove_all(root_ / "c");
      WriteFile("c:\\source.txt", "copied");
      WriteFile("c:\\moved.txt", "moved");
      const std::string folder = "c:\\Layoutpages\\2026-12-05\\p1";
      // The real folders: the operation does its work.
      fill(folder);
      make();
      ASSERT_TRUE(op.run());
      if (op.lands) {
        EXPECT_TRUE(std::filesystem::exists(platform::MapPath(folder + "\\" + op.lands)));
      }
      if (op.removes) {
        EXPECT_FALSE(std::filesystem::exists(platform::MapPath(folder + "\\" + op.removes)));
      }

      // The same folder once more, then a link swapped in after the path was made.
      std::filesystem::remove_all(root_ / "c");
      WriteFile("c:\\source.txt", "copied");
      WriteFile("c:\\moved.txt", "moved");
      fill(folder);
      fill(outside + "\\p1");
      fill(outside);
      make();
      ASSERT_FALSE(in("keep.txt").empty());
      const std::filesystem::path real = platform::MapPath(link);
      std::filesystem::remove_all(real);
      std::filesystem::create_directory_symlink(platform::MapPath(std::string(link).find("p1") != std::string::npos
                                                                      ? outside + "\\p1"
                                                                      : outside),
                                                real);
      const std::map<std::string, std::string> before = Files(root_ / "c" / "WINDOWS");
      const auto beforeMode = std::filesystem::status(platform::MapPath(outside + "\\p1\\keep.txt")).permissions();
      EXPECT_FALSE(op.run());
      EXPECT_EQ(Files(root_ / "c" / "WINDOWS"), before);
      EXPECT_EQ(std::filesystem::status(platform::MapPath(outside + "\\p1\\keep.txt")).permissions(), beforeMode);
      EXPECT_TRUE(std::filesystem::exists(platform::MapPath(outside + "\\p1\\empty")));
      if (op.lands) {
        EXPECT_FALSE(std::filesystem::exists(platform::MapPath(outside + "\\p1\\" + op.lands)));
      }
    }
  }
}

// A link planted at the very name the host saves or exports to is replaced by the new file; the
// file it pointed at is never written.
TEST_F(CentrePageTest, TheHostReplacesALinkAtTheFileNameAndNeverWritesThroughIt) {
  WriteFile(kSettingsPath, "password=secret");
  NewDocument();
  const struct {
    const char* what;
    std::function<int32_t(const char*)> run;
  } writes[] = {
      {"save", [&](const char* path) { return host_.SaveFrontDocumentAs(path); }},
      {"PNG export", [&](const char* path) { return host_.ExportPage(1, kExportPng, path, 0.2); }},
      {"EPS export", [&](const char* path) { return host_.ExportPage(1, kExportEps, path, 1.0); }},
  };
  const std::string page = "c:\\Layoutpages\\2026-12-05\\p.lyd";
  const std::filesystem::path file = platform::MapPath("c:\\Layoutpages") + "/2026-12-05/p.lyd";
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(platform::MapPath(kSettingsPath), file);
    EXPECT_EQ(w.run(page.c_str()), 1);
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_GT(std::filesystem::file_size(file), 16u);
    std::ifstream settings(platform::MapPath(kSettingsPath));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "password=secret");
    // Nothing of the write is left beside the file.
    size_t names = 0;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) names += e.path() != file;
    EXPECT_EQ(names, 0u);
  }
}

// The configured folder itself may be a link (pages kept on another disk): writes below it still go
// there, and a link below it is still refused.
TEST_F(CentrePageTest, AConfiguredFolderThatIsALinkStillTakesItsFiles) {
  std::filesystem::create_directories(root_ / "elsewhere" / "2026-12-05");
  std::filesystem::create_directories(root_ / "elsewhere" / "2026-12-06");
  std::filesystem::create_directories(root_ / "c");
  std::filesystem::create_directory_symlink(root_ / "elsewhere", platform::MapPath("c:\\Layoutpages"));
  const std::string page = PathUnder("c:\\Layoutpages", {"2026-12-05", "p.lyd"});
  const std::string later = PathUnder("c:\\Layoutpages", {"2026-12-06", "p.lyd"});
  ASSERT_EQ(page, "c:\\Layoutpages\\2026-12-05\\p.lyd");
  EXPECT_TRUE(ReplaceWindowsFile(page.c_str(), "page", 4));
  EXPECT_TRUE(std::filesystem::exists(root_ / "elsewhere" / "2026-12-05" / "p.lyd"));
  std::filesystem::remove_all(root_ / "elsewhere" / "2026-12-06");
  std::filesystem::create_directory_symlink(root_ / "elsewhere" / "2026-12-05", root_ / "elsewhere" / "2026-12-06");
  EXPECT_FALSE(ReplaceWindowsFile(later.c_str(), "later", 5));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(std::filesystem::file_size(root_ / "elsewhere" / "2026-12-05" / "p.lyd"), 4u);
}

// "&Copy Center Page" copies what a centre's row names only when it is a page file inside the
// centres' page location.
TEST_F(CentrePageTest, OnlyPageFilesInsideTheCentresLocationAreCopied) {
  WriteFile("c:\\folioset\\upload\\north\\NorthRegion-01.lyd", "page");
  WriteFile("c:\\folioset\\upload\\north\\notes.txt", "notes");
  WriteFile("C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.lyd", "password=secret");
  std::filesystem::create_directories(platform::MapPath("c:\\folioset\\upload\\north\\folder.lyd"));
  std::filesystem::create_symlink(platform::MapPath(kSettingsPath),
                                  platform::MapPath("c:\\folioset\\upload\\north\\settings.lyd"));
  const std::string root = "c:\\folioset\\upload";
  const struct {
    const char* source;
    bool copied;
  } cases[] = {
      {"c:\\folioset\\upload\\north\\NorthRegion-01.lyd", true},
      {"C:\\FOLIOSET\\Upload\\North\\NORTHREGION-01.LYD", true},
      {"c:\\folioset\\upload\\north\\notes.txt", false},
      {"c:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini", false},
      {"c:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.lyd", false},
      {"c:\\folioset\\upload\\..\\..\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.lyd", false},
      {"c:\\folioset\\upload\\north\\settings.lyd", false},  // a link to the settings file
      {"c:\\folioset\\upload\\north\\folder.lyd", false},
      {"c:\\folioset\\upload\\north\\missing.lyd", false},
      {"\\\\server\\share\\NorthRegion-01.lyd", false},
      {"c:\\folioset\\upload.lyd", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCentrePageFile(root, c.source), c.copied) << c.source;
}

}  // namespace
}  // namespace folio
