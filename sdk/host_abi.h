// The binary interface between the layout host and its plug-ins.
//
// The host loads a plug-in module, looks up its one exported entry point and calls it with an
// ActivationBlock. Everything after that goes through the blocks and service tables below. The layout
// of every struct here is fixed: plain C types only, no C++ types and no exceptions cross this line.
#ifndef FOLIOSET_SDK_HOST_ABI_H_
#define FOLIOSET_SDK_HOST_ABI_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result codes returned to the host.
enum {
  kFolioOk = 0,
  kFolioActivationFailed = 0x51000401,  // activation or binding failed
  kFolioWrongInterface = 0x5100040F,    // start-up block of another interface version
  kFolioNoCoreTable = 0x51000410,       // a service was used while the core table is missing
};

// Four-character codes: first character in the most significant byte.
#define FOLIO_FOURCC(a, b, c, d)                                                               \
  ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | \
   (uint32_t)(uint8_t)(d))

// Host events by number.
enum {
  kEventMenuSetup = 7,
  kEventMenuCommand = 9,
  kEventRawMessage = 10,
  kEventPaletteCounterReset = 101,
  kEventPreviewAfterSave = 44,
  kEventFlowFlagsReset = 45,
  kEventPaletteRefresh = 46,
  kEventSaveOnServer = 47,
  kEventSaveAs = 55,
  kEventAdBoxesCheck = 56,
  kEventDocumentClosing = 57,  // the front document is about to close (close, and each one as the host ends)
  kEventDeleteVeto = 62,
  kEventHistoryStep = 63,  // the front document was changed by undo or redo (item: kHistoryUndo or
                           // kHistoryRedo); a plug-in that sets the reply to 1 refuses the step, and
                           // the host takes it back
  kEventSaveAfterDelete = 71,
  kEventIdle193 = 193,
  kEventIdle358 = 358,
  kEventIdle380 = 380,
};

// Event 44's item: 0 for the host's own save; kSaveKeepsPageHeld when the user saved with the front
// end's Save, which keeps the page held as the plug-in's own saves do (the host's save gives it back).
enum { kSaveKeepsPageHeld = 1 };
// Event 57's item: 0, or kClosingUnsaved when the document closes with changes that could not be
// saved (the host ends and its save of them failed): the file on disk does not have them.
enum { kClosingUnsaved = 1 };
// Event 63's item: which way the history stepped.
enum { kHistoryUndo = 1, kHistoryRedo = 2 };

// What happened in a plug-in dialog or palette (EventRecord.kind for dialog handlers).
enum {
  kDialogOpened = 1,         // built and shown; the handler fills its items
  kDialogItemHit = 2,        // a button pressed, a check box changed, a list row picked (item, row)
  kDialogItemDoubleHit = 3,  // a list row double-clicked (item, row)
  kDialogTextChanged = 4,    // an edit item's text changed (item)
  kDialogClosing = 5,        // the dialog is about to close (by the host, e.g. its window closed)
  kDialogIdle = 6,           // a periodic call asked for with SetDialogPeriodic
};

// A copy of a window message, as the raw-message event carries it.
typedef struct FolioRawMessage {
  uint32_t window;
  uint32_t message;  // WM_KEYDOWN, WM_LBUTTONUP, ...
  uint32_t wParam;
  uint32_t lParam;
  uint32_t time;
  int32_t pointX;  // page point of a click, in whole points
  int32_t pointY;
} FolioRawMessage;

// The event record every handler receives. Words 0-3 are the host's; the plug-in reads word 2 for
// the menu command id (its low 16 bits) and may set word 3 (the veto field of event 62).
typedef struct FolioEventRecord {
  int32_t event;            // word 0: event number, or the registered id of a dialog
  int32_t kind;             // word 1: dialog events: kDialog*; otherwise 0
  int32_t item;             // word 2: menu command id in the low 16 bits; dialog item id
  int32_t reply;            // word 3: the handler's answer (veto = 1)
  int32_t dialog;           // the dialog instance the event is for (0 for none)
  int32_t row;              // list row of a dialog event, -1 for none
  FolioRawMessage message;  // event 10 only
} FolioEventRecord;

