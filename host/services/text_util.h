// Copying texts out to a caller's buffer, cut and zero-terminated.
#ifndef FOLIOSET_HOST_SERVICES_TEXT_UTIL_H_
#define FOLIOSET_HOST_SERVICES_TEXT_UTIL_H_

#include <cstdint>
#include <cstring>
#include <string>

namespace folio::host {

// Copies text into out[0..size), cut at size - 1 characters; returns the characters copied.
inline int32_t CopyOut(const std::string& text, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return 0;
  int32_t n = static_cast<int32_t>(text.size()) < size - 1 ? static_cast<int32_t>(text.size()) : size - 1;
  std::memcpy(out, text.data(), static_cast<size_t>(n));
  out[n] = '\0';
  return n;
}

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SERVICES_TEXT_UTIL_H_
