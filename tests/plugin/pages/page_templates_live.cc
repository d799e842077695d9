// Page templates saved and opened as the chief sub-editor does it, in a session on the real host
// against a newsroom database of the test's own: the rows are read back on the plug-in's own
// connection, as another newsroom program would see them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugin/base/shared_routines.h"
#include "tests/plugin/support/live_session_fixture.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_templates_live";
constexpr const char* kMetroThree = "c:\\folioset\\templates\\Met8-3.lyd";
// The page properties of a page that has no template yet, typed.
constexpr const char* kGeometry =
    "set 19055 21.5\nset 19056 13\nset 19057 8\nset 19058 0.141\nset 19051 0.5\nset 19052 0.5\nset 19053 "
    "0.75\n"
    "set 19054 0.5\n";
constexpr const char* kOverwrite =
    "The Template You Are Saving Already Exists. Are You Sure You Want To Overwrite It";

std::string Settings(const std::string& templateFolder = "c:\\folioset\\templates") {
  return "[DATABASE]\nDatabase Name=MYSQL\n"
         "[Database Connection]\nDSN=" +
         std::string(kDsn) +
         "\nUID=folio\nPWD=folio\nSERVERNAME=newsroom\nPubtype=Morning\nCheckinout=N\nRELEASEXNT=N\n"
         "AUTOIMPORT=N\n"
         "[TEMPLATE LOCATION]\nPageLocation=c:\\Layoutpages\nPageLocationServer=c:\\server\\Layoutpages\n" +
         (templateFolder.empty() ? std::string() : "Path=" + templateFolder + "\n") +
         "cfopath=c:\\folioset\\cfo\n"
         "[PAGE MENU SETTINGS]\nLayout Menu Setting=1\n"
         "[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\folioset\\logs\n";
}

// A word of a session script: in double quotes, with its quotes and backslashes escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class PageTemplatesLiveTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    // The chief, with a document of their own in front and the Save Dummy dialog open on it.
    ASSERT_NO_FATAL_FAILURE(
        StartSession(Settings(),
                     "dialog 30000\nset 10 chief\nset 20 chief\npress 1\nexpect dialog none\n"
                     "new 936 1548\nbox text 72 72 200 500\ntype A page made for the template\n"));
  }

  // The Save Dummy dialog with an edition, page set (row of the list: 0 = 4 pages, 1 = 8, 2 = 12)
  // and page chosen.
  void ChooseSavedPage(const std::string& edition, int pageSetRow, int pageRow) {
    Run("menu \"&Save Template/&Save\"\ndialog 19000\npick 19011 \"" + edition + "\"\npick 19012 " +
        std::to_string(pageSetRow) + "\npick 19013 " + std::to_string(pageRow) + "\n");
  }
  std::string Template(const std::string& columns, int edition, int pageSet, int page) {
    return Value("select " + columns + " from layoutpagedummy where editioncode=" + std::to_string(edition) +
                 " and pagecode=" + std::to_string(pageSet) + " and pageno=" + std::to_string(page));
  }
  int AuditRows() { return std::stoi(Value("select count(*) from backuptable")); }
  std::string FileText(const std::string& windowsPath) {
    std::string text;
    ReadTextFile(windowsPath, &text);
    return text;
  }
};

