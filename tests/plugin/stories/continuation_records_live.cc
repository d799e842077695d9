// The continuation part's rows on a newsroom database of the test's own: what is stored (the file
// byte for byte, in storyinfo and storyinfo2), the copy of the continued story's record, the
// replacement of an earlier part, the refusal while the part is flown, and a delete that leaves
// nothing behind.
#include <filesystem>

#include "platform/control.h"
#include "plugin/base/shared_routines.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/continuation_file.h"
#include "plugin/stories/continuation_records.h"
#include "plugin/stories/story_file.h"
#include "tests/plugin/db/db_test_support.h"

namespace folio {
namespace {

constexpr const char* kDsn = "t_continuation_records";
constexpr const char* kPart = "CTY-1004-1";

class ContinuationRecordsTest : public testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    root_ = std::filesystem::temp_directory_path() / ("continuation-records-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "c" / "folioset" / "foliosetR2");
    platform::SetRoot(root_.string());
    ASSERT_TRUE(testing::MakeDatabase(kDsn, true, "2026-12-05 10:00:00"));
    ASSERT_TRUE(Connect(kDsn));
    State().page.editionCode = 1;
    State().page.pageId = 1;  // CTY-1004 is assigned to page 1 of edition 1
  }
  void TearDown() override {
    DbTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  // The part's file as the continuation writes it (CR LF on disk).
  void WriteFile(const std::string& text) {
    ASSERT_TRUE(WriteTextFile(kContinuationFileSource, ToDiskLineEnds(text), "w"));
  }
  std::string Count(const std::string& table, const std::string& column = "storycode") {
    return Value("select count(*) from " + table + " where " + column + "='" + kPart + "'");
  }
  std::string AllRows() {
    return Count("storyinfo") + Count("storyinfo2") + Count("approvedstory") +
           Count("storypageassignmentdetails") + Count("storycontinuationtable", "continuationstorycode");
  }

  std::filesystem::path root_;
};

TEST_F(ContinuationRecordsTest, StoredReplacedRefusedAndDeleted) {
  // Backslashes of every kind, a quote and the script font's high bytes come back as they were.
  const std::string file =
      "%StoryInfo\n\\Storyhead{CTY-1004}\n%Storyformat\n\\Columns{2}\n%Headline1\n\\Matter{Port expansion "
      "cleared...}EndOfMatter\n%Bodytext\n\\Matter{\\S\\Bthe board's plan\\B, C:\\\\maps\\\\ \\\\' "
      "\xB7\xF0\xA4}EndOfMatter";
  WriteFile(file);
  ASSERT_TRUE(CreateContinuationRecords("CTY-1004", 1, 55, "2", "3")) << Messages();
  EXPECT_EQ(
      Value(std::string("select styfile from storyinfo2 where storycode='") + kPart + "' and version=1"),
      file);
  EXPECT_EQ(Value(std::string("select styfile from storyinfo where storycode='") + kPart + "'"), file);
  EXPECT_EQ(AllRows(), "11111");
  EXPECT_EQ(
      Value(std::string("select concat(cols,'/',depth,'/',status,'/',author,'/',deskcode,'/',slug) from "
                        "storyinfo where storycode='") +
            kPart + "'"),
      "2/55/Paginator/AB0011/CITY/Construction begins in spring; the first ships are due to berth in 2029.");
  // The part is listed on the chosen page on the continued story's paper day, neither 'N' nor placed.
  EXPECT_EQ(
      Value(std::string("select concat('[',flow,']',edsupcode,'/',pageno,'/',noofcols,'/',zone,'/',edorsup) "
                        "from storypageassignmentdetails where storycode='") +
            kPart + "'"),
      "[ ]1/3/2/A/E");
  EXPECT_EQ(Value(std::string("select concat(a.tdate = s.storydate, '/', a.author) from approvedstory a, "
                              "storyinfo s where s.storycode='CTY-1004' and a.storycode='") +
                  kPart + "'"),
            "1/AB0011");
  EXPECT_EQ(Value(std::string("select concat(storycode,'/',pageno) from storycontinuationtable where "
                              "continuationstorycode='") +
                  kPart + "'"),
            "CTY-1004/3");

  // A second continuation replaces the first.
  WriteFile(file + "\nsecond");
  ASSERT_TRUE(CreateContinuationRecords("CTY-1004", 1, 40, "3", "4")) << Messages();
  EXPECT_EQ(AllRows(), "11111");
  EXPECT_EQ(Value(std::string("select styfile from storyinfo2 where storycode='") + kPart + "'"),
            file + "\nsecond");
  EXPECT_EQ(
      Value(std::string("select pageno from storypageassignmentdetails where storycode='") + kPart + "'"),
      "4");

  // Flown on its page: neither replaced nor deleted.
  ASSERT_TRUE(
      Run(std::string("update storypageassignmentdetails set flow='y' where storycode='") + kPart + "'"));
  messages_.clear();
  EXPECT_FALSE(CreateContinuationRecords("CTY-1004", 1, 40, "3", "5"));
  EXPECT_FALSE(DeleteContinuationStory("CTY-1004", "1"));
  EXPECT_EQ(Messages(),
            "[Error] The Story has already been continue. First Discontinue the Story\n"
            "[Error] The Story has been flown on continuation page. It cannot be deleted\n");
  EXPECT_EQ(AllRows(), "11111");

  // Taken back: nothing of the part is left, its file included.
  ASSERT_TRUE(
      Run(std::string("update storypageassignmentdetails set flow=' ' where storycode='") + kPart + "'"));
  EXPECT_TRUE(DeleteContinuationStory("CTY-1004", "1"));
  EXPECT_EQ(AllRows(), "00000");
}

// A story without a storydate gives its part the story's tdate as the approval time, so that the
// palette of the chosen page lists it (a NULL time matches no paper day).
TEST_F(ContinuationRecordsTest, AStoryWithoutItsDateGivesThePartItsTime) {
  ASSERT_TRUE(Run("update storyinfo set storydate=NULL where storycode='CTY-1004'"));
  WriteFile("%StoryInfo\n%Storyformat\n\\Columns{2}\n%Headline1\n\\Matter{h}EndOfMatter\n%Bodytext\n"
            "\\Matter{m}EndOfMatter");
  ASSERT_TRUE(CreateContinuationRecords("CTY-1004", 1, 20, "2", "3")) << Messages();
  EXPECT_EQ(Value(std::string("select a.tdate = s.tdate from approvedstory a, storyinfo s where "
                              "s.storycode='CTY-1004' and a.storycode='") +
                  kPart + "'"),
            "1");
}

TEST_F(ContinuationRecordsTest, AFailingStatementLeavesNoRows) {
  // The last statement is refused by the server: the rows written before it go again.
  ASSERT_TRUE(
      Run("create trigger refuse_continuation before insert on storycontinuationtable for each row "
          "signal sqlstate '45000' set message_text='refused'"));
  WriteFile("%StoryInfo\n%Storyformat\n\\Columns{2}\n%Bodytext\n\\Matter{text}EndOfMatter");
  EXPECT_FALSE(CreateContinuationRecords("CTY-1004", 1, 10, "2", "3"));
  EXPECT_NE(Messages().find("refused"), std::string::npos) << Messages();
  EXPECT_EQ(AllRows(), "00000");
}

}  // namespace
}  // namespace folio
