// Saving on the server: where each file goes (a table of names and settings), a copy that fails,
// and the line account file of a page.
#include "plugin/pages/server_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin/base/box_tags.h"
#include "plugin/dupcheck/page_matter.h"
#include "plugin/pages/collect_output.h"
#include "plugin/pages/server_paths.h"
#include "plugin/tools/line_account.h"
#include "tests/plugin/support/bound_host_fixture.h"

namespace folio {
namespace {

// Each row pairs a value computed once, when the static table is built, with the exact string
// expected. The per-page folder flag changes only the server side: "06122026-CTY-01.LYD" lands in
// "s:\pages\2026-12-05\06122026-CTY-01\", a folder named after the page without its extension. The
// page image name is the base name plus "10", or "100" when the flag is set. The EPS copy goes
// into an "in" subfolder with an upper-case extension. CutEnd returns an empty string when asked
// to cut more characters than the string holds.
TEST(ServerPathsTest, NamesAndFolders) {
  // got is a std::string rather than a pointer so that the temporaries returned by the path
  // builders live as long as the table.
  static const struct {
    std::string got;
    const char* expected;
  } kCases[] = {
      {BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", "2026-12-05", "06122026-CTY-01.lyd", false).local,
       "c:\\pages\\2026-12-05\\06122026-CTY-01.lyd"},
      {BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", "2026-12-05", "06122026-CTY-01.lyd", false).server,
       "s:\\pages\\2026-12-05\\06122026-CTY-01.lyd"},
      {BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", "2026-12-05", "06122026-CTY-01.LYD", true).server,
       "s:\\pages\\2026-12-05\\06122026-CTY-01\\06122026-CTY-01.LYD"},
      // The folder made for the server copy is the page's own with "DATEFOLDERINPATH".
      {BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", "2026-12-05", "a.lyd", true).serverFolder,
       "s:\\pages\\2026-12-05\\a"},
      {BuildPageFilePaths("c:\\pages\\", "s:\\pages\\", "2026-12-05", "a.lyd", false).serverFolder,
       "s:\\pages\\2026-12-05"},
      {EpaperEpsPath("c:\\epaper", "06122026-CTY-01.lyd"), "c:\\epaper\\in\\06122026-CTY-01.EPS"},
      {PageImagePath("c:\\images", "06122026-CTY-01.lyd", false), "c:\\images\\06122026-CTY-0110.bmp"},
      {PageImagePath("c:\\images", "06122026-CTY-01.lyd", true), "c:\\images\\06122026-CTY-01100.bmp"},
      {CollectFolder("c:\\output", "2026-12-05", "06122026-CTY-01.lyd", false), "c:\\output\\2026-12-05"},
      {CollectFolder("c:\\output", "2026-12-05", "06122026-CTY-01.lyd", true),
       "c:\\output\\2026-12-05\\06122026-CTY-01"},
      {PageBaseName("x.LYD"), "x"},
      {CutEnd("ab", 4), ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.got, c.expected);
  // Work files are recognised by their last extension alone, in any case, so "page.lyd.tmp" counts
  // as one.
  for (const char* work : {"page.ASV", "page.lyd.tmp", "x.asv", "a.TMP"})
    EXPECT_TRUE(IsHostWorkFile(work)) << work;
  // ".tmp" has no name before the extension, and in "TMP.lyd" the TMP is the name, so neither
  // counts as a work file.
  for (const char* page : {"page.lyd", ".tmp", "TMP.lyd"}) EXPECT_FALSE(IsHostWorkFile(page)) << page;
}

// SamePath ignores case, treats "/" like "\" and collapses doubled separators inside a path. The
// leading "\\" of a network path is kept distinct from a single "\". A different drive, or an
// extra folder level, makes two paths different.
TEST(ServerPathsTest, SamePathAsWindowsComparesNames) {
  static const struct {
    const char* a;
    const char* b;
    bool same;
  } kCases[] = {
      {"s:\\Layoutpages\\2026-12-05\\p.lyd", "S:\\LAYOUTPAGES\\2026-12-05\\P.LYD", true},
      {"s:\\Layoutpages\\\\2026-12-05\\p.lyd", "s:/Layoutpages/2026-12-05/p.lyd", true},
      {"\\\\server\\share\\p.lyd", "\\\\SERVER\\share\\p.lyd", true},
      {"\\\\server\\share\\p.lyd", "\\server\\share\\p.lyd", false},
      {"c:\\Layoutpages\\2026-12-05\\p.lyd", "s:\\Layoutpages\\2026-12-05\\p.lyd", false},
      {"s:\\Layoutpages\\2026-12-05\\p.lyd", "s:\\Layoutpages\\2026-12-05\\p\\p.lyd", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(SamePath(c.a, c.b), c.same) << c.a << " | " << c.b;
}

// The section comes from the element name, matched without regard to case, and when the name is
// empty it comes from the style. Length decides for headlines: "Headline1" with 300 characters is
// a Headline, but with 301 it is Body. ValueBox is the one section written without a leading
// newline. A style that is not recognised falls back to Body.
TEST(LineAccountTest, SectionKeywords) {
  static const struct {
    const char* element;
    const char* style;
    size_t length;
    const char* section;
  } kCases[] = {
      {"Headline1", "", 300, "\nHeadline{"}, {"headline1", "", 301, "\nBody{"},
      {"Headline2", "", 10, "\nSubHead{"},   {"Headline3", "", 10, "\nShoulder{"},
      {"Slug1", "", 10, "\nCrosser{"},       {"BODYTEXT", "", 5000, "\nBody{"},
      {"ValueBox1", "", 10, "ValueBox{"},    {"PredicBox1Head", "", 10, "\nPredicBox1Head{"},
      {"", "sub head", 10, "\nSubHead{"},    {"", "HEADING", 10, "\nHeadline{"},
      {"", "Strap", 10, "\nShoulder{"},      {"", "Blurb", 10, "\nCrosser{"},
      {"", "Box text", 10, "\nBody{"},       {"", "Unknown", 10, "\nBody{"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(LineAccountSection(c.element, c.style, c.length), c.section) << c.element << "|" << c.style;
  }
}

using SaveTest = testing::CoreTest;

// The server file is left with owner read permission only, so overwriting it has to fail. The test
// expects false, exactly one alert, and the old server contents unchanged.
TEST_F(SaveTest, AFailedCopyIsReportedAndTheServerCopyStays) {
  WriteFile("c:\\pages\\2026-12-05\\p.lyd", "new page");
  WriteFile("s:\\pages\\2026-12-05\\p.lyd", "server copy");
  std::filesystem::permissions(platform::MapPath("s:\\pages\\2026-12-05\\p.lyd"),
                               std::filesystem::perms::owner_read);
  EXPECT_FALSE(CopyPageToServer("c:\\pages\\2026-12-05\\p.lyd", "s:\\pages\\2026-12-05\\p.lyd",
                                "s:\\pages\\2026-12-05"));
  ASSERT_EQ(messages_.size(), 1u);
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // the alert title and text.
  EXPECT_EQ(messages_[0].rfind("Save Fail Alert|The page was not saved on the server", 0), 0u)
      << messages_[0];
  std::ifstream kept(platform::MapPath("s:\\pages\\2026-12-05\\p.lyd"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "server copy");
  // A server location not made yet is made, folder by folder.
  messages_.clear();
  // The whole "c:\new\server\2026-12-05" chain is missing here, and the copy must still succeed
  // without any message.
  EXPECT_TRUE(CopyPageToServer("c:\\pages\\2026-12-05\\p.lyd", "c:\\new\\server\\2026-12-05\\p.lyd",
                               "c:\\new\\server\\2026-12-05"));
  EXPECT_TRUE(messages_.empty());
}

// Box coordinates are in points and are written in inches, 72 to the inch. Top 72 gives 1.000000,
// bottom 400/72 gives 5.555556, and right 500/72 gives 6.944444. The 400-character "Headline1" is
// longer than 300, so it goes under Body{ rather than Headline{.
TEST_F(SaveTest, LineAccountOfAPage) {
  SavedDocument("c:\\pages\\2026-12-05\\06122026-CTY-01.lyd");
  BoxHandle headline = Box(72, 72, 400, 500);  // 1 inch from the left and top edges
  host_.InsertText(headline, std::string(400, 'h').c_str());
  ASSERT_TRUE(WriteBoxTag(headline, kScopeContent, "Headline1", "S1", 1));
  BoxHandle value = Box(420, 36, 500, 300);
  host_.InsertText(value, "Value it's \xe9");
  ASSERT_TRUE(WriteBoxTag(value, kScopeContent, "ValueBox1", "S1", 1));
  ASSERT_TRUE(WriteLineAccount("c:\\lineaccount\\2026-12-05"));
  std::ifstream in(platform::MapPath("c:\\lineaccount\\2026-12-05\\06122026-CTY-01.txt"), std::ios::binary);
  std::string file(std::istreambuf_iterator<char>(in), {});
  std::string text(400, 'h');
  // Only the first 200 bytes are compared, which covers the first box's header and the start of
  // its text.
  EXPECT_EQ(
      file.substr(0, 200),
      ("\nGbox{0}\nLeft{1.000000}\nTop{1.000000}\nBottom{5.555556}\nRight{6.944444}\nStyle{Normal}\nBody{" +
       text)
          .substr(0, 200));
  // The value box text keeps its apostrophe and its non-ASCII byte as they are, and is closed with
  // two spaces and EOF.
  EXPECT_NE(file.find("\nStyle{Normal}ValueBox{Value it's \xe9  EOF}"), std::string::npos) << file;
}

// Only boxes that lie on a page count: the line account and the duplicate check leave out a box
// below the page, one beside it and one above it, and keep one that reaches over the bottom edge.
// A heading too long to be a heading is body text even when its box shows only a little of it.
TEST_F(SaveTest, BoxesOffThePageAreLeftOutAndLongHeadingsAreBody) {
  SavedDocument("c:\\pages\\2026-12-05\\06122026-CTY-02.lyd");  // 612 x 792 points
  struct Placed {
    const char* text;
    double top, left, bottom, right;
    bool onPage;
  };
  // Each row is given in the order top, left, bottom, right. "over the foot" starts at 770, inside
  // the page height of 792, and runs past it. "below" starts at 800, past the bottom. "beside"
  // starts at 620, past the width of 612. "above" ends at -20.
  const Placed boxes[] = {
      {"over the foot", 770, 72, 830, 300, true},
      {"below the foot", 800, 72, 860, 300, false},
      {"beside the page", 100, 620, 160, 800, false},
      {"above the page", -90, 72, -20, 300, false},
  };
  std::vector<int32_t> expectedIds;
  for (const Placed& p : boxes) {
    BoxHandle box = Box(p.top, p.left, p.bottom, p.right);
    host_.InsertText(box, p.text);
    ASSERT_TRUE(WriteBoxTag(box, kScopeContent, "BODYTEXT", "S1", 1));
    // Ids are recorded in the order the boxes are made, so the duplicate check must report the
    // boxes on the page in that same order.
    if (p.onPage) expectedIds.push_back(host_.StoredIdOfBox(box));
  }
  // The box is only 28 points tall, but the length of the whole text still makes it Body.
  BoxHandle headline = Box(72, 72, 100, 200);  // room for a line or two of the 420 characters
  host_.InsertText(headline, std::string(420, 'h').c_str());
  ASSERT_TRUE(WriteBoxTag(headline, kScopeContent, "Headline1", "S1", 1));
  expectedIds.push_back(host_.StoredIdOfBox(headline));
  // This makes sure some of the text is actually laid out in the box, so the line account has
  // something to write for it.
  ASSERT_GT(host_.GetLineCount(headline), 0);

  ASSERT_TRUE(WriteLineAccount("c:\\lineaccount\\2026-12-05"));
  std::ifstream in(platform::MapPath("c:\\lineaccount\\2026-12-05\\06122026-CTY-02.txt"), std::ios::binary);
  std::string file(std::istreambuf_iterator<char>(in), {});
  for (const Placed& p : boxes) {
    EXPECT_EQ(file.find(p.text) != std::string::npos, p.onPage) << p.text << "\n" << file;
  }
  EXPECT_EQ(file.find("\nHeadline{"), std::string::npos) << file;
  EXPECT_NE(file.find("\nBody{hhh"), std::string::npos) << file;

  std::vector<int32_t> matterIds;
  for (const dupcheck::BoxText& b : dupcheck::PageTextBoxes()) matterIds.push_back(b.boxId);
  // The duplicate check keeps exactly the boxes the line account keeps: the one over the foot,
  // then the headline.
  EXPECT_EQ(matterIds, expectedIds);
}

}  // namespace
}  // namespace folio
