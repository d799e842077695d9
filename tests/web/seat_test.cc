// Seats over a stand-in host (fake_host.py): the cap, finding a seat again by its cookie, a crash
// that costs one seat and is told to its browser, and the end of a seat saving every open page.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "web/server/seat_table.h"

namespace folio::web {
namespace {

namespace fs = std::filesystem;

class SeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("seats-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "template" / "c" / "folioset");
    std::ofstream(dir_ / "template" / "c" / "folioset" / "marker.txt") << "template\n";
    config_.layouthost = FAKE_HOST;
    config_.plugin = "unused.so";
    config_.workstation = (dir_ / "template").string();
    config_.seatsDir = (dir_ / "seats").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Log(int seat) {
    std::ifstream in(dir_ / "seats" / ("seat-" + std::to_string(seat)) / "commands.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  SeatConfig config_;
};

constexpr const char* kClient = "127.0.0.1";

// Waits up to five seconds for a condition the host's reader thread brings about.
template <typename F>
bool Eventually(F condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The log-in at a seat as the server lets it through: OK takes one of the capped places, and the
// stand-in host closes the login with it. False when every place is taken.
bool LogIn(SeatTable& table, const std::shared_ptr<Seat>& seat, const std::string& user) {
  if (!table.TakePlace(seat)) return false;
  seat->Send(R"({"id":"u","cmd":"set","item":10,"text":")" + user + R"("})");
  seat->Send(R"({"id":"ok","cmd":"press","item":1})");
  return Eventually([&] { return seat->user() == user; });
}

// The cap counts seats logged in to: a claim beyond it is made, but its log-in finds no place, and
// once the cap is reached no claim is made at all.
TEST_F(SeatTest, CapFindAgainAndLaidOutFolders) {
  SeatTable table(config_, 2, std::chrono::seconds(3600));
  std::shared_ptr<Seat> a, b, c, d, again;
  std::string error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &a, &error), SeatTable::Claim::kNew) << error;
  ASSERT_EQ(table.ClaimSeat("not-a-seat", kClient, &b, &error), SeatTable::Claim::kNew) << error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &c, &error), SeatTable::Claim::kNew) << error;
  ASSERT_TRUE(LogIn(table, a, "maya"));
  ASSERT_TRUE(table.TakePlace(c));
  EXPECT_FALSE(LogIn(table, b, "demo"));
  EXPECT_EQ(b->user(), "");
  // A try that failed gives its place back.
  table.GivePlaceBack(c);
  ASSERT_TRUE(LogIn(table, b, "demo"));
  EXPECT_EQ(table.ClaimSeat("", kClient, &d, &error), SeatTable::Claim::kBusy);
  EXPECT_EQ(table.ClaimSeat(a->token(), kClient, &again, &error), SeatTable::Claim::kExisting);
  EXPECT_EQ(again, a);
  EXPECT_EQ(table.Find(b->token()), b);
  EXPECT_EQ(table.Find(a->token().substr(1) + "0"), nullptr);
  EXPECT_NE(a->token(), b->token());
  EXPECT_EQ(a->machine(), "WEB-01");
  EXPECT_EQ(b->machine(), "WEB-02");
  EXPECT_TRUE(fs::exists(fs::path(a->root()) / "c" / "folioset" / "marker.txt"));
}

TEST_F(SeatTest, ACrashCostsOneSeatAndItsBrowserIsTold) {
  SeatTable table(config_, 2, std::chrono::seconds(3600));
  std::shared_ptr<Seat> a, b;
  std::string error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &a, &error), SeatTable::Claim::kNew) << error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &b, &error), SeatTable::Claim::kNew) << error;
  ASSERT_TRUE(LogIn(table, a, "maya"));
  ASSERT_TRUE(LogIn(table, b, "demo"));
  std::mutex m;
  std::vector<std::string> toBrowser;
  a->Attach(this, [&](const std::string& t) { std::lock_guard<std::mutex> l(m); toBrowser.push_back(t); }, nullptr);
  ASSERT_TRUE(a->Send(R"({"id":1,"cmd":"crash"})"));
  ASSERT_TRUE(Eventually([&] { return a->state() == Seat::State::kCrashed; }));
  {
    std::lock_guard<std::mutex> l(m);
    ASSERT_FALSE(toBrowser.empty());
    EXPECT_NE(toBrowser.back().find("\"crashed\""), std::string::npos) << toBrowser.back();
    EXPECT_NE(toBrowser.back().find("WEB-01"), std::string::npos) << toBrowser.back();
  }
  EXPECT_FALSE(a->Send(R"({"id":2,"cmd":"state"})"));
  EXPECT_NE(a->GoneNote().find("WEB-01"), std::string::npos) << a->GoneNote();
  EXPECT_EQ(table.Find(a->token()), nullptr);
  EXPECT_EQ(b->state(), Seat::State::kLive);
  EXPECT_TRUE(b->Send(R"({"id":3,"cmd":"state"})"));
  // Once its browser has gone the crashed seat is let go, and its place can be taken again.
  a->Detach(this);
  std::shared_ptr<Seat> c;
  ASSERT_TRUE(Eventually([&] { return table.ClaimSeat("", kClient, &c, &error) == SeatTable::Claim::kNew; }));
  EXPECT_EQ(c->machine(), "WEB-01");
}

