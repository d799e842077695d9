// Bringing a page made at another centre into this centre: the page file is checked whole, becomes
// this centre's page (its own edition, by "PAGE IMPORT"/"Edition<code>", and the same page number, for
// the day it was sent for), is stamped for it (its page record and page number box; everything else
// kept), written into the server page location and the page location, and registered as a page
// opened here would be (its import row names the file, the daily page names it), so that Open Page
// opens it. A page held here (opened by anyone at this centre) is never written over: the page's
// lock row is held while the files are written, so that nobody takes the page half-written, and the
// row that asked for the page is taken first, so that two runs never bring one row in twice.
#ifndef FOLIOSET_COMPANIONS_IMPORT_PAGE_IMPORT_H_
#define FOLIOSET_COMPANIONS_IMPORT_PAGE_IMPORT_H_

#include <functional>
#include <string>

#include "companions/import/page_check.h"

namespace folio::import {

// Where a page stands after one try.
enum class Outcome {
  kImported,     // written and registered
  kAlreadyHere,  // the copy mode's page exists at this centre already: nothing written
  kHeld,         // held here: nothing written
  kWaiting,      // the page file has not arrived: nothing written
  kRefused,      // damaged or hostile: nothing written
  kFailed,       // this centre cannot take it now (no such edition or page, database, disk)
};

// What recording the page beside its rows came to: done, found done by another run meanwhile (the
// unit is left undone), or failed.
enum class RowClaim { kClaimed, kTaken, kError };

// One page to bring in.
struct PageSource {
  std::string file;       // the page file (a Windows path made with PathUnder; empty: its name was unsafe)
  std::string name;       // the name the row gives, for messages
  ExpectedPage expected;  // the page the row says it is (empty fields: taken from the page record)
  std::string workDate;   // yyyy-mm-dd: the day it was sent for; empty: the record's date folder
  bool replace = true;    // false: only when this centre has no page there yet (copy mode)
  // Takes the row that asked for the page, first in the page's unit of work (the queue row, marked
  // imported; undone with the unit when the page is not).
  std::function<RowClaim(void* connection)> alsoRecord;
};

struct ImportResult {
  Outcome outcome = Outcome::kFailed;
  std::string detail;   // the reason, the holder, or where the page went
  std::string logFile;  // the page log of the day (Windows path), for the caller's line
};

// This centre's edition for a sender's edition code: "PAGE IMPORT"/"Edition" + code, else the same.
std::string OwnEdition(const std::string& senderEdition);

// Brings one page in for the employee.
ImportResult ImportPage(const PageSource& source, const std::string& employee);

const char* OutcomeWord(Outcome outcome);

}  // namespace folio::import

#endif  // FOLIOSET_COMPANIONS_IMPORT_PAGE_IMPORT_H_
