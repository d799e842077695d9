// HostServices: every operation the plug-in asks of the layout host.
//
// The plug-in reaches documents, boxes, text, dialogs and events only through this interface. The
// host implements it; tests may substitute a fake or wrap the real host with HostServicesWrapper to
// make one call fail. Methods take plain C types only (the interface crosses the module boundary):
// texts in are zero-terminated 8-bit strings (Windows code page 1252), texts out are written into a
// caller's buffer, always zero-terminated and cut at its size. A box is a 32-bit handle, 0 for none.
// No method throws.
#ifndef FOLIOSET_SDK_HOST_SERVICES_H_
#define FOLIOSET_SDK_HOST_SERVICES_H_

#include <cstdint>

#include "sdk/host_abi.h"

// The layout of HostServices (its methods, their order and signatures). The host writes it into the
// start-up block; the plug-in refuses to bind to another. Raise it with every change to the class.
#define FOLIO_HOST_SERVICES_VERSION 6u

namespace folio {

using BoxHandle = uint32_t;

class HostServices {
 public:
  virtual ~HostServices() = default;

  // ---- Documents ------------------------------------------------------------------------------
  // Index of the front document in *index, or -1 when no document is open. Returns 0.
  virtual int32_t GetFrontDocument(int16_t* index) = 0;
  // The front document's file name and full Windows path. Returns 0, kFolioNoCoreTable when the core
  // table was not bound, or 1 when no document is open or it has never been saved (both texts empty).
  virtual int32_t GetDocumentPath(char* name, int32_t nameSize, char* path, int32_t pathSize) = 0;
  // Opens the document at a Windows path and brings it to the front. Returns 1 on success; 0 when the
  // file is missing, damaged or of a newer version (the host tells the user why).
  virtual int32_t OpenDocument(const char* path) = 0;
  // Saves the front document to its file (the host's save command, 105). Returns 1 on success.
  virtual int32_t SaveFrontDocument() = 0;
  // Saves the front document under a new Windows path, which becomes its path. Returns 1 on success.
  virtual int32_t SaveFrontDocumentAs(const char* path) = 0;
  // Closes the front document without saving. Returns 1 when one was closed.
  virtual int32_t CloseFrontDocument() = 0;
  // Prints the front document (arguments passed through). Returns 1 when printed.
  virtual int32_t PrintFrontDocument(int32_t a, int32_t b, int32_t c) = 0;
  // Number of pages and page size (16.16 points) of the front document; 0 when none is open.
  virtual int32_t GetPageCount() = 0;
  virtual int32_t GetPageSize(int32_t* width, int32_t* height) = 0;
  // Origin of a page (1-based) in document coordinates. Returns 1, or 0 for no such page.
  virtual int32_t GetPageOrigin(int16_t page, int32_t* x, int32_t* y) = 0;
  // Gives the front document its pages' column grid, as the page's own row has it: the margins from
  // the page's edges, the number of columns and the gutter between two (16.16 points). Moves and
  // resizes snap to it and the page's guides show it. Returns 1; 0 (the grid unchanged) when no
  // document is open, a value is negative, or the margins and gutters leave no room for a column.
  virtual int32_t SetPageGrid(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t columns,
                              int32_t gutter) = 0;
  // Renders a page of the front document (kExport*) to a Windows path at a scale (1.0 = 72 dpi).
  // Returns 1 on success, 0 when the file cannot be written.
  virtual int32_t ExportPage(int16_t page, int32_t kind, const char* path, double scale) = 0;

