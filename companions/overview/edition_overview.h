// The edition at a glance: every page of an edition's page set for a paper day with its state (who
// holds it, released or not, stories flown of those assigned, ads flowed against the ad plan, the
// last save on the server, the duplicate check's stored matter) and its previews. Read from the
// newsroom database on a read-only connection of its own, the server page location, the ad plans and
// the previews folder; the browser workstation and the page images program's static copy show it.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_EDITION_OVERVIEW_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_EDITION_OVERVIEW_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "companions/common/workstation_settings.h"

namespace folio::companions {

struct OverviewRequest {
  int edition = 1;       // 0: the first edition the user may compose a page of, else the first one
  std::string workDate;  // yyyy-mm-dd; empty: the paper day of the database's clock
  std::string login;     // the user asking (log-in or employee code): which pages they may compose
};

struct PageOverview {
  int pageNo = 0, logicalPage = 0;
  std::string title;
  std::string pageFile;  // the day's page file name ("06122026-CTY-01.lyd", or the imported name)
  std::string holder, holderName, holderMachine, heldSince;  // holder empty: the page is free
  bool lockRow = false;     // the day's lock row exists: a free page with one was opened and given back
  std::string givenBackAt;  // yyyy-mm-dd hh:mm a free page was last given back; empty: not known
  bool released = false;
  std::string releasedAt;
  int storiesFlown = 0, storiesAssigned = 0;
  int adsFlowed = -1, adsPlanned = -1;  // -1: not known (no preview yet, no ad plan)
  std::string lastServerSave;           // yyyy-mm-dd hh:mm of the server copy; empty: none yet
  int checkedBoxes = 0;                 // text boxes stored by the duplicate check at the page's pass
  std::string checkedAt;
  int duplicateHits = -1;    // pieces the day's last check found elsewhere; -1: no check recorded
  std::string checkOutcome;  // "passed" or "cancelled" by the user at that check
  bool mayCompose = false;
  std::string screen, thumb;  // preview file names in the day's previews folder; empty: none
  int thumbWidth = 0, thumbHeight = 0;
};

struct EditionOverview {
  int edition = 0;
  std::string editionName, shortName, workDate, issueDate;
  struct Edition {
    int code = 0;
    std::string name, shortName;
    bool mayCompose = false;  // the user asking may compose at least one of its pages
  };
  std::vector<Edition> editions;  // every edition in code order
  std::vector<PageOverview> pages;
};

// "1" -> 1; false for anything but a positive whole number.
bool ParseEditionCode(const std::string& text, int* code);
// A real calendar date written yyyy-mm-dd.
bool ParseDate(const std::string& text, std::string* date);
// The issue date of a work date: the next day, or the day itself for an evening paper.
std::string IssueDateOf(const std::string& workDate, bool evening);
// The day's page file name of a page: issue day, month, year, "-", short name, "-", the page in at
// least two digits, ".lyd".
std::string DayPageFileName(const std::string& issueDate, const std::string& shortName, int pageNo);

// The work day a day's page file belongs to, from the issue date its name begins with
// ("07122026-CTY-01.lyd": issued 2026-12-07, made 2026-12-06; the same day for an evening paper);
// empty for a name that carries no day (an imported page's own name).
std::string WorkDateOfPageFile(const std::string& file, bool evening);
// Whether the newsroom's paper comes out in the evening (issued on its work day).
bool EveningPaper();

// Reads the edition's pages from the database, then their server copies, ad plans and previews as the
// workstation's settings place them. False with a message when the database cannot be read or the
// edition does not exist.
bool LoadEditionOverview(const companion::DatabaseLogin& login, const OverviewRequest& request,
                         EditionOverview* overview, std::string* error);

// Where a page stands, most advanced first: "released", "held" (in work at a workstation), "passed"
// (its text stored by the duplicate check at the pass), "saved" (a copy on the server), "empty".
std::string PageStateOf(const PageOverview& page);
// The words a desk reads for it: "Released", "In work", "Passed", "Saved", "Not started".
std::string PageStateLabel(const std::string& state);

// The day's duplicate check as a desk reads it: "Duplicates: none", "Duplicates: 3 found, passed",
// "Duplicates: 1 found, cancelled" ("none, cancelled" when the user cancelled a clean check); empty
// when no check is recorded.
std::string DuplicateCheckLabel(const PageOverview& page);

nlohmann::json OverviewToJson(const EditionOverview& overview);
// One page's entry of the overview's JSON (the lock row, the counts, the previews).
nlohmann::json PageToJson(const PageOverview& page);

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_EDITION_OVERVIEW_H_
