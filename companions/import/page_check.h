// A page file sent from another centre is taken whole or not at all. Before anything is written
// here it must be a page of the newsroom: a document file the host reads, of a sane size, carrying
// its page record whole, whose names stay inside the page location, and which is the page its queue
// row (or upload row) says it is.
#ifndef FOLIOSET_COMPANIONS_IMPORT_PAGE_CHECK_H_
#define FOLIOSET_COMPANIONS_IMPORT_PAGE_CHECK_H_

#include <cstdint>
#include <memory>
#include <string>

#include "host/model/document.h"
#include "plugin/pages/page_tag.h"

namespace folio::import {

// The largest page file taken (a page with its stories and pictures' names is far smaller).
inline constexpr uint64_t kMaxPageFileBytes = 64ull << 20;

// The page a row names: its edition code and physical page number as text; empty: not checked.
struct ExpectedPage {
  std::string edition;
  std::string page;
};

// Checks the page record of a read document: present and of its size, each text ending inside its
// field, edition and page numbers, the file name (".lyd") and the dated folders single names that
// stay inside the page location, the ad box count within its table, and the page the row expects.
// True with the record decoded; false with the reason.
bool CheckPageRecord(const host::Document& document, const ExpectedPage& expected, PageTag* tag,
                     std::string* reason);

// Reads a page file (a Linux path) and checks it: a plain file (not a link, not a folder) of 1 byte
// to kMaxPageFileBytes, that the host reads as a document, with a sound page record. True with the
// document and its record; false with the reason (nothing is kept of a refused file).
bool ReadPageFile(const std::string& linuxPath, const ExpectedPage& expected,
                  std::unique_ptr<host::Document>* document, PageTag* tag, std::string* reason);

}  // namespace folio::import

#endif  // FOLIOSET_COMPANIONS_IMPORT_PAGE_CHECK_H_
