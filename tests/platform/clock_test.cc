// The virtual clock, Sleep and timers, and the time conversions.
#include <win32/windows.h>

#include <vector>

#include "workstation.h"

namespace folio::platform::testing {
namespace {

// One call of Record: the timer's id and the virtual milliseconds since SetUp, so tests can
// compare the whole sequence exactly.
struct Firing {
  UINT_PTR id;
  int64_t at;  // ms since the test's start
};
// Globals, because a timer callback gets no user pointer; SetUp clears the list and resets the
// start for each test.
std::vector<Firing> firings;
int64_t start;

// Given to SetTimer as the timer callback; it stamps each call with the virtual time since the
// start.
void CALLBACK Record(HWND, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
  firings.push_back({id, NowMillis() - start});
}

class ClockTest : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    firings.clear();
    // The virtual clock must be on before start is read, so that every firing time is measured on
    // the same clock.
    UseVirtualClock(kDefaultVirtualTime);
    start = NowMillis();
  }
};

TEST_F(ClockTest, TimerFiresAtEveryMultipleOfItsPeriod) {
  UINT_PTR id = SetTimer(nullptr, 0, 150000, Record);
  ASSERT_NE(id, 0u);
  // A 150000 ms timer over 400000 ms fires at 150000 and 300000; the third firing, at 450000,
  // waits for the next Advance.
  Advance(400000);
  ASSERT_EQ(firings.size(), 2u);
  EXPECT_EQ(firings[0].at, 150000);
  EXPECT_EQ(firings[1].at, 300000);
  EXPECT_EQ(firings[0].id, id);
  EXPECT_EQ(NowMillis() - start, 400000);
  Advance(50000);  // 450 s
  ASSERT_EQ(firings.size(), 3u);
  EXPECT_EQ(firings[2].at, 450000);
  ASSERT_TRUE(KillTimer(nullptr, id));
  Advance(1000000);
  EXPECT_EQ(firings.size(), 3u);
}

TEST_F(ClockTest, TimersFireInDueOrder) {
  UINT_PTR slow = SetTimer(nullptr, 0, 300, Record);
  UINT_PTR fast = SetTimer(nullptr, 0, 200, Record);
  EXPECT_NE(slow, fast);
  // Fast every 200 ms, slow every 300 ms: firings at 200, 300, 400 and 600, where both are due.
  Advance(600);
  std::vector<std::pair<UINT_PTR, int64_t>> got;
  for (const Firing& f : firings) got.emplace_back(f.id, f.at);
  // At 600 both are due: the one set first runs first.
  EXPECT_EQ(got, (std::vector<std::pair<UINT_PTR, int64_t>>{{fast, 200}, {slow, 300}, {fast, 400}, {slow, 600}, {fast, 600}}));
}

TEST_F(ClockTest, SleepMovesTheClockButRunsNoTimer) {
  SetTimer(nullptr, 0, 1000, Record);
  DWORD ticks = GetTickCount();
  Sleep(3500);
  EXPECT_EQ(GetTickCount() - ticks, 3500u);
  EXPECT_TRUE(firings.empty());
  // Due at 1000, 2000 and 3000, it runs just once at 3500, and its next due time stays on its 1000
  // ms grid: 4000.
  FireDueTimers();  // the overdue timer runs once, then keeps its phase
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_EQ(firings[0].at, 3500);
  EXPECT_EQ(NextTimerDue() - start, 4000);
}

TEST_F(ClockTest, WindowTimerIsReplacedBySettingItAgain) {
  HWND w = MainWindow();
  EXPECT_NE(SetTimer(w, 7, 1000, Record), 0u);
  // The same window and id with a new period replace the first timer, so it fires only at 5000.
  EXPECT_NE(SetTimer(w, 7, 5000, Record), 0u);
  Advance(4000);
  EXPECT_TRUE(firings.empty());
  Advance(1000);
  ASSERT_EQ(firings.size(), 1u);
  EXPECT_EQ(firings[0].id, 7u);
  EXPECT_FALSE(KillTimer(w, 8));
}

TEST_F(ClockTest, SystemTimeFollowsTheClock) {
  UseVirtualClock(1796444400123);  // 2026-12-05 04:20:00.123 UTC, a Saturday
  SYSTEMTIME st;
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 12);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wDayOfWeek, 6);
  EXPECT_EQ(st.wHour, 4);
  EXPECT_EQ(st.wMinute, 20);
  EXPECT_EQ(st.wSecond, 0);
  EXPECT_EQ(st.wMilliseconds, 123);
  SYSTEMTIME local;
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 4);  // local time is UTC

  FILETIME ft;
  // The SYSTEMTIME read from the clock converts to exactly the FILETIME the clock gives, and back
  // byte for byte.
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  EXPECT_EQ(ft.dwLowDateTime, now.dwLowDateTime);
  EXPECT_EQ(ft.dwHighDateTime, now.dwHighDateTime);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(std::memcmp(&back, &st, sizeof st), 0);

  SYSTEMTIME bad = st;
  // February 30 is refused by the conversion.
  bad.wMonth = 2;
  bad.wDay = 30;
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
}

}  // namespace
}  // namespace folio::platform::testing
