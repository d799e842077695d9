// Dialog and palette templates, kept by the plug-in as data and built into dialogs by the host.
#ifndef FOLIOSET_HOST_UI_DIALOG_TEMPLATE_H_
#define FOLIOSET_HOST_UI_DIALOG_TEMPLATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::host {

struct DialogItemTemplate {
  int32_t id = 0;
  std::string type;
  std::string text;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool isDefault = false;
  bool enabled = true;
  bool checked = false;
  std::vector<std::string> rows;
  std::vector<std::string> columns;
};

struct DialogTemplate {
  int32_t resource = 0;
  std::optional<int32_t> slot;
  std::string name, title;
  int32_t width = 0, height = 0;
  bool modal = false, palette = false;
  std::vector<DialogItemTemplate> items;
  const DialogItemTemplate* item(int32_t id) const;
};

// Parses the module's resource document; false with a message naming the dialog and the fault.
bool ParseDialogTemplates(std::string_view json, std::vector<DialogTemplate>* out, std::string* error);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_UI_DIALOG_TEMPLATE_H_
