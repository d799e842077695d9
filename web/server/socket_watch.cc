#include "web/server/socket_watch.h"

#include <algorithm>

#include "web/server/connection_socket.h"

namespace folio::web {

SocketWatch::SocketWatch(Timing timing) : timing_(timing), thread_([this] { Run(); }) {}

SocketWatch::~SocketWatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SocketWatch::Add(const void* key, int socket, std::function<void()> ping) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Clock::time_point now = Clock::now();
  entries_[key] = Entry{socket, std::move(ping), now, now};
}

void SocketWatch::Heard(const void* key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = entries_.find(key); it != entries_.end()) it->second.heard = Clock::now();
}

void SocketWatch::HangUp(const void* key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = entries_.find(key); it != entries_.end() && !it->second.hungUp) {
    folio::web::HangUp(it->second.socket, false);
    it->second.hungUp = true;
  }
}

void SocketWatch::Remove(const void* key) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.erase(key);
}

size_t SocketWatch::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

void SocketWatch::Run() {
  // Looked at often enough that a deadline is kept to a fraction of the ping interval.
  const auto tick = std::max(std::chrono::milliseconds(10), timing_.pingAfter / 5);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, tick);
    if (stopping_) break;
    const Clock::time_point now = Clock::now();
    // Every deadline first: a ping that waits on a full socket must not hold up the others.
    for (auto& [key, entry] : entries_) {
      if (!entry.hungUp && now - entry.heard >= timing_.deadline) {
        folio::web::HangUp(entry.socket, true);
        entry.hungUp = true;
      }
    }
    for (auto& [key, entry] : entries_) {
      if (entry.hungUp || now - entry.heard < timing_.pingAfter || now - entry.pinged < timing_.pingAfter)
        continue;
      entry.pinged = now;
      // Under the lock, so that Remove (the connection closing) waits for a ping being written.
      if (entry.ping) entry.ping();
    }
  }
}

}  // namespace folio::web
