// The page's PDF a seat's host printed, for that seat's browser only. The host prints a page as a PDF
// into the workstation's print folder and says so in its transcript
// (print "NAME.lyd" -> "c:\folioset\print\NAME.pdf"); the seat keeps, for each document named there,
// the file of the host's own naming under the seat's folder, and a browser names the document only,
// never a path. The file is handed out only when it is a plain file that is a PDF.
#ifndef FOLIOSET_WEB_SERVER_PRINTED_PDF_H_
#define FOLIOSET_WEB_SERVER_PRINTED_PDF_H_

#include <cstddef>
#include <string>

namespace folio::web {

// A printed page larger than this is not handed to a browser.
inline constexpr size_t kMaxPrintedPdfBytes = 64u << 20;

// A host's transcript line of a page printed: the document as the line quotes it (escapes kept, so
// that it is compared as the browser read it) and the Windows path written. False for other lines.
bool ReadPrintedLine(const std::string& line, std::string* document, std::string* windowsPath);

// The file under the seat's folder that a printed path names, when the path is the host's own for
// this document's page: "c:\folioset\print\" and the document's name with ".pdf" for ".lyd", one
// plain name. '' for anything else (another folder, another name, a second page's file).
std::string PrintedFile(const std::string& seatRoot, const std::string& document,
                        const std::string& windowsPath);

struct PrintedPdf {
  int status = 404;
  const char* reason = "Not Found";
  std::string body;         // the PDF, or the reason refused (JSON)
  std::string disposition;  // Content-Disposition of a PDF: its name made here
};

// Reads a printed file for the browser: a regular file (a link is refused), not too large, that
// starts as a PDF does. `download` asks the browser to keep it rather than show it.
PrintedPdf ReadPrintedPdf(const std::string& file, bool download);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_PRINTED_PDF_H_
