// The database side of a continued story: the continuation part stored like an approved story of
// its own (code: the story code, "-" and the edition code; version 1), assigned to the chosen page
// with the flag " " (assigned, neither 'N' nor placed) and listed in storycontinuationtable.
//
// The part's file goes to storyinfo (where the editorial system keeps a story's record) and to
// storyinfo2, the table every story file is fetched from, so that the part can be flown on its page
// like any story; deleting a part removes both (DeleteContinuationStory). Every value between
// quotes goes through the literal helper once, so the file's backslashes read back as they were.
// A statement that fails takes the part's rows away again: nothing is left half-written.
#ifndef FOLIOSET_PLUGIN_STORIES_CONTINUATION_RECORDS_H_
#define FOLIOSET_PLUGIN_STORIES_CONTINUATION_RECORDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/base/state.h"

namespace folio {

inline constexpr const char* kContinuationTrace = "C:\\folioset\\foliosetR2\\continue3.txt";
inline constexpr const char* kContinuedStoryTrace = "C:\\folioset\\foliosetR2\\cont.txt";
inline constexpr const char* kContinuationApprovalTrace = "C:\\folioset\\foliosetR2\\continue6.txt";

// The continuation code of a story in an edition.
std::string ContinuationCode(const std::string& storyCode, uint32_t edition);

// The continued story's record and assignment on its page, as the continuation copies them.
struct ContinuedStoryRow {
  std::string comments, keywords, source, author, owner, priority, storyDate, languageCode, assigned, tdate,
      assignedBy, deskCode, zone, edOrSup, edSupCode, pageCode, pageNo, flow, slug;
};

// The values the statements are built from.
struct ContinuationValues {
  std::string storyCode;
  std::string version;
  std::string code;  // the continuation code
  std::string columns;
  std::string depth;
  std::string edition;
  std::string currentPage;
  std::string chosenPage;
  std::string file;  // the continuation's story file
  ContinuedStoryRow row;
};

namespace continuation_sql {
// The changing statements in the order they run: storyinfo, storyinfo2, approvedstory and
// storypageassignmentdetails inserts.
std::vector<std::string> Inserts(const DbDialect& d, const ContinuationValues& v);
std::string ReadContinuedStory(const DbDialect& d, const ContinuationValues& v);
// The three updates that copy the continued story's record: storyinfo, approvedstory,
// storypageassignmentdetails.
std::vector<std::string> Updates(const DbDialect& d, const ContinuationValues& v);
std::string ListContinuation(const DbDialect& d, const ContinuationValues& v);
// The continuation in progress ({E} and {P}: edition and current page for StepsOnPage).
std::string RecordStep(const DbDialect& d, const ContinuationValues& v);
std::string StepsOnPage(const DbDialect& d, const ContinuationValues& v);
std::string EndStep(const DbDialect& d, const ContinuationValues& v);
}  // namespace continuation_sql

// A continuation in progress: its part's rows are stored (with this record, in the same unit) but
// the continued body's page has not yet been saved with its cut. It ends when that page is saved;
// a record left by a workstation that went is settled by the next open of either page.
struct ContinuationStep {
  std::string code;       // the part's code
  std::string storyCode;  // the continued story
  uint32_t edition = 0;
  uint32_t page = 0;      // the continued body's page
  uint32_t partPage = 0;  // the part's page
};
// The steps in progress whose body or part is on this page of the edition.
std::vector<ContinuationStep> ContinuationStepsOn(uint32_t edition, uint32_t page);
// Ends the record of a step (the body's page was saved with its cut). True when the delete ran.
bool EndContinuationStep(const std::string& continuationCode);

// True when the continuation part of the story is flown ('y' in any case) in the edition.
bool IsContinuationFlown(const std::string& storyCode, uint32_t edition);

// Stores the continuation part of the story from the continuation file ("test1.sty", read through
// its copy "test2.sty") for the current edition on the chosen page. Refuses ("The Story has already
// been continue. First Discontinue the Story") when the part is flown, replaces an earlier part
// otherwise. True when every row was written.
bool CreateContinuationRecords(const std::string& storyCode, int32_t version, int32_t depth,
                               const std::string& columns, const std::string& chosenPage);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_CONTINUATION_RECORDS_H_
