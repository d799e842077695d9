// The template parser: what it accepts, what it converts, and the faults it names.
#include "host/ui/dialog_template.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace folio::host {
namespace {

// A document with one dialog whose members and items are given as JSON fragments.
std::string OneDialog(const std::string& members, const std::string& items) {
  // The members must not end in a comma, because ", \"items\": [" is appended straight after them.
  return R"({"dialogs":[{)" + members + R"(, "items": [)" + items + "]}]}";
}
// A valid baseline: dialog 500, slot 2, 100 by 50. Each fault case below breaks just one member of
// it, so the message can name dialog 500.
const char kMembers[] =
    R"("resource": 500, "slot": 2, "name": "probe", "title": "Probe", "width": 100, "height": 50)";
// The rect is x, y, width, height, so the button covers 10 to 50 across and 30 to 44 down, inside
// the 100 by 50 dialog.
const char kOk[] = R"({"id": 1, "type": "button", "text": "OK", "rect": [10, 30, 40, 14]})";

// The second dialog gives "slot" as null and omits "modal" and "palette". The edit item omits
// "default", "enabled", "checked" and "visible". Together they show the defaults: no slot, modal
// false, enabled and visible true, checked and default false.
TEST(DialogTemplateParse, ReadsEveryMemberOfADialogAndItsItems) {
  const std::string doc = R"({"dialogs":[
    {"resource": 30000, "slot": 0, "name": "login", "title": "Login", "width": 154, "height": 82,
     "modal": true, "palette": false, "items": [
       {"id": 10, "name": "user", "type": "edit", "text": "", "rect": [60, 8, 86, 14]},
       {"id": 1, "type": "button", "text": "OK", "default": true, "rect": [40, 58, 50, 16]},
       {"id": 7, "type": "check", "text": "Top Rule", "checked": true, "enabled": false, "visible": false,
        "rect": [8, 40, 60, 10]},
       {"id": 8, "type": "list", "rows": ["a", "b"], "columns": ["Page", "Headline"], "rect": [0, 0, 10, 10]},
       {"id": 9, "type": "tab", "pages": [31], "rect": [0, 0, 10, 10]}]},
    {"resource": 31, "slot": null, "name": "page", "title": "Page", "width": 10, "height": 10, "items": []}
  ]})";
  std::vector<DialogTemplate> dialogs;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplates(doc, &dialogs, &error)) << error;
  ASSERT_EQ(dialogs.size(), 2u);
  const DialogTemplate& d = dialogs[0];
  EXPECT_EQ(d.resource, 30000);
  EXPECT_EQ(d.slot, 0);
  EXPECT_EQ(d.name, "login");
  EXPECT_EQ(d.title, "Login");
  EXPECT_EQ(d.width, 154);
  EXPECT_EQ(d.height, 82);
  EXPECT_TRUE(d.modal);
  EXPECT_FALSE(d.palette);
  ASSERT_EQ(d.items.size(), 5u);

  // item looks an item up by id, itemNamed by its own name, and itemName gives the dialog's name
  // and the item's name joined by a dot.
  const DialogItemTemplate* edit = d.item(10);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->type, "edit");
  EXPECT_EQ(d.itemNamed("user"), edit);
  EXPECT_EQ(d.itemName(*edit), "login.user");
  // Item 1 has no name, so itemName gives an empty string rather than "login." alone.
  EXPECT_EQ(d.itemName(*d.item(1)), "");  // an item without a name
  // An empty name matches nothing, even though item 1 has an empty name.
  EXPECT_EQ(d.itemNamed(""), nullptr);
  EXPECT_EQ(edit->text, "");
  // The rect [60, 8, 86, 14] arrives as x, y, width and height in that order.
  EXPECT_EQ(edit->x, 60);
  EXPECT_EQ(edit->y, 8);
  EXPECT_EQ(edit->width, 86);
  EXPECT_EQ(edit->height, 14);
  EXPECT_FALSE(edit->isDefault);
  EXPECT_TRUE(edit->enabled);
  EXPECT_FALSE(edit->checked);
  EXPECT_TRUE(edit->visible);

  EXPECT_TRUE(d.item(1)->isDefault);
  const DialogItemTemplate* check = d.item(7);
  EXPECT_TRUE(check->checked);
  EXPECT_FALSE(check->enabled);
  EXPECT_FALSE(check->visible);
  EXPECT_EQ(d.item(8)->rows, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.item(8)->columns, (std::vector<std::string>{"Page", "Headline"}));
  EXPECT_EQ(d.item(9)->pages, (std::vector<int32_t>{31}));
  // An id absent from the dialog gives nullptr.
  EXPECT_EQ(d.item(99), nullptr);

  EXPECT_FALSE(dialogs[1].slot.has_value());
  EXPECT_FALSE(dialogs[1].modal);
  EXPECT_TRUE(dialogs[1].items.empty());
}