// The overwrite question: No keeps the row, the day's pages and the file as they were and leaves
// the dialog open; Yes writes the file and every row together, a title with quotes and backslashes
// exactly as typed, every statement in the audit table.
TEST_F(PageTemplatesLiveTest, OverwriteIsAskedAndNoLeavesEverythingAsItWas) {
  const std::string title = "Nation's \\' page\\\"; -- end";
  const int audited = AuditRows();
  ChooseSavedPage("Metro Edition", 1, 2);
  Run("set 19059 " + Quoted(title) + "\nset 19060 9\nset 19061 5\n");
  Run("answer No\npress 19021\nexpect message \"Message\" " + Quoted(kOverwrite) +
      "\nexpect dialog 19000\nexpect no-file " + kMetroThree + "\n");
  EXPECT_EQ(Template("dummypath", 2, 1, 3), "Metro-03");
  EXPECT_EQ(Template("pagetitle", 2, 1, 3), "Nation");
  EXPECT_EQ(Template("pagereleasetime", 2, 1, 3), "21:00:00");
  EXPECT_EQ(AuditRows(), audited);

  Run("answer Yes\npress 19021\nexpect dialog none\nexpect file " + std::string(kMetroThree) + "\n");
  EXPECT_EQ(Template("dummypath", 2, 1, 3), "Met8-3");
  EXPECT_EQ(Template("pagetitle", 2, 1, 3), title);
  EXPECT_EQ(Template("pagereleasetime", 2, 1, 3), "09:05:00");
  EXPECT_EQ(Value("select count(*) from layoutdailypagedummy where editioncode=2 and pagecode=1 and pageno=3 "
                  "and dummypath='Met8-3'"),
            "7");
  EXPECT_EQ(Template("dummypath", 1, 1, 3), "City-03");  // another edition's page 3
  // The document's text, as the file keeps it (base64 of "A page made for the template").
  EXPECT_NE(FileText(kMetroThree).find("QSBwYWdlIG1hZGUgZm9yIHRoZSB0ZW1wbGF0ZQ=="), std::string::npos);
  EXPECT_EQ(Value("select count(*) from backuptable where sqlstatement like 'update layoutpagedummy set "
                  "dummypath=''Met8-3''%'"),
            "1");
  EXPECT_GE(AuditRows(), audited + 3);  // the row, the release time, the day's pages
}

// A page of a page set that has no template yet gets a row (printing as the page it is), its
// release time in that page set only, and its day's pages; nothing is asked.
TEST_F(PageTemplatesLiveTest, ANewTemplateGetsItsRowAndDaysPagesWithoutAQuestion) {
  ChooseSavedPage("City Edition", 2, 8);  // City's 12-page set, page 9: no template, the fields empty
  Run(kGeometry);
  Run("set 19059 \"Extra\"\nset 19060 20\nset 19061 15\npress 19021\nexpect no-message\nexpect dialog none\n"
      "expect file c:\\folioset\\templates\\Cit12-9.lyd\n");
  EXPECT_EQ(Template("concat(dummypath, '|', pagetitle, '|', logicalpageno, '|', pagereleasetime)", 1, 2, 9),
            "Cit12-9|Extra|9|20:15:00");
  EXPECT_EQ(
      Value("select count(*) from layoutdailypagedummy where editioncode=1 and pagecode=2 and pageno=9"),
      "7");
  // Page 3 of the 12-page set leaves page 3 of the 8-page set its own release time.
  Run("close\nnew 936 1548\n");
  ChooseSavedPage("City Edition", 2, 2);
  Run(kGeometry);
  Run("set 19059 \"Extra three\"\nset 19060 23\nset 19061 0\npress 19021\nexpect dialog none\n");
  EXPECT_EQ(Template("pagereleasetime", 1, 2, 3), "23:00:00");
  EXPECT_EQ(Template("pagereleasetime", 1, 1, 3), "21:00:00");
}

// Rows that give way to another workstation's change (a trigger refuses the first day's page as a
// deadlock, once per connection) are written again: the template is saved without a word, the file
// once, and every row and audit copy once.
TEST_F(PageTemplatesLiveTest, RowsThatGiveWayAreWrittenAgainOnce) {
  ASSERT_EQ(db::RunChange(db::MainConnection(), "T1",
                          "create trigger daily_page_gives_way before insert on layoutdailypagedummy for each "
                          "row begin if @gave_way is null then set @gave_way = 1; signal sqlstate '40001' set "
                          "mysql_errno=1213, message_text='Deadlock found when trying to get lock'; end if; end",
                          false),
            db::ChangeResult::kDone);
  ChooseSavedPage("City Edition", 2, 8);  // no template yet: the row and the day's pages are inserted
  Run(kGeometry);
  Run("set 19059 \"Extra\"\nset 19060 20\nset 19061 15\npress 19021\nexpect no-message\nexpect dialog none\n"
      "expect file c:\\folioset\\templates\\Cit12-9.lyd\n");
  EXPECT_EQ(Template("concat(dummypath, '|', pagetitle, '|', pagereleasetime)", 1, 2, 9), "Cit12-9|Extra|20:15:00");
  EXPECT_EQ(
      Value("select count(*) from layoutdailypagedummy where editioncode=1 and pagecode=2 and pageno=9"),
      "7");
  EXPECT_EQ(Value("select count(*) from backuptable where sqlstatement like 'insert into layoutpagedummy %'"),
            "1");
  EXPECT_EQ(Value("select count(*) from backuptable where sqlstatement like 'insert into layoutdailypagedummy %'"),
            "7");
}

