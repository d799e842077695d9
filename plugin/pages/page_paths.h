// The names and folders of a page, worked out from values alone (no files, no database): the
// page's day, its file name, its folders, its safety copy, its library. The open, and later the
// saves, backups, page pass and transfer, take their paths from here.
//
// Names that come from the database, a dialog or the page's own record (imported page names, edition
// names and short names, template paths, library and settings file names, the date folder) become
// one part of a path each and must stay in their folder: every path is made by PathUnder
// (base/safe_paths.h); a name that would leave its folder is refused and nothing is opened, copied
// or written.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_PATHS_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_PATHS_H_

#include <string>
#include <string_view>

#include "plugin/base/safe_paths.h"
#include "plugin/base/state.h"

namespace folio {

// The date picked in the page dialog (day 1-31, month 1-12, year) as the work date and the issue
// date, both yyyy-mm-dd: an evening paper carries the day itself, any other the next calendar day.
// False for a day the month does not have.
struct ChosenDates {
  std::string workDate;
  std::string issueDate;
};
bool ChosenDate(int day, int month, int year, bool evening, ChosenDates* out);

// The weekday number the daily dummy is keyed by (0 = Sunday ... 6 = Saturday), from the paper
// date's issueWeekday: MySQL's "%w" is already 0-based, SQL Server's and Oracle's are 1-7.
int PageDayNumber(DbDialect dialect, const std::string& issueWeekday);

// The day's page file name: issue day, month and year as the dialect gives them, "-", the
// edition's short name, "-", the page number in at least two digits, ".lyd". An imported name
// (anything but "kel" and empty) is the name instead.
std::string PageFileName(const PaperDate& date, const std::string& shortName, const std::string& page,
                         const std::string& importedName);
bool HasImportedName(const std::string& importedName);

// The safety copy of a page file: the page file name as it stands (with its ".lyd"), "-100", the
// time with ":" as "-", ".lyd" ("06122026-CTY-01.lyd-10010-00-00.lyd").
std::string SafetyCopyName(const std::string& pageFileName, const std::string& timeOfDay);

// What the paths of one page are made from.
struct PagePathInputs {
  std::string pageRoot;        // the page location, ends in "\"
  std::string serverRoot;      // the server page location, ends in "\"
  std::string templateFolder;  // "TEMPLATE LOCATION"/"Path"
  std::string dummyPath;       // the template's name without ".lyd" (page row)
  std::string shortName;       // the edition's short name (page row or editions row)
  std::string importedName;    // the imported page name, or "kel"
  std::string page;            // the physical page number as text
  PaperDate date;              // the paper date of the issue
  std::string dateFolder;      // the dated folder's name (PageRef::DateFolder)
  bool ownFolder = false;      // the page file sits in a folder of its own ("DATEFOLDERINPATH")
};

struct PagePaths {
  std::string pageFileName;  // "06122026-CTY-01.lyd"
  std::string templateFile;  // template folder + "\" + dummy path + ".lyd"
  std::string dateFolder;    // page root + date folder
  std::string pageFolder;    // the folder that holds the page file
  std::string pageFile;      // page folder + "\" + page file name
  std::string filesFolder;   // beside the page file: its name without ".lyd"
  std::string serverFile;    // server root + date folder + "\" + page file name
};

// A page file in a page location: root (ends in "\") + date folder + "\" + page file name. The
// open, the backup and the saves find the page's file, here and on the server, by it. Empty when a
// name would leave the root.
std::string PageFileIn(const std::string& root, const std::string& dateFolder,
                       const std::string& pageFileName);

// The page's paths. False, with the offending name, when a name would leave its folder.
bool MakePagePaths(const PagePathInputs& in, PagePaths* out, std::string* badName);

// A template file: template folder + "\" + name + ".lyd". Empty when the name would leave its folder.
std::string TemplateFile(const std::string& templateFolder, const std::string& name);

// The page's library: library folder + "\" + city short name + "_" + short name + "_" + library
// name + ".lyl". Empty when the folder is not set ("?") or a name would leave its folder.
std::string LibraryFile(const std::string& libraryFolder, const std::string& cityShortName,
                        const std::string& shortName, const std::string& libraryName);

// The previous issue's page file: page root + the previous day's folder + "\" + edition name +
// "-pg" + page + "-0.lyd". Empty when a name would leave its folder.
std::string PreviousPageFile(const std::string& pageRoot, const std::string& previousDay,
                             const std::string& editionName, const std::string& page);

// The ad dummy reference file named by the page: reference folder + "\" + work date + edition
// name + "-" + logical page number + ".txt". Empty when the name would leave its folder.
std::string AdDummyReferenceFile(const std::string& referenceFolder, const std::string& workDate,
                                 const std::string& editionName, const std::string& logicalPage);

// True when a centre's row names a page file that may be copied: a file (not a folder, not a link)
// whose name ends in ".lyd" (any case), inside the centres' page location.
bool IsCentrePageFile(const std::string& centreFolder, const std::string& source);

// The message when a name from the database would leave its folder.
std::string UnsafeNameMessage(const std::string& name);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_PATHS_H_
