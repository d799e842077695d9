// A story's picture from the desk: the uploaded file checked by reading it as a picture (JPEG, PNG or
// TIFF, by its first bytes, with the layout host's own picture reader), kept as it came, and a copy
// processed for print: scaled to the story's columns at the press's resolution and written as an
// 8-bit RGB TIFF with that resolution (libtiff, which the host reads pictures with), so that the flow
// sets it at the width the desk gave it. Both go to the server drive, where every workstation's flow
// finds them: "s:\Photos\CODE-ID.ext" and "s:\Photos\processed\CODE-ID.tif".
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_PICTURE_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_PICTURE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace folio::desk {

inline constexpr size_t kMaxPictureBytes = 40u << 20;  // an uploaded picture file
inline constexpr int kPrintDpi = 200;                   // the processed copy's resolution
inline constexpr const char* kPhotoFolder = "s:\\Photos";

struct StoredPicture {
  std::string original, processed;  // Windows paths on the server drive
  double widthInches = 0, heightInches = 0;
};

// Checks and stores a picture for a story set `columns` wide (the story's column width and gutter
// in inches). False with a message for the user (not a picture, too large, cannot be written);
// nothing is left on the drive then.
bool StorePicture(std::string_view bytes, const std::string& code, int columns, double columnWidth, double gutter,
                  StoredPicture* stored, std::string* error);

// Removes what StorePicture wrote (the database refused the picture's rows).
void RemovePicture(const StoredPicture& stored);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_PICTURE_H_
