/*
 * Carries out the shared tool frame on top of the host services. A scope object sets the tool mode
 * to 0 while it lives, and a move-only Record owns a host box record and releases it. A group is
 * walked into its tagged leaves with MembersOf; FindMember looks up one of them, Boxes turns them
 * back into handles and Regroup groups them again. Settings are read as numbers or as colours.
 */
#include "plugin/tools/tool_frame.h"

#include <cstdlib>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"

namespace folio::tools {

ToolModeScope::ToolModeScope() : saved_(Host().GetToolMode()) { Host().SetToolMode(0); }

ToolModeScope::~ToolModeScope() { Host().SetToolMode(saved_); }

bool OnFirstPage(BoxHandle box, const char* title) {
  // Starts at 1, so a box whose page the host does not write passes the test.
  int16_t page = 1;
  Host().GetBoxPage(box, 1, &page);
  if (page <= 1) return true;
  ShowMessage(kNotOnFirstPage, title);
  return false;
}

BoxHandle FlattenSelection() {
  BoxHandle box = Host().GetCurrentBox();
  if (box == 0) return 0;
  if (Host().IsGroupMember(box)) Host().Ungroup();
  RegroupFlat(Host().GetCurrentBox());
  // Read again rather than reusing box, because ungrouping and flattening can change what is
  // selected.
  return Host().GetCurrentBox();
}

Record Record::Of(BoxHandle box) { return Record(Host().GetBoxRecord(0, box, 0)); }

Record Record::New(int32_t shape, int32_t content) { return Record(Host().NewBoxRecord(shape, content, 0)); }

Record& Record::operator=(Record&& other) noexcept {
  // The self-move check keeps the record from being released and then kept as a dangling pointer.
  if (this != &other) {
    if (record_ != nullptr) Host().ReleaseBoxRecord(record_, 1);
    record_ = other.record_;
    other.record_ = nullptr;
  }
  return *this;
}

Record::~Record() {
  if (record_ != nullptr) Host().ReleaseBoxRecord(record_, 1);
}

bool Record::ApplyTo(BoxHandle box) const {
  return record_ != nullptr && Host().ApplyBoxRecord(record_, box, 0, 1) != 0;
}

std::vector<Member> MembersOf(BoxHandle box) {
  std::vector<Member> members;
  // Groups are expanded at the front of the queue, so leaves come out in group order. For example,
  // G{A, H{B, C}, D} gives [A,H,D], then A, then [B,C,D], so the order is A, B, C, D.
  std::vector<BoxHandle> pending = {box};
  while (!pending.empty()) {
    BoxHandle b = pending.front();
    pending.erase(pending.begin());
    // Null handles from the host are skipped rather than reported as members.
    if (b == 0) continue;
    if (Host().IsBoxGrouped(b)) {
      // The first call, with no buffer, only counts the members; a count of 0 or less gives no
      // members.
      int32_t count = Host().GetGroupMembers(b, nullptr, 0);
      std::vector<BoxHandle> inner(static_cast<size_t>(count > 0 ? count : 0));
      if (!inner.empty()) Host().GetGroupMembers(b, inner.data(), count);
      pending.insert(pending.begin(), inner.begin(), inner.end());
      continue;
    }
    Member m;
    m.box = b;
    ReadAnyBoxTag(b, &m.tag);
    members.push_back(m);
  }
  return members;
}

const Member* FindMember(const std::vector<Member>& members, const char* element) {
  for (const Member& m : members) {
    if (m.Is(element)) return &m;
  }
  return nullptr;
}

std::vector<BoxHandle> Boxes(const std::vector<Member>& members) {
  std::vector<BoxHandle> boxes;
  for (const Member& m : members) boxes.push_back(m.box);
  return boxes;
}

BoxHandle Regroup(const std::vector<BoxHandle>& boxes) {
  if (boxes.empty()) return 0;
  // One box is only selected, not grouped, since the host makes no group of a single box.
  if (boxes.size() == 1) {
    Host().SelectBox(boxes.front());
    return boxes.front();
  }
  return Host().GroupBoxes(boxes.data(), static_cast<int32_t>(boxes.size()));
}

namespace {

// The text is a number when the conversion reads at least one digit of it.
bool ParseNumber(const std::string& text, double* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  *value = std::strtod(begin, &end);
  // The text "12pt" reads as 12; "abc" reads as nothing and falls back to the default.
  return end != begin;
}

}  // namespace

double SettingNumber(const settings::SettingKey& key) {
  double value = 0;
  if (ParseNumber(settings::Read(key), &value)) return value;
  return settings::ToNumber(key.defaultValue);
}

// Truncates toward zero, so 2.9 becomes 2.
int SettingInteger(const settings::SettingKey& key) { return static_cast<int>(SettingNumber(key)); }

std::string ColourSetting(const settings::SettingKey& colour, const settings::SettingKey& blackAndWhite) {
  return settings::Read(State().opened.colourPage ? colour : blackAndWhite);
}

int32_t KnownColour(const std::string& name) {
  int32_t id = Host().FindColour(0, name.c_str(), 1);
  // Any id of 0 or less is answered as 0.
  return id > 0 ? id : 0;
}

bool ApplyStyleSheetByName(BoxHandle box, const std::string& name) {
  int32_t id = 0;
  if (!Host().FindStyleSheet(name.c_str(), &id)) return false;
  // Every character is selected, because ApplyStyleSheet acts on the selected paragraphs.
  Host().SetTextSelection(box, 0, Host().GetTextLength(box));
  Host().ApplyStyleSheet(box, 0, 1);
  Host().ApplyStyleSheet(box, id, 1);
  return true;
}

}  // namespace folio::tools