// A host that dies: its pages are given back (the server's hook, with the seat's machine name) before
// the seat counts as crashed; a host ended with its seat gives them back itself. "Log in again": the
// browser's own crashed seat makes way for the new one, which takes its machine name (the user's pages
// are held under it) even when every other place is taken.
TEST_F(SeatTest, ADeadHostsPagesAreGivenBackAndLoggingInAgainKeepsTheMachineName) {
  std::mutex m;
  std::vector<std::string> died;
  std::shared_ptr<Seat> a, b, again, other;
  config_.hostDied = [&](const std::string& machine) {
    std::lock_guard<std::mutex> l(m);
    died.push_back(machine + (a->state() == Seat::State::kCrashed ? " after the crash" : ""));
  };
  SeatTable table(config_, 2, std::chrono::seconds(3600));
  std::string error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &a, &error), SeatTable::Claim::kNew) << error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &b, &error), SeatTable::Claim::kNew) << error;
  ASSERT_TRUE(LogIn(table, a, "maya"));
  ASSERT_TRUE(LogIn(table, b, "demo"));
  a->Attach(this, [](const std::string&) {}, nullptr);
  ASSERT_TRUE(a->Send(R"({"id":1,"cmd":"crash"})"));
  ASSERT_TRUE(Eventually([&] { return a->state() == Seat::State::kCrashed; }));
  {
    std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(died, std::vector<std::string>{"WEB-01"});
  }
  // Another browser does not get the crashed seat's place while its own browser still shows it.
  EXPECT_EQ(table.ClaimSeat("", kClient, &other, &error), SeatTable::Claim::kBusy);
  ASSERT_EQ(table.ClaimSeat(a->token(), kClient, &again, &error), SeatTable::Claim::kNew) << error;
  EXPECT_EQ(again->machine(), "WEB-01");
  EXPECT_EQ(again->root(), a->root());
  EXPECT_NE(again->token(), a->token());
  EXPECT_EQ(table.Find(again->token()), again);
  ASSERT_TRUE(LogIn(table, again, "maya"));
  EXPECT_EQ(table.ClaimSeat("", kClient, &other, &error), SeatTable::Claim::kBusy);
  table.Release(b, true);
  std::lock_guard<std::mutex> l(m);
  EXPECT_EQ(died, std::vector<std::string>{"WEB-01"});
}

TEST_F(SeatTest, TheSeatsUserIsTheOneTheLoginClosedWithOk) {
  SeatTable table(config_, 1, std::chrono::seconds(3600));
  std::shared_ptr<Seat> a;
  std::string error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &a, &error), SeatTable::Claim::kNew) << error;
  EXPECT_EQ(a->user(), "");
  // A name typed and typed over is nobody's login until OK closes the dialog; Cancel ends it.
  struct Step {
    const char* command;
    const char* user;
  };
  for (const Step& step : {Step{R"({"id":1,"cmd":"set","item":10,"text":"demo"})", ""},
                           Step{R"({"id":2,"cmd":"set","item":10,"text":"maya"})", ""},
                           Step{R"({"id":3,"cmd":"press","item":1})", "maya"},
                           Step{R"({"id":4,"cmd":"set","item":10,"text":"chief"})", "maya"},
                           Step{R"({"id":5,"cmd":"press","item":2})", ""}}) {
    ASSERT_TRUE(a->Send(step.command));
    ASSERT_TRUE(Eventually([&] { return Log(1).find(step.command) != std::string::npos; }));
    EXPECT_TRUE(Eventually([&] { return a->user() == step.user; })) << step.command << ": " << a->user();
  }
}

