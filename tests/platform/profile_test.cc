// The profile calls: reading (names, first match, trimming, quotes, defaults, cuts), numbers,
// writing that keeps the rest of the file byte for byte, and INI validation.
#include <win32/windows.h>

#include <optional>
#include <vector>

#include "platform/ini.h"
#include "workstation.h"

namespace folio::platform::testing {
namespace {

// Checks GetPrivateProfileStringA, GetPrivateProfileIntA, WritePrivateProfileStringA and the
// IniFile and ValidateIni helpers against settings files under the workstation root. Read cases
// run one table over LF and CRLF copies of the same text. Write cases start from a known file or
// none, write or delete, then compare the whole file byte for byte and read the value back.
// Further tests cover name lists in double-zero-terminated buffers and values with line breaks.
// They also cover refused names, silent skipping of unusable lines with one warning, and
// validation messages with line numbers.
constexpr char kSettings[] =
    "; workstation settings\n"
    "[Database Connection]\n"
    "DSN = newsroom  \n"
    "uid=editor\n"
    "DSN=second\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Mismatch=\"abc'\n"
    "StartOnly=\"c:\\folio\\ \n"
    "PathImport1 = \"c:\\folioset\\foliosetR2\\\" \n"
    "Tabbed=\tvalue\t\n"
    "Empty=\n"
    "Bare\n"
    "[database connection]\n"
    "Extra=unreachable\n"
    "[Other]\n"
    "dsn=other\n";

// Turns every "\n" into "\r\n", giving a CRLF copy of kSettings with the same lines so the read
// table can run over both.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// One row of the read table; expected gives both the text and, by its length, the return value.
struct ReadCase {
  const char* section;
  const char* key;
  const char* deflt;  // nullptr: NULL default
  DWORD size;
  const char* expected;
};

// Duplicate keys resolve to the first, so DSN gives newsroom rather than second. Quotes go only
// when the same kind opens and closes the trimmed value, so Mismatch and StartOnly keep theirs.
// Bare, a line without '=', reads as empty rather than the default.
const ReadCase kReads[] = {
    {"DATABASE CONNECTION", "dsn", "?", 64, "newsroom"},  // names ignore case, value trimmed
    {"Database Connection", "UID", "?", 64, "editor"},
    {"Database Connection", "Extra", "?", 64, "?"},       // only the first matching section counts
    {"Other", "DSN", "?", 64, "other"},
    {"Database Connection", "Quoted", "?", 64, "  spaced  "},  // enclosing quotes go, blanks inside stay
    {"Database Connection", "Single", "?", 64, "x"},
    {"Database Connection", "Mismatch", "?", 64, "\"abc'"},
    {"Database Connection", "StartOnly", "?", 64, "\"c:\\folio\\"},
    {"Database Connection", "PathImport1", "?", 64, "c:\\folioset\\foliosetR2\\"},
    {"Database Connection", "Tabbed", "?", 64, "value"},
    {"Database Connection", "Empty", "?", 64, ""},  // an empty value is a value, not the default
    {"Database Connection", "Bare", "?", 64, ""},
    {"Database Connection", "missing", "\"c:\\folioset\\foliosetR2\\\" ", 64,
     "\"c:\\folioset\\foliosetR2\\\""},  // the default loses trailing blanks only
    {"Database Connection", "missing", "  lead", 64, "  lead"},
    {"Database Connection", "missing", nullptr, 64, ""},
    {"No Such Section", "DSN", "dflt", 64, "dflt"},
    {"Database Connection", "DSN", "?", 5, "news"},  // cut at size - 1
    {"Database Connection", "missing", "default", 4, "def"},
    {"Database Connection", "DSN", "?", 1, ""},
};

class ProfileTest : public WorkstationTest {};

TEST_F(ProfileTest, ReadsValuesFromLfAndCrLfFiles) {
  for (const std::string& text : {std::string(kSettings), WithCrLf(kSettings)}) {
    Put("c/windows/system32/layoutini/test.ini", text);
    for (const ReadCase& c : kReads) {
      char buffer[64];
      // Pre-filling with 'Z' makes EXPECT_STREQ pass only if the call wrote a terminator inside
      // the buffer.
      std::memset(buffer, 'Z', sizeof buffer);
      // c.size, not sizeof buffer, is passed, so the cut rows see a buffer smaller than the array.
      DWORD n = GetPrivateProfileStringA(c.section, c.key, c.deflt, buffer, c.size,
                                         "C:\\WINDOWS\\system32\\LayoutINI\\Test.ini");
      SCOPED_TRACE(std::string(c.section) + "/" + c.key + " size " + std::to_string(c.size));
      EXPECT_STREQ(buffer, c.expected);
      // The return counts the characters copied without the zero, so it must equal the expected
      // length even when cut.
      EXPECT_EQ(n, std::strlen(c.expected));
    }
  }
}

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
  char buffer[32];
  // The default "fallback " loses its trailing blank, so 8 characters come back.
  EXPECT_EQ(GetPrivateProfileStringA("A", "b", "fallback ", buffer, sizeof buffer, "c:\\nowhere\\x.ini"), 8u);
  EXPECT_STREQ(buffer, "fallback");
  EXPECT_EQ(GetPrivateProfileIntA("A", "b", 17, "c:\\nowhere\\x.ini"), 17u);
}

TEST_F(ProfileTest, FileWithoutFolderIsInTheWindowsFolder) {
  Put("c/WINDOWS/site.ini", "[s]\nk=v\n");
  char buffer[8];
  // A bare file name is looked up in C:\WINDOWS, found as c/WINDOWS/site.ini.
  GetPrivateProfileStringA("s", "k", "", buffer, sizeof buffer, "site.ini");
  EXPECT_STREQ(buffer, "v");
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
  Put("c/s.ini", "[One]\na=1\nbb=2\n[Two]\n");
  char buffer[32];
  // A null section and key list section names, each ending in a zero, with one more zero after the
  // last; the return counts "One\0Two\0" as 8.
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, "c:\\s.ini");
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(std::string(buffer, 9), std::string("One\0Two\0\0", 9));
  // A section with a null key lists that section's keys in the same form; "one" finds [One]
  // without regard to case.
  n = GetPrivateProfileStringA("one", nullptr, "", buffer, sizeof buffer, "c:\\s.ini");
  EXPECT_EQ(std::string(buffer, n + 1), std::string("a\0bb\0\0", 6));
  // Too small: the last name is cut, two zeros end the buffer, size - 2 returned.
  n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 6, "c:\\s.ini");
  // With 6 bytes, "One" and its zero take 4, leaving no room for "Two", so 6 - 2 = 4 comes back.
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(buffer, 6), std::string("One\0\0\0", 6));
}

