// Stories for races between workstations: copies of the demo's one-column story "Library extends
// hours" (CTY-1007) named RACE-01, RACE-02, ..., each assigned to City pages 1 and 2.
#ifndef FOLIOSET_TESTS_PLUGIN_SUPPORT_RACE_STORIES_H_
#define FOLIOSET_TESTS_PLUGIN_SUPPORT_RACE_STORIES_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "plugin/db/statement.h"

namespace folio::testing {

inline std::string RaceCode(int k) {
  char code[24];  // room for any int
  std::snprintf(code, sizeof code, "RACE-%02d", k);
  return code;
}

inline std::string RaceHeadline(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "Race story %02d", k);
  return text;
}

// Where the k-th story is laid out on its page (five columns of stories, four rows).
inline std::string RaceClick(int k) {
  return std::to_string(36 + 170 * ((k - 1) % 5)) + " " + std::to_string(150 + 250 * ((k - 1) / 5));
}

// Makes `count` race stories on the main connection.
inline void MakeRaceStories(int count) {
  auto exec = [](const std::string& text) {
    return db::RunChange(db::MainConnection(), "T1", text, false) == db::ChangeResult::kDone;
  };
  for (int k = 1; k <= count; ++k) {
    const std::string code = "'" + RaceCode(k) + "'";
    const std::string file = "replace(styfile,'Library extends hours','" + RaceHeadline(k) + "')";
    ASSERT_TRUE(
        exec("insert into storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate, "
             "author, owner, priority, languagecode, assigned, deskcode, slug) select " +
             code + ", version, cols, depth, " + file +
             ", status, storydate, tdate, author, owner, priority, languagecode, assigned, deskcode, "
             "slug from storyinfo where storycode='CTY-1007'"));
    ASSERT_TRUE(exec("insert into storyinfo2 (storycode, version, styfile) select " + code + ", version, " +
                     file + " from storyinfo2 where storycode='CTY-1007'"));
    ASSERT_TRUE(
        exec("insert into approvedstory (storycode, version, filename, TDate, author, assignedby, "
             "deskcode) select " +
             code +
             ", version, filename, TDate, author, assignedby, deskcode from approvedstory where "
             "storycode='CTY-1007'"));
    ASSERT_TRUE(
        exec("insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, "
             "pagecode, pageno, zone, flow, noofcols, depthofstory, priority) values (" +
             code + ",1,1,'E',1,1,'A','N',1,10,'Low'),(" + code + ",1,1,'E',1,2,'A','N',1,10,'Low')"));
  }
}

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_SUPPORT_RACE_STORIES_H_
