// Dialog and palette templates of a plug-in module.
//
// A plug-in carries its dialogs as data: the module exports the character array `plugin_resources`, one
// JSON document {"dialogs": [ ... ]} with one object per dialog or palette (the files of
// plugin/resources/dialogs, joined at build time). The host reads the array with dlsym, parses it here
// and builds each dialog from its template when the plug-in opens it under PluginBaseId + slot.
//
// Texts are UTF-8 in the document and are handed to the rest of the host as Windows code page 1252
// bytes, the character set the plug-in works in.
#ifndef FOLIOSET_HOST_UI_DIALOG_TEMPLATE_H_
#define FOLIOSET_HOST_UI_DIALOG_TEMPLATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/host_abi.h"

namespace folio::host {

// One control. Positions and sizes are in dialog units, relative to the dialog's client area.
struct DialogItemTemplate {
  int32_t id = 0;
  std::string name;  // the item's own part of its name, "user" of "login.user"; empty: no name
  std::string type;  // static, edit, password, multiline, button, check, radio, list, combo, group,
                     // progress, tab
  std::string text;  // caption, button text or initial text (cp1252)
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool isDefault = false;  // the default button (Enter)
  bool enabled = true;
  bool checked = false;  // check boxes and radio buttons
  bool visible = true;   // false: built hidden; the plug-in never shows it
  bool multiple = false;  // lists: several rows can be selected at once, each click toggles one
  std::vector<std::string> rows;     // fixed initial entries of a list or combo
  std::vector<std::string> columns;  // column headings of a multi-column list
  std::vector<int32_t> pages;        // tab control: resources of the dialogs shown as its pages
};

struct DialogTemplate {
  int32_t resource = 0;
  std::optional<int32_t> slot;  // N of PluginBaseId + N; empty for dialogs shown only inside another
  std::string name, title;      // name: what scripts and front ends call the dialog ("login")
  int32_t width = 0, height = 0;
  bool modal = false, palette = false;
  std::vector<DialogItemTemplate> items;

  // The item with this id, or null.
  const DialogItemTemplate* item(int32_t id) const;
  // The item whose own name this is ("user" in the login dialog), or null.
  const DialogItemTemplate* itemNamed(std::string_view name) const;
  // An item's whole name, "dialog.item" ("login.user"); empty for an item without a name.
  std::string itemName(const DialogItemTemplate& item) const;
};

// The number of ids the host reserves for a plug-in; a slot lies below it.
inline constexpr int32_t kPluginIdCount = FOLIO_RESERVED_IDS;

// Parses the module's resource document; false with a message naming the dialog and the fault.
// On failure *out is left empty.
bool ParseDialogTemplates(std::string_view json, std::vector<DialogTemplate>* out, std::string* error);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_UI_DIALOG_TEMPLATE_H_