  // ---- Boxes ----------------------------------------------------------------------------------
  virtual BoxHandle GetCurrentBox() = 0;                       // the selected box, 0 when none
  virtual int32_t SelectBox(BoxHandle box) = 0;                // 1 on success; 0 selects nothing
  virtual int32_t DeleteBox(BoxHandle box, int32_t flag) = 0;  // 1 when deleted
  // Walk every box of the front document in host order (groups and their members alike); 0 after
  // the last or when no document is open.
  virtual BoxHandle FirstBox(int32_t a, int32_t b) = 0;
  virtual BoxHandle NextBox(BoxHandle box, int32_t a) = 0;
  // A box's id that stays the same when the document is saved and reopened, and the way back.
  virtual int32_t StoredIdOfBox(BoxHandle box) = 0;
  virtual BoxHandle BoxFromStoredId(int32_t id) = 0;  // 0 when it no longer exists
  // Page of a box (1 = first page) in *page. Returns 1, or 0 for an unknown box.
  virtual int32_t GetBoxPage(BoxHandle box, int32_t a, int16_t* page) = 0;
  // The host's text-chain query: 0 for a box that stands alone.
  virtual int32_t GetTextChain(BoxHandle box) = 0;
  virtual int32_t GetToolMode() = 0;
  virtual int32_t SetToolMode(int32_t mode) = 0;

  // ---- Box records ----------------------------------------------------------------------------
  // Records are host-owned copies of a box's attributes; release each with ReleaseBoxRecord.
  virtual FolioBoxRecord* NewBoxRecord(int32_t shape, int32_t content, int32_t a) = 0;  // null on failure
  virtual FolioBoxRecord* GetBoxRecord(int32_t a, BoxHandle box,
                                       int32_t b) = 0;  // box 0: selected; null on failure
  virtual int32_t ApplyBoxRecord(FolioBoxRecord* record, BoxHandle box, int32_t a,
                                 int32_t b) = 0;  // 1 on success
  virtual int32_t ReleaseBoxRecord(FolioBoxRecord* record, int32_t a) = 0;
  // Creates a box on the page from a record and selects it. Returns the box, 0 on failure.
  virtual BoxHandle CreateBox(FolioBoxRecord* record, int32_t a, int32_t b, int32_t c) = 0;

  // ---- Groups ---------------------------------------------------------------------------------
  virtual int32_t IsBoxGrouped(BoxHandle box) = 0;  // 1 when the box is a group
  // Members of a group (direct members, in order) into members[0..capacity); returns their count.
  virtual int32_t GetGroupMembers(BoxHandle group, BoxHandle* members, int32_t capacity) = 0;
  virtual int32_t IsGroupMember(BoxHandle box) = 0;          // 1 when the box belongs to a group
  virtual int32_t Ungroup() = 0;                             // dissolves the group holding the selected box
  virtual int32_t AddToGroup(BoxHandle box, int32_t a) = 0;  // adds a box to the selected box's group
  virtual int32_t DissolveGroup(BoxHandle group) = 0;
  virtual BoxHandle GroupBoxes(const BoxHandle* boxes,
                               int32_t count) = 0;  // new group, selected; 0 on failure

  // ---- Plug-in data and host memory -----------------------------------------------------------
  // owner 0 with scope 0 or 1 means the selected box; scope 4 with owner 0 the front document.
  // GetPluginData returns a new handle holding a copy of the record, or null when none is stored.
  virtual FolioHandle GetPluginData(BoxHandle owner, int32_t scope, uint32_t key) = 0;
  // Stores a copy of the handle's bytes. Returns 1 on success.
  virtual int32_t SetPluginData(BoxHandle owner, int32_t scope, uint32_t key, FolioHandle handle) = 0;
  virtual void EndPluginDataAccess() = 0;
  virtual FolioHandle NewHandle(int32_t size) = 0;  // zero-filled; null when memory is short
  virtual void DisposeHandle(FolioHandle handle) = 0;
  virtual int32_t GetHandleSize(FolioHandle handle) = 0;
  // A new 16-bit id, unique for the run.
  virtual int16_t NewUniqueId() = 0;

