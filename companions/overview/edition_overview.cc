/*
 * Builds the edition overview a desk shows: for one edition and work day, each page's database
 * state together with what the disk says about it, then JSON. LoadEditionOverview opens a
 * read-only connection, takes the work date from the request or the database, and derives the
 * issue date (the next day unless the paper is an evening paper). It then reads the edition list,
 * picks the edition, and reads the page rows. For each page it works out the file name, the server
 * save time, the planned ad count from the plan file and the preview record. The state, label and
 * JSON functions only read the filled structures, and the parse helpers check text from requests
 * and page file names.
 */
#include "companions/overview/edition_overview.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "companions/overview/overview_sql.h"
#include "companions/overview/previews.h"
#include "companions/overview/read_only_db.h"
#include "newsroom/lib/code_page.h"
#include "platform/control.h"
#include "plugin/base/calendar_days.h"
#include "plugin/settings/settings_table.h"

namespace folio::companions {

using Json = nlohmann::json;

namespace {

// atoi: empty or non-numeric text gives 0.
int ToInt(const std::string& text) { return std::atoi(text.c_str()); }

// Formats in the machine's time zone, to the minute, as yyyy-mm-dd hh:mm.
std::string LocalTime(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  char text[32] = "";
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&t));
  return text;
}

// Drops the last four characters, the extension: "x-01.lyd" gives "x-01". A name of four
// characters or fewer is returned whole.
std::string BaseOf(const std::string& pageFile) {
  return pageFile.size() > 4 ? pageFile.substr(0, pageFile.size() - 4) : pageFile;
}

// The server copy: in the date folder, or in a folder of its own there.
bool ServerCopyTime(const std::string& serverFolder, const std::string& workDate, const std::string& pageFile,
                    int64_t* seconds) {
  struct stat st;
  // The flat place is tried first, so when both copies exist the flat one's time is shown.
  for (const std::string& candidate :
       {serverFolder + "\\" + workDate + "\\" + pageFile,
        serverFolder + "\\" + workDate + "\\" + BaseOf(pageFile) + "\\" + pageFile}) {
    std::string path = platform::MapPath(candidate);
    // A candidate that cannot be mapped is skipped, and only a regular file counts, so a folder
    // with the page's name is passed over; the time is the last modification, whole seconds.
    if (!path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      *seconds = st.st_mtim.tv_sec;
      return true;
    }
  }
  return false;
}

// The ads a plan places: one line of "|"-separated values each.
int PlannedAds(const std::string& planFolder, const std::string& pageFile) {
  std::string path = platform::MapPath(planFolder + "\\" + BaseOf(pageFile) + ".txt");
  // -1 when the plan file cannot be mapped or opened, which tells a page with no plan from a plan
  // placing no ads; lines without "|" are not counted.
  if (path.empty()) return -1;
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  int ads = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find('|') != std::string::npos) ++ads;
  return ads;
}

// The edition shown when none is asked for: the first one the user may compose a page of, so that a
// page maker who composes only some editions opens on work of their own; else the first one.
int FirstEditionFor(const std::vector<EditionOverview::Edition>& editions) {
  for (const auto& e : editions)
    if (e.mayCompose) return e.code;
  // 0 when there are no editions, which LoadEditionOverview reports as "there is no edition".
  return editions.empty() ? 0 : editions.front().code;
}

bool IsSafeFileName(const std::string& name) {
  // The name is joined into server and plan paths, so separators, a drive colon, "." and ".." are
  // turned away.
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

}  // namespace

bool ParseEditionCode(const std::string& text, int* code) {
  // Nine digits at most keeps atoi inside int (999999999 < 2^31); signs are not digits, and zero
  // is refused, while "007" gives 7.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *code = std::atoi(text.c_str());
  return *code > 0;
}

bool ParseDate(const std::string& text, std::string* date) {
  // On failure *date keeps its old value.
  if (!IsCalendarDay(text)) return false;
  *date = text;
  return true;
}

std::string IssueDateOf(const std::string& workDate, bool evening) {
  // A morning paper's issue day is the day after the work day (DaysBefore by -1); if that cannot
  // be computed, the work date itself is used.
  if (evening) return workDate;
  const std::string next = DaysBefore(workDate, -1);
  return next.empty() ? workDate : next;
}

std::string WorkDateOfPageFile(const std::string& file, bool evening) {
  // Needs eight digits then '-' at index 8; find_first_not_of below 8 means a non-digit among
  // them. DDMMYYYY is rearranged to YYYY-MM-DD, and for a morning paper the day before is taken,
  // undoing IssueDateOf.
  if (file.size() < 9 || file[8] != '-' || file.find_first_not_of("0123456789") < 8) return std::string();
  const std::string issue = file.substr(4, 4) + "-" + file.substr(2, 2) + "-" + file.substr(0, 2);
  if (!IsCalendarDay(issue)) return std::string();
  return evening ? issue : DaysBefore(issue, 1);
}

