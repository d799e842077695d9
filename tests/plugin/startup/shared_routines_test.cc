// The small routines every area uses.
#include "plugin/base/shared_routines.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin/base/calendar_days.h"
#include "tests/plugin/support/plugin_host_fixture.h"

namespace folio::testing {
namespace {

// ReplaceAll scans left to right and resumes after each match, so matches never overlap and
// inserted text is not searched again; "aaa" with "aa" gives "ba".
TEST(SharedRoutines, ReplaceAll) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
  };
  // An empty search text leaves the input as it was, and empty input stays empty.
  const Case cases[] = {
      {"a<b<c", "<", "<\\<>", "a<\\<>b<\\<>c"},  // replacements are not scanned again
      {"aaaa", "aa", "b", "bb"},                 // non-overlapping, left to right
      {"aaa", "aa", "b", "ba"},
      {"abc", "", "x", "abc"},
      {"abc", "d", "x", "abc"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result);
  }
  // The result is capped at 10000 characters: 6000 replacements of "a" by "bb" would otherwise
  // give 12000.
  EXPECT_EQ(ReplaceAll(std::string(6000, 'a'), "a", "bb").size(), 10000u);
}

// FindText gives a 0-based index, -1 when absent and 0 for an empty pattern.
TEST(SharedRoutines, FindAndSubText) {
  EXPECT_EQ(FindText("headline", "line"), 4);
  EXPECT_EQ(FindText("headline", "x"), -1);
  EXPECT_EQ(FindText("abc", ""), 0);
  // FindTextFrom counts from 1 both ways and gives 0 when absent: "bc" in "abcabc" from 1 is at 2,
  // from 3 at 5; a start of 0 or past the end gives 0.
  EXPECT_EQ(FindTextFrom(1, "abcabc", "bc"), 2);
  EXPECT_EQ(FindTextFrom(3, "abcabc", "bc"), 5);
  EXPECT_EQ(FindTextFrom(6, "abcabc", "bc"), 0);
  EXPECT_EQ(FindTextFrom(0, "abcabc", "a"), 0);
  EXPECT_EQ(FindTextFrom(99, "abc", "a"), 0);
  // SubText takes a 1-based start and a length: (5,5) on "newspaper" gives "paper", a length past
  // the end is clipped ("er" from 8), and start 0 or beyond the text gives "".
  EXPECT_EQ(SubText("newspaper", 5, 5), "paper");
  EXPECT_EQ(SubText("newspaper", 8, 10), "er");
  EXPECT_EQ(SubText("newspaper", 0, 3), "");
  EXPECT_EQ(SubText("newspaper", 20, 3), "");
}

TEST(SharedRoutines, ScriptDigitsAndQuotes) {
  // ScriptDigits maps 2 to 9 onto 'w' to '~', 1 to 'v' and 0 to byte 174, and passes other
  // characters through.
  EXPECT_EQ(ScriptDigits("page 1-09"), std::string("page v-") + static_cast<char>(174) + "~");
  EXPECT_EQ(ScriptDigits("23456789"), "wxyz{|}~");
  // UnquotePath trims surrounding spaces and strips a matching pair of quotes; a lone opening
  // quote stays.
  EXPECT_EQ(UnquotePath("\"c:\\folioset\\foliosetR2\\\" "), "c:\\folioset\\foliosetR2\\");
  EXPECT_EQ(UnquotePath("  c:\\plain  "), "c:\\plain");
  EXPECT_EQ(UnquotePath("\"half"), "\"half");
}

TEST(SharedRoutines, ListedBoxes) {
  ScopedState state;
  // A box counts as unlisted until AddListedBox records its id, and recording 7 leaves 8 unlisted.
  EXPECT_TRUE(IsUnlistedBox(7));
  AddListedBox(7);
  EXPECT_FALSE(IsUnlistedBox(7));
  EXPECT_TRUE(IsUnlistedBox(8));
}

class SharedFilesTest : public PluginHostFixture {};