  // ---- Text -----------------------------------------------------------------------------------
  // Texts are 8-bit characters; offsets count characters. A paragraph ends with '\r'.
  virtual int32_t GetTextLength(BoxHandle box) = 0;
  virtual int32_t GetText(BoxHandle box, int32_t start, int32_t end, char* out, int32_t outSize) = 0;
  // Selects characters [start, end) of a box's text (start == end: insertion point). Returns 1.
  virtual int32_t SetTextSelection(BoxHandle box, int32_t start, int32_t end) = 0;
  // Replaces the selection with text, in the attributes of the selection's first character.
  virtual int32_t InsertText(BoxHandle box, const char* text) = 0;
  // Sets a character attribute (kAttr*) on the selection. Font names go through SetTextFont.
  virtual int32_t SetTextAttribute(BoxHandle box, int32_t attribute, double value) = 0;
  virtual int32_t SetTextFont(BoxHandle box, const char* font) = 0;
  // Lays the text out and answers the line table: number of lines shown in the box.
  virtual int32_t GetLineCount(BoxHandle box) = 0;
  // Offsets [start, end) of a laid-out line (0-based). Returns 1, 0 for no such line.
  virtual int32_t GetLine(BoxHandle box, int32_t line, int32_t* start, int32_t* end) = 0;
  // 1 when text does not fit in the box (overflow marker).
  virtual int32_t TextOverflows(BoxHandle box) = 0;
  // Offset just after the end of paragraph n (1-based), or -1.
  virtual int32_t ParagraphEnd(BoxHandle box, int32_t paragraph) = 0;
  // Height in 16.16 points the text needs at the box's width (fitting).
  virtual int32_t TextHeight(BoxHandle box) = 0;
  // The marker the last laid-out line carries: kLinesOverflow when text is left over that does not
  // show, kLinesSpaceBelow when the box has room under its last line (in the last column the text
  // reaches; a box without text has room), kLinesFit when the text ends at the box's bottom. A box
  // that is not a text box answers kLinesFit.
  virtual int32_t GetLastLineMarker(BoxHandle box) = 0;
  // A character attribute (kAttrSize, kAttrColour, kAttrShade, kAttrHorizontalScale, kAttrTracking,
  // kAttrBold, kAttrItalic, kAttrUnderline, kAttrBaselineShift, kAttrBaselineOffset) of the character at offset, in the
  // units SetTextAttribute takes; at the end of the text (or in an empty one) the attributes new text
  // would take. Returns 1, or 0 for an unknown box or attribute (value untouched).
  virtual int32_t GetTextAttribute(BoxHandle box, int32_t offset, int32_t attribute, double* value) = 0;

  // ---- Style sheets and colours ---------------------------------------------------------------
  virtual int32_t FindStyleSheet(const char* name, int32_t* id) = 0;          // 1 when found
  virtual int32_t ApplyStyleSheet(BoxHandle box, int32_t id, int32_t a) = 0;  // to the selected paragraphs
  virtual int32_t FindColour(int32_t a, const char* name, int32_t b) = 0;     // colour id, 0 when unknown
  // The name of the style sheet of the paragraph holding the character at offset, cut at outSize.
  // Returns 1, or 0 when the paragraph has none (or the host cannot tell).
  virtual int32_t GetStyleSheetName(BoxHandle, int32_t offset, char* out, int32_t outSize) {
    (void)offset;
    if (out != nullptr && outSize > 0) *out = '\0';
    return 0;
  }

  // ---- Pictures -------------------------------------------------------------------------------
  // Imports a picture file (PNG, JPEG, TIFF) into a picture box. Returns 1, 0 when it can't be read.
  virtual int32_t ImportPicture(BoxHandle box, const char* path) = 0;
  virtual int32_t FitPictureToBox(BoxHandle box) = 0;
  // The picture's own size in 16.16 points; returns 0 when the box holds none.
  virtual int32_t GetPictureSize(BoxHandle box, int32_t* width, int32_t* height) = 0;
  // 0 = fine, 1 = missing, 2 = modified since import.
  virtual int32_t GetPictureStatus(BoxHandle box) = 0;
  // The Windows path the box's picture was imported from (empty when it holds none). Returns 1
  // when the box holds a picture.
  virtual int32_t GetPicturePath(BoxHandle box, char* out, int32_t outSize) = 0;

