// The column grid and the column change.
#ifndef FOLIOSET_PLUGIN_TOOLS_COLUMN_CHANGE_H_
#define FOLIOSET_PLUGIN_TOOLS_COLUMN_CHANGE_H_

#include <cstdint>
#include <string>

#include "plugin/settings/settings_table.h"

namespace folio::tools {

// Width of a story N columns wide (N may be 1.5): (N × column width + (N − 1) × gutter) inches, as
// 16.16 points truncated toward zero.
int32_t ColumnsWidth(double columns, double columnWidthInches, double gutterWidthInches);
// The same on the grid read at start-up ("PAGE SETTINGS").
int32_t GridWidth(double columns);

// The "HEADLINE STYLESHEETS" key for a story N columns wide: "One And Half Column" within 0.1 of 1.5,
// otherwise by the whole part of N ("Single", "Double", "Triple", "Four Column" for 4 and more).
const settings::SettingKey& HeadlineStyleKey(double columns);

// Changes the selected story group or box to N columns; checkCabinet refuses a group holding a
// cabinet picture. Returns 1 when something was changed.
int32_t ChangeColumns(double columns, bool checkCabinet);

}  // namespace folio::tools

#endif  // FOLIOSET_PLUGIN_TOOLS_COLUMN_CHANGE_H_
