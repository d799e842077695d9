// The ad dummy file: the advertisement department's plan of a page's ads, one section per page and
// one record per ad. An 8-bit text file:
//
//   0xB6 <logical page number> 0xB6 "\n"                       the page's section header
//   0xF9 <f1>|<f2>|...|<f20>| " " 0xF9 "\n"                    one ad (bytes between records ignored)
//
// A section runs from its header to the next 0xB6 or the end of the file. Fields, numbers in points
// as decimal text: 1 ad picture name ("Missed.tif" for none); 2 picture value 5; 3 height; 4 width;
// 5 top; 6 left (page coordinates); 7-10 picture values 3, 4, 1, 2; 11-15 the top rule (its own
// value, left, top, right, bottom; "0|0|0|0|0" for none); 16-20 the left rule likewise.
#ifndef FOLIOSET_PLUGIN_ADS_AD_DUMMY_FILE_H_
#define FOLIOSET_PLUGIN_ADS_AD_DUMMY_FILE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folio::ad_dummy {

inline constexpr char kSectionMark = '\xB6';
inline constexpr char kRecordMark = '\xF9';
inline constexpr size_t kFieldCount = 20;
inline constexpr const char* kMissedPicture = "Missed.tif";
inline constexpr const char* kAbsentRule = "0|0|0|0|0";
// The bytes that shape the file: no field may hold one.
inline constexpr const char* kPlanMarks = "\xB6\xF9|";
// The most ads a page record remembers.
inline constexpr size_t kMaxRememberedAds = 50;

// "¶" + n + "¶".
std::string SectionHeader(int32_t logicalPageNo);

// The record bodies of one page's section, in file order.
struct PageSection {
  bool found = false;  // the header is in the file
  std::vector<std::string> bodies;
  // A record lost its closing mark (the file or the section ended first): the records before it
  // are in `bodies`, the broken one is not.
  bool unterminated = false;
};
PageSection ReadPageSection(std::string_view file, int32_t logicalPageNo);
// The same for a section header given whole (the writer heads a section with the page number as
// the page list gives it).
PageSection ReadSection(std::string_view file, std::string_view header);

// A rule drawn with an ad: its own value and its two end points (points, page coordinates).
struct AdRule {
  double value = 0, left = 0, top = 0, right = 0, bottom = 0;
  bool present = false;  // one of the five fields is not "0"
};

// One ad, its numbers checked.
struct AdRecord {
  std::array<std::string, kFieldCount> fields;  // the texts as the file gives them
  std::string adName;                           // field 1
  double height = 0, width = 0, top = 0, left = 0;
  std::array<double, 5> pictureValues{};  // picture values 1-5 (fields 9, 10, 7, 8, 2)
  AdRule topRule, leftRule;
};

// Splits a record body into its twenty fields and checks them. A field that is not a decimal
// number, a length the host cannot hold, or a box without height or width refuses the record:
// false, with `problem` saying which field and why.
bool ParseAdRecord(std::string_view body, AdRecord* record, std::string* problem);

// Decimal text in points to 16.16 fixed point, truncated toward zero.
int32_t ToFixed(double points);

// A record as the writer puts it: 0xF9, each field followed by "|", " " 0xF9 "\n".
std::string FormatRecord(const std::array<std::string, kFieldCount>& fields);
// A record body written back as it was read: 0xF9, the body, 0xF9 "\n".
std::string KeptRecord(std::string_view body);

}  // namespace folio::ad_dummy

#endif  // FOLIOSET_PLUGIN_ADS_AD_DUMMY_FILE_H_
