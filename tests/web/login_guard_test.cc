// Wrong passwords cost time, per user name and per client address; a success clears both.
#include "web/server/login_guard.h"

#include <gtest/gtest.h>

namespace folio::web {
namespace {

using namespace std::chrono_literals;
using Clock = LoginGuard::Clock;

TEST(LoginGuard, WaitsGrowThenLockOutPerNameAndAddress) {
  LoginGuard guard;
  const Clock::time_point t = Clock::now();
  // After each failure of "maya" from one address, the wait before the next try.
  const Clock::duration waits[] = {0s, 0s, 1s, 2s, 4s, 8s, 16s, 32s, 60s, 15min};
  for (const Clock::duration wait : waits) {
    guard.Failed("maya", "10.0.0.1", t);
    EXPECT_EQ(guard.Wait("maya", "10.0.0.1", t), wait);
    EXPECT_EQ(guard.Wait("maya", "10.0.0.9", t), wait) << "the name waits from any address";
    EXPECT_EQ(guard.Wait("chief", "10.0.0.1", t), wait) << "the address waits for any name";
  }
  EXPECT_EQ(guard.Wait("chief", "10.0.0.9", t), 0s);
  EXPECT_EQ(guard.Wait("maya", "10.0.0.9", t + 15min + 1s), 0s) << "the lock-out ends";
  guard.Succeeded("maya", "10.0.0.1");
  EXPECT_EQ(guard.Wait("maya", "10.0.0.1", t), 0s);
}

TEST(LoginGuard, TriesLogInIsThePressOfOk) {
  struct Case {
    const char* line;
    bool tries;
  } cases[] = {
      {R"({"id":1,"cmd":"press","item":1})", true},    {R"({"cmd":"press","args":[1]})", true},
      {R"({"cmd":"press","args":["1"]})", true},       {R"({"cmd":"press","item":2})", false},
      {R"({"cmd":"set","item":1,"text":"x"})", false}, {R"({"cmd":"press"})", false},
      // The button by its name is the same press: naming it must not pass the guard by.
      {R"({"cmd":"press","item":"login.ok"})", true},  {R"({"cmd":"press","item":"login.cancel"})", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoginGuard::TriesLogIn(c.line), c.tries) << c.line;
}

}  // namespace
}  // namespace folio::web
