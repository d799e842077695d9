// A read-only connection to the newsroom database through ODBC, for programs beside the plug-in
// (the browser workstation's server, the companion programs). Statements take their values as bound
// parameters; every column comes back as text.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_READ_ONLY_DB_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_READ_ONLY_DB_H_

#include <string>
#include <vector>

#include "companions/common/workstation_settings.h"

namespace folio::companions {

using Row = std::vector<std::string>;  // a NULL column is ""

class ReadOnlyDb {
 public:
  ReadOnlyDb() = default;
  ~ReadOnlyDb();
  ReadOnlyDb(const ReadOnlyDb&) = delete;
  ReadOnlyDb& operator=(const ReadOnlyDb&) = delete;

  // Connects and makes the session read-only. False with the driver's message.
  bool Open(const companion::DatabaseLogin& login, std::string* error);
  // Runs a statement with its parameters (text, bound in order) and reads every row. False with the
  // driver's message.
  bool Query(const char* statement, const std::vector<std::string>& parameters, std::vector<Row>* rows,
             std::string* error);

 private:
  void* environment_ = nullptr;
  void* connection_ = nullptr;
};

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_READ_ONLY_DB_H_
