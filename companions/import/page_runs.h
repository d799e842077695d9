// One run of each mode over what waits for this centre, and the lists a desk asks for.
//   import: the transfer queue rows for this centre ("Database Connection"/"CENTERCODE"), the page
//           files in the transfer folder ("TEMPLATE LOCATION"/"cfopath" + "\" + day + "\" + name);
//           each row is marked with what came of it (import_statements.h).
//   copy:   the pages other centres uploaded in the paper day (inside "COPY PAGE SETTINGS"/
//           "CenterPageLocation"), each copied only where this centre has not made that page yet.
#ifndef FOLIOSET_COMPANIONS_IMPORT_PAGE_RUNS_H_
#define FOLIOSET_COMPANIONS_IMPORT_PAGE_RUNS_H_

#include <functional>
#include <string>

#include "companions/common/desk_log.h"
#include "companions/import/page_import.h"

namespace folio::import {

struct RunCounts {
  int counts[6] = {};  // by Outcome
  void Add(Outcome outcome) { ++counts[static_cast<int>(outcome)]; }
  int Of(Outcome outcome) const { return counts[static_cast<int>(outcome)]; }
  int Total() const;
  // "2 imported, 1 held here" (the outcomes that happened), or "nothing waits".
  std::string Summary() const;
  // Something was refused or could not be done.
  bool Faulty() const { return Of(Outcome::kRefused) + Of(Outcome::kFailed) > 0; }
};

// Asked before each page of a run: true when the program is asked to stop (the run then ends before
// that page, leaving it for the next run).
using StopAsked = std::function<bool()>;

// This centre's codes ("Database Connection"/"CENTERCODE"); empty when the setting names none.
std::string CentreCodes();

// The queue rows for this centre, every state, one line each. False when the queue cannot be read.
bool ListQueue(companion::DeskLog& log);
RunCounts ImportQueue(const std::string& employee, companion::DeskLog& log, const StopAsked& stop = {});

// The pages uploaded by other centres in the paper day, one line each.
bool ListUploads(companion::DeskLog& log);
RunCounts CopyUploads(const std::string& employee, companion::DeskLog& log, const StopAsked& stop = {});

}  // namespace folio::import

#endif  // FOLIOSET_COMPANIONS_IMPORT_PAGE_RUNS_H_