TEST_F(SeatTest, EndingASeatSavesAndClosesEveryOpenPage) {
  SeatTable table(config_, 1, std::chrono::seconds(3600));
  std::shared_ptr<Seat> a;
  std::string error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &a, &error), SeatTable::Claim::kNew) << error;
  table.Release(a, true);
  EXPECT_EQ(a->state(), Seat::State::kEnded);
  const std::string log = Log(1);
  // Both pages brought to the front, saved (the question answered with its first button) and closed.
  size_t at = 0;
  for (const char* step : {"\"City-pg2.lyd\"", "\"save\"", "\"answer\"", "\"close\"", "\"City-pg3.lyd\"", "\"save\"", "\"close\""}) {
    size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << " after " << at << " in\n" << log;
    at = found + 1;
  }
  EXPECT_NE(log.find("\"Yes\""), std::string::npos) << log;
  // A command after the end is not taken, and no crash is told of.
  EXPECT_FALSE(a->Send(R"({"id":9,"cmd":"state"})"));
  EXPECT_EQ(a->GoneNote(), "");
  std::shared_ptr<Seat> next;
  EXPECT_EQ(table.ClaimSeat(a->token(), kClient, &next, &error), SeatTable::Claim::kNew);
}

TEST_F(SeatTest, AnIdleSeatIsEnded) {
  SeatTable table(config_, 1, std::chrono::seconds(1));
  std::shared_ptr<Seat> a;
  std::string error;
  ASSERT_EQ(table.ClaimSeat("", kClient, &a, &error), SeatTable::Claim::kNew) << error;
  std::mutex m;
  std::string last;
  a->Attach(this, [&](const std::string& t) { std::lock_guard<std::mutex> l(m); last = t; }, nullptr);
  ASSERT_TRUE(Eventually([&] { return a->state() == Seat::State::kEnded; }) ||
              Eventually([&] { return a->state() == Seat::State::kEnded; }));
  EXPECT_NE(Log(1).find("\"close\""), std::string::npos);
  // The seat is ended as soon as its host is gone; the browser hears of it a moment later.
  EXPECT_TRUE(Eventually([&] {
    std::lock_guard<std::mutex> l(m);
    return last.find("\"ended\"") != std::string::npos;
  })) << "the browser is told: " << [&] {
    std::lock_guard<std::mutex> l(m);
    return last;
  }();
}

TEST_F(SeatTest, ASeatNobodyLoggedInToIsLetGo) {
  SeatTable table(config_, 3, std::chrono::seconds(3600), std::chrono::seconds(1));
  std::shared_ptr<Seat> used, atLogin, unopened;
  std::string error;
  for (auto* seat : {&used, &atLogin, &unopened})
    ASSERT_EQ(table.ClaimSeat("", kClient, seat, &error), SeatTable::Claim::kNew) << error;
  used->Attach(this, [](const std::string&) {}, nullptr);
  atLogin->Attach(&atLogin, [](const std::string&) {}, nullptr);
  ASSERT_TRUE(used->Send(R"({"id":1,"cmd":"set","item":10,"text":"maya"})"));
  ASSERT_TRUE(used->Send(R"({"id":2,"cmd":"press","item":1})"));
  ASSERT_TRUE(Eventually([&] { return used->user() == "maya"; }));
  EXPECT_TRUE(Eventually([&] { return unopened->state() == Seat::State::kEnded; }));
  EXPECT_TRUE(Eventually([&] { return atLogin->state() == Seat::State::kEnded; }));
  EXPECT_EQ(used->state(), Seat::State::kLive);
  // Their places are free again.
  std::shared_ptr<Seat> next;
  EXPECT_TRUE(Eventually([&] { return table.ClaimSeat("", kClient, &next, &error) == SeatTable::Claim::kNew; }));
  used->Detach(this);
  atLogin->Detach(&atLogin);
}