// Each check says what is missing or wrong and writes nothing.
TEST_F(PageTemplatesLiveTest, ChecksSayWhatIsWrongAndWriteNothing) {
  const int audited = AuditRows();
  Run("menu \"&Save Template/&Save\"\ndialog 19000\nclose\n");
  static const struct {
    const char* steps;
    const char* message;
  } kCases[] = {
      {"", "No Document is Opened"},
      {"new 936 1548\n", "Select Edition Name"},
      {"pick 19011 \"Metro Edition\"\n", "Select Value for Number of Pages In Editioin"},
      {"pick 19012 1\n", "Select Value for Page Number"},
      {"pick 19013 2\nset 19060 \"\"\n", "Enter value for page release time"},
      {"set 19060 \" \"\n", "Enter value for page release time"},
      {"set 19060 22\nset 19061 \"\"\n", "Enter value for date properties"},
      {"set 19061 30\nset 19059 \"\"\n", "Enter value for page properties"},
      {"set 19059 Nation\nset 19054 \"\"\n", "Enter value for page properties"},
      {"set 19054 \"0.5'\"\n", "Enter a number of 0 or more for Bottom Margin (\"0.5'\" is not one)."},
      {"set 19054 0.5\nset 19057 \"8 or 1=1\"\n",
       "Enter a whole number of 1 or more for Number of Columns (\"8 or 1=1\" is not one)."},
      {"set 19057 8\nset 19060 24\n",
       "Enter the release time as hours 0 - 23 and minutes 0 - 59 (\"24\" \"30\" is not one)."},
  };
  for (const auto& c : kCases) {
    Run(std::string(c.steps) + "press 19021\nexpect message \"Error\" " + Quoted(c.message) +
        "\nexpect dialog 19000\n");
  }
  Run("expect no-file " + std::string(kMetroThree) + "\n");
  EXPECT_EQ(Template("concat(dummypath, '|', numcols, '|', pagereleasetime)", 2, 1, 3),
            "Metro-03|8|21:00:00");
  EXPECT_EQ(AuditRows(), audited);
}

// A template file that cannot be written leaves the rows as they were; without a template folder
// in the settings nothing is tried.
TEST_F(PageTemplatesLiveTest, NothingIsWrittenWhenTheFileCannotBe) {
  const int audited = AuditRows();
  WriteSettings(Settings(""));
  ChooseSavedPage("Metro Edition", 1, 2);
  Run("press 19021\nexpect message \"Error\" \"Template Location Not Found in INI File\"\n");
  WriteSettings(Settings("c:\\folioset\\no such folder"));
  Run("set 19059 Changed\nanswer Yes\npress 19021\nexpect dialog 19000\n");
  EXPECT_TRUE(TranscriptHas("The document could not be saved")) << Transcript();
  EXPECT_EQ(Template("concat(dummypath, '|', pagetitle)", 2, 1, 3), "Metro-03|Nation");
  EXPECT_EQ(Value("select count(*) from layoutdailypagedummy where dummypath='Met8-3'"), "0");
  EXPECT_EQ(AuditRows(), audited + 3);  // the statements run and taken back are in the audit table
  WriteSettings(Settings(""));
  Run("press 19022\nmenu \"&Save Template/&Modify\"\ndialog 18000\npress 1\n"
      "expect message \"Error\" \"Template Location Not Fount in INI File\"\n");
}

