// The process clock (virtual or real), Sleep, SetTimer/KillTimer, time conversions.
#include <time.h>

#include <map>
#include <mutex>
#include <optional>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// Windows never runs a timer more often than every 10 ms (USER_TIMER_MINIMUM).
constexpr int64_t kMinimumTimerPeriod = 10;

// One live timer, stored in ClockState under its window and id. `due` is an absolute time in the
// clock's current terms (virtual or real milliseconds since the unix epoch). `period` is never
// below kMinimumTimerPeriod.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  int64_t period;
  int64_t due;
  TIMERPROC proc;
  uint64_t serial;  // order of setting, to break ties between timers due at one instant
};

// All clock and timer state, guarded by `mu`. `virtualOrigin` is the virtual time GetTickCount
// counts from, so the tick count starts at zero whenever a virtual clock is set.
struct ClockState {
  std::mutex mu;
  bool isVirtual = true;
  int64_t virtualNow = kDefaultVirtualTime;
  int64_t virtualOrigin = kDefaultVirtualTime;
  std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
  UINT_PTR nextAnonymousId = 1;
  uint64_t nextSerial = 1;
};

ClockState& Clock() {
  // Allocated once and never destroyed, so calls made while static objects are being torn down
  // still find it.
  static auto* state = new ClockState;
  return *state;
}

int64_t RealNow() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  // Nanoseconds are truncated: tv_sec 1 and tv_nsec 999900000 give 1999.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Callers hold `mu`. In virtual mode the time changes only where this file assigns `virtualNow`.
int64_t NowLocked(const ClockState& c) { return c.isVirtual ? c.virtualNow : RealNow(); }

