// The plug-in's process-wide state, one struct per owning area, reachable from one place.
// Tests reset it with ResetState (or swap it in with ScopedState).
#ifndef FOLIOSET_PLUGIN_BASE_STATE_H_
#define FOLIOSET_PLUGIN_BASE_STATE_H_

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/host_abi.h"
#include "sdk/host_services.h"

namespace folio {

// Binding to the host and the plug-in's place in it (base/binding.cc; the main window is learned
// at menu building).
struct HostBinding {
  FolioStartupBlock* startupBlock = nullptr;
  uint8_t startupCopy[44] = {};  // the first 44 bytes of the start-up block, copied at binding
  HostServices* host = nullptr;
  bool coreTableBound = false;
  bool utilityBound = false;
  int32_t pluginBaseId = 0;    // the first of the FOLIO_RESERVED_IDS ids the host reserved
  void* mainWindow = nullptr;  // owner of every message box; null until menu building
  uint64_t entries = 0;        // entries from the host so far (the entry guard counts them)
};

// The top layer's own (core/): the menu command ids and the backup timer.
struct CoreState {
  std::array<uint16_t, 76> menuIds{};  // command ids of the plug-in's menus
  uintptr_t backupTimer = 0;
  uintptr_t lockWatchTimer = 0;
};

// The settings file every read passes (settings/).
struct SettingsFile {
  std::string path;  // newsroom::SettingsFilePath(), or a page's own settings file
};

// Which SQL dialect statements are written in; none when the settings name no known database.
enum class DbDialect : uint8_t { kNone, kOracle, kSqlServer, kMySql };

// The values the start-up read keeps in memory.
struct StartupSettings {
  bool applyHeadlineRules = false;
  std::string dsn, uid, pwd, serverName;
  std::string pageLocation;        // ends in "\"
  std::string pageLocationServer;  // ends in "\"
  std::string pubType;
  std::string checkInOut;
  std::string referenceFileLocation;  // ends in "\"
  std::string printingCenter;
  std::string imagePath;
  std::string layoutMenuSetting;
  std::string cfoPath;
  std::string layoutFolderPath;
  double columnWidth = 0;
  double gutterWidth = 0;
  bool baseStyleFound = false;
  int32_t baseStyleId = 0;
  int32_t crosserBackColour = 0;
  std::string crosserStyleSheet;
  double crosserBoxWidth = 0;
};

// The logged-in employee.
struct Identity {
  std::string employeeCode;  // up to 49 characters
  std::string groupCode;     // up to 49 characters
  std::string loginName;
  std::string permissionCode;  // up to 9 characters
  bool loggedIn = false;
};

// Pages opened in this run (pages/ sets them; commands and the backup timer read them).
struct PagesOpened {
  bool pageOpen = false;
  int32_t openPages = 0;
};

// Saving the page (pages/): set around the plug-in's own saves.
struct SaveFlags {
  bool savedByPlugin = false;  // the last save came from the plug-in
  bool saveInProgress = false;
};

// The story palette (stories/).
struct PaletteState {
  bool open = false;
  int32_t dialog = 0;       // the open palette's dialog instance
  int32_t counter = 0;      // idle ticks towards the next refresh and automatic save
  bool refreshNow = false;  // rebuild the list at the next tick
};

// What story flow and assignment (stories/) and the crosser tools tell the event handlers.
struct StoryFlags {
  bool storyBoxDeleted = false;    // a story's body box was deleted: the page is saved
  bool storyNotDeletable = false;  // the next delete is vetoed
  bool colourSchemeReady = false;  // a story group can be stepped through its colour schemes
};

// An ODBC environment and connection as the host's utility service opens them.
struct DbConnection {
  void* environment = nullptr;
  void* connection = nullptr;
};

// The database connections (db/). The main connection lives from login until the host exits; the
// three utility connections from the first raw message on.
struct DbState {
  DbConnection main;
  std::array<void*, 3> mainStatements{};  // statement handles on the main connection
  std::array<DbConnection, 3> utility;
  int16_t lastReturnCode = 0;  // of the last SQLExecDirect or SQLFetch
  // MariaDB with NO_BACKSLASH_ESCAPES reads a backslash in a literal as itself (learned at connect).
  bool backslashIsText = false;
  // When set, every ODBC call is written here (one line each) as it returns.
  std::function<void(const std::string&)> trace;
  // A broken main connection is opened again once per command (each entry from the host, or a
  // db::CommandScope); when that fails the command is told once and its further statements fail
  // without more messages.
  int32_t commandDepth = 0;
  uint64_t commandEntry = 0;  // the host entry the current command began in
  bool reconnectTried = false;
  bool unreachable = false;
  // A change is never sent twice, so before a command's first change the main connection is asked
  // whether it is still alive (once per command).
  bool aliveChecked = false;
  // Connections with a unit of work open (db::Transaction): a statement there that loses a deadlock
  // cannot be run again alone, the whole unit is.
  std::vector<void*> inTransaction;
  // Set when a statement gave way to another workstation's (a deadlock or a lock wait that timed
  // out); db::RunTransaction clears it before each try.
  bool gaveWay = false;
  bool gaveWayInUnit = false;  // the last statement that gave way was inside a unit of work
  // While db::RunTransaction runs a try, the audit copies of its changes wait here: they are written
  // once, for the try that committed (or the last one), never for a try that was run again.
  bool auditHeld = false;
  std::vector<std::string> heldAudit;
  // When set, called with each statement's text just before it runs (tests stop or hold a
  // workstation at a chosen statement).
  std::function<void(const std::string&)> beforeStatement;
  // The user was told the database cannot be reached and it has not been reached since; a
  // background command (the palette's idle tick) then says nothing more.
  bool toldUnreachable = false;
  int32_t backgroundDepth = 0;  // BackgroundCommand scopes open
  // While db::TryTransaction runs a try: a connection found lost is left to the runner to tell (or to
  // open again and run the unit once more), and the statements the try sent are counted, so that the
  // runner knows whether anything of it reached the database before the loss.
  int32_t unitDepth = 0;
  void* unitConnection = nullptr;  // the connection the try runs on: its statements are counted
  bool lostInUnit = false;
  int32_t unitStatementsSent = 0;
  int32_t lostAtStatement = 0;  // 1: the try's first statement found the connection lost
};

// The paper day as the database server's clock gives it (db/paper_date.h names the fields).
struct PaperDate {
  std::string workDate;        // 1: the work day (04:00 to 04:00)
  std::string today;           // 2: the server's calendar date
  std::string workDay;         // 3: day of month of the work day
  std::string todayDay;        // 4: day of month of today
  std::string issueDate;       // 5: the date the paper carries, the day after the work day
  std::string issueDay;        // 6
  std::string issueMonth;      // 7
  std::string issueYear;       // 8
  std::string issueWeekday;    // 9
  std::string monthName;       // 10: three letters
  std::string timeOfDay;       // 11: hh:mm:ss (MySQL, SQL Server)
  std::string workYear;        // 12: year of the work day (MySQL, SQL Server)
  int32_t pageDateOffset = 0;  // days between the issue date and the page date (DaysFromIssueDate)
};

// A process-wide list of boxes handled once (rule and crosser tools).
struct ListedBoxes {
  std::vector<BoxHandle> boxes;
};

// The page being worked on, as the front document's page record names it.
struct CurrentPage {
  uint32_t editionCode = 0;
  uint32_t pageId = 0;
  std::string pageFileName;  // with ".lyd"
  std::string issueDate;
  std::string chosenDate;   // yyyy-mm-dd, empty when none was chosen
  std::string dateFolder;   // the page's dated folder under the page locations
  std::string adDummyPath;  // the ad dummy file named for the page by the page switch
};

// What the raw-message handler (core/) keeps between events.
struct DispatchState {
  FolioRawMessage lastMessage{};
  bool utilityConnectionsOpened = false;  // on the first raw message (db/ holds the connections)
  bool shiftHeld = false;                 // Shift was down at the last key or click
  int32_t pageSwitches = 0;               // Ctrl+Down presses that switched pages
  bool saveDue = false;   // a story box was deleted: save the front document at the next message
  bool deleting = false;  // a Delete key reached a plug-in page
};

// What the last page open set beyond the page's identity (pages/), and the page dialog's choices.
struct PageOpen {
  std::string editionName;    // description of the current edition
  std::string logicalPageNo;  // of the current page
  bool colourPage = false;    // "colorpage" is "y"
  bool continuePage = false;  // "continuepage" is "y"
  std::string releaseTime;    // "pagereleasetime"
  int32_t minutesToRelease = 0;
  std::string adDummyReference;            // the ad dummy reference file of the page
  std::vector<std::string> continuePages;  // the edition's continue pages
  std::string libraryFile;                 // the page's library (page switch)
  // The page's column grid from its page row, inches (columns 0: none known).
  double gridLeft = 0, gridRight = 0, gridTop = 0, gridWidth = 0, gridGutter = 0;
  int32_t gridColumns = 0;
  double gridBottom = 0, gridHeight = 0;
  std::string gridToldFor;  // the page last told that its grid is not the settings' grid
  // The page dialog.
  std::string dialogEditionCode;  // the edition chosen in the dialog
  std::string dialogEditionName;
  uint32_t dialogLogicalPage = 0;  // of the page chosen in the dialog; 0: not looked up
  bool dateChosen = false;         // the day, month or year was picked: open for that date
  bool backDate = false;
  bool autoImport = false;
  bool updateAds = false;
};

// Saving pages on the server (pages/): saves and page-image ticks since the images were made.
struct PageSaveState {
  int32_t saveCounter = 0;
  // The page (edition, page, issue date) whose saves were last told that it is not held here: the
  // user is told once, not at every save, until the page is opened again.
  std::string notHeldToldFor;
  bool serverCopyMade = false;  // the last save of the page reached its server copy
  // The page (as above) this workstation last found itself holding, by its take or the lock watch's
  // beat; cleared when it gives the page back. The watch tells the user when it finds it lost.
  std::string heldFor;
};

// The duplicate check between its dialogs (dupcheck/).
struct DupCheckState {
  bool duplicatesFound = false;    // cleared before each search
  bool searched = false;           // the check's search ran (the database answered) this pass
  bool passed = false;             // "Pass" of the check's dialog; "Cancel" clears it
  std::vector<int32_t> hitBoxIds;  // per row of the hit list, the box the piece was found in
};

// The stories area: the palette's list, the chosen story and what one flow leaves for the next step.
struct StoryListEntry {
  std::string code;  // as the column holds it (up to 60 characters)
  int32_t version = 0;
  std::string path;   // the working story file the row was fetched into
  std::string label;  // the row's text as the palette shows it
  std::string flag;   // the row's flow flag as listed
  bool listedFlown = false;  // listed as flown, here or on another page of the edition
};
// The story palette's rows as last listed, kept so that a refresh lists again only the stories whose
// rows changed since (the newsroom's change log; MariaDB only).
struct KeptStoryRow {
  std::string code;  // as the list statement gave it
  int32_t version = 0;
  std::string flag;
  bool shown = false;  // left out: a picture not scanned yet, and SHOWIMAGEUNSCANED 0
  StoryListEntry entry;
  std::string line;           // the row as the list control shows it
  int32_t elsewherePage = 0;  // the page it is flown on under another version, else 0
  std::string note;           // a damaged story's code and what is wrong with its file, else empty
};
struct KeptStoryList {
  std::string key;        // what the rows were listed for (empty: nothing kept)
  std::string rev;        // the last change seen
  std::string seenAt;     // the server's time then
  uint32_t listedAt = 0;  // the tick count of the last whole listing
  std::vector<KeptStoryRow> rows;
  std::map<int32_t, std::string> pageTexts;  // logical page numbers looked up
  std::string lastCode;  // the last listed story and its whole file (the working story file's)
  int32_t lastVersion = 0;
  std::string lastFile;
};
struct StoriesState {
  KeptStoryList kept;
  std::vector<StoryListEntry> list;  // one entry per palette row, reset at each rebuild
  int32_t selected = -1;             // palette row chosen for the next click, -1 when none
  // The story picked for the next click and its file as fetched at the pick: the working story
  // file is shared (a continuation fetches into it too), and the rows may be listed anew before
  // the click, so the flow takes what was picked from here.
  StoryListEntry picked;
  std::string pickedFile;
  bool flowPending = false;          // set by a flow that has run, cleared by the next pick
  std::string currentCode;           // the story being flown
  int32_t currentVersion = 0;
  int32_t bodyColumns = 2;             // cols of the story being flown
  std::vector<BoxHandle> flowedBoxes;  // boxes made by the last flow, body first
  bool keepLineBreaks = false;         // Create News flows the dummy's line breaks
  int32_t flownPage = 0;               // page of the last row found flown or placed
  std::string searchText;              // the palette's search text
  bool refreshRows = false;            // a flow changed a row: the palette shows it at its next tick
  bool dummyPending = false;           // Create News wrote a dummy: the next click flows it
  int32_t dummyColumns = 0;
  double dummyPictureHeight = 0, dummyPictureWidth = 0;  // inches
  int32_t dummyPictures = 0;
  std::vector<std::string> refusedCodes;  // codes left out of the list (told once each)
  // Continuation parts this host stored whose body's page has not yet been saved with the cut: their
  // steps are live here, and the open of the part's page leaves them alone.
  std::vector<std::string> continuationsInProgress;
};

// What the ad flow leaves behind for the rule tools: where the last ad box stands against the
// page margins (recomputed for each ad box).
struct AdMarginFlags {
  bool nearTop = false;
  bool nearLeft = false;
  bool nearRight = false;
  bool nearBottom = false;
};

// The layout tools' process-wide values (tools/): the column count of the last column change, the
// fitting modes callers switch on around a fit, the colour-scheme ring and the last fitted picture.
struct LayoutTools {
  double currentColumns = 0;  // set by the last column change
  bool crosserMode = false;   // fitting a crosser: 3.7 points come off the fitted height
  bool headlineMode = false;  // fitting a headline: its height comes from the headline table
  bool captionMode = false;   // fitting a picture caption: 3 or 5 points go on
  bool flowing = false;       // a story is being flowed: the crosser position step fits nothing
  bool shoulderText = false;  // the subhead carries a shoulder text
  // Nine colour ids each, in the order of ColourSlot (tools/colour_schemes.h); the ring runs in
  // vector order and wraps.
  std::vector<std::array<int32_t, 9>> colourSchemes;
  size_t currentScheme = 0;
  int32_t lastPictureHeight = 0;  // 16.16 points
  int32_t lastPictureWidth = 0;
};

struct PluginState {
  HostBinding binding;
  CoreState core;
  SettingsFile settingsFile;
  DbDialect dialect;
  StartupSettings startup;
  Identity identity;
  PagesOpened pages;
  SaveFlags saving;
  PaletteState palette;
  StoryFlags story;
  ListedBoxes listed;
  CurrentPage page;
  DbState db;
  PaperDate paperDate;
  DispatchState dispatch;
  PageOpen opened;
  StoriesState stories;
  AdMarginFlags adMargins;
  LayoutTools tools;
  DupCheckState dupcheck;
  PageSaveState pageSaving;
};

PluginState& State();
void ResetState();

// The bound host. Only valid after a successful binding.
inline HostServices& Host() { return *State().binding.host; }

// Swaps in a fresh state for the life of a scope (tests), restoring the previous one after.
class ScopedState {
 public:
  ScopedState();
  ~ScopedState();
  ScopedState(const ScopedState&) = delete;
  ScopedState& operator=(const ScopedState&) = delete;

 private:
  PluginState saved_;
};

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_STATE_H_
