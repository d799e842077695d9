// One `layouthost serve` child spoken to over its pipes: a line in on its standard input, each line it
// writes on its standard output handed to a callback on a reader thread of its own.
#ifndef FOLIOSET_WEB_SERVER_HOST_PROCESS_H_
#define FOLIOSET_WEB_SERVER_HOST_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace folio::web {

class HostProcess {
 public:
  // Called on the reader thread for each line (without its newline); then once with ended == true
  // when the child's output closes (it exited or crashed), with a word on how it ended.
  using LineHandler = std::function<void(const std::string& line)>;
  using EndHandler = std::function<void(const std::string& how)>;

  HostProcess() = default;
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // Starts argv[0] with argv, the server's environment and `extraEnv` (NAME=VALUE) added. False with a
  // message when the program cannot be started.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
             LineHandler onLine, EndHandler onEnd, std::string* error);

  // Writes one line (a newline is added). False when the child's input is closed.
  bool Send(const std::string& line);

  // Closes the child's input (the host ends its session), waits up to `graceMillis` for it to exit,
  // then ends it with SIGTERM and, if need be, SIGKILL. Safe to call more than once.
  void Stop(int graceMillis);

  pid_t pid() const { return pid_; }
  // Resident memory of the child in kilobytes (from /proc), 0 when it is gone.
  long ResidentKb() const;

 private:
  void ReadLoop();

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::mutex writeMutex_;
  std::thread reader_;
  LineHandler onLine_;
  EndHandler onEnd_;
  bool reaped_ = false;
  int status_ = 0;
  std::mutex reapMutex_;
  bool Reap(bool wait);
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_HOST_PROCESS_H_
