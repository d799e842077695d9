// Open plug-in dialogs and palettes, built from the plug-in's templates. Each keeps the state of its
// items (texts, checks, list rows and selection); the session script and the plug-in both act on it.
#ifndef FOLIOSET_HOST_UI_DIALOGS_H_
#define FOLIOSET_HOST_UI_DIALOGS_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/ui/dialog_template.h"

namespace folio::host {

struct DialogItemState {
  const DialogItemTemplate* tpl = nullptr;
  std::string text;
  bool enabled = true;
  bool checked = false;
  bool textSelected = false;
  std::vector<std::string> rows;
  std::map<int32_t, std::string> notes;  // row -> what is wrong with what it lists
  int32_t selected = -1;     // the row picked last; in a multiple-selection list its caret
  std::set<int32_t> marked;  // a multiple-selection list: every selected row

  bool multiple() const { return tpl != nullptr && tpl->multiple; }
  bool isSelected(int32_t row) const { return multiple() ? marked.count(row) > 0 : row == selected; }
  // The plug-in selects a row (-1: none); in a multiple-selection list the row is added to the
  // selection and -1 clears it.
  void select(int32_t row);
  // The user clicks a row: it becomes the selection, or in a multiple-selection list its selection
  // is turned over.
  void click(int32_t row);
  void clearRows();
};

struct DialogInstance {
  int32_t instance = 0;       // handle given to the plug-in
  int32_t registeredId = 0;   // PluginBaseId + slot: the id its handler is registered under
  int32_t parent = 0;         // a tab page: the instance of the dialog it is shown in
  const DialogTemplate* tpl = nullptr;
  bool modal = false;
  bool open = true;
  int32_t result = 0;
  int32_t periodMs = 0;
  int64_t nextPeriodicMs = 0;
  std::map<int32_t, DialogItemState> items;
  DialogItemState* item(int32_t id);
};

class Dialogs {
 public:
  void setTemplates(std::vector<DialogTemplate> templates) { templates_ = std::move(templates); }
  const std::vector<DialogTemplate>& templates() const { return templates_; }
  void setBaseId(int32_t base) { baseId_ = base; }
  int32_t baseId() const { return baseId_; }
  // The template registered under PluginBaseId + slot, or null.
  const DialogTemplate* templateFor(int32_t registeredId) const;
  const DialogTemplate* templateOfResource(int32_t resource) const;
  // Scripts and front ends give a dialog by its resource number or its name ("login"), and an item by
  // its id or its whole name ("login.user"). A number is taken as it is (*owner null); a name must be
  // one of the templates', and *owner is then the dialog it belongs to. False, with *why naming the
  // word, for a word that is neither.
  bool resourceOf(const std::string& word, int32_t* resource, std::string* why) const;
  bool itemOf(const std::string& word, int32_t* id, const DialogTemplate** owner, std::string* why) const;
  DialogInstance* create(int32_t registeredId, const DialogTemplate* tpl, bool modal);
  DialogInstance* find(int32_t instance);
  // The dialog a user would be typing into: the most recently opened one still open (a tab page
  // counts as part of the dialog it is shown in).
  DialogInstance* top();
  // The open tab pages shown in a dialog.
  std::vector<DialogInstance*> pagesOf(int32_t instance);
  std::vector<DialogInstance*> openDialogs();
  void markClosed(int32_t instance, int32_t result);
  // Lets go of the closed dialogs (their items and rows). Only when no closed dialog's caller is
  // still waiting for its result: between a session's commands, outside every modal dialog.
  void forgetClosed() { std::erase_if(instances_, [](const auto& d) { return !d->open; }); }
  size_t instanceCount() const { return instances_.size(); }

 private:
  std::vector<DialogTemplate> templates_;
  int32_t baseId_ = 0;
  std::vector<std::unique_ptr<DialogInstance>> instances_;
  int32_t nextInstance_ = 1;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_UI_DIALOGS_H_
