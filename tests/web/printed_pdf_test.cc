// The printed page a browser may have: only the file the host's own naming gives the document it
// printed, under the seat's print folder, and only a plain file that is a PDF.
#include "web/server/printed_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace folio::web {
namespace {

namespace fs = std::filesystem;

// Builds under a temporary root a print folder holding the document's page, its second page, a
// file that is no PDF, and a symlink to a PDF outside the folder. The root is removed after each
// test.
class PrintedPdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs apart, and remove_all clears a root left over from
    // before.
    root_ = fs::temp_directory_path() / ("printed-pdf-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "c" / "FolioSet" / "print");
    Write("c/FolioSet/print/06122026-CTY-02.pdf", "%PDF-1.5 the page");
    Write("c/FolioSet/print/06122026-CTY-02-2.pdf", "%PDF-1.5 its second page");
    Write("c/FolioSet/print/notes.pdf", "no PDF at all");
    Write("c/secret.pdf", "%PDF-1.5 not printed");
    fs::create_symlink(root_ / "c" / "secret.pdf", root_ / "c" / "FolioSet" / "print" / "linked.pdf");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  // PrintedFile resolves the host's path under root_, and the document name decides which file in
  // the print folder is allowed; "" means refused.
  std::string File(const std::string& document, const std::string& path) {
    return PrintedFile(root_.string(), document, path);
  }

  fs::path root_;
};

TEST_F(PrintedPdfTest, TheHostsLineNamesTheDocumentAndItsFile) {
  std::string document, path;
  // The host's line reads print "DOCUMENT" -> "PATH". A failure report, another message, trailing
  // text or an unclosed quote does not match.
  ASSERT_TRUE(ReadPrintedLine(R"(print "06122026-CTY-02.lyd" -> "c:\folioset\print\06122026-CTY-02.pdf")",
                              &document, &path));
  EXPECT_EQ(document, "06122026-CTY-02.lyd");
  EXPECT_EQ(path, R"(c:\folioset\print\06122026-CTY-02.pdf)");
  for (const char* other :
       {R"(print "06122026-CTY-02.lyd" failed: no room)", R"(dialog open 30000 "Login")",
        R"(print "a.lyd" -> "c:\folioset\print\a.pdf" and more)", "print \"a.lyd\" -> \"c:\\x"}) {
    EXPECT_FALSE(ReadPrintedLine(other, &document, &path)) << other;
  }
}

TEST_F(PrintedPdfTest, OnlyTheDocumentsOwnPageInThePrintFolder) {
  const std::string page = (root_ / "c" / "FolioSet" / "print" / "06122026-CTY-02.pdf").string();
  // The folders as the platform finds them, without regard to case.
  EXPECT_EQ(File("06122026-CTY-02.lyd", R"(c:\folioset\print\06122026-CTY-02.pdf)"), page);
  // The same file is found when the document and path are given in upper case.
  EXPECT_EQ(File("06122026-CTY-02.LYD", R"(C:\FOLIOSET\PRINT\06122026-CTY-02.pdf)"), page);
  struct Case {
    const char* what;
    const char* document;
    const char* path;
  };
  // Each path must be refused: another document's page, a second page of the same document, a file
  // outside the print folder, one reached through "..", and a page not on disk.
  for (const Case& c : {
           Case{"another document's page", "06122026-CTY-03.lyd", R"(c:\folioset\print\06122026-CTY-02.pdf)"},
           Case{"a second page", "06122026-CTY-02.lyd", R"(c:\folioset\print\06122026-CTY-02-2.pdf)"},
           Case{"another folder", "secret.lyd", R"(c:\secret.pdf)"},
           Case{"out of the folder", "..\\secret.lyd", R"(c:\folioset\print\..\secret.pdf)"},
           Case{"a page never printed", "06122026-CTY-04.lyd", R"(c:\folioset\print\06122026-CTY-04.pdf)"},
       }) {
    EXPECT_EQ(File(c.document, c.path), "") << c.what;
  }
}

TEST_F(PrintedPdfTest, APlainPdfFileOnly) {
  const fs::path print = root_ / "c" / "FolioSet" / "print";
  // false asks for inline display and true for an attachment; the file name in the disposition is
  // the file's own.
  PrintedPdf pdf = ReadPrintedPdf((print / "06122026-CTY-02.pdf").string(), false);
  EXPECT_EQ(pdf.status, 200);
  EXPECT_EQ(pdf.body, "%PDF-1.5 the page");
  EXPECT_EQ(pdf.disposition, "inline; filename=\"06122026-CTY-02.pdf\"");
  EXPECT_EQ(ReadPrintedPdf((print / "06122026-CTY-02.pdf").string(), true).disposition,
            "attachment; filename=\"06122026-CTY-02.pdf\"");
  // A symlink, a file without PDF content and a missing file must each give 404, with no PDF data
  // in the body.
  for (const char* refused : {"linked.pdf", "notes.pdf", "gone.pdf"}) {
    pdf = ReadPrintedPdf((print / refused).string(), false);
    EXPECT_EQ(pdf.status, 404) << refused;
    EXPECT_EQ(pdf.body.find("%PDF"), std::string::npos) << refused;
  }
}

}  // namespace
}  // namespace folio::web
