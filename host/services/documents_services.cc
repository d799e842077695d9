// Documents: the front document, opening and saving .lyd files, page geometry.
#include <memory>

#include "host/lyd/lyd_file.h"
#include "host/render/render.h"
#include "host/services/layout_host.h"
#include "host/services/text_util.h"
#include "platform/control.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio::host {

namespace {
// The message box is modal and owned by the main window, so the calling service waits here until
// the user dismisses it.
void ShowHostMessage(const std::string& text) {
  MessageBoxA(platform::MainWindow(), text.c_str(), "Layout Host", MB_OK);
}
}  // namespace

// The counter is raised before use, so a fresh workspace names its first document Untitled-1 and
// the next Untitled-2. This method only ever raises it, so names keep climbing after documents
// close. The workspace takes ownership, and the returned reference points at the document it now
// holds.
Document& LayoutHost::newDocument(int32_t width, int32_t height, int16_t pages) {
  auto document = std::make_unique<Document>(width, height, pages);
  document->setUntitledName("Untitled-" + std::to_string(++workspace_.untitledCounter));
  Document& added = workspace_.add(std::move(document));
  events_.dispatchSimple(kEventPaletteRefresh);
  return added;
}

void LayoutHost::userInput() { events_.dispatchSimple(kEventPaletteCounterReset); }

// A null document, or one already in front, changes nothing and sends no refresh, so plug-ins hear
// of real changes only.
void LayoutHost::bringToFront(Document* document) {
  if (document == nullptr || document == workspace_.front()) return;
  workspace_.bringToFront(document);
  events_.dispatchSimple(kEventPaletteRefresh);
}

// The file is read before anything is closed, so a failed read returns false with the front
// document untouched. error is written without a check on every failing path and must not be null.
bool LayoutHost::revertFrontDocument(std::string* error) {
  Document* front = workspace_.front();
  if (front == nullptr || front->path().empty()) {
    *error = front == nullptr ? "no document is open" : "the document has never been saved";
    return false;
  }
  // The path is copied because closeFront below destroys the document, and the transcript line
  // still needs it afterwards.
  std::string path = front->path();
  std::unique_ptr<Document> reread = LoadDocumentFile(platform::MapPath(path), error);
  if (reread == nullptr) return false;
  // The replacement keeps the Windows form of the path, not the mapped one, so later saves and the
  // duplicate check in OpenDocument see the same spelling as before.
  reread->setPath(path);
  reread->setDirty(false);
  // The old document is closed and its cached data released before the replacement is added.
  closeFront();
  workspace_.add(std::move(reread));
  transcript_.line("document revert " + Transcript::quote(path));
  events_.dispatchSimple(kEventFlowFlagsReset);
  events_.dispatchSimple(kEventPaletteRefresh);
  return true;
}

void LayoutHost::afterSave(const std::string& windowsPath) {
  events_.dispatchSimple(kEventPaletteRefresh);
  std::string root = windowsPath.substr(0, 2) == "\\\\" ? windowsPath : windowsPath.substr(0, 2) + "\\";
  if (GetDriveTypeA(root.c_str()) == DRIVE_REMOTE) events_.dispatchSimple(kEventSaveOnServer);
}

// The file is read through its mapped local path but remembered by the Windows path it was given.
// No event or transcript line is sent here; OpenDocument adds those. On failure LoadDocumentFile
// supplies the reason and the workspace is unchanged.
bool LayoutHost::openDocumentFile(const std::string& windowsPath, std::string* error) {
  std::string linuxPath = platform::MapPath(windowsPath);
  std::unique_ptr<Document> document = LoadDocumentFile(linuxPath, error);
  if (document == nullptr) return false;
  document->setPath(windowsPath);
  document->setDirty(false);
  workspace_.add(std::move(document));
  return true;
}

bool LayoutHost::saveDocument(Document& document, const std::string& windowsPath, std::string* error) {
  // A name the workstation cannot place maps to nothing; never let that become the current folder.
  if (platform::MapPath(windowsPath).empty())
    return *error = "\"" + windowsPath + "\" names no place on this workstation", false;
  // When the write fails, the document keeps its old path and dirty flag, so a failed Save As
  // neither renames it nor marks it clean.
  if (!SaveDocumentAt(document, windowsPath, error)) return false;
  document.setPath(windowsPath);
  document.setDirty(false);
  return true;
}

// The answer is 0 whether or not a document is open, and the index is narrowed to 16 bits.
int32_t LayoutHost::GetFrontDocument(int16_t* index) {
  if (index != nullptr) *index = static_cast<int16_t>(workspace_.frontIndex());
  return 0;
}