typedef int32_t (*FolioEventHandler)(FolioEventRecord* record);

// Host memory: a handle points to a pointer to the bytes.
typedef char** FolioHandle;

struct FolioActivationBlock;
struct FolioStartupBlock;
struct FolioReserveBlock;
typedef int32_t (*FolioStartupHandler)(struct FolioStartupBlock* block);
typedef int32_t (*FolioReserveHandler)(struct FolioReserveBlock* block);

// Given to the entry point. Four operations are used, by position.
typedef struct FolioActivationBlock {
  uint32_t size;
  void* host;  // the host's own context
  void* reserved[2];
  // Fifth slot: version check with the plug-in's identity; returns 0 to refuse the plug-in.
  uint8_t (*VersionCheck)(void* host, uint32_t code, int32_t a, int32_t b, uint32_t c, int32_t d);
  void* reserved6;
  // Seventh and eighth slots: register the start-up and the id-reservation handler.
  int32_t (*RegisterStartup)(void* host, FolioStartupHandler handler, int32_t a, int32_t b, int32_t c);
  int32_t (*RegisterReserve)(void* host, FolioReserveHandler handler, int32_t a, int32_t b, int32_t c);
  // Ninth slot: set-up call (the plug-in passes 200).
  int32_t (*SetUp)(void* host, int32_t value);
} FolioActivationBlock;

// How many consecutive ids the host reserves for the plug-in (its dialogs and palettes are
// registered at the first of them + N).
#define FOLIO_RESERVED_IDS 24

// Given to the id-reservation handler; the third operation reserves a run of ids.
typedef struct FolioReserveBlock {
  void* host;
  void* reserved;
  int32_t (*ReserveIds)(void* host, int32_t count, int32_t* firstId);
} FolioReserveBlock;

// Given to the start-up handler. Its first 44 bytes hold the interface version and the host context;
// the plug-in keeps a pointer to the block for the whole run.
typedef struct FolioStartupBlock {
  uint32_t versionMajor;  // 11
  uint32_t versionMinor;  // 165
  uint32_t versionCode;   // 0x402E0000
  // The version of the HostServices object the service tables point to (FOLIO_HOST_SERVICES_VERSION
  // of the host's build). A C++ object crosses the module boundary: a plug-in built against another
  // layout of it must not call it.
  uint32_t servicesVersion;
  uint32_t reservedWords[2];
  void* host;                // bytes 24-31
  uint32_t reservedTail[3];  // up to byte 44
  void* reserved0;
  void* reserved1;
  // Third operation: register an event handler under an event number or dialog id.
  int32_t (*RegisterEventHandler)(void* host, int32_t id, FolioEventHandler handler, int32_t a, int32_t b,
                                  int32_t c);
  void* reserved3;
  // Fifth operation: fetch a service's table by suite code and selector count; null when missing.
  void* (*FetchServiceTable)(void* host, uint32_t suite, int32_t selectors);
  void* reserved5;
  // Seventh operation: look a named service up by its four-character code; 0 when unknown.
  int32_t (*LookupService)(void* host, uint32_t code);
} FolioStartupBlock;

#define FOLIO_INTERFACE_MAJOR 11u
#define FOLIO_INTERFACE_MINOR 165u
#define FOLIO_INTERFACE_CODE 0x402E0000u