// Texts arrive as UTF-8 and leave as code page 1252 bytes.
struct TextCase {
  // This label is printed by PrintTo and turned into the test's name.
  const char* what;
  const char* json;      // the text as written in the document (inside the quotes)
  const char* expected;  // its cp1252 bytes
};

// With this PrintTo, gtest shows the case's label instead of dumping the struct's pointers.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class TemplateText : public ::testing::TestWithParam<TextCase> {};

// The same text goes into both an item's text and the dialog's title, so both conversion paths are
// checked against one expected value.
TEST_P(TemplateText, IsConvertedToCodePage1252) {
  const TextCase& c = GetParam();
  const std::string item = R"({"id": 5, "type": "static", "text": ")" + std::string(c.json) +
                           R"(", "rect": [0, 0, 10, 10]})";
  // Seven characters are replaced: "Probe" and its two quotes. This puts the case's text in as the
  // title while kMembers stays valid.
  const std::string members = std::string(kMembers).replace(std::string(kMembers).find("\"Probe\""), 7,
                                                            "\"" + std::string(c.json) + "\"");
  std::vector<DialogTemplate> dialogs;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplates(OneDialog(members, item), &dialogs, &error)) << error;
  EXPECT_EQ(dialogs[0].items[0].text, c.expected);
  EXPECT_EQ(dialogs[0].title, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateText,
    ::testing::Values(TextCase{"plain", "Stories   #", "Stories   #"},
                      TextCase{"latin-1 letter", "Caf\xC3\xA9", "Caf\xE9"},
                      TextCase{"euro sign", "\xE2\x82\xAC 5", "\x80 5"},
                      TextCase{"curly quote", "Don\xE2\x80\x99t", "Don\x92t"},
                      TextCase{"em dash", "a\xE2\x80\x94" "b", "a\x97" "b"},
                      TextCase{"y diaeresis", "\xC5\xB8", "\x9F"},
                      TextCase{"json escape", "\\u00fc", "\xFC"},
                      TextCase{"quote escape", "\\\"Collect For OutPut\\\"", "\"Collect For OutPut\""},
                      TextCase{"last latin-1", "\xC3\xBF", "\xFF"}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
      // Parameter names must be identifiers, so spaces and hyphens become underscores; "latin-1
      // letter" becomes "latin_1_letter".
      std::string n = info.param.what;
      for (char& ch : n) {
        if (ch == ' ' || ch == '-') ch = '_';
      }
      return n;
    });

// Faults: the message names the dialog and says what is wrong.
struct FaultCase {
  // This label is used by PrintTo and in the generated test name.
  const char* what;
  // The whole text handed to the parser, usually built by OneDialog from an edited kMembers.
  std::string document;
  std::string expected;  // a piece of the message
};

