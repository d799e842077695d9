// LayoutHost: the host's implementation of HostServices over its workspace, dialogs and events.
//
// The methods are implemented by area in this folder: documents_services.cc, box_services.cc,
// group_services.cc, data_services.cc, text_services.cc, picture_services.cc, dialog_services.cc,
// utility_services.cc.
#ifndef FOLIOSET_HOST_SERVICES_LAYOUT_HOST_H_
#define FOLIOSET_HOST_SERVICES_LAYOUT_HOST_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/model/workspace.h"
#include "host/render/box_layout.h"
#include "host/services/db_pool.h"
#include "host/ui/dialogs.h"
#include "host/ui/events.h"
#include "host/ui/transcript.h"
#include "sdk/host_services.h"

namespace folio::host {

class LayoutHost : public HostServices {
 public:
  explicit LayoutHost(Transcript& transcript);
  ~LayoutHost() override;

  Workspace& workspace() { return workspace_; }
  Dialogs& dialogs() { return dialogs_; }
  Events& events() { return events_; }
  Transcript& transcript() { return transcript_; }
  HostCaches& caches() { return caches_; }
  // The database connections kept open for the plug-in (closed with the host, or by the command's
  // end, which leaves without destructors).
  DbPool& dbPool() { return dbPool_; }
  // Runs session input while a modal dialog is open; returns when the dialog has closed (or input
  // has run out, after which the host closes the dialog as its window's close box would).
  void setModalLoop(std::function<void(int32_t instance)> loop) { modalLoop_ = std::move(loop); }
  // The user deletes the selected box: plug-ins may veto it (event 62); after a deletion they hear
  // of it (event 71). Returns true when the box was deleted.
  bool deleteSelectionByUser();
  // Sends a dialog event to the handler registered for the dialog. Returns false without one.
  bool sendDialogEvent(DialogInstance& dialog, int32_t kind, int32_t item, int32_t row);
  // Builds the tab pages of a dialog just opened and tells their handlers.
  void openTabPages(DialogInstance& dialog);
  // The user pressed a key or clicked (event 101, before the input itself is delivered).
  void userInput();
  // Brings an open document to the front (event 46 when it was not in front already).
  void bringToFront(Document* document);
  // Revert to saved: the front document is read again from its file, dropping every change since
  // it was saved (event 45, then event 46 for the document that replaced it). False with a reason
  // when there is no front document, it was never saved, or its file cannot be read.
  bool revertFrontDocument(std::string* error);
  // The user closes the front document. One with changes since its last save (and a file of its
  // own) is not closed as it stands: the user is asked whether to save first ("Yes", the first
  // button: saved, as the host's save does, then closed; "No": closed without them; "Cancel": it
  // stays open, as it does after a save that failed). False when there is no front document.
  bool closeFrontDocumentAskingToSave();
  // The host ends: every open document is closed, front first, each with the plug-ins told before
  // it closes (event 57), as `close` does, but without a transcript line. A document with changes
  // since its last save is saved first (nobody is left to ask), so that its page goes back with them.
  void closeAllDocuments();
  // Whether the core table was bound (a plug-in binding without it records the failure here).
  void setCoreTableBound(bool bound) { coreTableBound_ = bound; }

  // Host-side document operations used by session scripts and the plug-in services alike.
  Document& newDocument(int32_t width, int32_t height, int16_t pages = 1);
  bool openDocumentFile(const std::string& windowsPath, std::string* error);
  bool saveDocument(Document& document, const std::string& windowsPath, std::string* error);
  // The front end's Save: the host's save of the front document, told to the plug-ins as a save that
  // keeps the page held (event 44 with kSaveKeepsPageHeld). Returns 1 on success.
  int32_t saveFrontDocumentKeepingPage();

