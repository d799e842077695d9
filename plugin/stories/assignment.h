// The stories' assignment state: the flow flag of each story's row in storypageassignmentdetails
// ('N' assigned, 'Y' flown, 'D' taken off during a release, 'T' transferred), and the story tables
// the flow reads (columns, similar stories, continuation parts).
//
// A story is placed when its flag is 'Y', 'D' or 'T'. The current edition and page are those of
// the open page (State().page). Changing statements are copied to the audit table. Oracle's flow
// time is converted in the form the server's time is read in (dd-mon-yyyy hh24:mi:ss), so that the
// value written is the value read.
#ifndef FOLIOSET_PLUGIN_STORIES_ASSIGNMENT_H_
#define FOLIOSET_PLUGIN_STORIES_ASSIGNMENT_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio {

// The values a statement is built from: texts as they are, numbers as decimal text.
struct AssignmentValues {
  std::string code;
  std::string version;
  std::string edition;
  std::string page;
  std::string now;          // the server's date and time
  std::string windowStart;  // the paper day's work date
  std::string windowEnd;    // the paper day's issue date
};

namespace story_sql {
std::string ReadStoryFlag(const DbDialect& d, const AssignmentValues& v);
std::string FlownInEdition(const DbDialect& d, const AssignmentValues& v);
std::string PlacedInEdition(const DbDialect& d, const AssignmentValues& v);
std::string FlagOnPage(const DbDialect& d, const AssignmentValues& v);
std::string KeepPageNumber(const DbDialect& d, const AssignmentValues& v);
std::string MarkFlown(const DbDialect& d, const AssignmentValues& v);
std::string LockStoryRows(const DbDialect& d, const AssignmentValues& v);
// Step 0 and 1 of the take's write of all the story's rows of the edition (kStoryRowWrites steps).
inline constexpr int kStoryRowWrites = 2;
std::string WriteStoryRows(const DbDialect& d, const AssignmentValues& v, int step);
std::string FlownOnPage(const DbDialect& d, const AssignmentValues& v);
std::string ReleaseHold(const DbDialect& d, const AssignmentValues& v);
std::string ReleaseFree(const DbDialect& d, const AssignmentValues& v);
// Version "0" matches every version.
std::string ResetOnPage(const DbDialect& d, const AssignmentValues& v);
std::string NormaliseAssigned(const DbDialect& d, const AssignmentValues& v);
std::string NormaliseHeld(const DbDialect& d, const AssignmentValues& v);
std::string BodyColumns(const DbDialect& d, const AssignmentValues& v);
std::string FindSimilar(const DbDialect& d, const AssignmentValues& v);
// Step 0 and 1 of the write of every row of the similar stories of the old story v.code.
std::string WriteSimilarRows(const DbDialect& d, const AssignmentValues& v, int step);
std::string SimilarOldPlaced(const DbDialect& d, const AssignmentValues& v);
std::string SimilarNewPlaced(const DbDialect& d, const AssignmentValues& v);
std::string ContinuationFlow(const DbDialect& d, const AssignmentValues& v);
// The deletes of a continuation part, in order: approvedstory, storyinfo, storypageassignmentdetails,
// storycontinuationtable, storyinfo2, continuationstep.
inline constexpr int kContinuationDeletes = 6;
std::string DeleteContinuation(const DbDialect& d, const AssignmentValues& v, int step);
}  // namespace story_sql

struct StoryFlag {
  bool placed = false;
  std::string flag = "N";
  int32_t page = 0;
};

// The placed row of the story's version in the current edition ('N' when none).
StoryFlag ReadStoryFlag(const std::string& code, int32_t version);
// True when the code is flown ('Y') anywhere in the current edition; remembers the row's page.
bool IsStoryFlownInEdition(const std::string& code);
// True when the code is placed anywhere in the current edition, with the row's page.
bool IsPlacedInEdition(const std::string& code, int32_t* page);
std::string ReadFlagOnPage(const std::string& code, int32_t version, uint32_t edition, uint32_t page);
// Taking a story for the open page is one unit of work: the story's rows in the edition are locked,
// and only when none of them is flown is the story marked flown here (the page-number update and 'Y' with the server's time).
// Two workstations flowing one story at once onto different pages thus take it one after the
// other, and the second finds it flown. A flow takes its story before it makes a box, so that a
// story is never laid out on a page that did not get it. A mark that finds no row of the story on
// this page (transferred meanwhile) takes nothing: the user is told and the result is kError.
// With checkSimilar the unit first writes the rows of the story's group of similar stories
// (LocalStoryCheck) and reads whether one of them is placed (kSimilarFlown: nothing taken), so that
// two workstations flowing two stories of one group do it one after the other as well.
struct StoryTake {
  enum Result { kTaken, kFlown, kSimilarFlown, kError } result = kError;
  int32_t flownPage = 0;  // kFlown: the page it is flown on
};
StoryTake TakeStory(const std::string& code, int32_t version, bool keepPageNumber, bool checkSimilar);
// Tells the user that another workstation took the story a moment before this one.
void ReportStoryTakenElsewhere(int32_t page);

// 'Y' -> 'D' -> 'N' on the current edition and page.
void ReleaseStoryFromPage(const std::string& code, int32_t version);
void ResetStoryOnPage(const std::string& code, const std::string& version, uint32_t edition, uint32_t page);
void NormalisePageFlags(uint32_t edition, uint32_t page);
// cols of storyinfo; 2 when below 1 or when the story has no row.
int32_t ReadBodyColumns(const std::string& code, int32_t version);
// What the user is told when a flown continuation part keeps its story as it is.
inline constexpr const char* kFlownContinuationRefusal =
    "The Story has been flown on continuation page. It cannot be deleted";
// Tells the user that a flown continuation part keeps its story, and marks the story not deletable
// (a deletion under way is vetoed).
void RefuseFlownContinuation();
// Deletes the continuation part (code + "-" + edition) unless it is flown, all its rows or none;
// false when refused or not deleted.
bool DeleteContinuationStory(const std::string& code, const std::string& continuationEdition);
// The deletes of the continuation part's rows on a connection, inside the caller's unit of work.
// False when one failed.
bool DeleteContinuationRows(void* connection, const std::string& code,
                            const std::string& continuationEdition);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_ASSIGNMENT_H_
