// The checks a page file from another centre passes before anything is written, and the employee
// code of kel1.txt.
#include "companions/import/page_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "companions/common/employee_file.h"
#include "host/lyd/lyd_file.h"
#include "plugin/pages/page_tag.h"
#include "sdk/host_abi.h"

namespace folio::import {
namespace {

// This tag passes every check against the row {"1", "03"}. Its pageNo "3" still matches the row's
// "03", its adBoxCount of 2 lies inside the 0 to 50 range the refusal cases test, and its
// dateFolder is a plain name.
PageTag GoodTag() {
  PageTag tag;
  tag.editionCode = "1";
  tag.pageFileName = "06122026-CTY-03.lyd";
  tag.pageNo = "3";
  tag.adDummyPath = "c:\\folioset\\addummy\\2026-12-05City Edition-3.txt";
  tag.issueDate = "2026-12-06";
  tag.dateFolder = "2026-12-05";
  tag.adBoxCount = 2;
  return tag;
}

// The buffer is always page_tag::kSize bytes. The reason text expected for a cut record, "not
// 1494", is the length the check accepts.
std::vector<char> Bytes(const PageTag& tag) {
  std::vector<char> bytes(page_tag::kSize);
  EncodePageTag(tag, bytes.data(), bytes.size());
  return bytes;
}

// The record goes under FOLIO_DATA_KEY, which is the key CheckPageRecord reads. The document size
// values are the same ones used for the plain document further down.
host::Document Page(std::vector<char> record) {
  host::Document document(612 << 16, 792 << 16);
  document.data()[FOLIO_DATA_KEY] = std::move(record);
  return document;
}

// The same record is checked twice: first against an edition and page row, then against an empty
// row, which skips the comparison.
TEST(PageCheck, ASoundPageRecordIsTakenAsItStands) {
  PageTag tag;
  std::string reason;
  ASSERT_TRUE(CheckPageRecord(Page(Bytes(GoodTag())), {"1", "03"}, &tag, &reason)) << reason;
  EXPECT_EQ(tag.pageFileName, "06122026-CTY-03.lyd");
  EXPECT_EQ(tag.adBoxCount, 2);
  // Without a row to compare with (an uploaded page), the record names the page.
  EXPECT_TRUE(CheckPageRecord(Page(Bytes(GoodTag())), {}, &tag, &reason)) << reason;
}

// Each hostile or damaged record is refused with a reason that names what is wrong.
TEST(PageCheck, HostileAndDamagedRecordsAreRefused) {
  // Each case changes either the tag before encoding or the bytes after it; the other function is
  // a no-op, none or same.
  struct Case {
    const char* what;
    std::function<void(PageTag&)> tag;              // changes to a sound record
    std::function<void(std::vector<char>&)> bytes;  // or to its bytes
    const char* reason;
  };
  auto none = [](std::vector<char>&) {};
  auto same = [](PageTag&) {};
  const Case cases[] = {
      {"date folder up and out", [](PageTag& t) { t.dateFolder = "..\\..\\WINDOWS"; }, none, "date folder"},
      {"date folder on a drive", [](PageTag& t) { t.dateFolder = "c:\\"; }, none, "date folder"},
      {"date folder only dots", [](PageTag& t) { t.dateFolder = ".."; }, none, "date folder"},
      {"no date folder", [](PageTag& t) { t.dateFolder = ""; }, none, "date folder"},
      {"chosen date up and out", [](PageTag& t) { t.chosenDate = "..\\x"; }, none, "date folder"},
      {"file name with a path", [](PageTag& t) { t.pageFileName = "..\\..\\KqVmrDezu_Flow.lyd"; }, none,
       "file name"},
      {"file name on a share", [](PageTag& t) { t.pageFileName = "\\\\server\\share\\a.lyd"; }, none,
       "file name"},
      {"file name not a page", [](PageTag& t) { t.pageFileName = "KqVmrDezu_Flow.ini"; }, none, "file name"},
      {"no edition", [](PageTag& t) { t.editionCode = ""; }, none, "no edition"},
      {"edition not a number", [](PageTag& t) { t.editionCode = "1 or"; }, none, "no edition"},
      {"page not a number", [](PageTag& t) { t.pageNo = "-3"; }, none, "no edition"},
      {"ad boxes beyond the table", [](PageTag& t) { t.adBoxCount = 51; }, none, "ad boxes"},
      {"ad boxes below none", [](PageTag& t) { t.adBoxCount = -1; }, none, "ad boxes"},
      {"another page than the row", [](PageTag& t) { t.pageNo = "4"; }, none, "not page 03 of edition 1"},
      {"another edition than the row", [](PageTag& t) { t.editionCode = "2"; }, none, "not page 03"},
      {"record cut short", same, [](std::vector<char>& b) { b.resize(478); }, "478 bytes, not 1494"},
      {"record too long", same, [](std::vector<char>& b) { b.resize(4000, 'x'); }, "4000 bytes"},
      {"edition runs past its field", same, [](std::vector<char>& b) { std::memset(b.data(), '1', 5); },
       "edition code runs past its 5 bytes"},
      {"date folder runs past its field", same,
       [](std::vector<char>& b) { std::memset(b.data() + page_tag::kDateFolderOffset, 'a', 41); },
       "date folder runs past its 41 bytes"},
  };
  // Every case starts again from GoodTag, so the changes never accumulate. The tag edit runs
  // before encoding, and the byte edit runs on the encoded buffer.
  for (const Case& c : cases) {
    PageTag tag = GoodTag();
    c.tag(tag);
    std::vector<char> bytes = Bytes(tag);
    c.bytes(bytes);
    PageTag read;
    std::string reason;
    EXPECT_FALSE(CheckPageRecord(Page(bytes), {"1", "03"}, &read, &reason)) << c.what;
    // The reason is matched only as a substring, so the cases pin the part of the wording that
    // names the fault.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
  PageTag read;
  std::string reason;
  // This document has nothing stored under FOLIO_DATA_KEY, so the check fails before it reads any
  // field.
  host::Document plain(612 << 16, 792 << 16);
  EXPECT_FALSE(CheckPageRecord(plain, {}, &read, &reason));
  EXPECT_NE(reason.find("no page record"), std::string::npos) << reason;
}

// The file itself: what is no plain file of a page's size, or no document, is not read.
TEST(PageCheck, FilesThatAreNoPageFilesAreRefused) {
  const std::string dir = ::testing::TempDir() + "page_check_files";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(host::SaveDocumentFile(Page(Bytes(GoodTag())), dir + "/good.lyd", &error)) << error;
  std::ifstream in(dir + "/good.lyd", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cut file keeps the first half of a good file's bytes. The empty file has 0 bytes, the link
  // points at the good file, and a folder carries a page file name. missing.lyd is never created.
  std::ofstream(dir + "/cut.lyd", std::ios::binary) << text.substr(0, text.size() / 2);
  std::ofstream(dir + "/empty.lyd", std::ios::binary);
  std::filesystem::create_symlink(dir + "/good.lyd", dir + "/link.lyd");
  std::filesystem::create_directory(dir + "/folder.lyd");
  const std::pair<const char*, const char*> cases[] = {
      {"cut.lyd", "damaged"},       {"empty.lyd", "0 bytes"},     {"link.lyd", "a link"},
      {"folder.lyd", "not a file"}, {"missing.lyd", "not there"},
  };
  std::unique_ptr<host::Document> document;
  PageTag tag;
  std::string reason;
  // The good file is read first, and its row uses "3" rather than "03".
  ASSERT_TRUE(ReadPageFile(dir + "/good.lyd", {"1", "3"}, &document, &tag, &reason)) << reason;
  for (const auto& [file, expected] : cases) {
    // document is emptied before each read, so the nullptr check shows that a refused file leaves
    // nothing behind.
    document.reset();
    EXPECT_FALSE(ReadPageFile(dir + "/" + file, {"1", "3"}, &document, &tag, &reason)) << file;
    EXPECT_NE(reason.find(expected), std::string::npos) << file << ": " << reason;
    EXPECT_EQ(document, nullptr) << file;
  }
  // The file is grown one byte past kMaxPageFileBytes, so the size limit alone refuses it. The
  // reason text gives the limit as 64 MiB.
  std::filesystem::resize_file(dir + "/empty.lyd", kMaxPageFileBytes + 1);
  EXPECT_FALSE(ReadPageFile(dir + "/empty.lyd", {}, &document, &tag, &reason));
  EXPECT_NE(reason.find("bytes (a page file holds 1 byte to 64 MiB)"), std::string::npos) << reason;
}

// Only the first line counts. Leading and trailing spaces and the CR before LF are trimmed, and an
// inner space is kept. A blank first line fails even when a code follows it; 50 characters is one
// over the limit of 49; and an embedded NUL is refused as a control character.
TEST(EmployeeFile, TheFirstLineIsTheCode) {
  const std::pair<std::string, std::string> good[] = {
      {"E001", "E001"}, {"E001\r\n", "E001"}, {"  E002 \r\nE999\r\n", "E002"}, {"E 3\n", "E 3"}};
  for (const auto& [text, code] : good) {
    std::string read, error;
    EXPECT_TRUE(companion::EmployeeFromText(text, &read, &error)) << text << ": " << error;
    EXPECT_EQ(read, code);
  }
  const std::pair<std::string, std::string> bad[] = {{"", "names no employee"},
                                                     {" \r\nE001", "names no employee"},
                                                     {std::string(50, 'E'), "longer than 49"},
                                                     {std::string("E0\0 1", 5), "control character"}};
  for (const auto& [text, reason] : bad) {
    std::string read, error;
    EXPECT_FALSE(companion::EmployeeFromText(text, &read, &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace folio::import
