/*
 * Refuses a page file from another centre unless it passes every check, before anything is
 * written. ReadPageFile reads the file by its Linux path through no link and within a size cap,
 * then parses it as a host document. It hands the document to CheckPageRecord, which validates the
 * page record's size, text terminators, numbers, names and ad box count, and compares its edition
 * and page with what the row expects. Each failure returns false with a reason a desk can read.
 */
#include "companions/import/page_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "host/lyd/lyd_file.h"
#include "platform/control.h"
#include "plugin/base/safe_paths.h"
#include "sdk/host_abi.h"

namespace folio::import {

namespace {

bool AllDigits(const std::string& text) {
  // True only for a non-empty run of ASCII digits; "" and " 3" are refused.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Two page or edition numbers as the database and the record write them ("03" is 3).
bool SameNumber(const std::string& a, const std::string& b) {
  // strtoul stops at the first non-digit, so "03" and "3" both read 3, and an empty or non-numeric
  // text reads as 0.
  return std::strtoul(a.c_str(), nullptr, 10) == std::strtoul(b.c_str(), nullptr, 10);
}

bool EndsWithLyd(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  // The extension is compared case-insensitively, so "P1.LYD" passes.
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == ".lyd";
}

// A text field of the record: its name, place and size.
struct TextField {
  const char* name;
  size_t offset;
  size_t size;
};

// Each field must hold a NUL within its size before the record is decoded, so no text read runs
// into the next field.
constexpr TextField kTextFields[] = {
    {"edition code", page_tag::kEditionCodeOffset, page_tag::kEditionCodeSize},
    {"page file name", page_tag::kPageFileNameOffset, page_tag::kPageFileNameSize},
    {"page number", page_tag::kPageNoOffset, page_tag::kPageNoSize},
    {"ad dummy path", page_tag::kAdDummyPathOffset, page_tag::kAdDummyPathSize},
    {"open time", page_tag::kOpenedAtOffset, page_tag::kOpenedAtSize},
    {"issue date", page_tag::kIssueDateOffset, page_tag::kIssueDateSize},
    {"chosen date", page_tag::kChosenDateOffset, page_tag::kChosenDateSize},
    {"date folder", page_tag::kDateFolderOffset, page_tag::kDateFolderSize},
};

}  // namespace

bool CheckPageRecord(const host::Document& document, const ExpectedPage& expected, PageTag* tag,
                     std::string* reason) {
  auto found = document.data().find(FOLIO_DATA_KEY);
  if (found == document.data().end()) {
    *reason = "the page file carries no page record: it is no page of the newsroom";
    return false;
  }
  const std::vector<char>& bytes = found->second;
  // The size must match exactly, so every field offset checked below lies inside the bytes.
  if (bytes.size() != static_cast<size_t>(page_tag::kSize)) {
    *reason = "the page record is " + std::to_string(bytes.size()) + " bytes, not " +
              std::to_string(page_tag::kSize);
    return false;
  }
  for (const TextField& field : kTextFields) {
    if (std::memchr(bytes.data() + field.offset, '\0', field.size) == nullptr) {
      *reason = std::string("the page record's ") + field.name + " runs past its " +
                std::to_string(field.size) + " bytes";
      return false;
    }
  }
  *tag = DecodePageTag(bytes.data(), bytes.size());
  if (!AllDigits(tag->editionCode) || !AllDigits(tag->pageNo)) {
    *reason = "the page record names no edition and page number (\"" + tag->editionCode + "\", \"" +
              tag->pageNo + "\")";
    return false;
  }
  if (!IsSafeName(tag->pageFileName) || !EndsWithLyd(tag->pageFileName)) {
    *reason = "the page record's file name \"" + tag->pageFileName +
              "\" is no page file name inside the page location";
    return false;
  }
  for (const std::string* folder : {&tag->dateFolder, &tag->chosenDate}) {
    // The date folder must always be a single safe name; the chosen date only when it is set, so
    // an empty chosen date passes.
    if ((folder == &tag->dateFolder || !folder->empty()) && !IsSafeName(*folder)) {
      *reason = "the page record's date folder \"" + *folder + "\" would lie outside the page location";
      return false;
    }
  }
  // A count outside 0 to kMaxAdBoxes cannot be held by the record's ad box table, so it is refused
  // here.
  if (tag->adBoxCount < 0 || tag->adBoxCount > static_cast<int32_t>(page_tag::kMaxAdBoxes)) {
    *reason = "the page record counts " + std::to_string(tag->adBoxCount) + " ad boxes (its table holds " +
              std::to_string(page_tag::kMaxAdBoxes) + ")";
    return false;
  }
  // An empty expectation skips its check, and numbers compare by value, so a record saying "03"
  // matches a row saying "3".
  const bool otherEdition = !expected.edition.empty() && !SameNumber(tag->editionCode, expected.edition);
  const bool otherPage = !expected.page.empty() && !SameNumber(tag->pageNo, expected.page);
  if (otherEdition || otherPage) {
    *reason = "the page file is page " + tag->pageNo + " of edition " + tag->editionCode + ", not page " +
              expected.page + " of edition " + expected.edition + " as its row says";
    return false;
  }
  return true;
}

bool ReadPageFile(const std::string& linuxPath, const ExpectedPage& expected,
                  std::unique_ptr<host::Document>* document, PageTag* tag, std::string* reason) {
  // Read through no link at the name: one planted there after any look is refused at the read itself.
  std::string text;
  platform::FileStamp stamp;
  // The read is capped at kMaxPageFileBytes and fills the stamp; the returned code picks the
  // reason below.
  const DWORD failed = platform::ReadLinuxFile(linuxPath, kMaxPageFileBytes, &text, &stamp);
  if (failed == ERROR_STOPPED_ON_SYMLINK) {
    *reason = "the page file is a link, not a file";
    return false;
  }
  if (failed == ERROR_FILE_NOT_FOUND || failed == ERROR_PATH_NOT_FOUND) {
    *reason = "the page file is not there";
    return false;
  }
  if (failed == ERROR_ACCESS_DENIED) {
    *reason = "the page file is not a file";
    return false;
  }
  // An empty file counts as out of range too; 64ull << 20 shifted right by 20 gives the 64 MiB
  // shown.
  if (failed == ERROR_FILE_TOO_LARGE || (failed == ERROR_SUCCESS && text.empty())) {
    *reason = "the page file is " + std::to_string(stamp.size) + " bytes (a page file holds 1 byte to " +
              std::to_string(kMaxPageFileBytes >> 20) + " MiB)";
    return false;
  }
  if (failed != ERROR_SUCCESS) {
    *reason = "the page file cannot be read: " + platform::FileErrorText(failed);
    return false;
  }
  std::string error;
  // The file is parsed only after the read has passed every size and kind check.
  std::unique_ptr<host::Document> read = host::DocumentFromLyd(text, &error);
  if (!read) {
    *reason = "the page file is damaged: " + error;
    return false;
  }
  if (!CheckPageRecord(*read, expected, tag, reason)) return false;
  *document = std::move(read);
  return true;
}

}  // namespace folio::import
