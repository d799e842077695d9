// A connection to the newsroom database through ODBC, for programs beside the plug-in (the browser
// workstation's server, the companion programs): read-only for the overviews, read-write for the
// story desk, whose changes run as units of work. Statements take their values as bound parameters;
// every column comes back as text.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_READ_ONLY_DB_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_READ_ONLY_DB_H_

#include <string>
#include <vector>

#include "companions/common/workstation_settings.h"

namespace folio::companions {

using Row = std::vector<std::string>;  // a NULL column is ""

class NewsroomDb {
 public:
  NewsroomDb() = default;
  ~NewsroomDb();
  NewsroomDb(const NewsroomDb&) = delete;
  NewsroomDb& operator=(const NewsroomDb&) = delete;

  // Connects; with readOnly the session is made read-only. False with the driver's message.
  bool Open(const companion::DatabaseLogin& login, bool readOnly, std::string* error);
  // Runs a statement with its parameters (text, bound in order) and reads every row. False with the
  // driver's message; lastState()/lastNativeCode() then name the failure (a deadlock: 40001/1213).
  bool Query(const char* statement, const std::vector<std::string>& parameters, std::vector<Row>* rows,
             std::string* error);
  // Units of work: auto-commit off until Commit or Rollback. Commit false with the driver's message.
  bool Begin(std::string* error);
  bool Commit(std::string* error);
  void Rollback();

  const std::string& lastState() const { return lastState_; }
  int lastNativeCode() const { return lastNative_; }

 private:
  void* environment_ = nullptr;
  void* connection_ = nullptr;
  std::string lastState_;
  int lastNative_ = 0;
};

class ReadOnlyDb : public NewsroomDb {
 public:
  // Connects and makes the session read-only. False with the driver's message.
  bool Open(const companion::DatabaseLogin& login, std::string* error) {
    return NewsroomDb::Open(login, true, error);
  }
};

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_READ_ONLY_DB_H_
