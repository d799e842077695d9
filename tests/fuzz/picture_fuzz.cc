// libFuzzer target for picture files (PNG, JPEG, TIFF): any file is decoded or refused with a message,
// whole and reduced, never a crash; a decoded picture has the size its reduction gives.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/pictures/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace folio::host::pictures;
  static const std::string path = "/tmp/picture_fuzz." + std::to_string(getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  // Decoding costs time with the file's pixels whatever the reduction; past a few million of them the
  // header alone is read, so that each run stays short (large pictures are the unit tests' part).
  std::string error;
  auto header = LoadPictureFile(path, &error, 0);
  if (!header) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (static_cast<int64_t>(header->fileWidth) * header->fileHeight > 4'000'000) return 0;
  for (int32_t reduction : {1, 3}) {
    auto image = LoadPictureFile(path, &error, reduction);
    if (!image) {
      if (error.empty()) std::abort();
      continue;
    }
    if (image->width != (image->fileWidth + reduction - 1) / reduction ||
        image->height != (image->fileHeight + reduction - 1) / reduction)
      std::abort();
  }
  return 0;
}
