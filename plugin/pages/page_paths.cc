/*
 * Works out a page's dates, file names and paths from values alone. ChosenDate turns the dialog's
 * date into a work date and an issue date. PageFileName builds the day's name, or takes the
 * imported one. MakePagePaths checks each name with IsSafeName before joining it under a root with
 * PathUnder, then refuses the whole set if any joined path came back empty. The smaller builders
 * each make one file path in the same way.
 */
#include "plugin/pages/page_paths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "plugin/base/shared_routines.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

// The imported-name value that counts as no imported name; HasImportedName treats it like an empty
// name.
constexpr const char* kNoImportedName = "kel";

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month must be 1-12, as kDays is indexed by month - 1; ChosenDate checks the month before
// calling. February 2024 gives 29, February 1900 gives 28 (divisible by 100 but not by 400).
int DaysInMonth(int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::string IsoDate(int year, int month, int day) {
  char text[40];
  // 40 bytes holds three ints of any size with the dashes, so the text is never cut.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace

bool ChosenDate(int day, int month, int year, bool evening, ChosenDates* out) {
  // Refused before anything is written, so `out` is left as it was on false.
  if (month < 1 || month > 12 || year < 1 || day < 1 || day > DaysInMonth(month, year)) return false;
  out->workDate = IsoDate(year, month, day);
  if (evening) {
    out->issueDate = out->workDate;
    return true;
  }
  // Rolls over to the next day: 28 Feb 2024 gives 2024-02-29 (leap year), 31 Dec 2025 gives
  // 2026-01-01.
  int nextDay = day + 1, nextMonth = month, nextYear = year;
  if (nextDay > DaysInMonth(month, year)) {
    nextDay = 1;
    if (++nextMonth > 12) {
      nextMonth = 1;
      ++nextYear;
    }
  }
  out->issueDate = IsoDate(nextYear, nextMonth, nextDay);
  return true;
}

int PageDayNumber(DbDialect dialect, const std::string& issueWeekday) {
  int weekday = settings::ToInteger(issueWeekday);
  // MySQL's number is used as it stands; the others are lowered by one, so "1" (Sunday) under SQL
  // Server gives 0.
  return dialect == DbDialect::kMySql ? weekday : weekday - 1;
}

bool HasImportedName(const std::string& importedName) {
  return !importedName.empty() && importedName != kNoImportedName;
}

std::string PageFileName(const PaperDate& date, const std::string& shortName, const std::string& page,
                         const std::string& importedName) {
  if (HasImportedName(importedName)) return importedName;
  std::string number = page;
  // Only a one-character number below 10 is padded: "7" becomes "07", while "07" and "12" stay as
  // they are.
  if (settings::ToInteger(page) < 10 && page.size() < 2) number = "0" + page;
  return date.issueDay + date.issueMonth + date.issueYear + "-" + shortName + "-" + number + ".lyd";
}

std::string SafetyCopyName(const std::string& pageFileName, const std::string& timeOfDay) {
  return pageFileName + "-100" + ReplaceAll(timeOfDay, ":", "-") + ".lyd";
}

std::string PageFileIn(const std::string& root, const std::string& dateFolder,
                       const std::string& pageFileName) {
  return PathUnder(root, {dateFolder, pageFileName});
}

bool MakePagePaths(const PagePathInputs& in, PagePaths* out, std::string* badName) {
  // Every name that becomes a part of a path, checked before any path is made.
  const std::string pageFileName = PageFileName(in.date, in.shortName, in.page, in.importedName);
  // Drops the last four characters (the ".lyd"); a name of four characters or fewer is kept whole.
  const std::string base =
      pageFileName.size() > 4 ? pageFileName.substr(0, pageFileName.size() - 4) : pageFileName;
  // The first name that fails is handed back in badName, and no path has been made yet.
  for (const std::string* name : {&in.dummyPath, &pageFileName, &in.dateFolder, &base}) {
    if (!IsSafeName(*name)) {
      *badName = *name;
      return false;
    }
  }
  PagePaths p;
  p.pageFileName = pageFileName;
  p.templateFile = TemplateFile(in.templateFolder, in.dummyPath);
  p.dateFolder = PathUnder(in.pageRoot, {in.dateFolder});
  p.pageFolder = in.ownFolder ? PathUnder(in.pageRoot, {in.dateFolder, base}) : p.dateFolder;
  p.pageFile = in.ownFolder ? PathUnder(in.pageRoot, {in.dateFolder, base, pageFileName})
                            : PageFileIn(in.pageRoot, in.dateFolder, pageFileName);
  p.filesFolder = in.ownFolder ? PathUnder(in.pageRoot, {in.dateFolder, base, base})
                               : PathUnder(in.pageRoot, {in.dateFolder, base});
  p.serverFile = PageFileIn(in.serverRoot, in.dateFolder, pageFileName);
  // The names are safe; a root that cannot hold them (no root at all) leaves a path unmade.
  for (const std::string* path :
       {&p.templateFile, &p.dateFolder, &p.pageFolder, &p.pageFile, &p.filesFolder, &p.serverFile}) {
    // `out` is written only when every path was made; the page file name is reported as the bad
    // name.
    if (path->empty()) {
      *badName = pageFileName;
      return false;
    }
  }
  *out = p;
  return true;
}

std::string TemplateFile(const std::string& templateFolder, const std::string& name) {
  if (!IsSafeName(name)) return std::string();
  return PathUnder(templateFolder, {name + ".lyd"});
}

std::string LibraryFile(const std::string& libraryFolder, const std::string& cityShortName,
                        const std::string& shortName, const std::string& libraryName) {
  // "?" marks a library folder that is not set, and it is treated like an empty one.
  if (libraryFolder.empty() || libraryFolder == "?") return std::string();
  return PathUnder(libraryFolder, {cityShortName + "_" + shortName + "_" + libraryName + ".lyl"});
}

std::string PreviousPageFile(const std::string& pageRoot, const std::string& previousDay,
                             const std::string& editionName, const std::string& page) {
  return PathUnder(pageRoot, {previousDay, editionName + "-pg" + page + "-0.lyd"});
}

std::string AdDummyReferenceFile(const std::string& referenceFolder, const std::string& workDate,
                                 const std::string& editionName, const std::string& logicalPage) {
  return PathUnder(referenceFolder, {workDate + editionName + "-" + logicalPage + ".txt"});
}

bool IsCentrePageFile(const std::string& centreFolder, const std::string& source) {
  // The last four characters are lowercased so ".LYD" passes; a source of four characters or fewer
  // has no extension and is refused.
  std::string extension = source.size() > 4 ? source.substr(source.size() - 4) : std::string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".lyd" || !LiesUnder(centreFolder, source)) return false;
  const DWORD attributes = GetFileAttributesA(source.c_str());
  // A missing or unreadable file gives INVALID_FILE_ATTRIBUTES and is refused, as are folders and
  // reparse points.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

std::string UnsafeNameMessage(const std::string& name) {
  return "The name \"" + name + "\" read from the database is not a file name. The page is not opened.";
}

}  // namespace folio