// Both buffers are emptied first, so every early return leaves empty strings. The result is the
// no-core-table code when the table is unbound, 1 when no document is open or the front one is
// untitled (its name is still copied out), and 0 only when a saved path is returned.
int32_t LayoutHost::GetDocumentPath(char* name, int32_t nameSize, char* path, int32_t pathSize) {
  CopyOut("", name, nameSize);
  CopyOut("", path, pathSize);
  if (!coreTableBound_) return kFolioNoCoreTable;
  Document* document = workspace_.front();
  if (document == nullptr) return 1;
  CopyOut(document->name(), name, nameSize);
  CopyOut(document->path(), path, pathSize);
  return document->path().empty() ? 1 : 0;
}

// Returns 1 both when the document was already open and when it is newly opened, and 0 for a null
// path or a failed read.
int32_t LayoutHost::OpenDocument(const char* path) {
  if (path == nullptr) return 0;
  // A document that is open already comes to the front instead of opening twice.
  for (const auto& d : workspace_.documents()) {
    // Untitled documents are skipped. Paths are compared after mapping, so two Windows spellings
    // of the same file count as one document.
    if (!d->path().empty() && platform::MapPath(d->path()) == platform::MapPath(path)) {
      bringToFront(d.get());
      return 1;
    }
  }
  std::string error;
  // On failure the user sees the reason and no transcript line or event is sent.
  if (!openDocumentFile(path, &error)) {
    ShowHostMessage("The document \"" + std::string(path) + "\" could not be opened: " + error);
    return 0;
  }
  transcript_.line("document open " + Transcript::quote(path));
  events_.dispatchSimple(kEventPaletteRefresh);
  return 1;
}

// 0 and kSaveKeepsPageHeld reach the plug-ins as the item of the after-save event, and that item
// is the only difference between this and saveFrontDocumentKeepingPage.
int32_t LayoutHost::SaveFrontDocument() { return saveFront(0); }

int32_t LayoutHost::saveFrontDocumentKeepingPage() { return saveFront(kSaveKeepsPageHeld); }

int32_t LayoutHost::saveFront(int32_t savedHow) {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  // An untitled document is not given a name here. The user is told, and 0 is returned.
  if (document->path().empty()) {
    ShowHostMessage("The document has never been saved: give it a file name first.");
    return 0;
  }
  std::string error;
  if (!saveDocument(*document, document->path(), &error)) {
    ShowHostMessage("The document could not be saved: " + error);
    return 0;
  }
  transcript_.line("document save " + Transcript::quote(document->path()));
  // The braces zero every field of the record, so any field not set below reaches the plug-ins as
  // 0.
  FolioEventRecord saved{};
  saved.event = kEventPreviewAfterSave;
  saved.item = savedHow;
  saved.row = -1;
  events_.dispatch(&saved);
  // Plug-ins get the after-save event before afterSave sends its refresh and, for a network path,
  // the server event.
  afterSave(document->path());
  return 1;
}

// After a successful save the document's path is the new one, so the transcript and afterSave
// below report the new location. Plug-ins get the save-as event, not the after-save record that
// saveFront sends.
int32_t LayoutHost::SaveFrontDocumentAs(const char* path) {
  Document* document = workspace_.front();
  if (document == nullptr || path == nullptr) return 0;
  std::string error;
  if (!saveDocument(*document, path, &error)) {
    ShowHostMessage("The document could not be saved: " + error);
    return 0;
  }
  transcript_.line("document save " + Transcript::quote(document->path()));
  events_.dispatchSimple(kEventSaveAs);
  afterSave(document->path());
  return 1;
}

// The workspace closes the document first, so the cache release that follows sees it among the
// closed documents.
void LayoutHost::closeFront() {
  workspace_.closeFront();
  ReleaseClosedDocuments(caches_, workspace_);
}

// Plug-ins hear of the close while the document is still in front. Nothing here checks for unsaved
// changes, and a refresh is sent only when another document comes to the front.
int32_t LayoutHost::CloseFrontDocument() {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  transcript_.line("document close " + Transcript::quote(document->name()));
  events_.dispatchSimple(kEventDocumentClosing);
  closeFront();
  if (workspace_.front() != nullptr) events_.dispatchSimple(kEventPaletteRefresh);
  return 1;
}

namespace {
// Only a document that has been saved before can count. A dirty untitled document counts as having
// no unsaved changes, so closing it asks nothing.
bool HasUnsavedChanges(const Document& document) { return document.dirty() && !document.path().empty(); }
}  // namespace