  // ---- HostServices ----
  int32_t GetFrontDocument(int16_t* index) override;
  int32_t GetDocumentPath(char* name, int32_t nameSize, char* path, int32_t pathSize) override;
  int32_t OpenDocument(const char* path) override;
  int32_t SaveFrontDocument() override;
  int32_t SaveFrontDocumentAs(const char* path) override;
  int32_t CloseFrontDocument() override;
  int32_t PrintFrontDocument(int32_t a, int32_t b, int32_t c) override;
  int32_t GetPageCount() override;
  int32_t GetPageSize(int32_t* width, int32_t* height) override;
  int32_t GetPageOrigin(int16_t page, int32_t* x, int32_t* y) override;
  int32_t SetPageGrid(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t columns,
                      int32_t gutter) override;
  int32_t ExportPage(int16_t page, int32_t kind, const char* path, double scale) override;

  BoxHandle GetCurrentBox() override;
  int32_t SelectBox(BoxHandle box) override;
  int32_t DeleteBox(BoxHandle box, int32_t flag) override;
  BoxHandle FirstBox(int32_t a, int32_t b) override;
  BoxHandle NextBox(BoxHandle box, int32_t a) override;
  int32_t StoredIdOfBox(BoxHandle box) override;
  BoxHandle BoxFromStoredId(int32_t id) override;
  int32_t GetBoxPage(BoxHandle box, int32_t a, int16_t* page) override;
  int32_t GetTextChain(BoxHandle box) override;
  int32_t GetToolMode() override;
  int32_t SetToolMode(int32_t mode) override;

  FolioBoxRecord* NewBoxRecord(int32_t shape, int32_t content, int32_t a) override;
  FolioBoxRecord* GetBoxRecord(int32_t a, BoxHandle box, int32_t b) override;
  int32_t ApplyBoxRecord(FolioBoxRecord* record, BoxHandle box, int32_t a, int32_t b) override;
  int32_t ReleaseBoxRecord(FolioBoxRecord* record, int32_t a) override;
  BoxHandle CreateBox(FolioBoxRecord* record, int32_t a, int32_t b, int32_t c) override;

  int32_t IsBoxGrouped(BoxHandle box) override;
  int32_t GetGroupMembers(BoxHandle group, BoxHandle* members, int32_t capacity) override;
  int32_t IsGroupMember(BoxHandle box) override;
  int32_t Ungroup() override;
  int32_t AddToGroup(BoxHandle box, int32_t a) override;
  int32_t DissolveGroup(BoxHandle group) override;
  BoxHandle GroupBoxes(const BoxHandle* boxes, int32_t count) override;

  FolioHandle GetPluginData(BoxHandle owner, int32_t scope, uint32_t key) override;
  int32_t SetPluginData(BoxHandle owner, int32_t scope, uint32_t key, FolioHandle handle) override;
  void EndPluginDataAccess() override;
  FolioHandle NewHandle(int32_t size) override;
  void DisposeHandle(FolioHandle handle) override;
  int32_t GetHandleSize(FolioHandle handle) override;
  int16_t NewUniqueId() override;

  int32_t GetTextLength(BoxHandle box) override;
  int32_t GetText(BoxHandle box, int32_t start, int32_t end, char* out, int32_t outSize) override;
  int32_t SetTextSelection(BoxHandle box, int32_t start, int32_t end) override;
  int32_t InsertText(BoxHandle box, const char* text) override;
  int32_t SetTextAttribute(BoxHandle box, int32_t attribute, double value) override;
  int32_t SetTextFont(BoxHandle box, const char* font) override;
  int32_t GetLineCount(BoxHandle box) override;
  // The lines the box's whole text sets in its columns' width, shown or left over (a copy fit).
  int32_t LinesSet(BoxHandle box);
  int32_t GetLine(BoxHandle box, int32_t line, int32_t* start, int32_t* end) override;
  int32_t TextOverflows(BoxHandle box) override;
  int32_t ParagraphEnd(BoxHandle box, int32_t paragraph) override;
  int32_t TextHeight(BoxHandle box) override;
  int32_t GetLastLineMarker(BoxHandle box) override;
  int32_t GetTextAttribute(BoxHandle box, int32_t offset, int32_t attribute, double* value) override;

  int32_t FindStyleSheet(const char* name, int32_t* id) override;
  int32_t GetStyleSheetName(BoxHandle box, int32_t offset, char* out, int32_t outSize) override;
  int32_t ApplyStyleSheet(BoxHandle box, int32_t id, int32_t a) override;
  int32_t FindColour(int32_t a, const char* name, int32_t b) override;

