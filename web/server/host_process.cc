/*
 * Runs one child over two pipes. Start spawns it in its own process group and starts a reader
 * thread, and Send writes lines under writeMutex_. ReadLoop hands each output line to onLine_,
 * reaps the child once the output closes, and reports through onEnd_. Stop closes the input,
 * escalates signals, then joins the reader. reapMutex_ guards reaped_ and status_, so the reader
 * and Stop both collect the exit status, and only once.
 */
#include "web/server/host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace folio::web {

HostProcess::~HostProcess() { Stop(0); }

bool HostProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                        LineHandler onLine, EndHandler onEnd, std::string* error) {
  int inPipe[2], outPipe[2];
  // O_CLOEXEC keeps stray pipe ends out of the child (dup2 onto 0 and 1 clears the flag), so once
  // the child exits no copy of the write end is left open and the reader sees end of file.
  if (pipe2(inPipe, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    close(inPipe[0]);
    close(inPipe[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);

  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  for (const std::string& extra : extraEnv) envText.push_back(extra);
  std::vector<char*> envp, args;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  // posix_spawn takes non-const char pointers, so the strings are copied; args and envp point into
  // argText and envText, which must outlive the call.
  std::vector<std::string> argText = argv;
  for (std::string& a : argText) args.push_back(a.data());
  args.push_back(nullptr);

  // The child gets a process group of its own, so that a Ctrl+C at the server's terminal reaches the
  // server, which then ends every seat in order (saving its pages) instead of killing them all at once.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  int rc = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent drops the child's ends; a parent copy of the output's write end would keep ReadLoop
  // from ever seeing end of file.
  close(inPipe[0]);
  close(outPipe[1]);
  if (rc != 0) {
    *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    close(inPipe[1]);
    close(outPipe[0]);
    pid_ = -1;
    return false;
  }
  in_ = inPipe[1];
  out_ = outPipe[0];
  onLine_ = std::move(onLine);
  onEnd_ = std::move(onEnd);
  reader_ = std::thread([this] { ReadLoop(); });
  return true;
}

bool HostProcess::Send(const std::string& line) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (in_ < 0) return false;
  std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(in_, text.data() + done, text.size() - done);
    // A signal retries, and a short write continues from done; 0 or another error returns false,
    // possibly after part of the line was written.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void HostProcess::ReadLoop() {
  std::string pending;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    // Complete lines go to onLine_ and a partial tail stays in pending: "a\nb" calls onLine_("a")
    // and keeps "b" for the next read.
    for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
      onLine_(pending.substr(start, nl - start));
    }
    pending.erase(0, start);
  }
  // The output closes when the host ends; it exits right after (or Stop ends it).
  while (!Reap(false)) usleep(5000);
  std::string how = "ended";
  if (WIFSIGNALED(status_)) {
    how = std::string("was killed by signal ") + std::to_string(WTERMSIG(status_)) + " (" +
          strsignal(WTERMSIG(status_)) + ")";
  } else if (WIFEXITED(status_) && WEXITSTATUS(status_) != 0) {
    how = "exited with status " + std::to_string(WEXITSTATUS(status_));
  }
  onEnd_(how);
}

bool HostProcess::Reap(bool wait) {
  // Never called with wait from two threads; the lock only orders the bookkeeping.
  std::lock_guard<std::mutex> lock(reapMutex_);
  // Nothing is left to wait for when the child was already reaped or never started.
  if (reaped_ || pid_ < 0) return true;
  int status = 0;
  pid_t r = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (r == pid_) {
    reaped_ = true;
    status_ = status;
    return true;
  }
  return false;
}

void HostProcess::Stop(int graceMillis) {
  {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (in_ >= 0) {
      close(in_);
      in_ = -1;
    }
  }
  if (pid_ > 0) {
    using Clock = std::chrono::steady_clock;
    auto waitFor = [&](int millis) {
      auto until = Clock::now() + std::chrono::milliseconds(millis);
      while (Clock::now() < until) {
        {
          std::lock_guard<std::mutex> lock(reapMutex_);
          if (reaped_) return true;
        }
        if (Reap(false)) return true;
        usleep(10000);
      }
      std::lock_guard<std::mutex> lock(reapMutex_);
      return reaped_;
    };
    // The child gets graceMillis to exit after its input closes, then 2 s after SIGTERM, then up
    // to 5 s after SIGKILL.
    if (!waitFor(graceMillis)) {
      kill(pid_, SIGTERM);
      if (!waitFor(2000)) {
        kill(pid_, SIGKILL);
        waitFor(5000);
      }
    }
  }
  if (reader_.joinable()) {
    // Stop called from a callback runs on the reader thread, which cannot join itself, so it is
    // detached.
    if (reader_.get_id() == std::this_thread::get_id()) {
      reader_.detach();
    } else {
      reader_.join();
    }
  }
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
  }
}

long HostProcess::ResidentKb() const {
  if (pid_ <= 0) return 0;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // A line such as "VmRSS:   1234 kB" gives 1234; a missing file or line gives 0.
    if (line.rfind("VmRSS:", 0) == 0) {
      std::istringstream in(line.substr(6));
      long kb = 0;
      in >> kb;
      return kb;
    }
  }
  return 0;
}

}  // namespace folio::web
