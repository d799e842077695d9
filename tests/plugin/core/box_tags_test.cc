// Box tags on the real host: the record's bytes, the lookups by story code, and flattening groups.
#include "plugin/base/box_tags.h"

#include <algorithm>
#include <cstring>

#include "plugin/ads/ad_tag.h"
#include "sdk/host_services_wrapper.h"
#include "tests/plugin/support/bound_host_fixture.h"

namespace folio::testing {
namespace {

// Each test starts on a new document made by NewDocument(2); the StoryOnOtherPage test needs its
// second page, which it reaches at an x offset of 792 and checks with GetBoxPage.
class BoxTagTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    NewDocument(2);
  }
  // The bytes the host keeps for a box at a scope ("" when none).
  std::string StoredBytes(BoxHandle box, int32_t scope) {
    // Reads the record stored under FOLIO_DATA_KEY at the given scope, and a null handle means
    // nothing is stored there. The bytes are copied out of the handle's block for GetHandleSize
    // bytes, and the handle is disposed before returning, so callers get a plain string and hold
    // no host memory.
    FolioHandle h = host_.GetPluginData(box, scope, FOLIO_DATA_KEY);
    if (h == nullptr) return std::string();
    std::string bytes(*h, static_cast<size_t>(host_.GetHandleSize(h)));
    host_.DisposeHandle(h);
    return bytes;
  }
};

// Checks the content record's layout: 5226 bytes, the version at offset 4, the element at 8, the
// story code at 40, the label at 72, shoulderDown at 222 and the note at 226. The 40-character
// code is cut to 31 characters plus its terminator in the 32-byte field.
TEST_F(BoxTagTest, RecordHasItsFieldsAtTheirOffsetsAndCutsLongTexts) {
  BoxHandle box = Box(72, 72, 144, 200);
  BoxTag tag;
  tag.version = 0x01020304;
  tag.element = "BODYTEXT";
  tag.storyCode = std::string(40, 'S');  // longer than its 32-byte field
  tag.storyLabel = "Budget story";
  tag.shoulderDown = 1;
  tag.note = " ";
  ASSERT_TRUE(WriteBoxTagValues(box, kScopeContent, tag));

  std::string bytes = StoredBytes(box, kScopeContent);
  ASSERT_EQ(bytes.size(), 5226u);
  int32_t version = 0, shoulder = 0;
  std::memcpy(&version, bytes.data() + 4, 4);
  std::memcpy(&shoulder, bytes.data() + 222, 4);
  EXPECT_EQ(version, 0x01020304);
  EXPECT_EQ(shoulder, 1);
  EXPECT_STREQ(bytes.data() + 8, "BODYTEXT");
  EXPECT_STREQ(bytes.data() + 40, std::string(31, 'S').c_str());
  EXPECT_STREQ(bytes.data() + 72, "Budget story");
  EXPECT_STREQ(bytes.data() + 226, " ");
  // Writing at content scope leaves the box scope empty, so the two scopes keep separate records.
  EXPECT_TRUE(StoredBytes(box, kScopeBox).empty()) << "a content record is not the box's record";

  // A plain write clears every field it does not fill.
  ASSERT_TRUE(WriteBoxTag(box, kScopeContent, "Headline1", "A1", 0));
  // The plain WriteBoxTag call replaced the whole record, so the label, shoulderDown and note set
  // earlier read back empty or zero.
  BoxTag read;
  ASSERT_TRUE(ReadBoxTagValues(box, kScopeContent, &read));
  EXPECT_EQ(read.element, "Headline1");
  EXPECT_EQ(read.storyCode, "A1");
  EXPECT_EQ(read.storyLabel, "");
  EXPECT_EQ(read.shoulderDown, 0);
  EXPECT_EQ(read.note, "");
}

// The ad record is 322 bytes and is stored at box scope only. The 304-character name keeps 255
// characters plus its terminator, field3 keeps 9 characters, and the element "AD-DUMMY" at offset
// 290 is written even though the tag never set it.
TEST_F(BoxTagTest, AdRecordKeepsTheDummyTextsAtTheirOffsetsOnTheBoxItself) {
  BoxHandle box = Box(72, 72, 144, 200);
  AdTag tag;
  tag.adName = std::string(300, 'a') + ".tif";  // longer than its 256-byte field
  tag.field2 = "12.5";
  tag.field3 = "1234567890123";  // cut at 9 characters
  tag.field4 = "3";
  ASSERT_TRUE(WriteAdTag(box, tag));

  std::string bytes = StoredBytes(box, kScopeBox);
  ASSERT_EQ(bytes.size(), 322u);
  EXPECT_EQ(std::string(bytes.data() + 4), std::string(255, 'a'));
  EXPECT_STREQ(bytes.data() + 260, "12.5");
  EXPECT_STREQ(bytes.data() + 270, "123456789");
  EXPECT_STREQ(bytes.data() + 280, "3");
  EXPECT_STREQ(bytes.data() + 290, "AD-DUMMY");
  EXPECT_TRUE(StoredBytes(box, kScopeContent).empty());

  AdTag read;
  ASSERT_TRUE(ReadAdTag(box, &read));
  EXPECT_EQ(read.field3, "123456789");
  EXPECT_EQ(read.element, "AD-DUMMY");
  // A box that was never tagged makes ReadAdTag return false.
  EXPECT_FALSE(ReadAdTag(Box(200, 72, 300, 200), &read));
}

