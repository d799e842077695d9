// CreateProcessA: command lines, missing programs, Windows programs, Linux programs.
#include <sys/stat.h>
#include <win32/windows.h>

#include <chrono>
#include <thread>
#include <vector>

#include "workstation.h"

namespace folio::platform::testing {
namespace {

// Checks SplitCommandLine against the Windows argument-splitting rules, then CreateProcessA
// through the ProcessTest fixture. The fixture installs a process sink that records each launch as
// application, command line and whether it started. This lets tests see what CreateProcessA was
// asked to run. A missing program fails with ERROR_FILE_NOT_FOUND and is reported as missing. A
// file beginning with MZ is reported as started and gets handles. An executable script is really
// run with the split arguments.
TEST(CommandLine, SplitsTheWindowsWay) {
  using Args = std::vector<std::string>;
  struct {
    const char* line;
    Args args;
  } cases[] = {
      {"prog.exe a b", {"prog.exe", "a", "b"}},
      {"\"c:\\program files\\x.exe\" \"arg one\"", {"c:\\program files\\x.exe", "arg one"}},
      {"\"NotePad.exe\" c:\\WINDOWS\\Temp\\a b.txt", {"NotePad.exe", "c:\\WINDOWS\\Temp\\a", "b.txt"}},
      {"c:\\dir\\p.exe \"c:\\folio\\\\\"", {"c:\\dir\\p.exe", "c:\\folio\\"}},
      {"p a\\\\b \\\"q\\\" \"x\"\"y\"", {"p", "a\\\\b", "\"q\"", "x\"y"}},
      {"p \\\\\\\"x", {"p", "\\\"x"}},
      {"  p\t\"\" end", {"p", "", "end"}},
      {"\"c:\\folioset\\foliosetR2\\\" ", {"c:\\folioset\\foliosetR2\\"}},
  };
  // After the program name, backslashes matter only before a quote: 2n of them give n backslashes
  // and toggle quoting, 2n+1 give n and a literal quote, and "" inside quotes gives one quote. The
  // program name runs from quote to quote with backslashes kept, which is why the last row keeps
  // its trailing backslash.
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

class ProcessTest : public WorkstationTest {
 protected:
  void SetUp() override {
    WorkstationTest::SetUp();
    // Each CreateProcessA call adds one "app|line|started" or "missing" entry, in call order,
    // which is what the tests compare.
    SetProcessSink([this](const std::string& app, const std::string& line, bool started) {
      reports_.push_back(app + "|" + line + "|" + (started ? "started" : "missing"));
    });
  }
  BOOL Start(const char* app, const char* line, PROCESS_INFORMATION* pi) {
    // CreateProcessA takes a writable command line, so the literal is copied into a std::string
    // and its data passed; a null line stays null.
    std::string copy = line != nullptr ? line : "";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    return CreateProcessA(app, line != nullptr ? copy.data() : nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &si, pi);
  }
  std::vector<std::string> reports_;
};

TEST_F(ProcessTest, MissingProgramFailsQuietly) {
  PROCESS_INFORMATION pi{};
  // With no application name, the program comes from the quoted first token; the report shows it
  // unquoted, followed by the full line.
  EXPECT_FALSE(Start(nullptr, "\"c:\\folioset\\foliosetR2\\pageimages.exe\"", &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(reports_, (std::vector<std::string>{
                          "c:\\folioset\\foliosetR2\\pageimages.exe|\"c:\\folioset\\foliosetR2\\pageimages.exe\"|missing"}));
}

TEST_F(ProcessTest, WindowsProgramCountsAsStarted) {
  // The file starts with MZ rather than a script, and the mixed-case NotePad.exe in the command
  // line must still find it in system32.
  Put("c/WINDOWS/system32/notepad.exe", "MZ not a Linux program");
  chmod((root_ + "/c/WINDOWS/system32/notepad.exe").c_str(), 0755);
  Put("c/Folioset/TqScriba.exe", "MZ");
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(Start(nullptr, "\"NotePad.exe\" C:\\WINDOWS\\Temp\\day1.txt", &pi));  // found in system32
  EXPECT_NE(pi.dwProcessId, 0u);
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  EXPECT_TRUE(CloseHandle(pi.hThread));
  // Closing the same thread handle a second time fails, so each handle closes once.
  EXPECT_FALSE(CloseHandle(pi.hThread));
  // With a null command line, the report repeats the application name as the line.
  ASSERT_TRUE(Start("c:\\folioset\\tqscriba.exe", nullptr, &pi));
  EXPECT_EQ(reports_, (std::vector<std::string>{"NotePad.exe|\"NotePad.exe\" C:\\WINDOWS\\Temp\\day1.txt|started",
                                                "c:\\folioset\\tqscriba.exe|c:\\folioset\\tqscriba.exe|started"}));
}

TEST_F(ProcessTest, LinuxProgramRunsWithItsArguments) {
  // The script writes each argument followed by '|' into out.txt beside itself, so the test can
  // read back exactly which arguments arrived.
  Put("c/tools/Echo.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/out.txt\"\n");
  chmod((root_ + "/c/tools/Echo.sh").c_str(), 0755);
  PROCESS_INFORMATION pi{};
  // The mixed-case path finds Echo.sh; "two words" stays one argument and x\y keeps its backslash.
  ASSERT_TRUE(Start(nullptr, "c:\\TOOLS\\echo.sh \"two words\" x\\y", &pi));
  // The child runs on its own, so the test polls up to 200 times at 10 ms, about two seconds,
  // until out.txt has content.
  for (int i = 0; i < 200 && Get("c/tools/out.txt").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Get("c/tools/out.txt"), "two words|x\\y|");
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

}  // namespace
}  // namespace folio::platform::testing