// True also on Cancel and after a failed save, although nothing was closed. "No" falls through to
// the close, and false comes only from an empty workspace or a close that returned 0.
bool LayoutHost::closeFrontDocumentAskingToSave() {
  Document* document = workspace_.front();
  if (document == nullptr) return false;
  if (HasUnsavedChanges(*document)) {
    const int answer =
        MessageBoxA(platform::MainWindow(),
                    ("Save the changes to \"" + document->name() + "\" before closing it?").c_str(),
                    "Layout Host", MB_YESNOCANCEL | MB_ICONQUESTION);
    // A save that failed has said why; the changes stay open to be saved again.
    if (answer == IDCANCEL || (answer == IDYES && !SaveFrontDocument())) return true;
  }
  return CloseFrontDocument() != 0;
}

void LayoutHost::closeAllDocuments() {
  while (workspace_.front() != nullptr) {
    // A save that failed has said why; the plug-ins hear that the changes close unsaved.
    const bool unsaved = HasUnsavedChanges(*workspace_.front()) && !SaveFrontDocument();
    FolioEventRecord closing{};
    closing.event = kEventDocumentClosing;
    closing.item = unsaved ? kClosingUnsaved : 0;
    closing.row = -1;
    events_.dispatch(&closing);
    // Each pass closes the current front document, so the loop ends once the workspace is empty.
    // No transcript line is written.
    closeFront();
  }
}

// The three arguments are ignored. The folders are created on every call, and an error from one
// that already exists is not looked at.
int32_t LayoutHost::PrintFrontDocument(int32_t, int32_t, int32_t) {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  // The workstation's printer is a folder: each page goes there as a PDF, named after the document.
  const std::string folder = "c:\\folioset\\print";
  CreateDirectoryA("c:\\folioset", nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string base = document->name();
  // Only the exact endings .lyd and .LYD are removed, and a name of just .lyd keeps it. Report.lyd
  // with three pages prints Report.pdf, Report-2.pdf and Report-3.pdf.
  if (base.size() > 4 && (base.substr(base.size() - 4) == ".lyd" || base.substr(base.size() - 4) == ".LYD"))
    base.resize(base.size() - 4);
  for (int16_t page = 1; page <= document->pageCount(); ++page) {
    std::string path = folder + "\\" + base + (page == 1 ? "" : "-" + std::to_string(page)) + ".pdf";
    std::string error;
    // The first failed page stops the print with 0, and the PDFs already written for earlier pages
    // stay in the folder.
    if (!render::ExportPageAt(*document, page, kExportPdf, path, 1.0, caches_, &error)) {
      transcript_.line("print " + Transcript::quote(document->name()) + " failed: " + error);
      return 0;
    }
    transcript_.line("print " + Transcript::quote(document->name()) + " -> " + Transcript::quote(path));
  }
  return 1;
}

int32_t LayoutHost::GetPageCount() {
  Document* document = workspace_.front();
  return document == nullptr ? 0 : document->pageCount();
}

int32_t LayoutHost::GetPageSize(int32_t* width, int32_t* height) {
  Document* document = workspace_.front();
  if (document == nullptr) return 0;
  // Either pointer may be null. The answer is 1 whenever a document is open, even if nothing is
  // written.
  if (width) *width = document->pageWidth();
  if (height) *height = document->pageHeight();
  return 1;
}

int32_t LayoutHost::GetPageOrigin(int16_t page, int32_t* x, int32_t* y) {
  Document* document = workspace_.front();
  // Pages are numbered from 1. The horizontal origin is always 0, and only the vertical one comes
  // from the document.
  if (document == nullptr || page < 1 || page > document->pageCount()) return 0;
  if (x) *x = 0;
  if (y) *y = document->pageOriginY(page);
  return 1;
}

int32_t LayoutHost::SetPageGrid(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t columns,
                                int32_t gutter) {
  Document* document = workspace_.front();
  // Margins and gutter must be non-negative and columns between 1 and 64. On any refusal the
  // existing grid is kept.
  if (document == nullptr || top < 0 || left < 0 || bottom < 0 || right < 0 || gutter < 0 || columns < 1 ||
      columns > 64)
    return 0;
  // Sums are taken in 64 bits so large margins cannot overflow. Example in points: width 612,
  // margins 36 each side, 3 columns, gutter 12 gives 612 - 72 - 24 = 516 across.
  const int64_t across = int64_t{document->pageWidth()} - left - right - int64_t{columns - 1} * gutter;
  const int64_t down = int64_t{document->pageHeight()} - top - bottom;
  // Each column must get at least one point on average and the height left must be positive. For
  // example, 2 columns with 1.5 points across are refused.
  if (across < int64_t{columns} * Fixed::kPoint || down <= 0) return 0;
  document->grid() = PageGrid{top, left, bottom, right, columns, gutter, true};
  return 1;
}

}  // namespace folio::host
