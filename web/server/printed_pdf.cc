/*
 * Turns a host's transcript line about a printed page into a file under the seat's folder, and
 * hands that file to a browser. ReadPrintedLine takes the quoted document and path from the line.
 * PrintedFile accepts the path only when it is the print folder plus the document's own name with
 * ".pdf", and it finds each part under the seat's "c" folder without regard to case.
 * ReadPrintedPdf then opens, checks and reads that file, and each refusal carries a JSON error
 * body.
 */
#include "web/server/printed_pdf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace folio::web {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrintFolder = "c:\\folioset\\print\\";

// Compares byte by byte after tolower, so only ASCII letters fold; strings of different lengths
// never match.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A name in a folder as the platform layer finds it: the entry that matches without regard to case.
std::string FindEntry(const fs::path& folder, const std::string& name) {
  // A folder that cannot be read, or that has no match, gives '', which PrintedFile takes as a
  // refusal. When several entries differ only in case, the first one the iteration meets wins.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (SameLetters(e.path().filename().string(), name)) return e.path().filename().string();
  }
  return {};
}

PrintedPdf Refused(int status, const char* reason, const std::string& why) {
  PrintedPdf a;
  a.status = status;
  a.reason = reason;
  a.body = nlohmann::json{{"error", why}}.dump();
  return a;
}

}  // namespace

bool ReadPrintedLine(const std::string& line, std::string* document, std::string* windowsPath) {
  // print "NAME" -> "PATH", each quoted with \" and \\-escapes as the transcript writes them.
  auto quoted = [&](size_t at, std::string* out, size_t* next) {
    // An escape is kept as its two characters, so an escaped quote does not end the text; a string
    // with no closing quote fails.
    if (at >= line.size() || line[at] != '"') return false;
    out->clear();
    for (size_t i = at + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        *out += line.substr(i, 2);
        ++i;
      } else if (line[i] == '"') {
        *next = i + 1;
        return true;
      } else {
        *out += line[i];
      }
    }
    return false;
  };
  constexpr std::string_view kStart = "print ", kArrow = " -> ";
  size_t next = 0;
  if (line.rfind(kStart, 0) != 0 || !quoted(kStart.size(), document, &next)) return false;
  if (line.compare(next, kArrow.size(), kArrow) != 0) return false;
  std::string path;
  // The path's closing quote must end the line: print "A.lyd" -> "P" passes, and any text after
  // "P" fails.
  if (!quoted(next + kArrow.size(), &path, &next) || next != line.size()) return false;
  *windowsPath = path;
  return true;
}

std::string PrintedFile(const std::string& seatRoot, const std::string& document,
                        const std::string& windowsPath) {
  // The path must be longer than the folder, so that some name follows it; the folder part matches
  // without regard to case.
  if (windowsPath.size() <= kPrintFolder.size() ||
      !SameLetters(windowsPath.substr(0, kPrintFolder.size()), kPrintFolder))
    return {};
  const std::string name = windowsPath.substr(kPrintFolder.size());
  std::string base = document;
  // Only a ".lyd" ending, in any case, is dropped: "A.LYD" wants exactly "A.pdf", while "A.doc"
  // wants "A.doc.pdf".
  if (base.size() > 4 && SameLetters(base.substr(base.size() - 4), ".lyd")) base.resize(base.size() - 4);
  // The document's own page: its name with ".pdf", a plain name of printable characters.
  if (name != base + ".pdf" || base.empty() || base[0] == '.') return {};
  for (unsigned char c : name) {
    // Control characters, bytes above 0x7e, separators and quotes are refused, so the name stays
    // one path component.
    if (c < 0x20 || c >= 0x7f || c == '/' || c == '\\' || c == '"') return {};
  }
  fs::path at = fs::path(seatRoot) / "c";
  for (const std::string& part : {std::string("folioset"), std::string("print"), name}) {
    const std::string found = FindEntry(at, part);
    if (found.empty()) return {};
    at /= found;
  }
  return at.string();
}

PrintedPdf ReadPrintedPdf(const std::string& file, bool download) {
  // Opened without following a link, then checked as the file opened is.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return Refused(404, "Not Found", "The printed page is no longer there: print it again.");
  }
  // At most 64 MiB is read into memory.
  if (static_cast<size_t>(st.st_size) > kMaxPrintedPdfBytes) {
    ::close(fd);
    return Refused(413, "Payload Too Large", "The printed page is too large to hand to a browser.");
  }
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // End of file, an error, or a file that has shrunk stops the loop, and the body is cut to what
    // was read.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  if (bytes.rfind("%PDF-", 0) != 0) return Refused(404, "Not Found", "The printed page is not a PDF.");
  PrintedPdf a;
  a.status = 200;
  a.reason = "OK";
  a.body = std::move(bytes);
  // The name offered is made here from the file's own (letters, digits, '-', '_' and '.').
  std::string name = fs::path(file).filename().string();
  for (char& c : name) {
    // "a b.pdf" becomes "a_b.pdf"; since a quote is replaced too, none can close the filename
    // parameter early.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  }
  a.disposition = std::string(download ? "attachment" : "inline") + "; filename=\"" + name + "\"";
  return a;
}

}  // namespace folio::web
