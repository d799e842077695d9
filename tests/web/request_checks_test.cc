// What the server takes from a browser: commands (nothing that names a file), origins, cookies.
#include <gtest/gtest.h>

#include <string>

#include "host/session/command_table.h"
#include "web/server/command_filter.h"
#include "web/server/host_names.h"
#include "web/server/origin.h"
#include "web/server/token.h"

namespace folio::web {
namespace {

// Each line goes through FilterCommand. A command is refused when a word names a file, either by a
// "file" key or inside "args". It is also refused when the command is one of open, export,
// import-text, import-picture, advance, expect or dump. Further refusals cover a missing "cmd", a
// message that is not a JSON object, deeply nested values, a repeated "cmd" key and an idle count
// of 100000000.
TEST(CommandFilter, TakesWhatHandsDoAndRefusesFilesClockAndScriptLines) {
  struct Case {
    const char* line;
    bool taken;
  } cases[] = {
      {R"({"id":1,"cmd":"menu","path":"Open &Page"})", true},
      {R"({"id":2,"cmd":"drag","args":[10,20,110,20]})", true},
      {R"({"id":3,"cmd":"set","item":10,"text":"demo"})", true},
      {R"({"id":4,"cmd":"render","page":1,"scale":1.5})", true},
      {R"({"id":5,"cmd":"save"})", true},
      {R"({"id":6,"cmd":"save","args":[]})", true},
      {R"({"id":6,"cmd":"select-inside","x":200,"y":300})", true},
      {R"({"id":6,"cmd":"select-outer"})", true},
      {R"({"id":6,"cmd":"select-text","unit":"word"})", true},
      {R"({"id":7,"cmd":"save","file":"c:\\folioset\\x.lyd"})", false},
      {R"({"id":8,"cmd":"save","args":["c:\\x.lyd"]})", false},
      {R"({"id":30,"cmd":"save-held"})", true},
      {R"({"id":31,"cmd":"save-held","file":"c:\\folioset\\x.lyd"})", false},
      {R"({"id":9,"cmd":"open","file":"c:\\folioset\\page.lyd"})", false},
      {R"({"id":10,"cmd":"export","args":["png","/etc/passwd"]})", false},
      {R"({"id":11,"cmd":"import-text","file":"../../secret"})", false},
      {R"({"id":12,"cmd":"import-picture","args":["x.tif"]})", false},
      {R"({"id":13,"cmd":"advance","seconds":86400})", false},
      {R"({"id":14,"cmd":"expect","args":["file","c:\\x"]})", false},
      {R"({"id":15,"cmd":"dump","args":["boxes"]})", false},
      {R"({"id":16,"cmd":"menu","line":"open c:\\x.lyd"})", false},
      {R"({"id":17,"line":"export png /tmp/x.png"})", false},
      {R"({"id":18})", false},
      {R"([1,2])", false},
      {R"(not json)", false},
      {R"({"id":19,"cmd":"idle","count":100000000})", false},
      {R"({"id":20,"cmd":"state","x":[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]})", false},
      {R"({"id":21,"cmd":"open","cmd":"state"})", false},
  };
  // On a mismatch the filter's error is printed beside the line, so a wrong refusal shows its
  // reason.
  for (const Case& c : cases) {
    std::string forward, error;
    EXPECT_EQ(FilterCommand(c.line, &forward, &error), c.taken) << c.line << " -> " << error;
    if (c.taken) {
      // A taken command is forwarded as exactly one line, which the host reads as one command.
      EXPECT_EQ(forward.find('\n'), std::string::npos) << "one line to the host: " << c.line;
    } else {
      // A refusal must forward nothing and give a reason; a refusal that still fills `forward`
      // would reach the host anyway.
      EXPECT_TRUE(forward.empty()) << c.line;
      EXPECT_FALSE(error.empty()) << c.line;
    }
  }
}

TEST(CommandFilter, AValueWithANewlineStaysOneLine) {
  std::string forward, error;
  // The "text" value holds an escaped newline followed by what reads as a second command. The
  // forwarded form must keep it escaped, so the host never sees a raw newline that would split it
  // into a second command line.
  ASSERT_TRUE(FilterCommand("{\"cmd\":\"type\",\"text\":\"a\\n{\\\"cmd\\\":\\\"open\\\"}\"}", &forward, &error));
  EXPECT_EQ(forward.find('\n'), std::string::npos);
}

// A browser's command gives its command's words each of the type the command table gives it, by
// name or in a script line's order as "args" (not both), and an id a browser would give.
TEST(CommandFilter, EachWordWhereItsCommandHasItAndOfItsType) {
  // The refused cases are a word of the wrong type ("x" as a string, "page" 1.5, "dy" as an array,
  // "story" as an object, "key" as an array). Also refused are an unknown word ("file"), named
  // words given together with "args", "rect" or "args" of the wrong length, a missing word ("y"),
  // and an id that is an object or an array.
  struct Case {
    const char* line;
    bool taken;
  } cases[] = {
      {R"({"id":1,"cmd":"drop-story","story":"Market hall reopens","x":36,"y":700.5})", true},
      {R"({"id":"a","cmd":"drop-story","story":3,"x":36,"y":700})", true},
      {R"({"cmd":"click","x":10,"y":20,"mods":["Shift","Ctrl"]})", true},
      {R"({"cmd":"render","page":1,"scale":0.75,"rect":[0,0,100,200.5]})", true},
      {R"({"cmd":"resize","args":["BODY",120]})", true},
      {R"({"cmd":"check","item":"palette.search","value":true})", true},
      {R"({"cmd":"click","x":"10","y":20})", false},
      {R"({"cmd":"click","x":10,"y":20,"file":"c:\\x.lyd"})", false},
      {R"({"cmd":"click","x":10,"y":20,"args":[10,20]})", false},
      {R"({"cmd":"render","page":1,"scale":1,"rect":[0,0,100]})", false},
      {R"({"cmd":"render","page":1.5,"scale":1})", false},
      {R"({"cmd":"drag","args":[1,2,3]})", false},
      {R"({"cmd":"drag","args":[1,2,3,{"x":4}]})", false},
      {R"({"cmd":"move","dx":1,"dy":[2]})", false},
      {R"({"cmd":"drop-story","story":{"row":1},"x":36,"y":700})", false},
      {R"({"cmd":"drop-story","story":1,"x":36})", false},
      {R"({"cmd":"key","key":["Delete"]})", false},
      {R"({"id":{"n":1},"cmd":"state"})", false},
      {R"({"id":[1],"cmd":"undo"})", false},
  };
  for (const Case& c : cases) {
    std::string forward, error;
    EXPECT_EQ(FilterCommand(c.line, &forward, &error), c.taken) << c.line << " -> " << error;
    // Refusals here are checked only through `forward`: it is empty exactly when the line is
    // refused.
    EXPECT_EQ(forward.empty(), !c.taken) << c.line;
  }
}

// The browser's part of the command table (handed to its sender) is what the filter takes: every
// command listed is one a browser may send, every other is refused by name, and no word names a file.
TEST(CommandFilter, TheBrowsersTableIsWhatTheFilterTakes) {
  // BrowserCommands gives an object keyed by command name, each holding that command's words, and
  // each word carries a "type".
  const nlohmann::json listed = BrowserCommands();
  ASSERT_TRUE(listed.contains("drop-story"));
  for (const host::CommandForm& form : host::CommandTable()) {
    std::string forward, error;
    // Each command is sent with its name alone, so a listed command may still be refused for
    // missing words. Only the "is not taken from a browser" refusal counts as refused by name.
    FilterCommand(nlohmann::json{{"cmd", form.name}}.dump(), &forward, &error);
    const bool refusedByName = error.find("is not taken from a browser") != std::string::npos;
    EXPECT_EQ(listed.contains(form.name), !refusedByName) << form.name << ": " << error;
    if (!listed.contains(form.name)) continue;
    // No word of any listed command has the type "file".
    for (const auto& word : listed[form.name]) EXPECT_NE(word["type"], "file") << form.name;
  }
}

TEST(SameOrigin, OnlyTheServerItself) {
  struct Case {
    const char* origin;
    const char* host;
    bool tls;
    bool same;
  } cases[] = {
      {"http://127.0.0.1:8080", "127.0.0.1:8080", false, true},
      {"HTTP://LocalHost:8080", "localhost:8080", false, true},
      {"http://example.com", "example.com:80", false, true},
      {"https://desk.paper.test", "desk.paper.test:443", true, true},
      {"http://evil.test", "127.0.0.1:8080", false, false},
      {"http://127.0.0.1:8081", "127.0.0.1:8080", false, false},
      {"https://127.0.0.1:8080", "127.0.0.1:8080", false, false},
      {"http://127.0.0.1:8080", "127.0.0.1:8080", true, false},
      {"http://127.0.0.1:8080.evil.test", "127.0.0.1:8080", false, false},
      {"http://127.0.0.1:8080/x", "127.0.0.1:8080", false, false},
      {"null", "127.0.0.1:8080", false, false},
      {"", "127.0.0.1:8080", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameOrigin(c.origin, c.host, c.tls), c.same) << c.origin << " vs " << c.host;
  }
}

TEST(HostNames, OnlyTheNamesTheServerIsReachedAt) {
  const HostNames loopback("127.0.0.1", {}), named("10.1.2.3", {"Desk.Paper.Test"}), every("0.0.0.0", {});
  struct Case {
    const HostNames* names;
    const char* host;
    bool known;
  } cases[] = {
      {&loopback, "127.0.0.1:8080", true},
      {&loopback, "LOCALHOST:8080", true},
      {&loopback, "localhost", true},
      {&loopback, "[::1]:8080", true},
      {&loopback, "evil.example:8080", false},
      {&loopback, "127.0.0.1.evil.example:8080", false},
      {&loopback, "localhost.:8080", false},
      {&loopback, "10.1.2.3:8080", false},
      {&loopback, "", false},
      {&loopback, "[::1", false},
      {&loopback, "[::1]x", false},
      {&named, "10.1.2.3:8080", true},
      {&named, "desk.paper.test", true},
      {&named, "desk.paper.test:8443", true},
      {&named, "paper.test", false},
      {&every, "192.168.4.7:8080", true},
      {&every, "[fe80::1]:8080", true},
      {&every, "desk.paper.test:8080", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.names->Known(c.host), c.known) << c.host;
}

TEST(SeatToken, CookieReadBackAndCompared) {
  // Tokens are 64 characters long, and two calls give different tokens.
  const std::string a = NewToken(), b = NewToken();
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
  // CookieValue finds the named cookie among several. A cookie whose name only ends in
  // "folio_seat" does not count, and an empty header gives an empty value.
  EXPECT_EQ(CookieValue("x=1; folio_seat=" + a + "; y=2", kSeatCookie), a);
  EXPECT_EQ(CookieValue("folio_seat=" + a, kSeatCookie), a);
  EXPECT_EQ(CookieValue("xfolio_seat=" + a, kSeatCookie), "");
  EXPECT_EQ(CookieValue("", kSeatCookie), "");
  EXPECT_TRUE(SameToken(a, a));
  EXPECT_FALSE(SameToken(a, b));
  // Two empty tokens do not compare equal, so a request with no seat cookie never matches.
  EXPECT_FALSE(SameToken("", ""));
  // With `true`, the cookie carries HttpOnly, SameSite=Strict, Path=/ and Secure. With `false`, it
  // carries no Secure.
  const std::string cookie = SeatCookie(a, true);
  for (const char* part : {"HttpOnly", "SameSite=Strict", "Path=/", "Secure"}) {
    EXPECT_NE(cookie.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(SeatCookie(a, false).find("Secure"), std::string::npos);
}

}  // namespace
}  // namespace folio::web
