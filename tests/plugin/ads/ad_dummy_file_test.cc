// The ad dummy file's reader and writer, as tables of file snippets and records.
#include "plugin/ads/ad_dummy_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio::ad_dummy {
namespace {

// Writes the file's two marks readably: '#' for 0xB6, '@' for 0xF9.
std::string File(std::string text) {
  for (char& c : text) {
    if (c == '#') c = kSectionMark;
    if (c == '@') c = kRecordMark;
  }
  return text;
}

// A well-formed body with twenty '|'-ended fields, usable wherever a valid record is needed.
const std::string kAd = "a.tif|0|100|200|300|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|";

// One row of the section table: the file text, the page asked for, whether its header was found,
// the record bodies expected, and whether a record was left open.
struct SectionCase {
  const char* name;
  std::string file;
  int32_t page;
  bool found;
  std::vector<std::string> bodies;
  bool unterminated;
};

// A body is the text between a record's two marks, trailing space included ("A| "). A page's
// section ends at the next header or at the end of the file. Headers match whole, so page 1 skips
// "#11#". A record left open stops the reading, keeps the bodies before it and sets unterminated.
TEST(AdDummyFile, ReadsTheRecordsOfOnePageSection) {
  const SectionCase cases[] = {
      {"no header", File("#2#\n@" + kAd + " @\n"), 1, false, {}, false},
      {"own section only", File("#1#\n@A| @\n@B| @\n#2#\n@C| @\n"), 1, true, {"A| ", "B| "}, false},
      {"last section runs to the end", File("#1#\n@A| @\n#2#\n@C| @\n"), 2, true, {"C| "}, false},
      {"bytes between records ignored",
       File("#3#\nnoise @A| @ more\r\n @B| @"),
       3,
       true,
       {"A| ", "B| "},
       false},
      {"page 1 is not page 11", File("#11#\n@X| @\n#1#\n@Y| @\n"), 1, true, {"Y| "}, false},
      {"empty section", File("#4#\n#5#\n@A| @\n"), 4, true, {}, false},
      {"record open at the end", File("#1#\n@A| @\n@B|"), 1, true, {"A| "}, true},
      {"record open at the next section", File("#1#\n@A| @\n@B|\n#2#\n@C| @\n"), 1, true, {"A| "}, true},
  };
  for (const SectionCase& c : cases) {
    PageSection s = ReadPageSection(c.file, c.page);
    EXPECT_EQ(s.found, c.found) << c.name;
    EXPECT_EQ(s.bodies, c.bodies) << c.name;
    EXPECT_EQ(s.unterminated, c.unterminated) << c.name;
  }
}

// The text after the twentieth '|' is ignored; fields[19] still holds "0".
TEST(AdDummyFile, AcceptsRecordsWithTwentyNumberFields) {
  AdRecord r;
  std::string problem;
  ASSERT_TRUE(ParseAdRecord("Strip.tif|2.5|120|864|1392|36|1|1|0.5|-3|0|36|1386|900|1386|0|0|0|0|0| trailing",
                            &r, &problem))
      << problem;
  EXPECT_EQ(r.adName, "Strip.tif");
  EXPECT_DOUBLE_EQ(r.height, 120);
  EXPECT_DOUBLE_EQ(r.width, 864);
  EXPECT_DOUBLE_EQ(r.top, 1392);
  EXPECT_DOUBLE_EQ(r.left, 36);
  // Picture values 1-5 come from fields 9, 10, 7, 8 and 2.
  EXPECT_EQ(r.pictureValues, (std::array<double, 5>{0.5, -3, 1, 1, 2.5}));
  // Zero-based fields 11 to 13 give the top rule its left, top and right: 36, 1386 and 900 here.
  EXPECT_TRUE(r.topRule.present);
  EXPECT_DOUBLE_EQ(r.topRule.left, 36);
  EXPECT_DOUBLE_EQ(r.topRule.top, 1386);
  EXPECT_DOUBLE_EQ(r.topRule.right, 900);
  EXPECT_FALSE(r.leftRule.present) << "\"0|0|0|0|0\" is no rule";
  EXPECT_EQ(r.fields[19], "0");
}

// Each pass sets one of fields 10 to 19 to "4". Fields 10 to 14 make a top rule and fields 15 to
// 19 make a left rule; a single non-zero field is enough.
TEST(AdDummyFile, OneNonZeroRuleFieldIsARule) {
  for (int field = 10; field < 20; ++field) {
    std::vector<std::string> f = {"a", "0", "10", "10", "0", "0", "1", "1", "0", "0",
                                  "0", "0", "0",  "0",  "0", "0", "0", "0", "0", "0"};
    f[static_cast<size_t>(field)] = "4";
    std::string body;
    for (const auto& x : f) body += x + "|";
    AdRecord r;
    std::string problem;
    ASSERT_TRUE(ParseAdRecord(body, &r, &problem)) << problem;
    EXPECT_EQ(r.topRule.present, field < 15) << field;
    EXPECT_EQ(r.leftRule.present, field >= 15) << field;
  }
}

// Messages number fields from 1. Exponent forms such as "1e3" are refused, and so are empty
// fields. Sizes must be above 0. A top of 40000 is beyond the page on its own, while a top of 3000
// with a height of 30000 fails only as a box.
TEST(AdDummyFile, RefusesRecordsThatWouldMakeGarbageBoxes) {
  struct Case {
    std::string body;
    std::string problem;
  };
  const Case cases[] = {
      {"a.tif|0|100|200|300|36|1|1|0|0|0|0|0|0|0|0|0|0|0|", "it has 19 fields, 20 expected"},
      {"a.tif|0|1O0|200|300|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|", "field 3 (height) \"1O0\" is not a number"},
      {"a.tif|0|100|200||36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|", "field 5 (top) \"\" is not a number"},
      {"a.tif|0|100|200|300|36|1|1|0|0|0|1e3|0|0|0|0|0|0|0|0|",
       "field 12 (top rule left) \"1e3\" is not a number"},
      {"a.tif|0|-100|200|300|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|", "its height is not above 0"},
      {"a.tif|0|100|0|300|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|", "its width is not above 0"},
      {"a.tif|0|100|200|40000|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|", "field 5 (top) \"40000\" is beyond the page"},
      {"a.tif|0|30000|200|3000|36|1|1|0|0|0|0|0|0|0|0|0|0|0|0|", "the box reaches beyond the page"},
  };
  for (const Case& c : cases) {
    AdRecord r;
    std::string problem;
    EXPECT_FALSE(ParseAdRecord(c.body, &r, &problem)) << c.body;
    EXPECT_EQ(problem, c.problem) << c.body;
  }
}

TEST(AdDummyFile, WritesWhatItReadsAndConvertsToFixedPoint) {
  std::array<std::string, kFieldCount> fields;
  for (size_t i = 0; i < kFieldCount; ++i) fields[i] = std::to_string(i);
  fields[0] = "Bank.jpg";
  std::string record = FormatRecord(fields);
  // A formatted record is the record mark, the fields each followed by '|', a space, the closing
  // mark and a newline.
  EXPECT_EQ(record, File("@Bank.jpg|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19| @\n"));
  PageSection s = ReadPageSection(SectionHeader(7) + "\n" + record, 7);
  ASSERT_EQ(s.bodies.size(), 1u);
  AdRecord r;
  std::string problem;
  ASSERT_TRUE(ParseAdRecord(s.bodies[0], &r, &problem)) << problem;
  EXPECT_EQ(r.fields, fields);
  EXPECT_EQ(SectionHeader(12), File("#12#"));
  // ToFixed scales by 65536 and drops the fraction toward zero: 0.3 gives 19660.8, which becomes
  // 0x4CCC; -1.5 gives exactly -98304; and 141.733 gives 9288613.888, which becomes 9288613.
  EXPECT_EQ(ToFixed(0.3), 0x4CCC);
  EXPECT_EQ(ToFixed(-1.5), -98304);
  EXPECT_EQ(ToFixed(141.733), 9288613);
}

}  // namespace
}  // namespace folio::ad_dummy
