#include "web/server/page_hold.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <string_view>

#include "companions/common/workstation_settings.h"
#include "companions/overview/page_of_file.h"

namespace folio::web {

namespace {

using Json = nlohmann::json;

// Commands that change the page whatever they name.
constexpr std::array<std::string_view, 12> kEdits = {"drag", "move", "resize-from", "resize", "type", "paragraph",
                                                      "undo", "redo", "save-held", "save", "drop-story", "paste-text"};
// Menu items that change no page (their leaf text as the plug-in builds it).
constexpr std::array<std::string_view, 12> kViewMenus = {
    "Open &Page", "&Open Story Palette", "&Import Page", "P&rint Document", "Scriba", "Page Transfer",
    "&Copy Center Page", "&Copy Page", "&Page Release", "&Center Desk Page Release", "&Save", "&Modify"};
// Keys that change the page in any tool: deleting, typing breaks.
constexpr std::array<std::string_view, 4> kEditKeys = {"Delete", "Backspace", "Enter", "Tab"};
constexpr std::array<std::string_view, 4> kArrows = {"Left", "Right", "Up", "Down"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& set, std::string_view word) {
  return std::find(set.begin(), set.end(), word) != set.end();
}

std::string Text(const Json& command, const char* field) {
  auto it = command.find(field);
  return it != command.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A key as the host reads it: "Ctrl+Shift+Left" -> the key "Left" and its modifiers.
bool ChangingKey(const std::string& key, int tool) {
  const size_t plus = key.rfind('+');
  const std::string_view name = plus == std::string::npos ? std::string_view(key) : std::string_view(key).substr(plus + 1);
  if (OneOf(kEditKeys, name)) return true;
  if (!OneOf(kArrows, name)) return false;
  // The item tool's arrows nudge the selection (Shift: its colour schemes); Ctrl+arrows switch pages.
  const std::string mods = plus == std::string::npos ? std::string() : key.substr(0, plus + 1);
  return tool == kItemTool && mods.find("Ctrl+") == std::string::npos;
}

// A pick in a story list of the palette: the next click on the page flows the story picked (and in
// locate mode a pick may reset the story's mark). The list by its name or its number, 11.
bool PicksStory(const Json& command) {
  const Json* item = nullptr;
  if (auto it = command.find("item"); it != command.end()) {
    item = &*it;
  } else if (auto args = command.find("args"); args != command.end() && args->is_array() && !args->empty()) {
    item = &(*args)[0];
  }
  if (item == nullptr) return false;
  if (item->is_number_integer()) return item->get<long long>() == 11;
  if (!item->is_string()) return false;
  std::string name = item->get<std::string>();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view kList = "stories";
  return name == "11" || (name.size() >= kList.size() && name.compare(name.size() - kList.size(), kList.size(), kList) == 0);
}

}  // namespace

bool ChangesPage(const Json& command, int tool) {
  const std::string cmd = Text(command, "cmd");
  if (OneOf(kEdits, cmd)) return true;
  if (cmd == "pick" || cmd == "dpick") return PicksStory(command);
  if (cmd == "key") return ChangingKey(Text(command, "key"), tool);
  if (cmd == "menu") {
    const std::string path = Text(command, "path");
    const size_t slash = path.rfind('/');
    return !OneOf(kViewMenus, slash == std::string::npos ? std::string_view(path)
                                                          : std::string_view(path).substr(slash + 1));
  }
  return false;
}

std::string ReadOnlyReason(const companions::PageOverview& page, const std::string& machine) {
  if (page.holder.empty())
    return std::string("Read-only: this page was ") +
           (companions::PageStateOf(page) == "passed" ? "passed and given back" : "given back") +
           ". Your change was not made; open it again with Open Page to work on it.";
  if (!page.holderMachine.empty() && strcasecmp(page.holderMachine.c_str(), machine.c_str()) == 0) return "";
  const std::string who = page.holderName.empty() ? page.holder : page.holderName;
  // The time of the server's stamp "yyyy-mm-dd hh:mm[:ss]".
  const std::string since = page.heldSince.size() > 11 ? " since " + page.heldSince.substr(11) : "";
  return "Read-only: this page is held by " + who + " on " +
         (page.holderMachine.empty() ? "another machine" : page.holderMachine) + since +
         ". Your change was not made.";
}

std::string ReadOnlyReasonOfFile(const std::string& file, const std::string& machine) {
  if (file.empty()) return "";
  companions::EditionOverview edition;
  companions::PageOverview page;
  std::string error;
  if (companions::FindPageOfFile(companion::DatabaseLoginFromSettings(), file, "", &edition, &page, &error) !=
      companions::PageLookup::kFound)
    return "";
  return ReadOnlyReason(page, machine);
}

std::string PageHoldGuard::Check(const Json& command, int tool, const std::string& file, const std::string& machine) {
  constexpr std::array<std::string_view, 9> kMayTakeOrGiveBack = {"menu", "press", "dpick", "answer", "key",
                                                                    "save", "save-held", "close", "front"};
  constexpr auto kFresh = std::chrono::seconds(2);
  const std::string cmd = Text(command, "cmd");
  std::lock_guard<std::mutex> lock(mutex_);
  std::string reason;
  if (ChangesPage(command, tool)) {
    const auto now = std::chrono::steady_clock::now();
    if (!known_ || file != file_ || now - read_ > kFresh) {
      reason_ = ReadOnlyReasonOfFile(file, machine);
      file_ = file, read_ = now, known_ = true;
    }
    reason = reason_;
  }
  if (OneOf(kMayTakeOrGiveBack, cmd)) known_ = false;
  return reason;
}

}  // namespace folio::web
