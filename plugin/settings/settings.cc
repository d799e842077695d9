/*
 * Reads and writes keys of the settings file through the Windows private profile calls and fills
 * the start-up state from them. ReadFrom is the one text reader: Read points it at
 * State().settingsFile.path, and the number readers convert its text with atof or atoi.
 * ReadStartupSettings reads the start-up keys in order, asks the host for the base style sheet and
 * the crosser colour, and sets the dialect last through SelectDialect.
 */
#include "plugin/settings/settings.h"

#include <cstdlib>
#include <vector>

#include "plugin/base/state.h"
#include "win32/windows.h"

namespace folio::settings {

std::string ReadFrom(const std::string& file, const SettingKey& key) {
  // A key length of 0 means 255. The buffer holds length characters plus a terminator, and the
  // profile call copies at most size minus one characters, so the value is cut at length. With
  // length 4, "BPLX1" reads as "BPLX".
  int length = key.length > 0 ? key.length : 255;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  GetPrivateProfileStringA(key.section, key.key, key.defaultValue, buffer.data(),
                           static_cast<DWORD>(buffer.size()), file.c_str());
  return std::string(buffer.data());
}

std::string Read(const SettingKey& key) { return ReadFrom(State().settingsFile.path, key); }

double ToNumber(const std::string& text) { return std::atof(text.c_str()); }

int ToInteger(const std::string& text) { return std::atoi(text.c_str()); }

double ReadNumber(const SettingKey& key) { return ToNumber(Read(key)); }

int ReadInteger(const SettingKey& key) { return ToInteger(Read(key)); }

int ReadProfileInt(const SettingKey& key) {
  // The default text goes through ToInteger, so a default of "?" becomes 0.
  return static_cast<int>(GetPrivateProfileIntA(key.section, key.key, ToInteger(key.defaultValue),
                                                State().settingsFile.path.c_str()));
}

bool Write(const SettingKey& key, const std::string& value) {
  return WritePrivateProfileStringA(key.section, key.key, value.c_str(), State().settingsFile.path.c_str()) !=
         0;
}

void SelectDialect(const std::string& databaseName) {
  DbDialect& d = State().dialect;
  // The dialect is reset first, so an unknown name clears a dialect chosen by an earlier read.
  d = DbDialect::kNone;
  if (databaseName == "ORACLE")
    d = DbDialect::kOracle;
  else if (databaseName == "SQL")
    d = DbDialect::kSqlServer;
  else if (databaseName == "MYSQL")
    d = DbDialect::kMySql;
}

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  std::string bb = b;
  if (a.size() != bb.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The unsigned char cast keeps tolower defined for bytes above 127.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bb[i])))
      return false;
  }
  return true;
}

}  // namespace

void ReadStartupSettings() {
  StartupSettings& s = State().startup;
  s.applyHeadlineRules = EqualsNoCase(Read(kHeadlineFlowRuleApplyRules), "Yes");
  s.dsn = Read(kDatabaseConnectionDsn);
  s.uid = Read(kDatabaseConnectionUid);
  s.pwd = Read(kDatabaseConnectionPwd);
  s.serverName = Read(kDatabaseConnectionServername);
  s.pageLocation = Read(kTemplateLocationPageLocation) + "\\";
  s.pageLocationServer = Read(kTemplateLocationPageLocationServer) + "\\";
  s.pubType = Read(kDatabaseConnectionPubtype);
  // This is read after both page locations because the check below replaces pageLocation with the
  // server one. Only an exact Y does that; a lower-case y does not.
  s.checkInOut = Read(kDatabaseConnectionCheckinout);
  // Pages are opened and tested on the server directly when check-in/out is on.
  if (s.checkInOut == "Y") s.pageLocation = s.pageLocationServer;
  s.referenceFileLocation = Read(kAdDummySettingsReferenceFileLocationV2) + "\\";
  s.printingCenter = Read(kAdDummySettingsPrintingCenter);
  s.imagePath = Read(kAdDummySettingsImagePathV2);
  s.layoutMenuSetting = Read(kPageMenuSettingsLayoutMenuSetting);
  s.cfoPath = Read(kTemplateLocationCfopath);
  s.layoutFolderPath = Read(kTemplateLocationLayoutFolderPath);
  s.columnWidth = ReadNumber(kPageSettingsColumnWidth);
  s.gutterWidth = ReadNumber(kPageSettingsGutterWidth);
  HostServices* host = State().binding.host;
  std::string baseStyle = Read(kGeneralBaseStyleSheet);
  s.baseStyleFound = false;
  s.baseStyleId = 0;
  // Without a host the base style stays not found with id 0, and crosserBackColour keeps its
  // earlier value.
  if (host != nullptr) {
    int32_t id = 0;
    s.baseStyleFound = host->FindStyleSheet(baseStyle.c_str(), &id) != 0;
    s.baseStyleId = s.baseStyleFound ? id : 0;
    s.crosserBackColour = host->FindColour(0, Read(kCrosserSettingsBackColorOfCrosserBW).c_str(), 1);
  }
  s.crosserStyleSheet = Read(kCrosserSettingsStyleSheetV4);
  s.crosserBoxWidth = ReadNumber(kCrosserSettingsBoxWidthV2);
  // The dialect is set last, so it follows the file just read.
  SelectDialect(Read(kDatabaseDatabaseName));
}

}  // namespace folio::settings
