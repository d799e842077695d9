// Saving the page in front on the server: the page file is copied from the local page location to
// the server's dated folder (whole or not at all: the copy is written beside the target and renamed
// over it), and every few saves the page images are made and the page-image program started.
//
// Every operation works on the front document only when it is the current page (its page record)
// and lies in the page location. A copy that fails is always reported ("Save Fail Alert"): the
// server copy is what every other workstation opens, so the user must know it is not there.
#ifndef FOLIOSET_PLUGIN_PAGES_SERVER_SAVE_H_
#define FOLIOSET_PLUGIN_PAGES_SERVER_SAVE_H_

#include <cstdint>
#include <string>

namespace folio {

// The save-page command: copy to the server, then the page images when due. Nothing with
// "RELEASEXNT" = "Y".
void SavePageToServer();
// The host saved the front document (result > 0): copy it to the server, give the page back (not
// after the plug-in's own saves, see working_save.h), log the save, then the page images when due.
void AfterHostSave(int32_t result);
// The page-image timer: the page images when due.
void PageImageTick();
// The two 8-bit bitmaps of page 1 (scales 0.1 and 1.5) in the page-image folder. True when both
// were written.
bool MakePageImages();

// Copies a page file over its server copy, making the server date folder first. On failure shows
// why and returns false; the server copy is then as it was.
bool CopyPageToServer(const std::string& source, const std::string& target, const std::string& serverFolder);
// Copies the front document's file over its server copy in the date folder its page record names,
// overwriting. Only for the current page in the page location; false (after a message when the copy
// failed) otherwise.
bool CopyFrontPageToServer();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_SERVER_SAVE_H_
