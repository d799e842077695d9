/*
 * Holds the text of the statements the desk store runs against the newsroom database, each with
 * "?" markers that the caller binds in order. The reads list a day's stories, load one story with
 * its assignments, pictures and similar pairs, and measure a page's room. The "for update" selects
 * lock the storydesk, storyinfo or assignment rows that a following update or insert in the same
 * unit relies on. The storydesk row carries a story's revision counter and its hold, and the
 * statements that report a hold count it only while heldsince lies within the last 15 minutes.
 */
#include "web/server/desk/desk_sql.h"

namespace folio::desk::sql {

// The login matches either the part of UserCode before "@" or the EmployeeCode itself, so
// "desk1@example" and "desk1" both answer to login "desk1"; limit 1 takes one row if several
// match, and the trimmed name leaves no stray space when a first or last name is missing.
const char* const kEmployee =
    "select EmployeeCode, coalesce(Groupcode, ''), trim(concat(coalesce(Firstname, ''), ' ', coalesce(Lastname, '')))"
    " from employee where substring_index(UserCode, '@', 1) = ? or EmployeeCode = ? limit 1";

// The newest version of each story of the day; its file from storyinfo2 (what the plug-in fetches).
const char* const kListStories =
    "select s.storycode, s.version, coalesce(s.author, ''), coalesce(s.cols, 0), coalesce(f.styfile, ''),"
    " (select count(*) from storypictures p where p.storycode = s.storycode),"
    " (select count(*) from approvedstory a where a.storycode = s.storycode and a.version = s.version),"
    " coalesce((select group_concat(concat(x.pageno, ':', x.flow) order by x.pageno separator ',')"
    "   from storypageassignmentdetails x where x.storycode = s.storycode and x.edsupcode = ?), ''),"
    " coalesce(date_format(coalesce(d.changedat, s.storydate, s.tdate), '%Y-%m-%d %H:%i'), ''),"
    " coalesce(concat(h.Firstname, ' ', h.Lastname), ''), coalesce(d.revision, 0)"
    " from storyinfo s"
    " left join storyinfo2 f on f.storycode = s.storycode and f.version = s.version"
    " left join storydesk d on d.storycode = s.storycode"
    " left join employee h on h.EmployeeCode = d.heldby"
    "   and d.heldsince > now() - interval 15 minute"
    " where s.version = (select max(v.version) from storyinfo v where v.storycode = s.storycode)"
    "   and (exists (select 1 from storypageassignmentdetails x where x.storycode = s.storycode and x.edsupcode = ?)"
    "        or not exists (select 1 from storypageassignmentdetails x where x.storycode = s.storycode))"
    "   and coalesce(s.tdate, s.storydate) >= concat(?, ' 04:00:00')"
    "   and coalesce(s.tdate, s.storydate) < concat(date(?) + interval 1 day, ' 04:00:00')"
    " order by s.storycode";

// Order by version desc with limit 1 picks the newest version. The hold columns come back even
// when the hold is old, and the eighth column is 1 only for a hold younger than 15 minutes, so the
// caller decides whether the holder still counts; the approved count concerns that newest version
// only.
const char* const kStory =
    "select s.version, coalesce(s.status, ''), coalesce(f.styfile, ''), coalesce(d.revision, 0),"
    " coalesce(d.heldby, ''), coalesce(concat(h.Firstname, ' ', h.Lastname), ''),"
    " coalesce(date_format(d.heldsince, '%H:%i'), ''), if(d.heldsince > now() - interval 15 minute, 1, 0),"
    " (select count(*) from approvedstory a where a.storycode = s.storycode and a.version = s.version),"
    " coalesce(s.author, '')"
    " from storyinfo s"
    " left join storyinfo2 f on f.storycode = s.storycode and f.version = s.version"
    " left join storydesk d on d.storycode = s.storycode"
    " left join employee h on h.EmployeeCode = d.heldby"
    " where s.storycode = ? order by s.version desc limit 1";

// Every edition's rows for the story, ordered so that one edition's pages come together.
const char* const kAssignments =
    "select edsupcode, pageno, flow, versioncode from storypageassignmentdetails where storycode = ?"
    " order by edsupcode, pageno";

// As the palette lists a page: approved in the work day, the assignment of the approved version.
const char* const kPageStories =
    "select x.storycode, x.versioncode, x.flow, coalesce(x.priority, ''), coalesce(s.cols, x.noofcols, 0),"
    " coalesce(f.styfile, '')"
    " from storypageassignmentdetails x"
    " join approvedstory a on a.storycode = x.storycode and a.version = x.versioncode"
    " left join storyinfo s on s.storycode = x.storycode and s.version = x.versioncode"
    " left join storyinfo2 f on f.storycode = x.storycode and f.version = x.versioncode"
    " where x.edsupcode = ? and x.pageno = ?"
    "   and a.TDate >= concat(?, ' 04:00:00') and a.TDate < concat(date(?) + interval 1 day, ' 04:00:00')"
    " order by x.flow desc, x.storycode";

// The page's room: its columns, and the lines of 10 points between its margins (inches).
const char* const kPageRoom =
    "select coalesce(d.pagetitle, ''), coalesce(d.numcols, 0),"
    " floor((coalesce(d.pageheight, 0) - coalesce(d.topmargin, 0) - coalesce(d.bottommargin, 0)) * 72 / 10)"
    " from layoutpagedummy d where d.editioncode = ? and d.pageno = ?"
    "   and d.pagecode = (select p.Pagecode from editionpages p where p.EditionCode = ? and p.Isdefault = 'y')";

// Locks the story's storydesk row so that the hold check and the revision comparison in the same
// unit cannot be overtaken by another editor's change. Because concat of a null name gives null,
// the holder's and changer's names fall back to their raw codes when no employee row matches.
const char* const kDeskRowForUpdate =
    "select d.revision, coalesce(d.heldby, ''), if(d.heldsince > now() - interval 15 minute, 1, 0),"
    " coalesce(concat(h.Firstname, ' ', h.Lastname), d.heldby, ''),"
    " coalesce(concat(c.Firstname, ' ', c.Lastname), d.changedby, ''), coalesce(date_format(d.changedat, '%H:%i'), ''),"
    " coalesce(date_format(d.heldsince, '%H:%i'), '')"
    " from storydesk d left join employee h on h.EmployeeCode = d.heldby"
    " left join employee c on c.EmployeeCode = d.changedby"
    " where d.storycode = ? for update";
// A new desk row starts at revision 0, held by the inserting employee from now on.
const char* const kInsertDeskRow =
    "insert into storydesk (storycode, revision, heldby, heldsince) values (?, 0, ?, now())";
// Overwrites any holder; the caller checks for another editor's live hold first.
const char* const kTakeHold = "update storydesk set heldby = ?, heldsince = now() where storycode = ?";
// Clears the hold only when the caller is the holder, so releasing someone else's hold changes no
// row.
const char* const kReleaseHold =
    "update storydesk set heldby = null, heldsince = null where storycode = ? and heldby = ?";
// Besides counting the revision and recording who changed it, this renews heldsince, which keeps a
// live hold fresh for another 15 minutes after each save; heldby is left as it is.
const char* const kNextRevision =
    "update storydesk set revision = revision + 1, changedby = ?, changedat = now(), heldsince = now()"
    " where storycode = ?";

// The server clock's date as yymmdd, the middle part of a new story code.
const char* const kToday = "select date_format(now(), '%y%m%d')";
// Takes the number after the last "-" of each code matching the pattern, cast to a number so that
// codes ending -7 and -12 give 13 rather than comparing as text; with no match the answer is 1.
// The matching rows are locked for the unit.
const char* const kNextCodeNumber =
    "select coalesce(max(cast(substring_index(storycode, '-', -1) as unsigned)), 0) + 1 from storyinfo"
    " where storycode like ? for update";
// Locks the newest version's row; the second column counts its approved rows, so it is 0 while
// that version is unapproved.
const char* const kNewestVersion =
    "select s.version, (select count(*) from approvedstory a where a.storycode = s.storycode and a.version = s.version),"
    " coalesce(s.author, '') from storyinfo s where s.storycode = ? order by s.version desc limit 1 for update";
// A desk version starts as a Draft with tdate null, so it belongs to the day of its storydate
// until approval; the author is bound twice, as author and as owner.
const char* const kInsertStoryInfo =
    "insert into storyinfo (storycode, version, cols, depth, styfile, status, storydate, tdate, source, author,"
    " owner, priority, languagecode, deskcode, slug)"
    " values (?, ?, ?, ?, ?, 'Draft', now(), null, 'Desk', ?, ?, 'Low', 'EN', 'DESK', ?)";
// The file text for the same code and version, kept beside the storyinfo row.
const char* const kInsertStoryFile = "insert into storyinfo2 (storycode, version, styfile) values (?, ?, ?)";
// Rewrites the size, file and slug of the named version only; other versions keep theirs.
const char* const kUpdateStoryInfo =
    "update storyinfo set cols = ?, depth = ?, styfile = ?, slug = ? where storycode = ? and version = ?";
// Keeps storyinfo2's file equal to the one just written into storyinfo.
const char* const kUpdateStoryFile = "update storyinfo2 set styfile = ? where storycode = ? and version = ?";

// TDate is set from the server clock, which places the approval in the work day that kPageStories
// filters on.
const char* const kInsertApproved =
    "insert into approvedstory (storycode, version, filename, TDate, author, assignedby, deskcode)"
    " values (?, ?, ?, now(), ?, ?, 'DESK')";
// Setting tdate moves the story into the work day of its approval for kListStories.
const char* const kMarkApproved =
    "update storyinfo set status = 'Approved', tdate = now() where storycode = ? and version = ?";
// Assignments not laid out yet follow the approved version; flown ones stay with the version flown.
const char* const kMoveOpenAssignments =
    "update storypageassignmentdetails set versioncode = ? where storycode = ? and flow = 'N' and versioncode <> ?";
// The highest approved version with its size; cols and depth read 0 when no storyinfo row matches
// that version.
const char* const kApprovedVersion =
    "select a.version, coalesce(s.cols, 0), coalesce(s.depth, 0) from approvedstory a"
    " left join storyinfo s on s.storycode = a.storycode and s.version = a.version"
    " where a.storycode = ? order by a.version desc limit 1";
// A page counts only in the edition's default page set (Isdefault 'y'), the same set that
// kPageRoom and kInsertAssignment use.
const char* const kPageExists =
    "select count(*) from layoutpagedummy d where d.editioncode = ? and d.pageno = ?"
    " and d.pagecode = (select p.Pagecode from editionpages p where p.EditionCode = ? and p.Isdefault = 'y')";
// Locks the story's assignment rows in one edition so that the following move, insert or delete
// sees them unchanged.
const char* const kEditionRowsForUpdate =
    "select pageno, flow from storypageassignmentdetails where storycode = ? and edsupcode = ? for update";
// Only rows not yet laid out (flow 'N') move; flown rows keep their page and version.
const char* const kMoveAssignment =
    "update storypageassignmentdetails set pageno = ?, priority = ?, versioncode = ?, noofcols = ?,"
    " depthofstory = ? where storycode = ? and edsupcode = ? and flow = 'N'";
// The page code comes from the edition's default page set, so the edition is bound twice; new rows
// are an edition assignment ('E') in zone 'A', not flown ('N').
const char* const kInsertAssignment =
    "insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, pageno, zone,"
    " flow, noofcols, depthofstory, priority)"
    " values (?, ?, ?, 'E', (select p.Pagecode from editionpages p where p.EditionCode = ? and p.Isdefault = 'y'),"
    " ?, 'A', 'N', ?, ?, ?)";
// Counts rows of any version of the story, so an answer above 0 means the code exists.
const char* const kStoryExists = "select count(*) from storyinfo where storycode = ?";
// "insert ignore" makes a pair that is already recorded no error.
const char* const kInsertSimilar = "insert ignore into LocalStoryCheck (OldStoryCode, StoryCode) values (?, ?)";
// The pairs in which the story stands on either side, as the older or as the newer story.
const char* const kSimilar =
    "select OldStoryCode, StoryCode from LocalStoryCheck where StoryCode = ? or OldStoryCode = ?"
    " order by OldStoryCode, StoryCode";
// Flown rows stay; only assignments not laid out are removed.
const char* const kDeleteOpenAssignments =
    "delete from storypageassignmentdetails where storycode = ? and edsupcode = ? and flow = 'N'";

// A picture ready for print (scan '1'); its caption is keyed by the original's path, as the flow reads it.
const char* const kInsertPicture =
    "insert into storypictures (storycode, path, processimagepath, image_height, image_width, col, position, scan)"
    " values (?, ?, ?, ?, ?, ?, ?, '1')";
// One caption for each original path: a new caption replaces the one already stored.
const char* const kInsertCaption =
    "insert into photoinfo2 (FILEPATH, caption) values (?, ?) on duplicate key update caption = values(caption)";
// The caption is joined through the original path, not the processed one that is returned;
// pictures come in id order.
const char* const kPictures =
    "select p.processimagepath, coalesce(p.position, ''), coalesce(p.col, 0), coalesce(c.caption, '')"
    " from storypictures p left join photoinfo2 c on c.FILEPATH = p.path where p.storycode = ? order by p.id";

// The template path of the page in the edition's default page set.
const char* const kTemplateOf =
    "select d.dummypath from layoutpagedummy d where d.editioncode = ? and d.pageno = ?"
    " and d.pagecode = (select p.Pagecode from editionpages p where p.EditionCode = ? and p.Isdefault = 'y')";

// loggedat comes from the server clock, like the other times the desk records.
const char* const kLog =
    "insert into desklog (storycode, employeecode, machine, action, detail, loggedat) values (?, ?, ?, ?, ?, now())";

}  // namespace folio::desk::sql