TEST_F(ProfileTest, ReadsIntegers) {
  // Leading blanks and a sign are read and digits stop at the first non-digit. A word gives 0 and
  // an empty value gives the default. Enclosing quotes are dropped before parsing.
  Put("c/n.ini", "[N]\nplain=5\nsigned= -12 \nplus=+7\ntrailing=42abc\nword=abc\nempty=\nquoted=\"9\"\n");
  struct {
    const char* key;
    int expected;
  } cases[] = {{"plain", 5},     {"signed", -12}, {"plus", 7}, {"trailing", 42},
               {"word", 0},      {"empty", 99},   {"missing", 99}, {"quoted", 9}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("n", c.key, 99, "c:\\n.ini")), c.expected) << c.key;
  }
}

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
  // The key's indent and spacing before '=' stay, while everything after '=' is replaced,
  // including a ';' that is not a comment. New keys go after the section's last key, before blank
  // lines, and a new file uses CRLF. A null value deletes the key, and a null key deletes the
  // section with every line up to the next section.
  const WriteCase cases[] = {
      {"replace in place", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n", "a", "X", "9",
       "[A]\r\nx=9\r\ny=2\r\n[B]\r\nx=3\r\n"},
      {"comments and spacing kept", "; top\n[A]\n  key = old ; not a comment\n\n[B]\n", "A", "KEY", "new",
       "; top\n[A]\n  key =new\n\n[B]\n"},
      {"new key after the section's last key", "[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "3",
       "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
      {"new key in a section without keys", "[A]\n[B]\n", "a", "x", "1", "[A]\nx=1\n[B]\n"},
      {"new key after a last line without line end", "[A]\nx=1", "A", "z", "3", "[A]\nx=1\nz=3"},
      {"new section at the end", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
      {"only the first of two sections", "[A]\nx=1\n[a]\nx=2\n", "A", "x", "5", "[A]\nx=5\n[a]\nx=2\n"},
      {"new file", std::nullopt, "Multiple Page", "MultiplePage", "Y", "[Multiple Page]\r\nMultiplePage=Y\r\n"},
      {"delete key", "[A]\nx=1\ny=2\n[B]\nx=3\n", "A", "x", nullptr, "[A]\ny=2\n[B]\nx=3\n"},
      {"delete section", "[A]\nx=1\n[B]\ny=2\n; b's note\n[C]\n", "b", nullptr, nullptr, "[A]\nx=1\n[C]\n"},
      {"delete missing key changes nothing", "[A]\nx=1\n", "A", "q", nullptr, "[A]\nx=1\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing w.ini each time keeps one row's output from feeding the next and lets the new-file
    // row start with no file.
    std::filesystem::remove(root_ + "/c/w.ini");
    if (c.before) Put("c/w.ini", *c.before);
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, "c:\\w.ini"));
    EXPECT_EQ(Get("c/w.ini"), c.after);
    // Only rows that set a value are read back; delete rows pass a null key or value.
    if (c.key != nullptr && c.value != nullptr) {
      char buffer[64];
      GetPrivateProfileStringA(c.section, c.key, "?", buffer, sizeof buffer, "c:\\w.ini");
      EXPECT_STREQ(buffer, c.value);
    }
  }
}