// Service suites the plug-in fetches when it binds, in this order. The core suite must be first.
#define FOLIO_SUITE_CORE FOLIO_FOURCC('C', 'O', 'R', 'E')
#define FOLIO_SUITE_DOCUMENTS FOLIO_FOURCC('D', 'O', 'C', 'S')
#define FOLIO_SUITE_BOXES FOLIO_FOURCC('B', 'O', 'X', 'S')
#define FOLIO_SUITE_RECORDS FOLIO_FOURCC('R', 'E', 'C', 'S')
#define FOLIO_SUITE_GROUPS FOLIO_FOURCC('G', 'R', 'P', 'S')
#define FOLIO_SUITE_DATA FOLIO_FOURCC('D', 'A', 'T', 'A')
#define FOLIO_SUITE_MEMORY FOLIO_FOURCC('M', 'E', 'M', 'S')
#define FOLIO_SUITE_TEXT FOLIO_FOURCC('T', 'E', 'X', 'T')
#define FOLIO_SUITE_STYLES FOLIO_FOURCC('S', 'T', 'Y', 'L')
#define FOLIO_SUITE_PICTURES FOLIO_FOURCC('P', 'I', 'C', 'T')
#define FOLIO_SUITE_DIALOGS FOLIO_FOURCC('D', 'L', 'G', 'S')
#define FOLIO_SUITE_EVENTS FOLIO_FOURCC('E', 'V', 'N', 'T')
// The utility service, looked up by its code after a successful login.
#define FOLIO_UTILITY_SERVICE 0x00514452u

// Plug-in data key of every record the plug-in keeps on boxes and documents.
#define FOLIO_DATA_KEY FOLIO_FOURCC('L', 'Y', 'S', 'L')
enum { kScopeBox = 0, kScopeContent = 1, kScopeDocument = 4 };

// Box geometry and looks, as a host-owned record. Lengths are 16.16 fixed-point points.
enum { kShapeLine = 0, kShapeRectangle = 1, kShapeRoundedRectangle = 2, kShapeOval = 3 };
enum { kContentNone = 1, kContentText = 2, kContentPicture = 3 };
enum { kRunaroundNone = 0, kRunaroundItem = 1 };

typedef struct FolioBoxRecord {
  int32_t top, left, bottom, right;  // bounds; a line's are its two end points
  int32_t shape;                     // kShape*
  int32_t content;                   // kContent*
  int32_t frameWidth;                // frame (or line) width
  int32_t frameColour;               // colour id (FindColour)
  int32_t frameShade;                // percent
  int32_t backgroundColour;          // colour id, 0 = none
  int32_t backgroundShade;           // percent
  int32_t lineStyle;
  uint8_t flags;  // style flag bits
  uint8_t pad[3];
  int32_t runaround;  // kRunaround*
  int32_t runaroundTop, runaroundLeft, runaroundBottom, runaroundRight;
  int32_t insetTop, insetLeft, insetBottom, insetRight;
  int32_t columns;  // text columns (1 or more)
  int32_t gutter;
  int32_t firstBaseline;                 // offset of the first baseline from the top inset
  int32_t pictureScaleX, pictureScaleY;  // 16.16, 1.0 = 0x10000
  int32_t pictureOffsetX, pictureOffsetY;
} FolioBoxRecord;

// Character attributes by number, as text operations take them.
enum {
  kAttrFont = 1,
  kAttrSize = 3,
  kAttrHorizontalScale = 4,
  kAttrColour = 10,
  kAttrShade = 18,
  kAttrBold = 20,
  kAttrItalic = 21,
  kAttrUnderline = 22,
  kAttrTracking = 23,
  kAttrBaselineShift = 24,   // 1 superscript, -1 subscript, 0 normal
  kAttrBaselineOffset = 25,  // raised (> 0) or lowered (< 0) by this part of its size, -1 to 1
};

// Markers of a box's last laid-out line (GetLastLineMarker).
enum { kLinesFit = 0, kLinesOverflow = 1, kLinesSpaceBelow = 2 };

// Page export kinds.
enum { kExportPng = 1, kExportPdf = 2, kExportEps = 3, kExportBmp8 = 4 };

#ifdef __cplusplus
}
#endif

#endif  // FOLIOSET_SDK_HOST_ABI_H_
