#include "web/server/preview_refresh.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

namespace folio::web {

void PreviewRefresh::Configure(std::string program, std::string root) {
  std::lock_guard lock(mutex_);
  program_ = std::move(program);
  root_ = std::move(root);
}

void PreviewRefresh::Refresh(std::chrono::milliseconds interval) {
  std::unique_lock running(running_, std::try_to_lock);
  if (!running.owns_lock()) return;  // a pass is on its way; its previews serve this request too
  std::string program, root;
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (program_.empty() || now - last_ < interval) return;
    last_ = now;
    program = program_;
    root = root_;
  }
  std::vector<std::string> args = {program, "--root", root};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return;
  // A pass of a few changed pages takes well under a second; one that hangs is not waited for long.
  for (int waited = 0; waited < 100; ++waited) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace folio::web