// Only the exact text "Evening" counts; any other value, an unset one included, means a morning
// paper.
bool EveningPaper() { return companion::ReadSetting(settings::kDatabaseConnectionPubtype) == "Evening"; }

// issueDate must be yyyy-mm-dd; the page number is padded to two digits, so page 3 gives
// "DDMMYYYY-short-03.lyd" and 112 stays "112".
std::string DayPageFileName(const std::string& issueDate, const std::string& shortName, int pageNo) {
  char page[16];
  std::snprintf(page, sizeof page, "%02d", pageNo);
  return issueDate.substr(8, 2) + issueDate.substr(5, 2) + issueDate.substr(0, 4) + "-" + shortName + "-" +
         page + ".lyd";
}

bool LoadEditionOverview(const companion::DatabaseLogin& login, const OverviewRequest& request,
                         EditionOverview* overview, std::string* error) {
  *overview = EditionOverview{};
  ReadOnlyDb db;
  if (!db.Open(login, error)) return false;
  std::vector<Row> rows;
  overview->workDate = request.workDate;
  if (overview->workDate.empty()) {
    if (!db.Query(sql::kWorkDate, {}, &rows, error) || rows.empty()) {
      // A query that succeeds with no rows leaves error empty, so a message is set here.
      if (error->empty()) *error = "the database gave no date";
      return false;
    }
    overview->workDate = rows[0][0];
  }
  const bool evening = EveningPaper();
  overview->issueDate = IssueDateOf(overview->workDate, evening);
  if (!db.Query(sql::kEditions, {request.login, request.login}, &rows, error)) return false;
  for (const Row& row : rows)
    if (row.size() >= 4)
      overview->editions.push_back({ToInt(row[0]), newsroom::Cp1252ToUtf8(row[1]), row[2], ToInt(row[3]) > 0});
  overview->edition = request.edition;
  // 0 means none was asked for.
  if (overview->edition == 0) overview->edition = FirstEditionFor(overview->editions);
  // No break: with duplicate codes the last match wins.
  for (const auto& e : overview->editions) {
    if (e.code != overview->edition) continue;
    overview->editionName = e.name;
    overview->shortName = e.shortName;
  }
  // An unknown code and an edition whose name is empty both end here.
  if (overview->editionName.empty()) {
    *error = overview->edition == 0 ? std::string("there is no edition")
                                    : "there is no edition " + std::to_string(overview->edition);
    return false;
  }
  const std::string edition = std::to_string(overview->edition);
  // The values are bound in the order of kPages' placeholders, so both must change together.
  if (!db.Query(sql::kPages,
                {overview->workDate, overview->workDate, overview->workDate, request.login, request.login,
                 overview->issueDate, overview->workDate, edition, edition},
                &rows, error))
    return false;

  const std::string serverFolder = companion::ServerPageLocation();
  const std::string planFolder = companion::ReadSetting(settings::kAdDummySettingsReferenceFileLocationV2);
  const std::string previewFolder =
      platform::MapPath(companion::PreviewLocation() + "\\" + overview->workDate);
  // Previews are looked up per work day; when that folder cannot be mapped, pages keep their
  // default preview fields.
  const PreviewRecords previews =
      previewFolder.empty() ? PreviewRecords() : LoadPreviewRecords(previewFolder);
  for (const Row& row : rows) {
    // Short rows are skipped so the column indexes below stay in range.
    if (row.size() < sql::kPageColumns) continue;
    PageOverview page;
    page.pageNo = ToInt(row[sql::kPageNo]);
    page.logicalPage = ToInt(row[sql::kLogicalPage]);
    page.title = newsroom::Cp1252ToUtf8(row[sql::kTitle]);
    page.holder = newsroom::Cp1252ToUtf8(row[sql::kHolder]);
    page.holderMachine = newsroom::Cp1252ToUtf8(row[sql::kHolderMachine]);
    page.holderName = newsroom::Cp1252ToUtf8(row[sql::kHolderName]);
    page.heldSince = row[sql::kHeldSince];
    page.lockRow = row[sql::kLockRow] == "1";
    // Giving a page back stamps the row's ad flow time (MariaDB's give-back statement); a page is only
    // flowed while held, so on a free page the stamp is the give-back, unless it is older than the take.
    if (page.lockRow && page.holder.empty() && row[sql::kLastStamp] >= page.heldSince)
      page.givenBackAt = row[sql::kLastStamp];
    // The released flag is read as "Y" in either case.
    page.released = row[sql::kReleased] == "Y" || row[sql::kReleased] == "y";
    page.releasedAt = row[sql::kReleasedAt];
    page.storiesFlown = ToInt(row[sql::kStoriesFlown]);
    page.storiesAssigned = ToInt(row[sql::kStoriesAssigned]);
    page.checkedBoxes = ToInt(row[sql::kCheckedBoxes]);
    page.checkedAt = row[sql::kCheckedAt];
    page.mayCompose = ToInt(row[sql::kMayCompose]) > 0;
    page.duplicateHits = ToInt(row[sql::kDuplicateHits]);
    page.checkOutcome = row[sql::kDuplicateOutcome];
    const std::string imported = row[sql::kImportedName];
    // An unsafe or empty imported name, or "kel", falls back to the name built from the issue
    // date, short name and page number.
    page.pageFile = IsSafeFileName(imported) && imported != "kel"
                        ? imported
                        : DayPageFileName(overview->issueDate, overview->shortName, page.pageNo);
    int64_t saved = 0;
    if (ServerCopyTime(serverFolder, overview->workDate, page.pageFile, &saved))
      page.lastServerSave = LocalTime(saved);
    page.adsPlanned = PlannedAds(planFolder, page.pageFile);
    // Previews are keyed by page file name; without a record, adsFlowed and the thumbnail keep
    // their defaults.
    if (auto preview = previews.find(page.pageFile); preview != previews.end()) {
      page.screen = preview->second.screen;
      page.thumb = preview->second.thumb;
      page.thumbWidth = preview->second.thumbWidth;
      page.thumbHeight = preview->second.thumbHeight;
      page.adsFlowed = preview->second.ads;
    }
    overview->pages.push_back(std::move(page));
  }
  return true;
}

