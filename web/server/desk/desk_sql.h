// The story desk's statements (MariaDB), values bound as parameters in the order of the "?".
// A work day runs from 04:00 to 04:00, as the palette's paper day; a story belongs to the day it was
// approved (its newest version's tdate), or, not approved yet, the day it was written (storydate).
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_SQL_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_SQL_H_

namespace folio::desk::sql {

extern const char* const kEmployee;        // login, login -> code, group, name
extern const char* const kListStories;     // edition, edition, day, day -> see desk_store.cc
extern const char* const kStory;           // code -> version, status, file, revision, holder, ...
extern const char* const kAssignments;     // code -> edition, page, flow, version
extern const char* const kPageStories;     // edition, page, day, day -> code, version, flow, priority, cols, file
extern const char* const kPageRoom;        // edition, page, edition -> title, columns, lines a column

extern const char* const kDeskRowForUpdate;  // code -> revision, holder, fresh, changer's name, changed
extern const char* const kInsertDeskRow;     // code, holder
extern const char* const kTakeHold;          // holder, code
extern const char* const kReleaseHold;       // code, holder
extern const char* const kNextRevision;      // changer, code

extern const char* const kToday;           // -> yymmdd of the server's clock
extern const char* const kNextCodeNumber;  // "D261213-%" -> next number
extern const char* const kNewestVersion;   // code -> version, approved (0/1), author
extern const char* const kInsertStoryInfo;   // code, version, cols, depth, file, author, author, slug
extern const char* const kInsertStoryFile;   // code, version, file
extern const char* const kUpdateStoryInfo;   // cols, depth, file, slug, code, version
extern const char* const kUpdateStoryFile;   // file, code, version

extern const char* const kInsertApproved;        // code, version, file name, author, approver
extern const char* const kMarkApproved;          // code, version
extern const char* const kMoveOpenAssignments;   // version, code, version
extern const char* const kApprovedVersion;       // code -> version, cols, depth
extern const char* const kPageExists;            // edition, page, edition
extern const char* const kEditionRowsForUpdate;  // code, edition -> page, flow
extern const char* const kMoveAssignment;        // page, priority, version, cols, depth, code, edition
extern const char* const kInsertAssignment;      // code, version, edition, edition, page, cols, depth, priority
extern const char* const kStoryExists;           // code
extern const char* const kInsertSimilar;         // old code, code
extern const char* const kSimilar;               // code, code -> old code, new code
extern const char* const kDeleteOpenAssignments;  // code, edition

extern const char* const kInsertPicture;   // code, path, processed, height, width, cols, position
extern const char* const kInsertCaption;   // path, caption
extern const char* const kPictures;        // code -> processed path, position, cols, caption
extern const char* const kTemplateOf;  // edition, page, edition -> the page template's name

extern const char* const kLog;  // code, employee, machine, action, detail

}  // namespace folio::desk::sql

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_SQL_H_