// The tick count is cut to 32 bits, so it wraps after 2^32 ms (about 49.7 days). Virtual ticks
// count from `virtualOrigin`; real ones count from the monotonic clock's own start.
DWORD TickLocked(const ClockState& c) {
  if (c.isVirtual) return static_cast<DWORD>(c.virtualNow - c.virtualOrigin);
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

// What TakeDue hands back, so that a timer procedure can be called after `mu` is released.
struct DueCall {
  TIMERPROC proc;
  HWND hwnd;
  UINT_PTR id;
  DWORD tick;
};

// Takes the earliest timer due at or before `limit`, moves the virtual clock to its due time (never
// backwards) and schedules its next run at the first multiple of its period after now.
std::optional<DueCall> TakeDue(ClockState& c, int64_t limit) {
  Timer* best = nullptr;
  // The earliest due timer wins, and among equal due times the one set first (smaller serial). The
  // map's key order alone would favour the lower window and id instead.
  for (auto& [key, t] : c.timers) {
    if (t.due <= limit && (best == nullptr || t.due < best->due || (t.due == best->due && t.serial < best->serial))) {
      best = &t;
    }
  }
  if (best == nullptr) return std::nullopt;
  // In virtual mode the clock jumps to the due time, so the procedure sees the tick at which its
  // timer fell due.
  if (c.isVirtual && best->due > c.virtualNow) c.virtualNow = best->due;
  int64_t now = NowLocked(c);
  int64_t late = now - best->due;
  // Example: period 100, due 1000, now 1250. Late is 250, so due becomes 1000 + 3*100 = 1300, the
  // first step strictly after now; missed runs are skipped, not queued. In virtual mode late is 0
  // and due grows by one period.
  best->due += (late / best->period + 1) * best->period;
  return DueCall{best->proc, best->hwnd, best->id, TickLocked(c)};
}

void Call(const DueCall& call) {
  // A timer set without a procedure is still rescheduled by TakeDue, but nothing is called and no
  // message is posted from here.
  if (call.proc == nullptr) return;
  try {
    call.proc(call.hwnd, WM_TIMER, call.id, call.tick);
  } catch (...) {
    // A timer procedure's failure stays with it; the other timers still run.
  }
}

// Days from 1970-01-01 to a Gregorian date, counted in 400-year eras of 146097 days, with the year
// started in March so the leap day falls last. Example 1970-01-01: y becomes 1969, era 4, yoe 369,
// doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

SYSTEMTIME SystemTimeFromUnixMillis(int64_t ms) {
  // Floor division, so times before the epoch land on the previous day: ms = -1 gives days -1 and
  // rest 86399999, that is 1969-12-31 23:59:59.999.
  int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  int64_t rest = ms - days * 86400000;
  // Civil date from days since 1970-01-01.
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // `mp` counts months from March (0 is March, 11 is February). The next lines turn it back into
  // 1..12 and move January and February into the following year.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  // wDayOfWeek uses 0 for Sunday. `days % 7` may be negative and +11 keeps it positive: days -1
  // gives (-1+11)%7 = 3, a Wednesday.
  st.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  st.wHour = static_cast<WORD>(rest / 3600000);
  st.wMinute = static_cast<WORD>(rest / 60000 % 60);
  st.wSecond = static_cast<WORD>(rest / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(rest % 1000);
  return st;
}

}  // namespace

namespace internal {
// Returns to virtual mode at kDefaultVirtualTime, so the tick count restarts at zero, and drops
// every timer and the anonymous id counter.
void ResetClock() {
  ClockState& c = Clock();
  std::lock_guard lock(c.mu);
  c.isVirtual = true;
  c.virtualNow = c.virtualOrigin = kDefaultVirtualTime;
  c.timers.clear();
  c.nextAnonymousId = 1;
}

int64_t ClockNow() { return NowMillis(); }
}  // namespace internal

// GetTickCount restarts from zero at `unixMillis`. Example: switching at time 5000, with a timer
// due at 5300, to unixMillis 100 leaves the timer due at 400.
void UseVirtualClock(int64_t unixMillis) {
  ClockState& c = Clock();
  std::lock_guard lock(c.mu);
  int64_t before = NowLocked(c);
  c.isVirtual = true;
  c.virtualNow = c.virtualOrigin = unixMillis;
  // Timers keep their remaining time.
  for (auto& [key, t] : c.timers) t.due = unixMillis + (t.due - before);
}

// Each timer keeps its remaining time, now measured against the real clock.
void UseRealClock() {
  ClockState& c = Clock();
  std::lock_guard lock(c.mu);
  int64_t before = NowLocked(c);
  c.isVirtual = false;
  int64_t now = RealNow();
  for (auto& [key, t] : c.timers) t.due = now + (t.due - before);
}

bool ClockIsVirtual() {
  ClockState& c = Clock();
  std::lock_guard lock(c.mu);
  return c.isVirtual;
}

int64_t NowMillis() {
  ClockState& c = Clock();
  std::lock_guard lock(c.mu);
  return NowLocked(c);
}

// Does nothing on a real clock or for a negative step. The target is fixed before any timer runs,
// so timers that procedures set meanwhile are run only up to it.
void Advance(int64_t ms) {
  ClockState& c = Clock();
  int64_t target;
  {
    std::lock_guard lock(c.mu);
    if (!c.isVirtual || ms < 0) return;
    target = c.virtualNow + ms;
  }
  // Each round takes one timer under the lock and calls it with the lock released, so a procedure
  // may call SetTimer, KillTimer or NowMillis without deadlocking on `mu`. Example: from 1000,
  // Advance(35) with a 10 ms timer due at 1010 runs it at 1010, 1020 and 1030, then leaves the
  // clock at 1035.
  for (;;) {
    std::optional<DueCall> call;
    {
      std::lock_guard lock(c.mu);
      call = TakeDue(c, target);
      if (!call) {
        // The test keeps the clock from moving back when a procedure advanced it past the target.
        if (c.virtualNow < target) c.virtualNow = target;
        return;
      }
    }
    Call(*call);
  }
}

void FireDueTimers() {
  ClockState& c = Clock();
  int64_t now;
  {
    std::lock_guard lock(c.mu);
    // `now` is read once. A timer a procedure sets during this loop is due at least one period
    // later, so it waits for a later call.
    now = NowLocked(c);
  }
  // Each timer due now runs once: after running, its next due time lies after `now`.
  for (;;) {
    std::optional<DueCall> call;
    {
      std::lock_guard lock(c.mu);
      call = TakeDue(c, now);
    }
    if (!call) return;
    Call(*call);
  }
}

// Earliest due time among all timers, in the clock's current terms, or -1 when there are none.
int64_t NextTimerDue() {
  ClockState& c = Clock();
  std::lock_guard lock(c.mu);
  int64_t next = -1;
  for (const auto& [key, t] : c.timers) {
    if (next < 0 || t.due < next) next = t.due;
  }
  return next;
}

}  // namespace folio::platform

