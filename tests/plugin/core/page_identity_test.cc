// The page record on the real host and the tests built on it.
#include "plugin/pages/page_identity.h"

#include <cstring>

#include "tests/plugin/support/bound_host_fixture.h"
#include "plugin/pages/page_tag.h"

namespace folio::testing {
namespace {

using PageIdentityTest = CoreTest;

// Each field gets a distinct value so a swapped or shifted field shows up. Ad boxes fill slot 0
// and slot 49, covering both ends of the array.
PageTag SamplePage() {
  PageTag tag;
  tag.editionCode = "12";
  tag.pageFileName = "City-3.lyd";
  tag.pageNo = "3";
  tag.adDummyPath = "c:\\ads\\05-dec-2026City-3.txt";
  tag.openedAt = "2026-12-05 10:11:12";
  tag.issueDate = "2026-12-06";
  tag.chosenDate = "2026-12-05";
  tag.dateFolder = "05122026";
  tag.adDummyTimeLow = 0x89ABCDEF;
  tag.adDummyTimeHigh = 0x01234567;
  tag.adBoxes[0] = 41;
  tag.adBoxes[49] = 42;
  tag.adBoxCount = 2;
  tag.flags = 0;
  return tag;
}

// The record is a fixed 1494-byte block with each string at a set offset. The ad boxes are 4-byte
// ints starting at 274, so slot 49 is at 274 + 196 = 470. The box count follows the 50 boxes at
// 274 + 200 = 474.
TEST_F(PageIdentityTest, RecordIsStoredOnTheDocumentAtItsOffsets) {
  NewDocument();
  ASSERT_TRUE(WritePageTag(SamplePage()));
  FolioHandle h = host_.GetPluginData(0, kScopeDocument, FOLIO_DATA_KEY);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(host_.GetHandleSize(h), 1494);
  const char* b = *h;
  EXPECT_STREQ(b + 0, "12");
  EXPECT_STREQ(b + 5, "City-3.lyd");
  EXPECT_STREQ(b + 55, "3");
  EXPECT_STREQ(b + 60, "c:\\ads\\05-dec-2026City-3.txt");
  EXPECT_STREQ(b + 160, "2026-12-05 10:11:12");
  EXPECT_STREQ(b + 185, "2026-12-06");
  EXPECT_STREQ(b + 205, "2026-12-05");
  EXPECT_STREQ(b + 225, "05122026");
  uint32_t low = 0, high = 0;
  int32_t first = 0, last = 0, count = 0;
  std::memcpy(&low, b + 266, 4);
  std::memcpy(&high, b + 270, 4);
  std::memcpy(&first, b + 274, 4);
  std::memcpy(&last, b + 274 + 49 * 4, 4);
  std::memcpy(&count, b + 474, 4);
  EXPECT_EQ(low, 0x89ABCDEFu);
  EXPECT_EQ(high, 0x01234567u);
  EXPECT_EQ(first, 41);
  EXPECT_EQ(last, 42);
  EXPECT_EQ(count, 2);
  host_.DisposeHandle(h);

  // Reading the record back must restore the long path and the whole box array, not only the bytes
  // checked above.
  PageTag back;
  ASSERT_TRUE(ReadPageTag(&back));
  EXPECT_EQ(back.adDummyPath, SamplePage().adDummyPath);
  EXPECT_EQ(back.adBoxes, SamplePage().adBoxes);
}

// IsValidPage needs an open document that carries a record, and both the edition and the page
// number must match it.
TEST_F(PageIdentityTest, ValidPageNeedsTheRecordOfThisEditionAndPage) {
  EXPECT_FALSE(IsValidPage(12, 3)) << "no document";
  NewDocument();
  EXPECT_FALSE(IsValidPage(12, 3)) << "a document without a record is no page";
  WritePageTag(SamplePage());
  EXPECT_TRUE(IsValidPage(12, 3));
  EXPECT_FALSE(IsValidPage(12, 4)) << "another page of the same edition";
  EXPECT_FALSE(IsValidPage(1, 3));
}

// With no record on the document, LoadPageState leaves the earlier values in place. With one, the
// text "12" and "3" become the numeric edition code and page id.
TEST_F(PageIdentityTest, LoadPageStateCopiesTheRecordAndWithoutOneChangesNothing) {
  NewDocument();
  CurrentPage& page = State().page;
  page.editionCode = 7;
  page.pageId = 9;
  page.dateFolder = "kept";
  LoadPageState();
  EXPECT_EQ(page.editionCode, 7u);
  EXPECT_EQ(page.pageId, 9u);
  EXPECT_EQ(page.dateFolder, "kept");

  WritePageTag(SamplePage());
  LoadPageState();
  EXPECT_EQ(page.editionCode, 12u);
  EXPECT_EQ(page.pageId, 3u);
  EXPECT_EQ(page.pageFileName, "City-3.lyd");
  EXPECT_EQ(page.issueDate, "2026-12-06");
  EXPECT_EQ(page.chosenDate, "2026-12-05");
  EXPECT_EQ(page.dateFolder, "05122026");
}

// Each expected result follows from comparing the location's first thirteen characters with the
// path, with the boundary cases marked in the table below.
TEST_F(PageIdentityTest, PageLocationComparesTheFirstThirteenCharactersOrTheWholeShorterLocation) {
  struct Case {
    const char* location;
    const char* path;
    bool inLocation;
  } cases[] = {
      {"c:\\Layoutpages\\", "c:\\Layoutpages\\05122026\\City-3.lyd", true},
      {"c:\\Layoutpages\\", "c:\\Layoutpagez\\City-3.lyd", true},   // differs after the 13th
      {"c:\\Layoutpages\\", "c:\\Layoutpagx\\City-3.lyd", false},   // differs at the 13th
      {"c:\\Layoutpages\\", "C:\\Layoutpages\\City-3.lyd", false},  // byte for byte
      {"c:\\a\\bc.lyd", "c:\\a\\bc.lyd", false},                    // 11 characters: too short
      {"c:\\a\\bcd.lyd", "c:\\a\\bcd.lyd", true},                   // 12 characters
      {"s:\\Pages\\", "s:\\Pages\\05122026\\City-3.lyd", true},       // a short location, whole
      {"s:\\Pages\\", "s:\\Pagesx\\City-3.lyd", false},
      {"", "c:\\Layoutpages\\City-3.lyd", false},                   // no location
  };
  // Each case saves a document at the path and closes it again, so the check after the loop runs
  // with no document open.
  for (const Case& c : cases) {
    State().startup.pageLocation = c.location;
    SavedDocument(c.path);
    EXPECT_EQ(IsInPageLocation(), c.inLocation) << c.location << " / " << c.path;
    host_.CloseFrontDocument();
  }
  EXPECT_FALSE(IsInPageLocation()) << "no document";
}

}  // namespace
}  // namespace folio::testing