  int32_t ImportPicture(BoxHandle box, const char* path) override;
  int32_t FitPictureToBox(BoxHandle box) override;
  int32_t GetPictureSize(BoxHandle box, int32_t* width, int32_t* height) override;
  int32_t GetPictureStatus(BoxHandle box) override;
  int32_t GetPicturePath(BoxHandle box, char* out, int32_t outSize) override;

  int32_t ImportTextFile(BoxHandle box, const char* taggedTextPath) override;
  int32_t OpenDbConnection(const char* dsn, const char* user, const char* password, void** environment,
                           void** connection) override;
  void CloseDbConnection(void* environment, void* connection) override;
  BoxHandle CreateTextBox(int32_t columnWidth, int32_t gutter, int32_t columns, int32_t top, int32_t left,
                          int32_t height) override;
  void Refresh() override;
  int32_t FormatNumber(double value, char* out, int32_t outSize) override;

  void* GetMainWindow() override;
  int32_t RegisterEventHandler(int32_t id, FolioEventHandler handler, int32_t a, int32_t b,
                               int32_t c) override;
  int32_t OpenPluginDialog(int32_t id, int32_t a, int32_t* dialog) override;
  int32_t RunPluginDialog(int32_t id, int32_t a, int32_t b) override;
  int32_t CloseDialog(int32_t dialog, int32_t result) override;
  int32_t IsDialogOpen(int32_t dialog) override;
  int32_t GetItemText(int32_t dialog, int32_t item, char* out, int32_t outSize) override;
  int32_t SetItemText(int32_t dialog, int32_t item, const char* text) override;
  int32_t SelectItemText(int32_t dialog, int32_t item) override;
  int32_t EnableItem(int32_t dialog, int32_t item, int32_t enabled) override;
  int32_t GetItemCheck(int32_t dialog, int32_t item) override;
  int32_t SetItemCheck(int32_t dialog, int32_t item, int32_t checked) override;
  int32_t ListClear(int32_t dialog, int32_t item) override;
  int32_t ListAddRow(int32_t dialog, int32_t item, const char* row) override;
  int32_t ListRowCount(int32_t dialog, int32_t item) override;
  int32_t ListGetRow(int32_t dialog, int32_t item, int32_t row, char* out, int32_t outSize) override;
  int32_t ListSelectedRow(int32_t dialog, int32_t item) override;
  int32_t ListSelectRow(int32_t dialog, int32_t item, int32_t row) override;
  int32_t ListIsRowSelected(int32_t dialog, int32_t item, int32_t row) override;
  int32_t ListSetRowNote(int32_t dialog, int32_t item, int32_t row, const char* note) override;
  int32_t SetDialogPeriodic(int32_t dialog, int32_t periodMs) override;

  // A dialog that closed: its resource and the item that closed it (OK 1, Cancel 2, or the plug-in's own).
  struct ClosedDialog {
    int32_t resource = 0;
    int32_t result = 0;
  };
  // The dialogs closed since the last call, oldest first (the newest 64 are kept).
  std::vector<ClosedDialog> takeClosedDialogs() { return std::exchange(closedDialogs_, {}); }

 private:
  Box* box(BoxHandle handle);  // in the front document; 0 means the selected box
  // After a document was saved to a path: event 46, and event 47 when the path is on a server
  // (a network drive or share).
  void afterSave(const std::string& windowsPath);
  int32_t saveFront(int32_t savedHow);
  // Closes the front document and lets go of what the caches held for it.
  void closeFront();
  Transcript& transcript_;
  Workspace workspace_;
  HostCaches caches_;
  Dialogs dialogs_;
  Events events_;
  bool coreTableBound_ = true;
  std::function<void(int32_t)> modalLoop_;
  std::vector<ClosedDialog> closedDialogs_;
  std::map<FolioBoxRecord*, std::unique_ptr<FolioBoxRecord>> records_;
  std::map<FolioHandle, std::unique_ptr<std::pair<char*, std::vector<char>>>> handles_;
  int16_t nextUniqueId_ = 1000;
  DbPool dbPool_;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SERVICES_LAYOUT_HOST_H_