using folio::platform::Clock;

extern "C" {

FOLIOWIN_API void WINAPI GetSystemTime(LPSYSTEMTIME time) {
  if (time != nullptr) *time = folio::platform::SystemTimeFromUnixMillis(folio::platform::NowMillis());
}

// Gives the same value as GetSystemTime; no time-zone offset is applied here.
FOLIOWIN_API void WINAPI GetLocalTime(LPSYSTEMTIME time) { GetSystemTime(time); }

FOLIOWIN_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time != nullptr) *time = folio::platform::internal::FileTimeFromUnixMillis(folio::platform::NowMillis());
}

FOLIOWIN_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (fileTime == nullptr || systemTime == nullptr) return folio::platform::internal::Fail(ERROR_INVALID_PARAMETER);
  *systemTime =
      folio::platform::SystemTimeFromUnixMillis(folio::platform::internal::UnixMillisFromFileTime(*fileTime));
  return TRUE;
}

FOLIOWIN_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
  using folio::platform::internal::Fail;
  if (st == nullptr || fileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // February allows 29 here, and the leap test below rejects the 29th in other years. The accepted
  // year range starts at FILETIME's own origin, 1601.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (st->wYear % 4 == 0 && st->wYear % 100 != 0) || st->wYear % 400 == 0;
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > kDays[st->wMonth - 1] || (st->wMonth == 2 && st->wDay == 29 && !leap) || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  int64_t days = folio::platform::DaysFromCivil(st->wYear, st->wMonth, st->wDay);
  // Example: 1970-01-02 00:00:01.000 gives days 1 and ms 86401000.
  int64_t ms = days * 86400000 + st->wHour * 3600000LL + st->wMinute * 60000LL + st->wSecond * 1000LL +
               st->wMilliseconds;
  *fileTime = folio::platform::internal::FileTimeFromUnixMillis(ms);
  return TRUE;
}

FOLIOWIN_API DWORD WINAPI GetTickCount(void) {
  auto& c = Clock();
  std::lock_guard lock(c.mu);
  return folio::platform::TickLocked(c);
}

// On a virtual clock the time just moves on by `ms` and no timer runs here; those that fell due
// run at the next Advance or FireDueTimers. On a real clock nanosleep writes the remaining time
// back into `ts`, so an interrupted sleep resumes with only what is left.
FOLIOWIN_API void WINAPI Sleep(DWORD ms) {
  auto& c = Clock();
  {
    std::lock_guard lock(c.mu);
    if (c.isVirtual) {
      c.virtualNow += ms;
      return;
    }
  }
  struct timespec ts = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

FOLIOWIN_API UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  auto& c = Clock();
  std::lock_guard lock(c.mu);
  // A null window with id 0, or with an id not in use, gets a fresh id. A null window with an id
  // already in use keeps it, so the call resets that timer. The loop skips 0 and every id in use,
  // also after the counter wraps.
  if (hwnd == nullptr && (id == 0 || c.timers.count({nullptr, id}) == 0)) {
    // A new timer without a window gets an id of its own.
    do {
      id = c.nextAnonymousId++;
    } while (id == 0 || c.timers.count({nullptr, id}) != 0);
  }
  // An elapseMs of 0 or 5 gives a 10 ms period. The first run falls one period after now.
  int64_t period = std::max<int64_t>(elapseMs, folio::platform::kMinimumTimerPeriod);
  // Setting an existing window-and-id pair replaces that timer, with a new due time and a new
  // serial.
  c.timers[{hwnd, id}] = folio::platform::Timer{hwnd, id, period, folio::platform::NowLocked(c) + period, proc,
                                                c.nextSerial++};
  return hwnd == nullptr ? id : (id != 0 ? id : 1);
}

FOLIOWIN_API BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  auto& c = Clock();
  std::lock_guard lock(c.mu);
  // Fails with ERROR_INVALID_PARAMETER when no timer has that window and id.
  if (c.timers.erase({hwnd, id}) == 0) return folio::platform::internal::Fail(ERROR_INVALID_PARAMETER);
  return TRUE;
}

}  // extern "C"
