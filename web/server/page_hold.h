// The read-only rule of the browser workstation: a page this seat's workstation does not hold (given
// back, or taken by another workstation) takes no change from its browser. The page's lock row in the
// newsroom database decides, as it decides for the plug-in's saves: every command a browser sends that
// would change the page in front is refused with one message before it reaches the host. Looking,
// selecting, moving the content tool's caret, zooming and scrolling stay.
#ifndef FOLIOSET_WEB_SERVER_PAGE_HOLD_H_
#define FOLIOSET_WEB_SERVER_PAGE_HOLD_H_

#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <string>

#include "companions/overview/edition_overview.h"

namespace folio::web {

// The host's tools: the item tool moves boxes with the arrows, the content tool moves the caret.
inline constexpr int kItemTool = 0;

// Whether a command (already filtered) would change the page in front, `tool` being the host's tool.
// A story picked in the palette counts: the next click on the page flows it.
bool ChangesPage(const nlohmann::json& command, int tool);

// The one message a change is refused with on this page, read from its lock row, for the workstation
// `machine`; '' when the page may be changed here (held here).
std::string ReadOnlyReason(const companions::PageOverview& page, const std::string& machine);

// The same for the page in front, by its file's bare name: '' as well when the file is no page of
// the day's editions or the newsroom database cannot be read (the host's own checks then stand).
std::string ReadOnlyReasonOfFile(const std::string& file, const std::string& machine);

// A seat's check of the commands its browser sends. The lock row is read again for a command after
// one that may take or give back a page (a menu, a dialog's button, a message box's answer, a key, a
// save, a close, another page brought to the front) or after a few seconds; a run of typing reads it
// once.
class PageHoldGuard {
 public:
  // The refusal of `command` on the page in front (`file`, its bare name, '' for none) for the
  // workstation `machine` with the host's `tool`, or ''.
  std::string Check(const nlohmann::json& command, int tool, const std::string& file, const std::string& machine);

 private:
  std::mutex mutex_;
  bool known_ = false;
  std::string file_, reason_;
  std::chrono::steady_clock::time_point read_;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_PAGE_HOLD_H_
