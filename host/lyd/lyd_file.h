// Document files (.lyd): a versioned JSON text holding pages, style sheets, colours, boxes in host order
// with their records, groups, stories, pictures and plug-in records. 8-bit strings are kept exactly:
// story text and plug-in records as base64, names and paths with each byte as the code point of the
// same number.
#ifndef FOLIOSET_HOST_LYD_LYD_FILE_H_
#define FOLIOSET_HOST_LYD_LYD_FILE_H_

#include <memory>
#include <string>

#include "host/model/document.h"

namespace folio::host {

constexpr int kLydVersion = 1;

// The file's text for a document.
std::string DocumentToLyd(const Document& document);
// A document from a file's text; null with a message in *error for a damaged text or a newer version.
std::unique_ptr<Document> DocumentFromLyd(const std::string& text, std::string* error);

// Writes the file at a Linux path (outside the workstation's drives: tests, tools) beside its place,
// flushes it to disk and renames it into place. Returns false with a
// message when it cannot (the old file, if any, is then untouched).
bool SaveDocumentFile(const Document& document, const std::string& linuxPath, std::string* error);
// The host's save: the document's file at a Windows path under the workstation's drives, replaced
// whole without following a link (host/files/windows_file.h). False with a message when it cannot.
bool SaveDocumentAt(const Document& document, const std::string& windowsPath, std::string* error);
// Reads a document file. Null with a message for a missing or damaged file or one of a newer version;
// nothing is half loaded. The document's path and name are left to the caller.
std::unique_ptr<Document> LoadDocumentFile(const std::string& linuxPath, std::string* error);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_LYD_LYD_FILE_H_
