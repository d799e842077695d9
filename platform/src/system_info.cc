// Last error, system folders, workstation name.
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// Each thread has its own last error, so SetLastError on one thread never shows in GetLastError on
// another; a new thread starts at ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;

constexpr char kSystemDirectory[] = "C:\\WINDOWS\\system32";
constexpr char kWindowsDirectory[] = "C:\\WINDOWS";

// Shared by every thread; each read and write of machineName holds mu.
struct Identity {
  std::mutex mu;
  std::string machineName;
};

std::string HostName() {
  char name[256] = {};
  // One byte less than the buffer is passed, so the zeroed last byte still ends the string when a
  // long name is cut short.
  if (gethostname(name, sizeof name - 1) != 0) return "LOCALHOST";
  std::string host = name;
  // Only the part before the first dot is kept: "build7.example.org" becomes "build7". A name
  // starting with a dot leaves nothing, which falls back to "LOCALHOST".
  host = host.substr(0, host.find('.'));
  return host.empty() ? "LOCALHOST" : host;
}

Identity& Ident() {
  // Built once, on the first call, and never deleted, so the reference stays usable for the life
  // of the process.
  static Identity* identity = [] {
    auto* id = new Identity;
    id->machineName = HostName();
    return id;
  }();
  return *identity;
}

// The Windows rule for folder queries: the text and its length when it fits, else the size needed.
UINT CopyFolder(const char* folder, LPSTR buffer, UINT size) {
  UINT length = static_cast<UINT>(std::strlen(folder));
  // Example: "C:\\WINDOWS" has 10 characters, so a null buffer or a size of 10 writes nothing and
  // returns 11, while a size of 11 copies the 11 bytes with the terminator and returns 10.
  if (buffer == nullptr || size <= length) return length + 1;
  std::memcpy(buffer, folder, length + 1);
  return length;
}

}  // namespace

namespace internal {
void ResetSystemInfo() {
  Identity& id = Ident();
  std::lock_guard lock(id.mu);
  // Undoes any SetMachineName by going back to the host's own name.
  id.machineName = HostName();
}
}  // namespace internal

void SetMachineName(const std::string& name) {
  Identity& id = Ident();
  std::lock_guard lock(id.mu);
  id.machineName = name;
}

}  // namespace folio::platform

using folio::platform::CopyFolder;
using folio::platform::Ident;
using folio::platform::lastError;

extern "C" {

FOLIOWIN_API DWORD WINAPI GetLastError(void) { return lastError; }
FOLIOWIN_API void WINAPI SetLastError(DWORD error) { lastError = error; }

FOLIOWIN_API UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size) {
  return CopyFolder(folio::platform::kSystemDirectory, buffer, size);
}

FOLIOWIN_API UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  return CopyFolder(folio::platform::kWindowsDirectory, buffer, size);
}

FOLIOWIN_API BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size) {
  // A null size pointer fails with ERROR_INVALID_PARAMETER before the name is read.
  if (size == nullptr) return folio::platform::internal::Fail(ERROR_INVALID_PARAMETER);
  std::string name;
  {
    // The name is copied under the lock so that the copy into the caller's buffer happens without
    // holding mu.
    auto& id = Ident();
    std::lock_guard lock(id.mu);
    name = id.machineName;
  }
  // As in the folder queries, a short buffer gets the length plus the terminator in *size, while
  // success leaves the length without it.
  if (buffer == nullptr || *size <= name.size()) {
    *size = static_cast<DWORD>(name.size() + 1);
    return folio::platform::internal::Fail(ERROR_BUFFER_OVERFLOW);
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

}  // extern "C"
