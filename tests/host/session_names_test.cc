#include <gtest/gtest.h>

#include <sstream>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"
#include "host/session/state_json.h"
#include "tests/host/templated_host.h"

namespace folio::host {
namespace {

// Two dialogs as the plug-in's templates give them; the login dialog is the one open.
const char* kTemplates = R"({"dialogs": [
  {"resource": 30000, "slot": 0, "name": "login", "title": "Login", "width": 100, "height": 50, "items": [
    {"id": 10, "name": "user", "type": "edit", "rect": [1, 1, 40, 10]},
    {"id": 1, "name": "ok", "type": "button", "text": "OK", "rect": [1, 20, 40, 10]},
    {"id": 7, "type": "edit", "rect": [1, 35, 40, 10]}]},
  {"resource": 26000, "slot": 3, "name": "page", "title": "Page", "width": 100, "height": 50, "items": [
    {"id": 4, "name": "edition", "type": "edit", "rect": [1, 1, 40, 10]}]}
]})";

// Scripts and serve commands give dialogs and items by name as well as by number; a name that is
// not a template's, or an item of a dialog that is not the open one, is refused with the name.
TEST(SessionNames, DialogsAndItemsByNameOrNumber) {
  const struct {
    const char* line;
    const char* failure;  // empty: the line runs
    const char* userText;
  } cases[] = {
      {"set login.user demo", "", "demo"},
      {"set 10 demo", "", "demo"},
      {"dialog login\nexpect dialog login\ndialog 30000", "", ""},
      {"set login.usr demo", "no dialog item named \"login.usr\"", ""},
      {"set user demo", "no dialog item named \"user\"", ""},
      {"set login.7 demo", "no dialog item named \"login.7\"", ""},
      {"press page.edition", "page.edition is an item of dialog 26000, not of the open 30000", ""},
      {"dialog palette", "no dialog named \"palette\"", ""},
      {"dialog page", "dialog 30000 is open, not page", ""},
      {"expect dialog logn", "no dialog named \"logn\"", ""},
      {"expect dialog page", "dialog page is not open", ""},
  };
  for (const auto& c : cases) {
    TemplatedHost named(kTemplates);
    DialogInstance* login = named.open(30000, true);
    named.expectRun(c.line, c.failure);
    EXPECT_EQ(login->item(10)->text, c.userText) << c.line;
  }
}

// The host's state carries the names beside the numbers: a dialog's own, an item's whole name.
TEST(SessionNames, StateCarriesNames) {
  std::ostringstream out;
  Transcript transcript(&out);
  LayoutHost host(transcript);
  std::vector<DialogTemplate> templates;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplates(kTemplates, &templates, &error)) << error;
  host.dialogs().setTemplates(std::move(templates));
  host.dialogs().create(0, host.dialogs().templateOfResource(30000), true);
  const auto dialogs = DialogsJson(host.dialogs());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]["id"], 30000);
  EXPECT_EQ(dialogs[0]["name"], "login");
  EXPECT_EQ(dialogs[0]["items"][0]["name"], "login.user");
  EXPECT_EQ(dialogs[0]["items"][1]["name"], "login.ok");
  EXPECT_FALSE(dialogs[0]["items"][2].contains("name"));
}

// `dump dialog` shows each named dialog and item with its name after the rest of its line.
TEST(SessionNames, DumpDialogShowsNames) {
  TemplatedHost named(kTemplates);
  named.open(30000, true);
  named.expectRun("dump dialog", "");
  const std::string dumped = named.out.str();
  for (const char* line : {"dialog 30000 \"Login\" (login)\n", "  item 10 edit \"\" (login.user)\n",
                           "  item 1 button \"OK\" (login.ok)\n", "  item 7 edit \"\"\n"}) {
    EXPECT_NE(dumped.find(line), std::string::npos) << line << " in\n" << dumped;
  }
}

}  // namespace
}  // namespace folio::host