// The fault documents are built from kMembers with one member removed or one value replaced, so
// each case differs from the valid baseline in one place.
std::vector<FaultCase> FaultCases() {
  const std::string m = kMembers;
  // The lambda removes a member, its value and the ", " after it. For the last member, "height",
  // there is no following ", ", so it erases to the end and then trims the 2 characters of the ",
  // " left before it, giving "... \"width\": 100".
  auto without = [&](const std::string& member) {
    std::string s = m;
    const size_t at = s.find("\"" + member + "\"");
    const size_t end = s.find(", ", at);
    s.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
    if (end == std::string::npos && s.size() >= 2) s.erase(s.size() - 2);
    return s;
  };
  // The lambda replaces the text from two characters after the member's colon up to the next
  // comma, or to the end for the last member. For example, with("resource", "0") yields
  // "\"resource\": 0, \"slot\": 2, ...".
  auto with = [&](const std::string& member, const std::string& value) {
    std::string s = m;
    const size_t at = s.find("\"" + member + "\"");
    const size_t colon = s.find(':', at);
    const size_t end = s.find(',', colon);
    s.replace(colon + 2, (end == std::string::npos ? s.size() : end) - colon - 2, value);
    return s;
  };
  // A valid second dialog, 501 in slot 3 named "other". The duplicate cases rewrite one of its
  // members to clash with dialog 500.
  const std::string second =
      R"({"resource": 501, "slot": 3, "name": "other", "title": "Other", "width": 10, "height": 10, "items": []})";
  // Each expected text is only a piece of the message, matched as a substring. Before a resource
  // number is known, a dialog is named as "dialog #1 (no resource)"; after that, as "dialog 500"
  // or "dialog 501".
  return {
      {"not json", "{\"dialogs\": [", "resource document"},
      {"no dialogs list", R"({"dialog": []})", "no \"dialogs\" list"},
      {"dialogs not a list", R"({"dialogs": {}})", "no \"dialogs\" list"},
      {"dialog not an object", R"({"dialogs": [3]})", "dialog #1 (no resource): not an object"},
      {"missing resource", OneDialog(without("resource"), kOk), "dialog #1 (no resource): missing \"resource\""},
      {"resource as text", OneDialog(with("resource", "\"500\""), kOk), "is not a whole number"},
      {"resource zero", OneDialog(with("resource", "0"), kOk), "dialog 0: resource outside 1..65535"},
      {"resource too large", OneDialog(with("resource", "70000"), kOk), "resource outside 1..65535"},
      {"missing title", OneDialog(without("title"), kOk), "dialog 500: missing \"title\""},
      {"empty title", OneDialog(with("title", "\"\""), kOk), "dialog 500: empty \"title\""},
      {"title not text", OneDialog(with("title", "7"), kOk), "dialog 500: \"title\" is not a text"},
      {"missing slot", OneDialog(without("slot"), kOk), "dialog 500: missing \"slot\""},
      {"slot beyond reserved ids", OneDialog(with("slot", "24"), kOk), "dialog 500: slot 24 outside 0..23"},
      {"negative slot", OneDialog(with("slot", "-1"), kOk), "dialog 500: slot -1 outside"},
      {"name with capitals", OneDialog(with("name", "\"Login\""), kOk), "dialog 500: name \"Login\""},
      {"missing name", OneDialog(without("name"), kOk), "dialog 500: missing \"name\""},
      {"zero width", OneDialog(with("width", "0"), kOk), "dialog 500: empty size"},
      {"missing height", OneDialog(without("height"), kOk), "dialog 500: missing \"height\""},
      {"modal palette", OneDialog(m + R"(, "modal": true, "palette": true)", kOk), "a palette cannot be modal"},
      {"modal not a flag", OneDialog(m + R"(, "modal": 1)", kOk), "\"modal\" is not true or false"},
      {"misspelt dialog member", OneDialog(m + R"(, "titel": "x")", kOk), "dialog 500: unknown member \"titel\""},
      {"missing items", R"({"dialogs":[{)" + m + "}]}", "dialog 500: missing \"items\""},
      {"items not a list", R"({"dialogs":[{)" + m + R"(, "items": {}}]})", "\"items\" is not a list"},
      {"unknown type", OneDialog(m, R"({"id": 3, "type": "edti", "rect": [0, 0, 5, 5]})"),
       "dialog 500: item 3: unknown type \"edti\""},
      {"missing type", OneDialog(m, R"({"id": 3, "rect": [0, 0, 5, 5]})"), "dialog 500: item 3: missing \"type\""},
      {"item name not lower-case", OneDialog(m, R"({"id": 3, "name": "User", "type": "edit", "rect": [0, 0, 5, 5]})"),
       "dialog 500: item 3: name \"User\" is not lower-case letters, digits and '-'"},
      {"item name with a dot", OneDialog(m, R"({"id": 3, "name": "a.b", "type": "edit", "rect": [0, 0, 5, 5]})"),
       "item 3: name \"a.b\" is not"},
      {"item name twice",
       OneDialog(m, R"({"id": 3, "name": "user", "type": "edit", "rect": [0, 0, 5, 5]},
                       {"id": 4, "name": "user", "type": "edit", "rect": [0, 0, 5, 5]})"),
       "dialog 500: item 4: name \"user\" given twice"},
      {"duplicate item id",
       OneDialog(m, std::string(kOk) + R"(, {"id": 1, "type": "button", "text": "Cancel", "rect": [50, 30, 40, 14]})"),
       "dialog 500: duplicate item id 1"},
      {"item without id", OneDialog(m, R"({"type": "static", "rect": [0, 0, 5, 5]})"),
       "dialog 500: an item: missing \"id\""},
      {"negative item id", OneDialog(m, R"({"id": -2, "type": "static", "rect": [0, 0, 5, 5]})"),
       "item -2: id outside 0..65535"},
      {"item not an object", OneDialog(m, "5"), "dialog 500: an item is not an object"},
      {"missing rect", OneDialog(m, R"({"id": 3, "type": "static"})"), "item 3: missing \"rect\""},
      {"rect of three", OneDialog(m, R"({"id": 3, "type": "static", "rect": [0, 0, 5]})"),
       "item 3: \"rect\" is not [x, y, width, height]"},
      {"rect of texts", OneDialog(m, R"({"id": 3, "type": "static", "rect": ["0", 0, 5, 5]})"),
       "item 3: \"rect\" holds something other than a whole number"},
      {"empty rect", OneDialog(m, R"({"id": 3, "type": "static", "rect": [0, 0, 0, 5]})"), "item 3: empty \"rect\""},
      {"rect past the right edge", OneDialog(m, R"({"id": 3, "type": "static", "rect": [90, 0, 11, 5]})"),
       "item 3: \"rect\" reaches outside the dialog's 100 x 50"},
      {"rect past the bottom", OneDialog(m, R"({"id": 3, "type": "static", "rect": [0, 40, 5, 11]})"),
       "reaches outside"},
      {"rect left of the dialog", OneDialog(m, R"({"id": 3, "type": "static", "rect": [-1, 0, 5, 5]})"),
       "reaches outside"},
      {"misspelt item member", OneDialog(m, R"({"id": 3, "type": "button", "defualt": true, "rect": [0, 0, 5, 5]})"),
       "item 3: unknown member \"defualt\""},
      {"default on an edit", OneDialog(m, R"({"id": 3, "type": "edit", "default": true, "rect": [0, 0, 5, 5]})"),
       "item 3: \"default\" on a edit"},
      {"two default buttons",
       OneDialog(m, R"({"id": 1, "type": "button", "default": true, "rect": [0, 0, 5, 5]},
                      {"id": 2, "type": "button", "default": true, "rect": [10, 0, 5, 5]})"),
       "dialog 500: item 2: a second default button"},
      {"checked on a button", OneDialog(m, R"({"id": 3, "type": "button", "checked": true, "rect": [0, 0, 5, 5]})"),
       "\"checked\" on a button"},
      {"rows on an edit", OneDialog(m, R"({"id": 3, "type": "edit", "rows": ["a"], "rect": [0, 0, 5, 5]})"),
       "\"rows\" on a edit"},
      {"columns on a combo", OneDialog(m, R"({"id": 3, "type": "combo", "columns": ["a"], "rect": [0, 0, 5, 5]})"),
       "\"columns\" on a combo"},
      {"multiple on a combo", OneDialog(m, R"({"id": 3, "type": "combo", "multiple": true, "rect": [0, 0, 5, 5]})"),
       "\"multiple\" on a combo"},
      {"rows of numbers", OneDialog(m, R"({"id": 3, "type": "list", "rows": [1, 2], "rect": [0, 0, 5, 5]})"),
       "item 3: \"rows\" holds something other than a text"},
      {"enabled as text", OneDialog(m, R"({"id": 3, "type": "edit", "enabled": "no", "rect": [0, 0, 5, 5]})"),
       "item 3: \"enabled\" is not true or false"},
      {"text outside cp1252", OneDialog(m, R"({"id": 3, "type": "static", "text": "OK ✓", "rect": [0, 0, 5, 5]})"),
       "dialog 500: item 3: \"text\" holds a character outside code page 1252"},
      {"cjk title", OneDialog(with("title", "\"\\u4e2d\""), kOk),
       "dialog 500: \"title\" holds a character outside code page 1252"},
      {"c1 control in a row",
       OneDialog(m, R"({"id": 3, "type": "list", "rows": ["\u0081"], "rect": [0, 0, 5, 5]})"),
       "item 3: \"rows\" holds a character outside code page 1252"},
      {"duplicate resource",
       R"({"dialogs":[{)" + m + R"(, "items": []}, {)" + with("name", "\"again\"") + R"(, "items": []}]})",
       "dialog 500: resource 500 given twice"},
      {"duplicate slot", R"({"dialogs":[{)" + m + R"(, "items": []}, )" +
                             std::string(second).replace(second.find("\"slot\": 3"), 9, "\"slot\": 2") + "]}",
       "dialog 501: slot 2 already taken by dialog 500"},
      {"duplicate name",
       R"({"dialogs":[{)" + m + R"(, "items": []}, )" +
           std::string(second).replace(second.find("\"other\""), 7, "\"probe\"") + "]}",
       "dialog 501: name \"probe\" already used by dialog 500"},
      {"tab page that is no dialog", OneDialog(m, R"({"id": 3, "type": "tab", "pages": [777], "rect": [0, 0, 5, 5]})"),
       "dialog 500: item 3: page 777 is not another dialog of the module"},
      {"tab page of itself", OneDialog(m, R"({"id": 3, "type": "tab", "pages": [500], "rect": [0, 0, 5, 5]})"),
       "page 500 is not another dialog"},
      {"pages on a list", OneDialog(m, R"({"id": 3, "type": "list", "pages": [500], "rect": [0, 0, 5, 5]})"),
       "\"pages\" on a list"},
      {"fault in the second dialog",
       R"({"dialogs":[{)" + m + R"(, "items": []}, )" +
           std::string(second).replace(second.find("\"title\": \"Other\", "), 18, "") + "]}",
       "dialog 501: missing \"title\""},
  };
}

// PrintTo is overloaded for FaultCase, so gtest prints the case's label instead of its document.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class TemplateFault : public ::testing::TestWithParam<FaultCase> {};

// The output vector starts with one element. This lets the test show that a refused document
// leaves dialogs empty, not holding stale or partly parsed entries.
TEST_P(TemplateFault, IsRefusedWithAMessageNamingTheDialog) {
  const FaultCase& c = GetParam();
  std::vector<DialogTemplate> dialogs(1);
  std::string error;
  EXPECT_FALSE(ParseDialogTemplates(c.document, &dialogs, &error)) << c.document;
  // The full message and the expected piece are both printed, so a failing case shows how they
  // differ.
  EXPECT_NE(error.find(c.expected), std::string::npos) << "message: " << error << "\nexpected: " << c.expected;
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplateFault, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           // Every character that is not a letter or digit becomes an underscore.
                           // The cast to unsigned char keeps isalnum defined for bytes above 127.
                           std::string n = info.param.what;
                           for (char& ch : n) {
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

}  // namespace
}  // namespace folio::host