// The mode is "w" to replace or "a" to append, and the two paths differ only in case yet reach one
// file.
TEST_F(SharedFilesTest, WriteTextFileReplacesAppendsAndReportsFailure) {
  ASSERT_TRUE(WriteTextFile("C:\\trace.txt", "one", "w"));
  ASSERT_TRUE(WriteTextFile("c:\\TRACE.TXT", "two", "a"));  // the same file, as on Windows
  std::ifstream in(Path("c:\\trace.txt"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "onetwo");
  EXPECT_TRUE(messages.empty());

  // The folder does not exist, so the open fails: the call returns false and shows exactly one box
  // titled "Message".
  EXPECT_FALSE(WriteTextFile("c:\\missing folder\\x.txt", "three", "w"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Message");
  EXPECT_EQ(messages[0].text, "Error in opening file");
}

// A link planted where the plug-in's files are written (the old fixed temporary "<file>.folio-new",
// and the log's own name) is never written through; replaced files stay whole files of their own.
TEST_F(SharedFilesTest, PlantedLinksAreNotFollowed) {
  // The victim file's contents show whether any write below went through a link.
  ASSERT_TRUE(WriteTextFile("c:\\victim.ini", "password=secret", "w"));
  const std::string victim = Path("c:\\victim.ini");
  std::filesystem::create_directories(Path("c:\\folioset"));
  for (const char* link : {"c:\\folioset\\kel1.txt.folio-new", "c:\\folioset\\open.log"})
    std::filesystem::create_symlink(victim, Path(link));

  // Writing and whole replacement succeed even with a link at the temporary name, and kel1.txt
  // ends as a regular file holding the last text.
  EXPECT_TRUE(WriteTextFile("c:\\folioset\\kel1.txt", "E042", "w"));
  EXPECT_TRUE(ReplaceFileWhole("c:\\folioset\\kel1.txt", "E043"));
  // Appending where the log's name is a link fails, both through WriteTextFile and through
  // AppendLogLine.
  EXPECT_FALSE(WriteTextFile("c:\\folioset\\open.log", "appended", "a"));
  EXPECT_FALSE(AppendLogLine("c:\\folioset\\open.log", "appended"));

  std::string text;
  ASSERT_TRUE(ReadTextFile("c:\\victim.ini", &text));
  EXPECT_EQ(text, "password=secret");
  ASSERT_TRUE(ReadTextFile("c:\\folioset\\kel1.txt", &text));
  EXPECT_EQ(text, "E043");
  EXPECT_FALSE(std::filesystem::is_symlink(Path("c:\\folioset\\kel1.txt")));
}

// FindInFile searches from a 0-based offset and returns the offset just past the marker: from 0
// the first "<Format>" ends at 8, from 1 the next one (at 11) ends at 19; an absent marker or a
// missing file gives -1.
TEST_F(SharedFilesTest, FindInFileGivesThePositionAfterTheMarker) {
  ASSERT_TRUE(WriteTextFile("c:\\story.sty", "<Format>abc<Format>def", "w"));
  EXPECT_EQ(FindInFile("c:\\story.sty", 0, "<Format>"), 8);
  EXPECT_EQ(FindInFile("c:\\story.sty", 1, "<Format>"), 19);
  EXPECT_EQ(FindInFile("c:\\story.sty", 0, "<Body>"), -1);
  EXPECT_EQ(FindInFile("c:\\none.sty", 0, "<Format>"), -1);
}

// The first day kept by a count of days: across month, year and leap days; nothing removed for no
// count or no day.
TEST(CalendarDays, FirstKeptDay) {
  // The first kept day is today minus keepDays: 2026-12-05 less 14 is 2026-11-21, and 2028-03-01
  // less 1 is the leap day; a count of zero or below, an impossible date, another layout or a
  // trailing space gives "".
  const struct {
    const char* today;
    int keepDays;
    const char* firstKept;
  } cases[] = {{"2026-12-05", 14, "2026-11-21"}, {"2027-01-03", 5, "2026-12-29"},
               {"2028-03-01", 1, "2028-02-29"},  {"2026-12-05", 0, ""},
               {"2026-12-05", -3, ""},           {"2026-02-30", 14, ""},
               {"05-12-2026", 14, ""},           {"2026-12-05 ", 14, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(FirstKeptDay(c.today, c.keepDays), c.firstKept) << c.today << " " << c.keepDays;
}

}  // namespace
}  // namespace folio::testing
