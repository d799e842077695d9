// What the areas above pages do when a page has been opened or switched to. Pages sit below stories
// and ads, so they reach them only through these hooks, which the top layer installs at activation.
// An empty hook is skipped (tests that drive the pages area alone).
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_HOOKS_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_HOOKS_H_

#include <cstdint>
#include <functional>
#include <string>

namespace folio {

struct PageHooks {
  // Sets the page's stories' flow flags back ("N", then "Y"): after every open of a page.
  std::function<void()> resetFlowFlags;
  // The page pass's duplicate check: stores the page's texts (before the pass's save gives the page
  // back, so that a pass cut short there leaves no free page whose text is not on record), then asks
  // about them; true when passed.
  std::function<void()> storeCheckedText;
  std::function<bool()> checkDuplicates;
  // Deletes the duplicate-check rows of a page of the current edition; its check result of the day
  // then says "cancelled".
  std::function<void(uint32_t)> removeCheckedText;
  // Writes the page's line account file.
  std::function<void()> exportLineAccount;
  // Shows the story palette for the page just opened (reopened when it was open).
  std::function<void()> showStoryPalette;
  // Flows the ads of the ad dummy file at this path onto the page just opened (the previous flow's
  // ad boxes go first).
  std::function<void(const std::string& adDummyPath)> flowAds;
  // After a good save of the page in front has reached its server copy (the stories' continuations
  // in progress end).
  std::function<void()> pageSaved;
};

PageHooks& PageAreaHooks();

inline void RunPageHook(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_HOOKS_H_
