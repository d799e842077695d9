// CreateProcessA and process handles.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "internal.h"
#include "platform/control.h"

extern char** environ;

namespace folio::platform {

namespace {

struct ProcessHandle {
  // Each handle is a heap object whose pointer is passed out as the HANDLE. The process and thread
  // handles are separate objects sharing one pid.
  pid_t pid;  // 0 when no Linux process stands behind it
  DWORD id;
};

struct ProcessState {
  // Guarded by mu. handles lets CloseHandle refuse pointers it never gave out. nextFakeId gives
  // ids to programs that were found but not run.
  std::mutex mu;
  ProcessSink sink;
  std::set<ProcessHandle*> handles;
  std::vector<pid_t> children;  // started and not yet reaped
  DWORD nextFakeId = 0x10000;
};

ProcessState& Processes() {
  static auto* state = new ProcessState;
  return *state;
}

// Collects children that have ended, so none lingers as a zombie.
void ReapLocked(ProcessState& p) {
  std::vector<pid_t> running;
  for (pid_t pid : p.children) {
    int status;
    // With WNOHANG only a child still running (result 0) is kept; a reaped child, or any error,
    // drops the pid.
    if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
  }
  p.children.swap(running);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsRegularFile(const std::string& linuxPath) {
  struct stat st;
  return stat(linuxPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The Windows path of the program as found, its Linux path, or nothing.
struct Program {
  std::string windowsPath;
  std::string linuxPath;
};

// A ".exe" is added only when the last component has no dot: "notepad" becomes "notepad.exe",
// while "a.b" stays. The first candidate that maps to a regular file wins. "C:\" stands in for the
// current folder.
std::optional<Program> Locate(std::string name, bool addExe) {
  size_t sep = name.find_last_of("\\/:");
  std::string last = sep == std::string::npos ? name : name.substr(sep + 1);
  if (addExe && last.find('.') == std::string::npos) name += ".exe";
  std::vector<std::string> candidates;
  if (name.find_first_of("\\/:") == std::string::npos) {
    // A bare name: the current folder, then the system and Windows folders.
    for (const char* dir : {"C:\\", "C:\\WINDOWS\\system32\\", "C:\\WINDOWS\\"}) candidates.push_back(dir + name);
  } else {
    candidates.push_back(name);
  }
  for (const std::string& candidate : candidates) {
    auto mapped = internal::MapWindowsPath(candidate);
    if (mapped && IsRegularFile(*mapped)) return Program{candidate, *mapped};
  }
  return std::nullopt;
}

BOOL CreateProcessImpl(LPCSTR application, LPSTR commandLine, LPCSTR currentDirectory,
                       LPPROCESS_INFORMATION info) {
  // At least one of the two must be given; the command line falls back to the application name.
  if (application == nullptr && commandLine == nullptr) return internal::Fail(ERROR_INVALID_PARAMETER);
  std::string line = commandLine != nullptr ? commandLine : application;
  std::string named;  // the program as the caller named it
  std::optional<Program> program;
  if (application != nullptr) {
    named = application;
    program = Locate(named, /*addExe=*/false);
  } else {
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start < line.size() && line[start] == '"') {
      size_t close = line.find('"', start + 1);
      // An unclosed quote takes the rest of the line as the name.
      named = line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
      program = Locate(named, true);
    } else {
      // Unquoted: "c:\program files\x.exe a" tries "c:\program", then "c:\program files\x.exe", ... as
      // Windows does, stopping at the first that exists.
      size_t end = start;
      // Each pass widens the candidate to the next blank. named keeps the first candidate, so a
      // failure report names "c:\program" in the example above.
      do {
        end = line.find_first_of(" \t", end + 1);
        std::string candidate = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (named.empty()) named = candidate;
        if ((program = Locate(candidate, true))) {
          named = candidate;
          break;
        }
      } while (end != std::string::npos);
    }
  }

  ProcessState& p = Processes();
  // The sink is copied under the lock and called after it is released, so a sink may call back
  // into these functions.
  ProcessSink sink;
  {
    std::lock_guard lock(p.mu);
    sink = p.sink;
  }
  auto report = [&](bool started) {
    if (!sink) return;
    try {
      sink(named, line, started);
    } catch (...) {
    }
  };
  if (!program) {
    // A program that is not found is still reported to the sink, as not started.
    report(false);
    return internal::Fail(ERROR_FILE_NOT_FOUND);
  }

  pid_t pid = 0;
  // Only files Linux may execute are spawned. Otherwise no process runs, but the handles and a
  // fake id are still returned.
  if (access(program->linuxPath.c_str(), X_OK) == 0) {
    std::vector<std::string> args = SplitCommandLine(line);
    // A line of only blanks splits to nothing, so argv falls back to the program name.
    if (args.empty()) args.push_back(named);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::optional<std::string> dir;
    if (currentDirectory != nullptr) {
      dir = internal::MapWindowsPath(currentDirectory);
      if (!dir) {
        posix_spawn_file_actions_destroy(&actions);
        report(false);
        return internal::Fail(ERROR_DIRECTORY);
      }
      // posix_spawn_file_actions_addchdir_np is a glibc extension that changes the child's folder
      // before exec.
      posix_spawn_file_actions_addchdir_np(&actions, dir->c_str());
    }
    int rc = posix_spawn(&pid, program->linuxPath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A file Linux cannot run (ENOEXEC: a Windows program) counts as started, below.
    if (rc != 0) pid = 0;
  }

  {
    std::lock_guard lock(p.mu);
    ReapLocked(p);
    if (pid != 0) p.children.push_back(pid);
    // The thread id is always the process id plus one, for real and fake ids alike.
    DWORD id = pid != 0 ? static_cast<DWORD>(pid) : p.nextFakeId++;
    if (info != nullptr) {
      auto* process = new ProcessHandle{pid, id};
      auto* thread = new ProcessHandle{pid, id + 1};
      p.handles.insert(process);
      p.handles.insert(thread);
      info->hProcess = process;
      info->hThread = thread;
      info->dwProcessId = id;
      info->dwThreadId = id + 1;
    }
  }
  report(true);
  return TRUE;
}

}  // namespace

// The program name follows simpler rules than the arguments: a quoted name ends at the next quote
// and backslashes stay. For the arguments, 2n backslashes before a quote give n backslashes and
// the quote toggles quoting; 2n+1 give n backslashes and a literal quote. So a\\\"b yields a\"b.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i >= line.size()) return args;
  // The program name.
  std::string first;
  if (line[i] == '"') {
    size_t close = line.find('"', i + 1);
    first = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    i = close == std::string::npos ? line.size() : close + 1;
  } else {
    while (i < line.size() && !IsBlank(line[i])) first += line[i++];
  }
  args.push_back(first);
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (line[i] == '\\') {
        size_t n = 0;
        while (i < line.size() && line[i] == '\\') {
          ++n;
          ++i;
        }
        if (i < line.size() && line[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(n, '\\');
        }
      } else if (line[i] == '"') {
        // Inside quotes, a doubled quote gives one literal quote and quoting continues.
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg += '"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        arg += line[i++];
      }
    }
    args.push_back(arg);
  }
  return args;
}

namespace internal {
void ResetProcesses() {
  ProcessState& p = Processes();
  std::lock_guard lock(p.mu);
  // Live handles and unreaped running children are kept across a reset.
  p.sink = nullptr;
  ReapLocked(p);
}
}  // namespace internal

void SetProcessSink(ProcessSink sink) {
  ProcessState& p = Processes();
  std::lock_guard lock(p.mu);
  p.sink = std::move(sink);
}

}  // namespace folio::platform

extern "C" {

FOLIOWIN_API BOOL WINAPI CreateProcessA(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                                        LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCSTR currentDirectory,
                                        LPSTARTUPINFOA, LPPROCESS_INFORMATION processInformation) {
  try {
    return folio::platform::CreateProcessImpl(application, commandLine, currentDirectory, processInformation);
  } catch (...) {
    return folio::platform::internal::Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI CloseHandle(HANDLE handle) {
  auto& p = folio::platform::Processes();
  std::lock_guard lock(p.mu);
  auto* h = static_cast<folio::platform::ProcessHandle*>(handle);
  // erase returns 0 for a pointer not in the set, so only handles made by CreateProcessA are
  // deleted here.
  if (p.handles.erase(h) == 0) return folio::platform::internal::Fail(ERROR_INVALID_HANDLE);
  delete h;
  // Closing a handle also collects children that have ended.
  folio::platform::ReapLocked(p);
  return TRUE;
}

}  // extern "C"
