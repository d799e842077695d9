// `dump boxes` and the serve protocol's box model tell the same facts of every box.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"
#include "host/session/state_json.h"

namespace folio::host {
namespace {

// The words after "box ID" on a dump line, looked up by the word before a value.
struct DumpLine {
  std::string line;
  bool Has(const std::string& word) const { return (line + " ").find(" " + word + " ") != std::string::npos; }
  std::string After(const std::string& word) const {
    const size_t at = line.find(" " + word + " ");
    if (at == std::string::npos) return "";
    const size_t from = at + word.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
  }
};

// A page with a group of two text boxes and a picture box beside it; the group and the picture are
// selected together with a shift-click, so that the selection holds more than the current box.
TEST(BoxDump, DumpAndStateAgreeOnEveryBox) {
  std::vector<ScriptCommand> script;
  std::string error;
  ASSERT_TRUE(ParseScript("new 612 792\n"
                          "box text 36 36 100 200\n"
                          "type Standing head\n"
                          "box text 110 36 130 200\n"
                          "type A deck far too long to fit in a box this shallow, so it is left over\n"
                          "box picture 36 300 200 500\n"
                          "group 1 2\n"
                          "box empty 400 36 500 200\n"
                          "tool 0\n"
                          "click 50 50\n"
                          "click 400 100 Shift\n"
                          "dump boxes\n",
                          &script, &error))
      << error;
  std::ostringstream out;
  Transcript transcript(&out);
  LayoutHost host(transcript);
  Session session(host, nullptr);
  ASSERT_EQ(session.run(script), 0) << session.failure();

  std::map<int, DumpLine> dumped;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("box ", 0) == 0) dumped[std::stoi(line.substr(4))] = {line};
  }
  const nlohmann::json model = ModelJson(session);
  ASSERT_EQ(dumped.size(), model["boxes"].size()) << out.str();
  int selected = 0;
  for (const auto& box : model["boxes"]) {
    const int id = box["id"];
    ASSERT_TRUE(dumped.count(id)) << "no dump line for box " << id << "\n" << out.str();
    const DumpLine& d = dumped[id];
    SCOPED_TRACE(d.line);
    EXPECT_EQ(d.line.substr(0, d.line.find(' ', 4 + std::to_string(id).size() + 1)),
              "box " + std::to_string(id) + " " + box["kind"].get<std::string>());
    EXPECT_EQ(d.Has("selected"), box["selected"].get<bool>());
    selected += box["selected"].get<bool>() ? 1 : 0;
    EXPECT_EQ(d.After("in"), box["group"].is_null() ? "" : std::to_string(box["group"].get<int>()));
    if (box.contains("lines")) {
      EXPECT_EQ(d.After("lines"), std::to_string(box["lines"].get<int>()));
      EXPECT_EQ(d.Has("overflow"), box["overflow"].get<bool>());
    } else {
      EXPECT_FALSE(d.Has("lines"));
    }
  }
  // The group (current) and the picture: both selected in both tellings.
  EXPECT_EQ(selected, 2) << out.str();
  EXPECT_EQ(model["selection"].size(), 2u);
}

}  // namespace
}  // namespace folio::host
