// The story desk's work on the newsroom database: the day's stories, a story read and written as
// the rows and story file the plug-in reads (storyinfo, storyinfo2, approvedstory,
// storypageassignmentdetails, LocalStoryCheck), the hold of a story while it is edited, approval and
// page assignment. Every change is one unit of work (desk_unit.h) that also writes its line in
// desklog: who, on which workstation, when, what.
//
// A story's versions: a save writes the story's newest version, unless that version is approved
// already; then the save makes the next version (a draft again), so that what the pages flow is
// never changed under them. Approving a version moves the story's assignments that are not flown
// yet onto it. Texts in and out are code page 1252.
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_STORE_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_STORE_H_

#include <nlohmann/json.hpp>

#include <string>

#include "companions/overview/read_only_db.h"
#include "web/server/desk/desk_story.h"
#include "web/server/desk/desk_unit.h"

namespace folio::desk {

// Who works at the desk: the employee of the seat's log-in.
struct Employee {
  std::string code, group, name, machine;
  // Approving and assigning belongs to the desk's chiefs: the employee group "3", the group the
  // newsroom gives its page and template rights.
  bool mayApprove() const { return group == "3"; }
};

// The result of a change: what happened, in words for the user when it did not.
struct Outcome {
  UnitEnd end = UnitEnd::kFailed;
  std::string message;  // the refusal or failure
  nlohmann::json data;  // what the change answers (the story's code, version, revision)
  bool ok() const { return end == UnitEnd::kCommitted; }
};

// A hold older than this is taken over by the next editor who opens the story.
inline constexpr int kHoldMinutes = 15;

class DeskStore {
 public:
  explicit DeskStore(companions::NewsroomDb& db) : db_(db) {}

  // The employee of a log-in (the user part of the user code, or the employee code). False when none.
  bool FindEmployee(const std::string& login, Employee* who, std::string* error);

  // The stories of a work day (yyyy-mm-dd; 04:00 to 04:00) for an edition: those assigned in it and
  // those assigned nowhere yet, newest version each, with state, size, pictures and last change.
  bool ListStories(int edition, const std::string& day, nlohmann::json* rows, std::string* error);
  // One story (newest version) for the editor: the story, its state, revision and holder.
  bool LoadStory(const std::string& code, nlohmann::json* out, std::string* error);
  // The stories approved for a page on a work day, their sizes and the page's room (column-lines).
  bool PageStories(int edition, int page, const std::string& day, nlohmann::json* out, std::string* error);

  Outcome Hold(const Employee& who, const std::string& code);
  Outcome Release(const Employee& who, const std::string& code);
  // Writes the story (a new one when its code is empty). `revision` is the one the editor started
  // from: a save over a later one (another editor's) is refused and that change kept.
  Outcome Save(const Employee& who, Story story, int revision);
  Outcome Approve(const Employee& who, const std::string& code);
  // Assigns the story's approved version to a page of an edition (moved there when it was on another
  // page of the edition and is not flown); `similarTo`, when given, is the older story it replaces.
  Outcome Assign(const Employee& who, const std::string& code, int edition, int page, const std::string& priority,
                 const std::string& similarTo);
  Outcome Unassign(const Employee& who, const std::string& code, int edition);
  // Records a stored picture of the story with its caption, position (TOP, BOTTOM, LEFT, RIGHT,
  // CAPTION) and width in columns.
  Outcome AddPicture(const Employee& who, const std::string& code, const std::string& original,
                     const std::string& processed, double heightInches, double widthInches, int columns,
                     const std::string& position, const std::string& caption);

 private:
  Outcome Change(const Employee& who, const std::string& code, const char* action,
              const std::function<bool(std::string* refusal, nlohmann::json* data, std::string* detail)>& work);
  bool Query(const char* statement, const std::vector<std::string>& parameters, std::vector<companions::Row>* rows);
  bool Exec(const char* statement, const std::vector<std::string>& parameters);

  companions::NewsroomDb& db_;
  std::string lastError_;
};

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_STORE_H_
