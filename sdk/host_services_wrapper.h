// HostServicesWrapper: forwards every call to another HostServices. A test derives from it and
// overrides the one call it wants to fail or watch ("no memory for a block", "box gone"), the rest
// going to the real host.
#ifndef FOLIOSET_SDK_HOST_SERVICES_WRAPPER_H_
#define FOLIOSET_SDK_HOST_SERVICES_WRAPPER_H_

#include "sdk/host_services.h"

namespace folio {

// Every override calls the same method on target_ with its arguments unchanged and returns the
// target's result. The wrapper adds no checks and keeps no state of its own. A subclass that
// overrides one method changes only that call, and every other call still reaches the target as
// before.
class HostServicesWrapper : public HostServices {
 public:
  // The pointer is stored as given and is never deleted here. The target must therefore be
  // non-null and outlive the wrapper, because every forwarded call dereferences it. explicit keeps
  // a bare HostServices pointer from turning into a wrapper without notice.
  explicit HostServicesWrapper(HostServices* target) : target_(target) {}
  // A subclass can use this to call the target directly. For example, an override can run the real
  // call first and then change or watch its result.
  HostServices* target() const { return target_; }

  int32_t GetFrontDocument(int16_t* index) override { return target_->GetFrontDocument(index); }
  // Both buffer sizes go to the target untouched. How much is written, and what happens when a
  // buffer is too small, is decided by the target alone.
  int32_t GetDocumentPath(char* name, int32_t nameSize, char* path, int32_t pathSize) override {
    return target_->GetDocumentPath(name, nameSize, path, pathSize);
  }
  int32_t OpenDocument(const char* path) override { return target_->OpenDocument(path); }
  int32_t SaveFrontDocument() override { return target_->SaveFrontDocument(); }
  int32_t SaveFrontDocumentAs(const char* path) override { return target_->SaveFrontDocumentAs(path); }
  int32_t CloseFrontDocument() override { return target_->CloseFrontDocument(); }
  int32_t PrintFrontDocument(int32_t a, int32_t b, int32_t c) override {
    return target_->PrintFrontDocument(a, b, c);
  }
  int32_t GetPageCount() override { return target_->GetPageCount(); }
  int32_t GetPageSize(int32_t* width, int32_t* height) override {
    return target_->GetPageSize(width, height);
  }
  int32_t GetPageOrigin(int16_t page, int32_t* x, int32_t* y) override {
    return target_->GetPageOrigin(page, x, y);
  }
  int32_t SetPageGrid(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t columns,
                      int32_t gutter) override {
    return target_->SetPageGrid(top, left, bottom, right, columns, gutter);
  }
  int32_t ExportPage(int16_t page, int32_t kind, const char* path, double scale) override {
    return target_->ExportPage(page, kind, path, scale);
  }
  // Box handles pass through unchanged in both directions. A handle returned by an overridden
  // finder therefore reaches the target's other box calls as it stands, and the target alone
  // decides what an unknown handle does.
  BoxHandle GetCurrentBox() override { return target_->GetCurrentBox(); }
  int32_t SelectBox(BoxHandle box) override { return target_->SelectBox(box); }
  int32_t DeleteBox(BoxHandle box, int32_t flag) override { return target_->DeleteBox(box, flag); }
  BoxHandle FirstBox(int32_t a, int32_t b) override { return target_->FirstBox(a, b); }
  BoxHandle NextBox(BoxHandle box, int32_t a) override { return target_->NextBox(box, a); }
  // StoredIdOfBox and BoxFromStoredId form a round trip through the target. Overriding only
  // BoxFromStoredId, for example to return no box, leaves StoredIdOfBox still reporting the real
  // id, so the two calls can then disagree.
  int32_t StoredIdOfBox(BoxHandle box) override { return target_->StoredIdOfBox(box); }
  BoxHandle BoxFromStoredId(int32_t id) override { return target_->BoxFromStoredId(id); }
  int32_t GetBoxPage(BoxHandle box, int32_t a, int16_t* page) override {
    return target_->GetBoxPage(box, a, page);
  }
  int32_t GetTextChain(BoxHandle box) override { return target_->GetTextChain(box); }
  int32_t GetToolMode() override { return target_->GetToolMode(); }
  int32_t SetToolMode(int32_t mode) override { return target_->SetToolMode(mode); }
  // NewBoxRecord, GetBoxRecord, ApplyBoxRecord, ReleaseBoxRecord and CreateBox all reach the same
  // target. A record made by an overridden NewBoxRecord is still handed to the target's
  // ReleaseBoxRecord unless that call is overridden too.
  FolioBoxRecord* NewBoxRecord(int32_t shape, int32_t content, int32_t a) override {
    return target_->NewBoxRecord(shape, content, a);
  }
  FolioBoxRecord* GetBoxRecord(int32_t a, BoxHandle box, int32_t b) override {
    return target_->GetBoxRecord(a, box, b);
  }
  int32_t ApplyBoxRecord(FolioBoxRecord* record, BoxHandle box, int32_t a, int32_t b) override {
    return target_->ApplyBoxRecord(record, box, a, b);
  }
  int32_t ReleaseBoxRecord(FolioBoxRecord* record, int32_t a) override {
    return target_->ReleaseBoxRecord(record, a);
  }
  BoxHandle CreateBox(FolioBoxRecord* record, int32_t a, int32_t b, int32_t c) override {
    return target_->CreateBox(record, a, b, c);
  }
  int32_t IsBoxGrouped(BoxHandle box) override { return target_->IsBoxGrouped(box); }
  int32_t GetGroupMembers(BoxHandle group, BoxHandle* members, int32_t capacity) override {
    return target_->GetGroupMembers(group, members, capacity);
  }
  int32_t IsGroupMember(BoxHandle box) override { return target_->IsGroupMember(box); }
  int32_t Ungroup() override { return target_->Ungroup(); }
  int32_t AddToGroup(BoxHandle box, int32_t a) override { return target_->AddToGroup(box, a); }
  int32_t DissolveGroup(BoxHandle group) override { return target_->DissolveGroup(group); }
  BoxHandle GroupBoxes(const BoxHandle* boxes, int32_t count) override {
    return target_->GroupBoxes(boxes, count);
  }
  // Get, Set and EndPluginDataAccess are forwarded one by one, in the caller's order. Because the
  // wrapper keeps no state, any pairing between a Get and the matching End is kept by the target
  // alone.
  FolioHandle GetPluginData(BoxHandle owner, int32_t scope, uint32_t key) override {
    return target_->GetPluginData(owner, scope, key);
  }
  int32_t SetPluginData(BoxHandle owner, int32_t scope, uint32_t key, FolioHandle handle) override {
    return target_->SetPluginData(owner, scope, key, handle);
  }
  void EndPluginDataAccess() override { target_->EndPluginDataAccess(); }
  // NewHandle and DisposeHandle are independent forwards. If a subclass overrides NewHandle to
  // return a handle of its own, DisposeHandle and GetHandleSize still send that handle to the
  // target unless they are overridden as well.
  FolioHandle NewHandle(int32_t size) override { return target_->NewHandle(size); }
  void DisposeHandle(FolioHandle handle) override { target_->DisposeHandle(handle); }
  int32_t GetHandleSize(FolioHandle handle) override { return target_->GetHandleSize(handle); }
  int16_t NewUniqueId() override { return target_->NewUniqueId(); }
  int32_t GetTextLength(BoxHandle box) override { return target_->GetTextLength(box); }
  int32_t GetText(BoxHandle box, int32_t start, int32_t end, char* out, int32_t outSize) override {
    return target_->GetText(box, start, end, out, outSize);
  }
  int32_t SetTextSelection(BoxHandle box, int32_t start, int32_t end) override {
    return target_->SetTextSelection(box, start, end);
  }
  int32_t InsertText(BoxHandle box, const char* text) override { return target_->InsertText(box, text); }
  int32_t SetTextAttribute(BoxHandle box, int32_t attribute, double value) override {
    return target_->SetTextAttribute(box, attribute, value);
  }
  int32_t SetTextFont(BoxHandle box, const char* font) override { return target_->SetTextFont(box, font); }
  int32_t GetLineCount(BoxHandle box) override { return target_->GetLineCount(box); }
  int32_t GetLine(BoxHandle box, int32_t line, int32_t* start, int32_t* end) override {
    return target_->GetLine(box, line, start, end);
  }
  int32_t TextOverflows(BoxHandle box) override { return target_->TextOverflows(box); }
  int32_t ParagraphEnd(BoxHandle box, int32_t paragraph) override {
    return target_->ParagraphEnd(box, paragraph);
  }
  int32_t TextHeight(BoxHandle box) override { return target_->TextHeight(box); }
  int32_t GetLastLineMarker(BoxHandle box) override { return target_->GetLastLineMarker(box); }
  int32_t GetTextAttribute(BoxHandle box, int32_t offset, int32_t attribute, double* value) override {
    return target_->GetTextAttribute(box, offset, attribute, value);
  }
  int32_t FindStyleSheet(const char* name, int32_t* id) override { return target_->FindStyleSheet(name, id); }
  int32_t ApplyStyleSheet(BoxHandle box, int32_t id, int32_t a) override {
    return target_->ApplyStyleSheet(box, id, a);
  }
  int32_t FindColour(int32_t a, const char* name, int32_t b) override {
    return target_->FindColour(a, name, b);
  }
  int32_t ImportPicture(BoxHandle box, const char* path) override {
    return target_->ImportPicture(box, path);
  }
  int32_t FitPictureToBox(BoxHandle box) override { return target_->FitPictureToBox(box); }
  int32_t GetPictureSize(BoxHandle box, int32_t* width, int32_t* height) override {
    return target_->GetPictureSize(box, width, height);
  }
  int32_t GetPictureStatus(BoxHandle box) override { return target_->GetPictureStatus(box); }
  int32_t GetPicturePath(BoxHandle box, char* out, int32_t outSize) override {
    return target_->GetPicturePath(box, out, outSize);
  }
  int32_t GetStyleSheetName(BoxHandle box, int32_t offset, char* out, int32_t outSize) override {
    return target_->GetStyleSheetName(box, offset, out, outSize);
  }
  int32_t ImportTextFile(BoxHandle box, const char* taggedTextPath) override {
    return target_->ImportTextFile(box, taggedTextPath);
  }
  // The target fills the environment and connection out-pointers. CloseDbConnection later passes
  // those same two pointers back to the target untouched.
  int32_t OpenDbConnection(const char* dsn, const char* user, const char* password, void** environment,
                           void** connection) override {
    return target_->OpenDbConnection(dsn, user, password, environment, connection);
  }
  void CloseDbConnection(void* environment, void* connection) override {
    target_->CloseDbConnection(environment, connection);
  }
  BoxHandle CreateTextBox(int32_t columnWidth, int32_t gutter, int32_t columns, int32_t top, int32_t left,
                          int32_t height) override {
    return target_->CreateTextBox(columnWidth, gutter, columns, top, left, height);
  }
  void Refresh() override { target_->Refresh(); }
  int32_t FormatNumber(double value, char* out, int32_t outSize) override {
    return target_->FormatNumber(value, out, outSize);
  }
  void* GetMainWindow() override { return target_->GetMainWindow(); }
  // The handler is passed to the target as is, so the host later calls it directly rather than
  // through this wrapper.
  int32_t RegisterEventHandler(int32_t id, FolioEventHandler handler, int32_t a, int32_t b,
                               int32_t c) override {
    return target_->RegisterEventHandler(id, handler, a, b, c);
  }
  // Every dialog call forwards the dialog number it is given. The number that OpenPluginDialog
  // writes through dialog is produced by the target and is not tracked here.
  int32_t OpenPluginDialog(int32_t id, int32_t a, int32_t* dialog) override {
    return target_->OpenPluginDialog(id, a, dialog);
  }
  int32_t RunPluginDialog(int32_t id, int32_t a, int32_t b) override {
    return target_->RunPluginDialog(id, a, b);
  }
  int32_t CloseDialog(int32_t dialog, int32_t result) override {
    return target_->CloseDialog(dialog, result);
  }
  int32_t IsDialogOpen(int32_t dialog) override { return target_->IsDialogOpen(dialog); }
  int32_t GetItemText(int32_t dialog, int32_t item, char* out, int32_t outSize) override {
    return target_->GetItemText(dialog, item, out, outSize);
  }
  int32_t SetItemText(int32_t dialog, int32_t item, const char* text) override {
    return target_->SetItemText(dialog, item, text);
  }
  int32_t SelectItemText(int32_t dialog, int32_t item) override {
    return target_->SelectItemText(dialog, item);
  }
  int32_t EnableItem(int32_t dialog, int32_t item, int32_t enabled) override {
    return target_->EnableItem(dialog, item, enabled);
  }
  int32_t GetItemCheck(int32_t dialog, int32_t item) override { return target_->GetItemCheck(dialog, item); }
  int32_t SetItemCheck(int32_t dialog, int32_t item, int32_t checked) override {
    return target_->SetItemCheck(dialog, item, checked);
  }
  int32_t ListClear(int32_t dialog, int32_t item) override { return target_->ListClear(dialog, item); }
  int32_t ListAddRow(int32_t dialog, int32_t item, const char* row) override {
    return target_->ListAddRow(dialog, item, row);
  }
  int32_t ListRowCount(int32_t dialog, int32_t item) override { return target_->ListRowCount(dialog, item); }
  int32_t ListGetRow(int32_t dialog, int32_t item, int32_t row, char* out, int32_t outSize) override {
    return target_->ListGetRow(dialog, item, row, out, outSize);
  }
  int32_t ListSelectedRow(int32_t dialog, int32_t item) override {
    return target_->ListSelectedRow(dialog, item);
  }
  int32_t ListSelectRow(int32_t dialog, int32_t item, int32_t row) override {
    return target_->ListSelectRow(dialog, item, row);
  }
  int32_t ListIsRowSelected(int32_t dialog, int32_t item, int32_t row) override {
    return target_->ListIsRowSelected(dialog, item, row);
  }
  int32_t ListSetRowNote(int32_t dialog, int32_t item, int32_t row, const char* note) override {
    return target_->ListSetRowNote(dialog, item, row, note);
  }
  // periodMs is not checked or changed here. Zero and negative values reach the target as given.
  int32_t SetDialogPeriodic(int32_t dialog, int32_t periodMs) override {
    return target_->SetDialogPeriodic(dialog, periodMs);
  }

 private:
  // This is a non-owning pointer. It is set only in the constructor, and no shown code changes it
  // afterwards.
  HostServices* target_;
};

}  // namespace folio

#endif  // FOLIOSET_SDK_HOST_SERVICES_WRAPPER_H_
