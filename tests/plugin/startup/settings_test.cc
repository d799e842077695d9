// The settings file: defaults, cuts, number conversion, the start-up read and the dialect.
#include "plugin/settings/settings.h"

#include <set>
#include <tuple>

#include "tests/plugin/support/plugin_host_fixture.h"

namespace folio::testing {
namespace {

// Each test first calls UseSettingsFile, so the readers below see what WriteSettings puts there;
// the first test writes nothing, so every value comes from the defaults.
class SettingsTest : public PluginHostFixture {
 protected:
  void SetUp() override {
    PluginHostFixture::SetUp();
    UseSettingsFile();
  }
};

// With no value in the file, each reader falls back to the key's table default, and the numeric
// readers convert that default text, giving 50 and 1.673 here.
TEST_F(SettingsTest, MissingFileAndKeysGiveDefaults) {
  EXPECT_EQ(settings::Read(settings::kDatabaseConnectionDsn), "?");
  EXPECT_EQ(settings::Read(settings::kTemplateLocationPageLocation), "c:\\Layoutpages");
  // An empty default stays empty; it does not become "?".
  EXPECT_EQ(settings::Read(settings::kDatabaseDatabaseName), "");
  EXPECT_EQ(settings::ReadProfileInt(settings::kDuplicacyCheckMaximumLength), 50);
  EXPECT_DOUBLE_EQ(settings::ReadNumber(settings::kPageSettingsColumnWidth), 1.673);
}

// Every key carries its own length, and it cuts values read from the file too: the 26-letter DSN
// keeps 19 characters, and RELEASEXNT and Printing Center keep 4 each.
TEST_F(SettingsTest, ValuesAreCutAtTheReadingSitesLength) {
  WriteSettings(
      "[Database Connection]\nDSN=abcdefghijklmnopqrstuvwxyz\nRELEASEXNT=YESPLEASE\n"
      "[AD DUMMY SETTINGS]\nPrinting Center=MUMBAI\n");
  EXPECT_EQ(settings::Read(settings::kDatabaseConnectionDsn), "abcdefghijklmnopqrs");  // 19
  EXPECT_EQ(settings::Read(settings::kDatabaseConnectionReleasexnt), "YESP");         // 4
  EXPECT_EQ(settings::Read(settings::kAdDummySettingsPrintingCenter), "MUMB");        // 4
}

// ToNumber takes a leading number and drops the rest, so "2in" gives 2.0; a leading dot or minus
// is accepted, and text with no leading number, or empty text, gives 0.0.
TEST_F(SettingsTest, NumbersConvertAsTheReadersDo) {
  const std::pair<const char*, double> cases[] = {
      {"0.5", 0.5}, {".134", 0.134}, {"1.67", 1.67}, {"abc", 0.0}, {"2in", 2.0}, {"", 0.0}, {"-0.25", -0.25},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_DOUBLE_EQ(settings::ToNumber(text), value);
  }
  // ReadNumber converts the file's text the same way: "abc" in the file gives 0.0, not the 1.673
  // default.
  WriteSettings("[PAGE SETTINGS]\nColumn Width=abc\nGutter Width=.134\n");
  EXPECT_DOUBLE_EQ(settings::ReadNumber(settings::kPageSettingsColumnWidth), 0.0);
  EXPECT_DOUBLE_EQ(settings::ReadNumber(settings::kPageSettingsGutterWidth), 0.134);
}

// Only an exact capital "Y" for Checkinout makes pageLocation take the server folder; "y", "N" and
// "YES" keep the local one, and both folders come back with a trailing backslash.
TEST_F(SettingsTest, CheckInOutMovesThePageLocationToTheServerOnlyForCapitalY) {
  const std::pair<const char*, const char*> cases[] = {
      {"Y", "s:\\pages\\"}, {"y", "c:\\pages\\"}, {"N", "c:\\pages\\"}, {"YES", "c:\\pages\\"},
  };
  for (const auto& [value, location] : cases) {
    SCOPED_TRACE(value);
    WriteSettings(std::string("[TEMPLATE LOCATION]\nPageLocation=c:\\pages\nPageLocationServer=s:\\pages\n") +
                  "[Database Connection]\nCheckinout=" + value + "\n");
    // The file is rewritten before each case and read again, so each expectation sees only that
    // case's value.
    settings::ReadStartupSettings();
    EXPECT_EQ(State().startup.pageLocation, location);
    EXPECT_EQ(State().startup.pageLocationServer, "s:\\pages\\");
  }
}

// Database Name must equal "ORACLE", "SQL" or "MYSQL" exactly; another letter case, an empty name
// or extra words such as "SQL Server" give kNone.
TEST_F(SettingsTest, DialectIsChosenCaseSensitively) {
  struct Case {
    const char* name;
    DbDialect dialect;
  };
  const Case cases[] = {
      {"ORACLE", DbDialect::kOracle},   {"SQL", DbDialect::kSqlServer}, {"MYSQL", DbDialect::kMySql},
      {"oracle", DbDialect::kNone},     {"MySql", DbDialect::kNone},    {"", DbDialect::kNone},
      {"SQL Server", DbDialect::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(std::string("[DATABASE]\nDatabase Name=") + c.name + "\n");
    settings::ReadStartupSettings();
    EXPECT_EQ(State().dialect, c.dialect);
  }
}

// Keys missing from the file still fill the start-up set from their defaults: uid "?", pubType
// "Morning", gutterWidth 0.141, crosser style and width, and the server page folder.
TEST_F(SettingsTest, StartupReadKeepsTheStartupSet) {
  WriteSettings(
      "[HEADLINE FLOW RULE]\nApply Rules=YES\n[Database Connection]\nDSN=newsroom\nSERVERNAME=site2\n"
      "[AD DUMMY SETTINGS]\nReference File Location=c:\\ads\n[PAGE SETTINGS]\nColumn Width=2\n");
  settings::ReadStartupSettings();
  const StartupSettings& s = State().startup;
  EXPECT_TRUE(s.applyHeadlineRules);
  EXPECT_EQ(s.dsn, "newsroom");
  EXPECT_EQ(s.uid, "?");
  EXPECT_EQ(s.serverName, "site2");
  // Folder values gain a trailing backslash: "c:\ads" in the file becomes "c:\ads\".
  EXPECT_EQ(s.referenceFileLocation, "c:\\ads\\");
  EXPECT_EQ(s.pageLocationServer, "c:\\Layuotpages\\");
  EXPECT_EQ(s.pubType, "Morning");
  EXPECT_DOUBLE_EQ(s.columnWidth, 2.0);
  EXPECT_DOUBLE_EQ(s.gutterWidth, 0.141);
  EXPECT_EQ(s.crosserStyleSheet, "Crosser");
  EXPECT_DOUBLE_EQ(s.crosserBoxWidth, 2.0);
}

// Lines Windows passes over (a key before any section, no "=", a header without "]") cost the user
// nothing: no message at any start-up read, and the values read as Windows reads them.
TEST_F(SettingsTest, LinesWindowsIgnoresAreIgnoredSilently) {
  std::string broken = "stray=1\n[Database Connection\nDSN=newsroom\nno equals sign\nUID=editor\n";
  WriteSettings(broken);
  settings::ReadStartupSettings();
  // A second read checks that a later start-up read raises no message either.
  settings::ReadStartupSettings();
  EXPECT_TRUE(messages.empty());
  // Despite the stray key and the unclosed header, DSN and UID are read from the lines after that
  // header.
  EXPECT_EQ(State().startup.dsn, "newsroom");
  EXPECT_EQ(State().startup.uid, "editor");
  // The file is left as it was.
  std::ifstream in(Path(State().settingsFile.path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), broken);
}

// This plain test walks the static key table: each entry needs a non-empty section and key and a
// length of at least zero, and insert returns false in .second if an identical section, key,
// default and length entry came earlier.
TEST(SettingsTable, EachEntryIsDistinctAndReadable) {
  std::set<std::tuple<std::string, std::string, std::string, int>> seen;
  for (size_t i = 0; i < settings::kAllSettingsCount; ++i) {
    const settings::SettingKey& k = *settings::kAllSettings[i];
    SCOPED_TRACE(std::string(k.section) + "/" + k.key);
    EXPECT_FALSE(std::string(k.section).empty());
    EXPECT_FALSE(std::string(k.key).empty());
    EXPECT_GE(k.length, 0);
    EXPECT_TRUE(seen.insert({k.section, k.key, k.defaultValue, k.length}).second);
  }
}

}  // namespace
}  // namespace folio::testing