// The order decides: a released page still held shows "released", and a held page with checked
// boxes shows "held".
std::string PageStateOf(const PageOverview& page) {
  if (page.released) return "released";
  if (!page.holder.empty()) return "held";
  if (page.checkedBoxes > 0) return "passed";
  if (!page.lastServerSave.empty()) return "saved";
  return "empty";
}

std::string PageStateLabel(const std::string& state) {
  if (state == "released") return "Released";
  if (state == "held") return "In work";
  if (state == "passed") return "Passed";
  if (state == "saved") return "Saved";
  // Every other text, "empty" included, reads "Not started".
  return "Not started";
}

std::string DuplicateCheckLabel(const PageOverview& page) {
  // A negative count means no check ran and gives no label. Two hits not cancelled read
  // "Duplicates: 2 found, passed"; none cancelled reads "Duplicates: none, cancelled".
  if (page.duplicateHits < 0) return std::string();
  std::string label = "Duplicates: ";
  if (page.duplicateHits == 0) {
    label += "none";
    return page.checkOutcome == "cancelled" ? label + ", cancelled" : label;
  }
  return label + std::to_string(page.duplicateHits) + " found, " +
         (page.checkOutcome == "cancelled" ? "cancelled" : "passed");
}

Json PageToJson(const PageOverview& p) {
  // The file name is converted from code page 1252 here, while the text fields were converted at
  // load; "preview" only says a thumbnail exists, and its data is not sent.
  return {{"page", p.pageNo},
                     {"logical", p.logicalPage},
                     {"state", PageStateOf(p)},
                     {"stateLabel", PageStateLabel(PageStateOf(p))},
                     {"title", p.title},
                     {"file", newsroom::Cp1252ToUtf8(p.pageFile)},
                     {"holder", p.holder},
                     {"holderName", p.holderName},
                     {"holderMachine", p.holderMachine},
                     {"heldSince", p.heldSince},
                     {"lockRow", p.lockRow},
                     {"givenBackAt", p.givenBackAt},
                     {"released", p.released},
                     {"releasedAt", p.releasedAt},
                     {"storiesFlown", p.storiesFlown},
                     {"storiesAssigned", p.storiesAssigned},
                     {"adsFlowed", p.adsFlowed},
                     {"adsPlanned", p.adsPlanned},
                     {"lastServerSave", p.lastServerSave},
                     {"checkedBoxes", p.checkedBoxes},
                     {"checkedAt", p.checkedAt},
                     {"duplicateHits", p.duplicateHits},
                     {"duplicates", DuplicateCheckLabel(p)},
                     {"mayCompose", p.mayCompose},
                     {"preview", !p.thumb.empty()},
                     {"thumbWidth", p.thumbWidth},
                     {"thumbHeight", p.thumbHeight}};
}

Json OverviewToJson(const EditionOverview& overview) {
  Json editions = Json::array();
  for (const auto& e : overview.editions)
    editions.push_back({{"code", e.code}, {"name", e.name}, {"mayCompose", e.mayCompose}});
  Json pages = Json::array();
  for (const PageOverview& p : overview.pages) pages.push_back(PageToJson(p));
  // The short name is converted here; editionName was converted at load.
  return {{"edition", overview.edition},
          {"editionName", overview.editionName},
          {"shortName", newsroom::Cp1252ToUtf8(overview.shortName)},
          {"workDate", overview.workDate},
          {"issueDate", overview.issueDate},
          {"editions", editions},
          {"pages", pages}};
}

}  // namespace folio::companions
