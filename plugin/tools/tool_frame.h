// What the layout tools share: the frame every tool runs in (tool mode, the page-1 test, the
// flattened selection), box records that release themselves, the members of a story group with their
// tags, and the settings values the tools read.
#ifndef FOLIOSET_PLUGIN_TOOLS_TOOL_FRAME_H_
#define FOLIOSET_PLUGIN_TOOLS_TOOL_FRAME_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/settings/settings_table.h"
#include "sdk/host_services.h"

namespace folio::tools {

inline constexpr const char* kNotOnFirstPage =
    "Selected Box is not Placed On Page-1. Place It on Page-1 and Then Apply Operation.";

// Saves the host's tool mode and sets 0 (before selecting, creating or deleting boxes); puts the
// saved mode back when it goes.
class ToolModeScope {
 public:
  ToolModeScope();
  ~ToolModeScope();
  ToolModeScope(const ToolModeScope&) = delete;
  ToolModeScope& operator=(const ToolModeScope&) = delete;

 private:
  int32_t saved_;
};

// True when the box lies on the first page; otherwise shows the page message under the title.
bool OnFirstPage(BoxHandle box, const char* title);

// The selection made one flat group: a group holding the selected box is dissolved, the selected box
// (or group) is flattened into one group of its leaves. Answers the selected box afterwards (0: none).
BoxHandle FlattenSelection();

// A host box record, released when it goes. Empty when the host has none to give.
class Record {
 public:
  static Record Of(BoxHandle box);  // GetBoxRecord
  static Record New(int32_t shape, int32_t content);
  Record() = default;
  Record(Record&& other) noexcept : record_(other.record_) { other.record_ = nullptr; }
  Record& operator=(Record&& other) noexcept;
  ~Record();
  explicit operator bool() const { return record_ != nullptr; }
  FolioBoxRecord* operator->() const { return record_; }
  FolioBoxRecord* get() const { return record_; }
  bool ApplyTo(BoxHandle box) const;  // ApplyBoxRecord; true when accepted

 private:
  explicit Record(FolioBoxRecord* record) : record_(record) {}
  FolioBoxRecord* record_ = nullptr;
};

// A leaf of a story group and its tag (content first, then the box; empty element when untagged).
struct Member {
  BoxHandle box = 0;
  BoxTag tag;
  bool Is(const char* element) const { return SameName(tag.element, element); }
};
std::vector<Member> MembersOf(BoxHandle box);  // the leaves of a group, or the box itself
const Member* FindMember(const std::vector<Member>& members, const char* element);
// Dissolves the group of members (all its levels) and groups them again; selects the new group (or
// the one box). Answers it.
BoxHandle Regroup(const std::vector<BoxHandle>& boxes);
std::vector<BoxHandle> Boxes(const std::vector<Member>& members);

// Settings values as numbers. A value that is not a number reads as the key's default.
double SettingNumber(const settings::SettingKey& key);
int SettingInteger(const settings::SettingKey& key);
// The colour key on a colour page, its "(B&W)" key otherwise.
std::string ColourSetting(const settings::SettingKey& colour, const settings::SettingKey& blackAndWhite);
// A colour id the host knows, or 0 (names the host does not have, "None").
int32_t KnownColour(const std::string& name);

// Applies a style sheet by name to the whole text of a box: first no style, then the sheet. False
// when the host has no such sheet (the text is left as it was).
bool ApplyStyleSheetByName(BoxHandle box, const std::string& name);

}  // namespace folio::tools

#endif  // FOLIOSET_PLUGIN_TOOLS_TOOL_FRAME_H_
