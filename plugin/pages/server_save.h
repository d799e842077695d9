// Saving the page in front on the server: the page file is copied from the local page location to
// the server's dated folder (whole or not at all: the copy is written beside the target and renamed
// over it), and every few saves the page images are made and the page-image program started.
//
// Every operation works on the front document only when it is the current page (its page record)
// and lies in the page location. A copy that fails is always reported ("Save Fail Alert"): the
// server copy is what every other workstation opens, so the user must know it is not there.
//
// The server copy belongs to the workstation that holds the page. Every copy asks the page's lock
// row first, at the moment of the copy: a workstation that has given the page back (or lost it to a
// take-over) keeps its saves on its own disk and says so once, and never writes over the copy of the
// workstation that holds the page now. A page whose copy failed stays held: giving it back would let
// the next workstation open the server's older copy without the work.
#ifndef FOLIOSET_PLUGIN_PAGES_SERVER_SAVE_H_
#define FOLIOSET_PLUGIN_PAGES_SERVER_SAVE_H_

#include <cstdint>
#include <string>

#include "plugin/pages/page_ref.h"
#include "plugin/pages/server_paths.h"

namespace folio {

// The save-page command: copy to the server, then the page images when due. Nothing with
// "RELEASEXNT" = "Y".
void SavePageToServer();
// The host saved the front document (result > 0): copy it to the server, give the page back when the
// copy is there (not after the plug-in's own saves, see working_save.h), log the save, then the page
// images when due.
void AfterHostSave(int32_t result);
// The page-image timer: the page images when due.
void PageImageTick();
// The two 8-bit bitmaps of page 1 (scales 0.1 and 1.5) in the page-image folder. True when both
// were written.
bool MakePageImages();

// The page file's paths in the page locations, for the current page's date folder.
PageFilePaths PagePathsFor(const std::string& name);

// Copies a page file over its server copy, making the server date folder first. On failure shows
// why and returns false; the server copy is then as it was.
bool CopyPageToServer(const std::string& source, const std::string& target, const std::string& serverFolder);
// Copies the front document's file over its server copy in the date folder its page record names,
// overwriting. Only for the current page in the page location while this workstation holds it;
// false (after a message) otherwise.
bool CopyFrontPageToServer();

enum class ServerCopy {
  kCopied,   // the server copy is the page file now (also: the page file is the server copy itself)
  kNotHeld,  // this workstation does not hold the page (or the database could not say): nothing copied
  kFailed,   // the copy failed (a message said so); the server copy is as it was
};
// The one way a page file reaches its server copy: only while this workstation holds `ref` by its
// lock row; otherwise the user is told once for the page (until it is opened again) that the work is
// kept on this workstation.
ServerCopy CopyHeldPageToServer(const PageRef& ref, const std::string& source, const PageFilePaths& paths);

// The host is closing the front document (and every document as it ends): a page this workstation
// holds goes to the server and is given back; after a failed copy it stays held. A page that closes
// with changes its save could not write (`unsaved`) is neither copied nor given back: it stays held,
// without a sign of life, so that its holder opens it again or a take-over decides, and the user is
// told so.
void GiveBackOnClose(bool unsaved);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_SERVER_SAVE_H_
