// The workstation of a test on a newsroom database of its own, as an installed demo workstation is
// laid out: its settings (the page location on c:, the server's copies on the mapped s:, the demo
// pages' column grid), the folders it has, and the log-in and page opens the tests start with.
#ifndef FOLIOSET_TESTS_PLUGIN_SUPPORT_LIVE_WORKSTATION_H_
#define FOLIOSET_TESTS_PLUGIN_SUPPORT_LIVE_WORKSTATION_H_

#include <filesystem>
#include <string>

#include "platform/control.h"

namespace folio::testing {

// The demo pages' column grid, as the demo workstation's settings give it (Change Column's widths).
inline constexpr const char* kDemoGridSettings = "[PAGE SETTINGS]\nColumn Width=1.3766\nGutter Width=0.141\n";

// The settings on data source `dsn`: MariaDB, no check-in/out, no import, the pages in
// `pageLocation`, the server's copies on s:, the demo grid; `more` adds sections of the test's own.
inline std::string LiveSettings(const std::string& dsn, const std::string& more = "",
                                const std::string& pageLocation = "c:\\Layoutpages") {
  return "[DATABASE]\nDatabase Name=MYSQL\n[Database Connection]\nDSN=" + dsn +
         "\nUID=folio\nPWD=folio\nSERVERNAME=newsroom\nPubtype=Morning\nCheckinout=N\nRELEASEXNT=N\n"
         "AUTOIMPORT=N\n"
         "[TEMPLATE LOCATION]\nPageLocation=" +
         pageLocation +
         "\nPageLocationServer=s:\\Layoutpages\nLayoutFolderPath=c:\\folioset\\templates\n"
         "Path=c:\\folioset\\templates\ncfopath=c:\\folioset\\cfo\nPageImageFilePath=c:\\folioset\\images\n"
         "[PAGE MENU SETTINGS]\nLayout Menu Setting=1\n" +
         std::string(kDemoGridSettings) + "[COPY PAGE SETTINGS]\nLayoutpagelog=c:\\folioset\\logs\n" + more;
}

// The folders the settings above name, on c: and on the server share s: (mapped under the root).
inline void MakePageFolders(const std::string& root) {
  for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "s/Layoutpages"})
    std::filesystem::create_directories(std::filesystem::path(root) / folder);
  platform::MapDrive('s', root + "/s");
}

inline constexpr const char* kLogIn = "dialog 30000\nset 10 demo\nset 20 demo\npress 1\n";
// After the log-in: City page 1 opened, its story palette in front.
inline constexpr const char* kOpenCityPage1 =
    "menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\nexpect dialog 32000\n";

}  // namespace folio::testing

#endif  // FOLIOSET_TESTS_PLUGIN_SUPPORT_LIVE_WORKSTATION_H_