// "Save All" writes the margins and page properties to every template of the edition's page set,
// after Yes; titles, names and other editions stay as they are.
TEST_F(PageTemplatesLiveTest, SaveAllWritesEveryTemplateOfThePageSet) {
  Run("menu \"&Save Template/&Save\"\ndialog 19000\npick 19011 \"Metro Edition\"\npick 19012 1\n"
      "set 19055 22\nset 19056 12.5\nset 19057 6\nset 19058 0.2\nset 19051 0.6\nset 19052 0.6\nset 19053 1\n"
      "set 19054 0.7\n");
  const std::string columns =
      "concat(pageheight, '|', pagewidth, '|', numcols, '|', gutterwidth, '|', leftmargin, "
      "'|', rightmargin, '|', topmargin, '|', bottommargin)";
  Run("answer No\npress 19023\nexpect message \"Message\" \"Are You Sure You Want To Save Settingd for All "
      "Templates\"\n");
  EXPECT_EQ(Template(columns, 2, 1, 5), "21.5|13|8|0.141|0.5|0.5|0.75|0.5");
  Run("answer Yes\npress 19023\nexpect dialog 19000\n");
  for (int page = 1; page <= 8; ++page)
    EXPECT_EQ(Template(columns, 2, 1, page), "22|12.5|6|0.2|0.6|0.6|1|0.7");
  EXPECT_EQ(Template("pagetitle", 2, 1, 5), "Business");
  EXPECT_EQ(Template(columns, 1, 1, 5), "21.5|13|8|0.141|0.5|0.5|0.75|0.5");
}

// Two editions whose names begin alike get the same template name: the second never overwrites
// the first's template.
TEST_F(PageTemplatesLiveTest, AnotherPagesTemplateIsNeverOverwritten) {
  ASSERT_EQ(db::RunChange(
                db::MainConnection(), "T1",
                "insert into editions (EditionCode, Description, edshortname, defaultpagecode, censhname) "
                "values (4, 'Metropolitan', 'MTP', 1, 'HQ')",
                false),
            db::ChangeResult::kDone);
  ASSERT_EQ(db::RunChange(db::MainConnection(), "T1",
                          "insert into layoutcomposingright (Cperson, EdorsupCode, Pagecode, PageNo) "
                          "values ('E002', 4, 1, 3)",
                          false),
            db::ChangeResult::kDone);
  ChooseSavedPage("Metro Edition", 1, 2);
  Run("answer Yes\npress 19021\nexpect dialog none\n");
  const std::string saved = FileText(kMetroThree);
  Run("close\nnew 936 1548\n");
  ChooseSavedPage("Metropolitan", 1, 2);
  Run(kGeometry);
  Run("set 19059 Region\nset 19060 21\nset 19061 0\npress 19021\nexpect message \"Error\" " +
      Quoted("The template name \"Met8-3\" is already the template of another page. The template is not "
             "saved.") +
      "\nexpect dialog 19000\n");
  EXPECT_EQ(FileText(kMetroThree), saved);
  EXPECT_EQ(Template("count(*)", 4, 1, 3), "0");
}

// Modify opens the page's template; a page without one, or a name that would leave the template
// folder, opens nothing.
TEST_F(PageTemplatesLiveTest, ModifyOpensThePagesTemplateOnly) {
  Run("menu \"&Save Template/&Modify\"\ndialog 18000\npress 1\nexpect message \"Error\" \"Select Edition "
      "Name\"\n"
      "pick 18011 \"City Edition\"\npick 18012 1\npick 18013 4\npress 1\nexpect dialog none\n"
      "expect transcript " +
      Quoted("document open \"c:\\folioset\\templates\\City-05.lyd\"") + "\n");
  Run("menu \"&Save Template/&Modify\"\ndialog 18000\npick 18011 \"City Edition\"\npick 18012 2\npick 18013 "
      "4\n"
      "press 1\nexpect message \"Error\" \"There is no template for page 5 of this page set.\"\n"
      "expect dialog 18000\npress 2\n");
  ASSERT_EQ(db::RunChange(db::MainConnection(), "T1",
                          "update layoutpagedummy set dummypath='..\\..\\WINDOWS\\x' where editioncode=1 and "
                          "pagecode=1 and pageno=6",
                          false),
            db::ChangeResult::kDone);
  const size_t before = transcript.lines().size();
  Run("menu \"&Save Template/&Modify\"\ndialog 18000\npick 18011 \"City Edition\"\npick 18012 1\npick 18013 "
      "5\n"
      "press 1\nexpect message \"Error\" " +
      Quoted("The name \"..\\..\\WINDOWS\\x\" read from the database is not a file name. The template is not "
             "opened.") +
      "\n");
  for (size_t i = before; i < transcript.lines().size(); ++i)
    EXPECT_EQ(transcript.lines()[i].find("document open"), std::string::npos) << transcript.lines()[i];
}

}  // namespace
}  // namespace folio::testing
