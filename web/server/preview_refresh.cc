#include "web/server/preview_refresh.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace folio::web {

PreviewRefresh::~PreviewRefresh() {
  {
    std::lock_guard lock(mutex_);
    if (pass_ != 0) kill(pass_, SIGTERM);
  }
  if (waiter_.joinable()) waiter_.join();
}

void PreviewRefresh::Configure(std::string program, std::string root) {
  std::lock_guard lock(mutex_);
  program_ = std::move(program);
  root_ = std::move(root);
}

bool PreviewRefresh::Running() {
  std::lock_guard lock(mutex_);
  return pass_ != 0;
}

void PreviewRefresh::Refresh(std::chrono::milliseconds interval) {
  std::lock_guard lock(mutex_);
  // A pass on its way serves this request too: what it has recorded is shown now, the rest next time.
  if (pass_ != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (program_.empty() || now - last_ < interval) return;
  last_ = now;
  // The waiter of the last pass has said it is over (pass_ is 0): it ends at once.
  if (waiter_.joinable()) waiter_.join();
  std::vector<std::string> args = {program_, "--root", root_};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return;
  pass_ = pid;
  waiter_ = std::thread([this, pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard over(mutex_);
    pass_ = 0;
  });
}

}  // namespace folio::web
