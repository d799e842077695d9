// The command table and what is made from it: a script line and serve's JSON command with the same
// words read into the same command, the table's word forms, and a palette drop's refusals.
#include <gtest/gtest.h>

#include "host/session/command_table.h"
#include "host/session/json_command.h"
#include "host/session/script.h"
#include "tests/host/templated_host.h"

namespace folio::host {
namespace {

// A line read by the script reader and a JSON command by serve's reader: the same command, or both
// refused.
TEST(CommandTable, ScriptLinesAndJsonCommandsReadAlike) {
  const struct {
    const char* line;
    const char* json;
    bool taken;
  } cases[] = {
      {"click 10 20", R"({"cmd":"click","x":10,"y":20})", true},
      {"click 10 20 Shift+Ctrl", R"({"cmd":"click","x":10,"y":20,"mods":["Shift","Ctrl"]})", true},
      {"resize BODY 120", R"({"cmd":"resize","element":"BODY","height":120})", true},
      {"resize BODY CTY-1 120", R"({"cmd":"resize","args":["BODY","CTY-1",120]})", true},
      {"render 1 1.5 0 0 100 200", R"({"cmd":"render","page":1,"scale":1.5,"rect":[0,0,100,200]})", true},
      {"drop-story \"Market hall\" 36 700", R"({"cmd":"drop-story","story":"Market hall","x":36,"y":700})", true},
      {"type two  words", R"({"cmd":"type","text":"two  words"})", true},
      {"group 3 4 5", R"({"cmd":"group","ids":[3,4,5]})", true},
      {"save-held", R"({"cmd":"save-held"})", true},
      {"click 10", R"({"cmd":"click","x":10})", false},
      {"drop-story 2 36", R"({"cmd":"drop-story","story":2,"x":36})", false},
      {"group 3", R"({"cmd":"group","ids":[3]})", false},
      {"undo now", R"({"cmd":"undo","args":["now"]})", false},
      {"fly 1 2", R"({"cmd":"fly","x":1})", false},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> script;
    std::string error;
    const bool scriptTaken = ParseScript(c.line, &script, &error);
    EXPECT_EQ(scriptTaken, c.taken) << c.line << ": " << error;
    JsonCommand json;
    EXPECT_EQ(ParseJsonCommand(c.json, 1, &json, &error), c.taken) << c.json << ": " << error;
    if (!c.taken || !scriptTaken) continue;
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(json.command.name, script[0].name) << c.json;
    EXPECT_EQ(json.command.args, script[0].args) << c.json;
    // A script line keeps its raw text for every command; only a text command's is its word.
    if (FindCommand(script[0].name)->rawText) {
      EXPECT_EQ(json.command.rest, script[0].rest) << c.json;
    }
  }
}

// A command's words as the table writes them; what does not read is refused with the word.
TEST(CommandTable, WordForms) {
  std::vector<WordForm> words;
  std::string error;
  ASSERT_TRUE(ParseWordForms("x:number code?:text rect?:number[4] ids:int[2,] args:text[1,3]", &words, &error))
      << error;
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(words[0].type, WordType::kNumber);
  EXPECT_FALSE(words[0].optional);
  EXPECT_TRUE(words[1].optional);
  EXPECT_TRUE(words[2].array && words[2].least == 4 && words[2].most == 4);
  EXPECT_TRUE(words[3].array && words[3].least == 2 && words[3].most == -1);
  EXPECT_TRUE(words[4].array && words[4].least == 1 && words[4].most == 3);
  for (const char* bad : {"x", "x:nope", "X:text", "a:text a:int", "r:number[0]", "r:number[4,2]",
                          "r:number[4", "t:line u:text", "m:mods[2]", ":text"}) {
    EXPECT_FALSE(ParseWordForms(bad, &words, &error)) << bad;
  }
  // The table's own lines all read, and a command's word count follows from its words.
  const CommandForm* render = FindCommand("render");
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->least, 2);
  EXPECT_EQ(render->most, 6);
  EXPECT_TRUE(FindCommand("type")->rawText);
  EXPECT_EQ(FindCommand("expect")->most, -1);
}

// Two dialogs as the plug-in's templates give them: the login and the story palette with its list.
const char* kTemplates = R"({"dialogs": [
  {"resource": 30000, "slot": 0, "name": "login", "title": "Login", "width": 100, "height": 50, "items": [
    {"id": 10, "name": "user", "type": "edit", "rect": [1, 1, 40, 10]}]},
  {"resource": 32000, "slot": 4, "name": "palette", "title": "Story Palette", "width": 100, "height": 50,
   "modal": false, "palette": true, "items": [
    {"id": 11, "name": "stories", "type": "list", "text": "", "rect": [1, 1, 90, 40]}]}
]})";

// A palette drop picks the story's row and clicks the page; what the pick or the click would refuse,
// the drop refuses, and a point off the pages is refused before the row is picked.
TEST(DropStory, RefusesWhatThePickAndTheClickWould) {
  const struct {
    const char* line;
    const char* failure;  // empty: the drop runs
    bool paletteOnTop;
    int picked;  // the row picked after it, -1 none
  } cases[] = {
      {"drop-story \"Market hall\" 36 700", "", true, 1},
      {"drop-story 0 36 700", "", true, 0},
      {"drop-story \"No such story\" 36 700", "item palette.stories has no row No such story", true, -1},
      {"drop-story 1 36 99999", "drop-story wants points within the pages", true, -1},
      {"drop-story 1 36 700", "palette.stories is an item of dialog 32000, not of the open 30000", false, -1},
  };
  for (const auto& c : cases) {
    TemplatedHost withPalette(kTemplates);
    DialogInstance* palette = withPalette.open(32000, false);
    palette->item(11)->rows = {"N\t1\t20*2*300\t\tRovers clinch title", "N\t1\t12*1*180\t\tMarket hall"};
    if (!c.paletteOnTop) withPalette.open(30000, true);
    withPalette.expectRun(c.line, c.failure);
    for (int row = 0; row < 2; ++row) EXPECT_EQ(palette->item(11)->isSelected(row), row == c.picked) << c.line;
  }
}

}  // namespace
}  // namespace folio::host
