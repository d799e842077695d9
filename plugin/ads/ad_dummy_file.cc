/*
 * Reads and writes the ad dummy file, where each page's section starts with a header of the page
 * number between two section marks and holds records wrapped in record marks, their fields ended
 * by bars. ReadPageSection builds the header and ReadSection cuts the section's record bodies out
 * of the file text. ParseAdRecord checks one body and turns it into an AdRecord with sizes,
 * picture values and two rules. KeptRecord and FormatRecord write records back in the same
 * wrapping, so ReadSection can read what they produce.
 */
#include "plugin/ads/ad_dummy_file.h"

#include <cmath>
#include <cstdlib>

#include "plugin/base/shared_routines.h"

namespace folio::ad_dummy {

namespace {

// 16.16 fixed point holds lengths below 32768 points.
constexpr double kLargestLength = 32767.0;

// In the order the fields stand in a record, used only in problem messages; index 0, the ad name,
// is the one field not read as a number.
const char* const kFieldNames[kFieldCount] = {"ad name",
                                              "picture value 5",
                                              "height",
                                              "width",
                                              "top",
                                              "left",
                                              "picture value 3",
                                              "picture value 4",
                                              "picture value 1",
                                              "picture value 2",
                                              "top rule value",
                                              "top rule left",
                                              "top rule top",
                                              "top rule right",
                                              "top rule bottom",
                                              "left rule value",
                                              "left rule left",
                                              "left rule top",
                                              "left rule right",
                                              "left rule bottom"};

std::string FieldLabel(size_t index) {
  // Fields are counted from 1: index 2 gives "field 3 (height)".
  return "field " + std::to_string(index + 1) + " (" + kFieldNames[index] + ")";
}

// Five fields from first are the rule's value, left, top, right and bottom.
AdRule RuleFrom(const std::array<double, kFieldCount>& n, const std::array<std::string, kFieldCount>& f,
                size_t first) {
  AdRule rule;
  rule.value = n[first];
  rule.left = n[first + 1];
  rule.top = n[first + 2];
  rule.right = n[first + 3];
  rule.bottom = n[first + 4];
  for (size_t i = first; i < first + 5; ++i) {
    // Any of the five fields whose text is not exactly "0" makes the rule present, so "0.0" counts
    // as present.
    if (f[i] != "0") rule.present = true;
  }
  return rule;
}

}  // namespace

std::string SectionHeader(int32_t logicalPageNo) {
  return std::string(1, kSectionMark) + std::to_string(logicalPageNo) + std::string(1, kSectionMark);
}

PageSection ReadPageSection(std::string_view file, int32_t logicalPageNo) {
  return ReadSection(file, SectionHeader(logicalPageNo));
}

PageSection ReadSection(std::string_view file, std::string_view header) {
  PageSection section;
  size_t at = file.find(header);
  if (at == std::string_view::npos) return section;
  section.found = true;
  // Text between records is skipped, and the first section mark ends the section, which may leave
  // found true with no bodies.
  for (size_t i = at + header.size(); i < file.size(); ++i) {
    if (file[i] == kSectionMark) break;
    if (file[i] != kRecordMark) continue;
    // A record ends at its closing mark; the next section's header before it means the mark is
    // missing, as does the end of the file.
    size_t close = file.find(kRecordMark, i + 1);
    size_t nextSection = file.find(kSectionMark, i + 1);
    // A record opened with no closing mark before the next section, or before the end of the file,
    // stops the scan; the bodies read before it are kept.
    if (close == std::string_view::npos || (nextSection != std::string_view::npos && nextSection < close)) {
      section.unterminated = true;
      break;
    }
    section.bodies.emplace_back(file.substr(i + 1, close - i - 1));
    // The scan goes on after the closing mark, so marks inside a body are never taken as openings.
    i = close;
  }
  return section;
}

// Points become 16.16 fixed point: 12.5 gives 819200. The cast drops any fraction below one
// 65536th.
int32_t ToFixed(double points) { return static_cast<int32_t>(points * 65536.0); }

bool ParseAdRecord(std::string_view body, AdRecord* record, std::string* problem) {
  AdRecord r;
  size_t start = 0, count = 0;
  // Exactly kFieldCount fields are read, each ended by a bar. Text after the last of them is not
  // read, so the space FormatRecord adds never reaches a field.
  for (; count < kFieldCount; ++count) {
    size_t bar = body.find('|', start);
    if (bar == std::string_view::npos) break;
    r.fields[count] = std::string(body.substr(start, bar - start));
    start = bar + 1;
  }
  if (count < kFieldCount) {
    *problem = "it has " + std::to_string(count) + " fields, " + std::to_string(kFieldCount) + " expected";
    return false;
  }
  r.adName = r.fields[0];
  std::array<double, kFieldCount> numbers{};
  // numbers[0] stays 0, because the ad name is kept as text only.
  for (size_t i = 1; i < kFieldCount; ++i) {
    if (!IsDecimalNumber(r.fields[i])) {
      *problem = FieldLabel(i) + " \"" + r.fields[i] + "\" is not a number";
      return false;
    }
    numbers[i] = std::strtod(r.fields[i].c_str(), nullptr);
    // Lengths are bounded here so that ToFixed never overflows.
    if (std::fabs(numbers[i]) > kLargestLength) {
      *problem = FieldLabel(i) + " \"" + r.fields[i] + "\" is beyond the page";
      return false;
    }
  }
  r.height = numbers[2];
  r.width = numbers[3];
  r.top = numbers[4];
  r.left = numbers[5];
  if (r.height <= 0 || r.width <= 0) {
    *problem = "its " + std::string(r.height <= 0 ? "height" : "width") + " is not above 0";
    return false;
  }
  // The far edges are bounded too: a top of 32000 with a height of 1000 reaches 33000 and is
  // refused, even though each value fits alone.
  if (std::fabs(r.top + r.height) > kLargestLength || std::fabs(r.left + r.width) > kLargestLength) {
    *problem = "the box reaches beyond the page";
    return false;
  }
  // Picture values 1 to 4 stand at fields 9, 10, 7 and 8, and value 5 at field 2; this puts them
  // in the order 1 to 5.
  r.pictureValues = {numbers[8], numbers[9], numbers[6], numbers[7], numbers[1]};
  r.topRule = RuleFrom(numbers, r.fields, 10);
  r.leftRule = RuleFrom(numbers, r.fields, 15);
  *record = std::move(r);
  return true;
}

std::string KeptRecord(std::string_view body) {
  // Wraps the body unchanged, so a record kept as read is written back exactly as it was.
  std::string out(1, kRecordMark);
  out += body;
  out += kRecordMark;
  out += '\n';
  return out;
}

std::string FormatRecord(const std::array<std::string, kFieldCount>& fields) {
  std::string out(1, kRecordMark);
  for (const std::string& field : fields) out += field + "|";
  // Each field is followed by its bar, then a space comes before the closing mark.
  out += ' ';
  out += kRecordMark;
  out += '\n';
  return out;
}

}  // namespace folio::ad_dummy
