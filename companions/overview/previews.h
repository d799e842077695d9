// The web previews of the server's page copies: for each date folder of the server page location a
// folder of the same name in the previews location holds, per page file NAME.lyd, NAME.png (the page
// at screen size) and NAME-thumb.png (a thumbnail), and "previews.json", the record of what each
// preview was made from (size and time of the server copy) and what the page held. The page images
// program writes it; the browser workstation and the static overview read it.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_PREVIEWS_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_PREVIEWS_H_

#include <cstdint>
#include <map>
#include <string>

namespace folio::companions {

inline constexpr const char* kPreviewRecordFile = "previews.json";

struct PreviewRecord {
  int64_t sourceSize = 0;     // the server copy the preview was made from: bytes
  int64_t sourceMtimeNs = 0;  // and its modification time (ns since 1970)
  std::string screen, thumb;  // file names in the same folder
  int screenWidth = 0, screenHeight = 0, thumbWidth = 0, thumbHeight = 0;
  int64_t madeAt = 0;  // unix seconds
  int ads = 0;         // ad boxes on the page
  int textBoxes = 0;
};

// The records of one date folder, by page file name ("06122026-CTY-01.lyd").
using PreviewRecords = std::map<std::string, PreviewRecord>;

// Reads a folder's record (Linux path of the date folder). A missing file is an empty record; a
// damaged one is empty too, with *damaged set, so that every preview is made again.
PreviewRecords LoadPreviewRecords(const std::string& folder, bool* damaged = nullptr);
// The same from the file's text. An entry that is not an object or names preview files other than
// the page's own ("NAME.png", "NAME-thumb.png") is left out and counts as damage; a field of the
// wrong type reads as empty.
PreviewRecords ParsePreviewRecords(const std::string& text, bool* damaged = nullptr);
// Replaces the record of the day's folder `day` of the previews location (Linux path, taken as it
// is; the day's folder and the record are reached without following a link). False with the reason
// when it cannot.
bool SavePreviewRecords(const std::string& previewFolder, const std::string& day, const PreviewRecords& records,
                        std::string* error = nullptr);

// True for a name the system gives a day's page file: it ends in ".lyd" (any case) and is no copy
// kept beside a page, which carries the page's whole name before its own ending (the safety copy
// "NAME.lyd-100HH-MM-SS.lyd", an import's "NAME.lyd-100HH-MM-SS-2.lyd"); names beginning with "."
// (hidden files another system leaves on a share) are none either.
bool IsPageFileName(const std::string& name);

// The names the previews of a page file get: "NAME.png" and "NAME-thumb.png".
std::string ScreenPreviewName(const std::string& pageFile);
std::string ThumbPreviewName(const std::string& pageFile);

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_PREVIEWS_H_