// Claims nobody logged in to are pooled apart from the capped seats: per client address and in all,
// a new claim makes an old one give way (one no window shows before one at the login), and however
// many claims one client makes, a user who logs in gets a seat.
TEST_F(SeatTest, ClaimsArePooledApartAndTheOldestGivesWay) {
  SeatTable table(config_, 1, std::chrono::seconds(3600), std::chrono::seconds(60),
                  ClaimLimits{2, 3, std::chrono::milliseconds(0)});
  std::string error;
  std::map<std::string, std::shared_ptr<Seat>> seats;
  auto claim = [&](const std::string& name, const std::string& client) {
    ASSERT_EQ(table.ClaimSeat("", client, &seats[name], &error), SeatTable::Claim::kNew) << name << ": " << error;
  };
  claim("a1", "10.0.0.1");
  claim("a2", "10.0.0.1");
  seats["a2"]->Attach(this, [](const std::string&) {}, nullptr);
  const struct {
    const char* name;
    const char* client;
    const char* givesWay;  // the claim that gives way to it
  } steps[] = {
      {"a3", "10.0.0.1", "a1"},  // the client's oldest
      {"a4", "10.0.0.1", "a3"},  // the client's unshown one before its older one at the login (a2)
      {"b1", "10.0.0.2", ""},    // room in the pool
      {"c1", "10.0.0.3", "a4"},  // the pool full: the client holding the most gives its unshown one
      {"c2", "10.0.0.3", "c1"},  // ... the asking client when it holds as many as any
  };
  for (const auto& step : steps) {
    claim(step.name, step.client);
    if (*step.givesWay) {
      EXPECT_TRUE(Eventually([&] { return seats[step.givesWay]->state() != Seat::State::kLive; }))
          << step.name << " makes " << step.givesWay << " give way";
    }
  }
  for (const char* live : {"a2", "b1", "c2"}) EXPECT_EQ(seats[live]->state(), Seat::State::kLive) << live;
  for (int n = 0; n < 6; ++n) claim("flood" + std::to_string(n), "10.0.0.9");
  EXPECT_EQ(seats["a2"]->state(), Seat::State::kLive);
  claim("user", "10.0.0.4");
  ASSERT_TRUE(LogIn(table, seats["user"], "maya"));
  // The one seat is taken: another claim's log-in finds no place, and no claim is made any more.
  EXPECT_FALSE(table.TakePlace(seats["a2"]));
  std::shared_ptr<Seat> late;
  EXPECT_EQ(table.ClaimSeat("", "10.0.0.5", &late, &error), SeatTable::Claim::kBusy);
  seats["a2"]->Detach(this);
}

// Each claim starts a host: a client makes a few at once, then one a while; another client is not
// held up by it.
TEST_F(SeatTest, AClientsClaimsArePaced) {
  SeatTable table(config_, 4, std::chrono::seconds(3600), std::chrono::seconds(60),
                  ClaimLimits{2, 6, std::chrono::milliseconds(500)});
  std::shared_ptr<Seat> seat;
  std::string error;
  std::chrono::seconds wait{};
  for (int n = 0; n < 2; ++n) ASSERT_EQ(table.ClaimSeat("", "10.0.0.1", &seat, &error, &wait), SeatTable::Claim::kNew);
  EXPECT_EQ(table.ClaimSeat("", "10.0.0.1", &seat, &error, &wait), SeatTable::Claim::kTooSoon);
  EXPECT_GE(wait.count(), 1);
  EXPECT_EQ(table.ClaimSeat("", "10.0.0.2", &seat, &error, &wait), SeatTable::Claim::kNew);
  EXPECT_TRUE(Eventually([&] { return table.ClaimSeat("", "10.0.0.1", &seat, &error, &wait) == SeatTable::Claim::kNew; }));
}

}  // namespace
}  // namespace folio::web