  // ---- Utility service ------------------------------------------------------------------------
  virtual int32_t ImportTextFile(BoxHandle box, const char* taggedTextPath) = 0;  // 1 on success
  // Opens an ODBC connection; *environment and *connection are SQLHENV/SQLHDBC. Returns 1 on success.
  virtual int32_t OpenDbConnection(const char* dsn, const char* user, const char* password,
                                   void** environment, void** connection) = 0;
  virtual void CloseDbConnection(void* environment, void* connection) = 0;
  // A text box of columns at (top, left), width columns × width + gutters; selected. 0 on failure.
  virtual BoxHandle CreateTextBox(int32_t columnWidth, int32_t gutter, int32_t columns, int32_t top,
                                  int32_t left, int32_t height) = 0;
  virtual void Refresh() = 0;
  // The number-to-text service: value with up to three decimals, trailing zeros dropped.
  virtual int32_t FormatNumber(double value, char* out, int32_t outSize) = 0;

  // ---- Dialogs and events ---------------------------------------------------------------------
  // The host's main window (an HWND of the platform layer): the owner of the plug-in's message boxes
  // and menus. Never null once the host runs.
  virtual void* GetMainWindow() = 0;
  virtual int32_t RegisterEventHandler(int32_t id, FolioEventHandler handler, int32_t a, int32_t b,
                                       int32_t c) = 0;
  // Opens a plug-in dialog or palette (modeless); *dialog receives its instance. Returns 1.
  virtual int32_t OpenPluginDialog(int32_t id, int32_t a, int32_t* dialog) = 0;
  // Runs a plug-in dialog modally until it closes; returns the value given to CloseDialog.
  virtual int32_t RunPluginDialog(int32_t id, int32_t a, int32_t b) = 0;
  virtual int32_t CloseDialog(int32_t dialog, int32_t result) = 0;
  virtual int32_t IsDialogOpen(int32_t dialog) = 0;
  virtual int32_t GetItemText(int32_t dialog, int32_t item, char* out, int32_t outSize) = 0;
  virtual int32_t SetItemText(int32_t dialog, int32_t item, const char* text) = 0;
  virtual int32_t SelectItemText(int32_t dialog, int32_t item) = 0;
  virtual int32_t EnableItem(int32_t dialog, int32_t item, int32_t enabled) = 0;
  virtual int32_t GetItemCheck(int32_t dialog, int32_t item) = 0;
  virtual int32_t SetItemCheck(int32_t dialog, int32_t item, int32_t checked) = 0;
  // Lists and combos: rows of one or more columns separated by '\t'.
  virtual int32_t ListClear(int32_t dialog, int32_t item) = 0;
  virtual int32_t ListAddRow(int32_t dialog, int32_t item, const char* row) = 0;
  virtual int32_t ListRowCount(int32_t dialog, int32_t item) = 0;
  virtual int32_t ListGetRow(int32_t dialog, int32_t item, int32_t row, char* out, int32_t outSize) = 0;
  virtual int32_t ListSelectedRow(int32_t dialog, int32_t item) = 0;  // -1 when none
  virtual int32_t ListSelectRow(int32_t dialog, int32_t item, int32_t row) = 0;
  // 1 when the row is selected: the selected row of a list, any of the selected rows of a
  // multiple-selection list (ListSelectedRow answers the one picked last); 0 otherwise.
  virtual int32_t ListIsRowSelected(int32_t dialog, int32_t item, int32_t row) = 0;
  // A note the host shows beside a row, apart from its columns: what is wrong with what the row
  // lists. Kept until the list is cleared; an empty note takes it away. 1, or 0 for no such row.
  virtual int32_t ListSetRowNote(int32_t dialog, int32_t item, int32_t row, const char* note) = 0;
  // Asks for kDialogIdle events every periodMs of host time (0 stops them).
  virtual int32_t SetDialogPeriodic(int32_t dialog, int32_t periodMs) = 0;
};

}  // namespace folio

#endif  // FOLIOSET_SDK_HOST_SERVICES_H_