TEST_F(BoxTagTest, NoMemoryForTheBlockLeavesTheBoxUntagged) {
  BoxHandle box = Box(72, 72, 144, 200);
  // The wrapper's NewHandle returns null, so WriteBoxTag cannot get a block. It is swapped into
  // the binding for that one call and put back before StoredBytes reads through host_ directly.
  struct NoMemory : HostServicesWrapper {
    using HostServicesWrapper::HostServicesWrapper;
    FolioHandle NewHandle(int32_t) override { return nullptr; }
  } noMemory(&host_);
  State().binding.host = &noMemory;
  EXPECT_FALSE(WriteBoxTag(box, kScopeContent, "BODYTEXT", "S1", 1));
  State().binding.host = &host_;
  EXPECT_TRUE(StoredBytes(box, kScopeContent).empty());
}

// A box with both records yields its content tag (CAPTION), a box with only a box-scope record
// yields that one (LeftLine), and an untagged box yields false.
TEST_F(BoxTagTest, AnyTagReaderTriesContentBeforeTheBox) {
  BoxHandle both = Box(72, 72, 144, 200);
  BoxHandle rule = Box(150, 72, 151, 200);
  BoxHandle bare = Box(200, 72, 260, 200);
  WriteBoxTag(both, kScopeBox, "TopLine", "", 0);
  WriteBoxTag(both, kScopeContent, "CAPTION", "X9", 0);
  WriteBoxTag(rule, kScopeBox, "LeftLine", "", 0);
  BoxTag tag;
  ASSERT_TRUE(ReadAnyBoxTag(both, &tag));
  EXPECT_EQ(tag.element, "CAPTION");
  ASSERT_TRUE(ReadAnyBoxTag(rule, &tag));
  EXPECT_EQ(tag.element, "LeftLine");
  EXPECT_FALSE(ReadAnyBoxTag(bare, &tag));
}

// The headline box carries the code but is not a body, the box-scoped BODYTEXT never counts, and
// both "bodytext" and "BODYTEXT" match "aB12X" without regard to case.
TEST_F(BoxTagTest, FindStoryBodyMatchesCodeWithoutCaseAndOnlyAtContentScope) {
  BoxHandle headline = Box(20, 72, 60, 300);
  BoxHandle boxScoped = Box(72, 72, 144, 200);
  BoxHandle body = Box(150, 72, 400, 200);
  BoxHandle later = Box(410, 72, 500, 200);
  WriteBoxTag(headline, kScopeContent, "Headline1", "Ab12x", 3);
  WriteBoxTag(boxScoped, kScopeBox, "BODYTEXT", "Zz9", 1);
  WriteBoxTag(body, kScopeContent, "bodytext", "Ab12x", 3);
  WriteBoxTag(later, kScopeContent, "BODYTEXT", "AB12X", 3);

  host_.SelectBox(headline);
  host_.SetToolMode(2);
  // The earlier of two matching boxes wins; element and code ignore case.
  EXPECT_EQ(FindStoryBody("aB12X"), 1);
  EXPECT_EQ(host_.GetCurrentBox(), body);
  EXPECT_EQ(host_.GetToolMode(), 0);

  // A body tag written on the box itself is not a story body; the selection stays.
  host_.SelectBox(headline);
  host_.SetToolMode(2);
  // A miss returns 0 and changes neither the selection nor the tool mode.
  EXPECT_EQ(FindStoryBody("Zz9"), 0);
  EXPECT_EQ(host_.GetCurrentBox(), headline);
  EXPECT_EQ(host_.GetToolMode(), 2);
  EXPECT_EQ(FindStoryBody("Ab12"), 0) << "a prefix of the code is another story";
}

