// The files an ad flow touches: the ad dummy file and the ad pictures in the image folder.
#ifndef FOLIOSET_PLUGIN_ADS_AD_FILES_H_
#define FOLIOSET_PLUGIN_ADS_AD_FILES_H_

#include <cstdint>
#include <string>

namespace folio {

bool FileExists(const std::string& windowsPath);
// The file's last-write time as the file system's 64-bit time, in two halves. False when missing.
bool FileWriteTime(const std::string& windowsPath, uint32_t* low, uint32_t* high);
// The first file of the folder named `name` or `name` + "." + anything, or "" when none.
std::string FindAdPicture(const std::string& folder, const std::string& name);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_AD_FILES_H_