// A value from the database may hold line breaks; written as it stands it would add lines and
// sections of its own ("Edition1=City\r\n[DATABASE]\r\nDatabase Name=ORACLE").
TEST_F(ProfileTest, ValuesStayOnTheirLine) {
  Put("c/w.ini", "[Multiple Page]\r\nEdition1=1\r\n[DATABASE]\r\nDatabase Name=MYSQL\r\n");
  // The expected file shows the CR and LF dropped, so the value stays on one line and no second
  // [DATABASE] section appears.
  ASSERT_TRUE(WritePrivateProfileStringA("Multiple Page", "EditionName1",
                                         "City\r\n[DATABASE]\r\nDatabase Name=ORACLE\n", "c:\\w.ini"));
  EXPECT_EQ(Get("c/w.ini"),
            "[Multiple Page]\r\nEdition1=1\r\nEditionName1=City[DATABASE]Database Name=ORACLE\r\n"
            "[DATABASE]\r\nDatabase Name=MYSQL\r\n");
  char buffer[64];
  GetPrivateProfileStringA("DATABASE", "Database Name", "?", buffer, sizeof buffer, "c:\\w.ini");
  // The real DATABASE section still gives MYSQL, not the ORACLE text held inside the value.
  EXPECT_STREQ(buffer, "MYSQL");

  // A name that would break its line is refused and the file left alone.
  std::string before = Get("c/w.ini");
  // A key holding a line break fails with ERROR_INVALID_PARAMETER, a section holding ']' and a
  // line break fails too, and the file stays as it was.
  EXPECT_FALSE(WritePrivateProfileStringA("Multiple Page", "Page1\n[X]", "2", "c:\\w.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(WritePrivateProfileStringA("A]\r\n[B", "k", "2", "c:\\w.ini"));
  EXPECT_EQ(Get("c/w.ini"), before);
}

// Lines Windows cannot use are passed over without a word, as Windows does; the error stream names
// the first of them once per file and run.
TEST_F(ProfileTest, IgnoredLinesAreSilentAndNamedOnceOnTheErrorStream) {
  Put("c/ignored.ini", "stray=before any section\n[A]\nno equals sign\nx=1\n");
  char buffer[64];
  ::testing::internal::CaptureStderr();
  // Three reads of the same file must still yield a single warning.
  for (int i = 0; i < 3; ++i) {
    GetPrivateProfileStringA("A", "x", "?", buffer, sizeof buffer, "c:\\ignored.ini");
    EXPECT_STREQ(buffer, "1");
  }
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors,
            "warning: settings file c:\\ignored.ini, line 1: key before any section; the line is ignored\n");
}

TEST_F(ProfileTest, WriteDoesNotCreateFolders) {
  // The write does not create c:\missing, so it fails with ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", "c:\\missing\\w.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(Exists("c/missing"));
}

TEST_F(ProfileTest, WriteLeavesNoTemporaryFileBehind) {
  Put("c/w.ini", "[A]\nx=1\n");
  ASSERT_TRUE(WritePrivateProfileStringA("A", "x", "2", "c:\\w.ini"));
  int files = 0;
  // Only w.ini should remain among the regular files in c, so any temporary file used in writing
  // must be gone.
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/c")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(IniText, ParsesFromAString) {
  // Lookup ignores case and only the first of [S] and [s] supplies values, yet sections() holds
  // both; stray, before any section, belongs to none.
  IniFile ini = IniFile::FromString("stray=ignored\n[S]\nk = \"v\" \n[s]\nk=second\n");
  EXPECT_EQ(ini.Get("s", "K"), std::optional<std::string>("v"));
  EXPECT_EQ(ini.Get("s", "stray"), std::nullopt);
  EXPECT_EQ(ini.sections().size(), 2u);
}

TEST(IniText, ValidationNamesTheFirstBadLine) {
  struct {
    const char* text;
    int line;  // 0: valid
    const char* message;
  } cases[] = {
      {"; c\n# c\n\n[A]\nk=v\n  [B] trailing\nk2 = v=w\n", 0, ""},
      {"[A]\r\nk=v\r\n[B\r\n", 3, "section header without ']'"},
      {"[A]\njust text\n", 2, "line without '='"},
      {"[ ]\n", 1, "empty section name"},
      {"[A]\n =v\n", 2, "empty key name"},
      {"k=v\n[A]\n", 1, "key before any section"},
  };
  // The valid row shows that ';' and '#' comments, blank lines, text after a section's ']' and a
  // second '=' in a value all pass.
  for (const auto& c : cases) {
    int line = -1;
    std::string message;
    // Line and message are compared even for valid text, so ValidateIni must overwrite the -1
    // start with 0 and leave the message empty.
    EXPECT_EQ(ValidateIni(c.text, &line, &message), c.line == 0) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
  int line = 0;
  std::string message;
  // The length 10 keeps the embedded zero in the string; built from the literal alone it would end
  // there.
  EXPECT_FALSE(ValidateIni(std::string("[A]\nk=a\0b\n", 10), &line, &message));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(message, "NUL character");
}

}  // namespace
}  // namespace folio::platform::testing