// Boxes on the same page as the given box are skipped even when they hold the story, and a box
// elsewhere counts only when its third tag value equals the one asked for. The code is matched
// without case ("s1" against "S1").
TEST_F(BoxTagTest, StoryOnOtherPageSkipsBoxesOnTheGivenBoxsPage) {
  BoxHandle here = Box(72, 72, 144, 200);
  BoxHandle sameStoryHere = Box(150, 72, 300, 200);
  WriteBoxTag(here, kScopeContent, "BODYTEXT", "S1", 4);
  WriteBoxTag(sameStoryHere, kScopeContent, "BODYTEXT", "S1", 4);
  EXPECT_EQ(StoryOnOtherPage("S1", 4, here), 0);

  BoxHandle there = Box(792 + 72, 72, 792 + 144, 200);  // page 2
  int16_t page = 0;
  host_.GetBoxPage(there, 1, &page);
  ASSERT_EQ(page, 2);
  WriteBoxTag(there, kScopeContent, "BODYTEXT", "s1", 5);
  EXPECT_EQ(StoryOnOtherPage("S1", 4, here), 0) << "another version of the story";
  EXPECT_EQ(StoryOnOtherPage("S1", 5, here), 1);
  // Passed `there`, page 2 is skipped, and the page-1 boxes carry 4 rather than 5, so nothing is
  // found.
  EXPECT_EQ(StoryOnOtherPage("S1", 5, there), 0);
}

// A matter box is a single selected BODYTEXT box, and finding one sets the tool mode from 2 to 0.
// A caption, a group that holds the body, and no selection all fail.
TEST_F(BoxTagTest, MatterBoxIsASingleUngroupedBodyBox) {
  BoxHandle body = Box(72, 72, 144, 200);
  BoxHandle caption = Box(150, 72, 170, 200);
  WriteBoxTag(body, kScopeContent, "BODYTEXT", "S1", 1);
  WriteBoxTag(caption, kScopeContent, "CAPTION", "S1", 1);
  host_.SetToolMode(2);
  host_.SelectBox(body);
  EXPECT_TRUE(IsMatterBoxSelected());
  EXPECT_EQ(host_.GetToolMode(), 0);
  host_.SelectBox(caption);
  EXPECT_FALSE(IsMatterBoxSelected());
  BoxHandle members[] = {body, caption};
  host_.GroupBoxes(members, 2);  // selects the group
  EXPECT_FALSE(IsMatterBoxSelected());
  host_.SelectBox(0);
  EXPECT_FALSE(IsMatterBoxSelected());
}

// Builds three nested groups, g3 of {g2 of {g1 of {a,b}, c}, d}. After RegroupFlat, a walk of
// every box must find exactly one grouped box, selected, whose members are the four leaves.
TEST_F(BoxTagTest, RegroupFlatLeavesOneGroupOfAllLeaves) {
  BoxHandle a = Box(72, 72, 100, 200), b = Box(110, 72, 140, 200), c = Box(150, 72, 180, 200);
  BoxHandle d = Box(190, 72, 220, 200);
  BoxHandle inner[] = {a, b};
  BoxHandle g1 = host_.GroupBoxes(inner, 2);
  BoxHandle middle[] = {g1, c};
  BoxHandle g2 = host_.GroupBoxes(middle, 2);
  BoxHandle outer[] = {g2, d};
  BoxHandle g3 = host_.GroupBoxes(outer, 2);

  RegroupFlat(g3);

  std::vector<BoxHandle> groups;
  for (BoxHandle box = host_.FirstBox(1, 1); box != 0; box = host_.NextBox(box, 1)) {
    if (host_.IsBoxGrouped(box)) groups.push_back(box);
  }
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(host_.GetCurrentBox(), groups[0]);
  std::vector<BoxHandle> members(8);
  // The buffer is sized to 8 and then shrunk to the count the host returns; both lists are sorted
  // because member order is not part of the check.
  members.resize(static_cast<size_t>(host_.GetGroupMembers(groups[0], members.data(), 8)));
  std::sort(members.begin(), members.end());
  std::vector<BoxHandle> leaves = {a, b, c, d};
  std::sort(leaves.begin(), leaves.end());
  EXPECT_EQ(members, leaves);
}

// A null box changes nothing (b stays selected), and a lone box is selected but not put into a
// group.
TEST_F(BoxTagTest, RegroupFlatOfALoneBoxSelectsItAndOfNoBoxDoesNothing) {
  BoxHandle a = Box(72, 72, 100, 200);
  BoxHandle b = Box(110, 72, 140, 200);
  host_.SelectBox(b);
  RegroupFlat(0);
  EXPECT_EQ(host_.GetCurrentBox(), b);
  RegroupFlat(a);
  EXPECT_EQ(host_.GetCurrentBox(), a);
  EXPECT_EQ(host_.IsBoxGrouped(a), 0);
}

}  // namespace
}  // namespace folio::testing
