// The duplicate check of one 40-box page (boxes of about 2 KB) against a stored day of 100 pages,
// by the literal statements and by the fingerprints of stored matter, on a private MariaDB
// database. Prints both times, their ratio, the time to store a page, the size of the stored day
// (rows and bytes on disk of the rows, of their fingerprints and of the pages' gram filters, and
// the bytes of the last two a character of text stored), whether the hit lists are equal, and the
// first two checks of the next day (the page stored, the purge's step over the stored day, the
// page's check), with the rows of the day before left after the first.
// FOLIO_BENCH_DB=DIR runs the server under DIR instead of build/bench-db.
//
//   build/dupcheck_bench [pages] [boxes] [box length] [noliteral|literal] [guarantee]
//
// "noliteral" leaves out the literal statements (minutes at 1000 pages) and the comparison. The
// guarantee is the shortest shared run the fingerprints must find (default: as the check's default
// settings give it); shorter pieces are found through the pages' gram filters.
// FOLIO_BENCH_KEEP=1 stops before the next day, leaving the stored day in build/bench-db;
// FOLIO_BENCH_REUSE=1 then checks against it again without storing it, and FOLIO_BENCH_PROFILE=1
// sends the check's statements to the server's slow log; FOLIO_BENCH_TRACE=1 times each statement
// of one more check.
// Runs its own private server (build/bench-db) with room for a day of pages in memory
// (FOLIO_DB_BUFFER_POOL=2G), as a newsroom's server would have. The text is built from a
// vocabulary of 5000 words with the frequencies of natural text.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/services/layout_host.h"
#include "host/ui/transcript.h"
#include "platform/control.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/dupcheck/matter.h"
#include "tests/plugin/dupcheck/generated_matter.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string Value(const std::string& query) {
  folio::db::Statement s(folio::db::MainConnection(), "B1");
  std::string value;
  if (s.Execute(query) != folio::db::kSqlSuccess) return "?";
  s.BindText(1, &value, 64);
  return s.Fetch() == folio::db::kSqlSuccess ? value : "?";
}

void Run(const std::string& statement) {
  folio::db::Statement s(folio::db::MainConnection(), "B1");
  s.Execute(statement);
}

// Rows and bytes on disk (data and keys, as the server counts its pages) of a table.
void PrintSize(const char* table) {
  Run(std::string("analyze table ") + table);
  const std::string rows = Value(std::string("select count(*) from ") + table);
  const std::string bytes = Value(
      std::string(
          "select data_length+index_length from information_schema.tables where table_schema=database() "
          "and table_name='") +
      table + "'");
  std::printf("%-15s %10s rows %8.1f MB\n", table, rows.c_str(), std::atof(bytes.c_str()) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace folio;
  const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
  const int boxes = argc > 2 ? std::atoi(argv[2]) : 40;
  const size_t boxLength = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 2000;
  const bool withLiteral = !(argc > 4 && std::string(argv[4]) == "noliteral");
  const int guarantee = argc > 5 ? std::atoi(argv[5]) : dupcheck::GuaranteeFor(10, 50);
  const std::string script = FOLIO_SOURCE_DIR "/newsroom/db.sh";
  const std::string dir = std::getenv("FOLIO_BENCH_DB") != nullptr ? std::getenv("FOLIO_BENCH_DB")
                                                                   : FOLIO_BINARY_DIR "/bench-db";
  const std::string dsn = "t_bench_dupcheck";
  // FOLIO_BENCH_REUSE=1 checks against the day a run with FOLIO_BENCH_KEEP=1 left (same sizes).
  const bool reuse = std::getenv("FOLIO_BENCH_REUSE") != nullptr;
  if (!Shell("FOLIO_DB_BUFFER_POOL=2G FOLIO_DB_LOG_FILE=512M " + script + " start " + dir + " >/dev/null") ||
      (!reuse && !Shell(script + " newdb " + dir + " " + dsn + " --demo >/dev/null"))) {
    std::fprintf(stderr, "cannot start the private database server under %s\n", dir.c_str());
    return 1;
  }
  setenv("ODBCSYSINI", dir.c_str(), 1);
  setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);

  host::Transcript transcript;
  host::LayoutHost layoutHost(transcript);
  State().binding.host = &layoutHost;
  State().dialect = DbDialect::kMySql;
  State().startup.dsn = dsn;
  State().startup.uid = "folio";
  State().startup.pwd = "folio";
  platform::SetMessageBoxSink([](const std::string& text, const std::string& title, unsigned) {
    std::fprintf(stderr, "message [%s] %s\n", title.c_str(), text.c_str());
    return 1;
  });
  if (db::ConnectMainDatabase(dsn, "folio", "folio") != 1) return 1;
  // FOLIO_BENCH_PROFILE=1: every statement of this connection goes to the server's slow log (when
  // the server keeps one).
  if (std::getenv("FOLIO_BENCH_PROFILE") != nullptr) Run("set session long_query_time=0");

  testing::GeneratedDay day = testing::MakeDay(2026, pages, boxes, boxLength, 5000);
  auto start = Clock::now();
  for (size_t p = 0; p < day.pages.size() && !reuse; ++p) {
    if (!dupcheck::StorePageRows(1, static_cast<uint32_t>(p + 1), day.pages[p], guarantee)) return 1;
  }
  double storeAll = Seconds(start);
  std::printf("guarantee %d characters\n", guarantee);
  std::printf("stored %d pages of %d boxes (about %zu characters each) in %.2f s: %.0f ms a page\n", pages,
              boxes, boxLength, storeAll, 1000 * storeAll / pages);

  const uint32_t page = static_cast<uint32_t>(pages / 2);
  dupcheck::SearchRequest request;
  request.edition = 1;
  request.page = page;
  request.boxes = day.pages[page - 1];
  // Storing again: the best of three, as the machine's other work allows.
  double storeBest = 1e9;
  for (int run = 0; run < 3; ++run) {
    start = Clock::now();
    dupcheck::StorePageRows(1, page, request.boxes, guarantee);
    storeBest = std::min(storeBest, Seconds(start));
  }
  std::printf("store of the checked page again: %.0f ms (%s fingerprints)\n", 1000 * storeBest,
              Value("select count(*) from duplicacyprint p join duplicacycheck d on d.id=p.checkid where "
                    "d.pageno=" +
                    std::to_string(page))
                  .c_str());
  // The stores leave the page's old fingerprints, dead; a check's step deletes some of them by their
  // key: the best of three steps.
  const std::string onPage = "select count(*) from duplicacyprint where pageno=" + std::to_string(page);
  const std::string before = Value(onPage);
  double stepBest = 1e9;
  for (int run = 0; run < 3; ++run) {
    start = Clock::now();
    dupcheck::DeleteDeadPagePrints(db::MainConnection(), 1);
    stepBest = std::min(stepBest, Seconds(start));
  }
  std::printf("a check's step of dead fingerprints: %.0f ms (three steps: the page's %s fingerprints, %s after)\n",
              1000 * stepBest, before.c_str(), Value(onPage).c_str());

  size_t pieces = 0;
  for (const auto& b : request.boxes) pieces += dupcheck::CutPieces(b.text, 10, 50).size();
  // The literal statements take minutes for the page: they run once; the fingerprints the best of
  // five runs.
  start = Clock::now();
  std::vector<dupcheck::Hit> literal;
  if (withLiteral) literal = dupcheck::SearchLiteral(db::MainConnection(), request);
  const double literalBest = Seconds(start);
  double indexedBest = 1e9;
  std::vector<dupcheck::Hit> indexed;
  for (int run = 0; run < 5; ++run) {
    start = Clock::now();
    indexed = dupcheck::SearchIndexed(db::MainConnection(), request);
    indexedBest = std::min(indexedBest, Seconds(start));
  }
  // FOLIO_BENCH_TRACE=1: one more check, with the time of each statement (to its next one).
  if (std::getenv("FOLIO_BENCH_TRACE") != nullptr) {
    std::string last;
    auto mark = Clock::now();
    State().db.trace = [&](const std::string& line) {
      if (line.rfind("SQLExecDirect ", 0) != 0) return;
      if (!last.empty()) std::printf("  %7.1f ms  %.150s\n", 1000 * Seconds(mark), last.c_str());
      last = line;
      mark = Clock::now();
    };
    dupcheck::SearchIndexed(db::MainConnection(), request);
    State().db.trace = nullptr;
    std::printf("  %7.1f ms  %.150s\n", 1000 * Seconds(mark), last.c_str());
  }
  std::printf("page %u: %zu pieces, %zu hits\n", page, pieces, indexed.size());
  if (withLiteral) {
    std::printf("literal statements: %8.1f ms (%.2f ms a piece)\n", 1000 * literalBest,
                1000 * literalBest / pieces);
  }
  std::printf("fingerprints:       %8.1f ms\n", 1000 * indexedBest);
  if (withLiteral) std::printf("ratio:              %8.1f x\n", literalBest / indexedBest);
  if (withLiteral) std::printf("hit lists %s\n", literal == indexed ? "equal" : "DIFFER");
  PrintSize("duplicacycheck");
  PrintSize("duplicacyprint");
  PrintSize("duplicacygrams");
  // The index (fingerprints and gram filters) against the text it indexes.
  const double chars = std::atof(Value("select sum(length(Matter)) from duplicacycheck").c_str());
  const double indexBytes = std::atof(
      Value("select sum(data_length+index_length) from information_schema.tables where "
            "table_schema=database() and table_name in ('duplicacyprint','duplicacygrams')")
          .c_str());
  std::printf("index: %.2f bytes a character of text stored\n", chars > 0 ? indexBytes / chars : 0.0);

  if (std::getenv("FOLIO_BENCH_KEEP") != nullptr) return !withLiteral || literal == indexed ? 0 : 2;
  // The next day: the whole stored day is a day old. The page is passed (stored, then checked),
  // the check purging the old rows first.
  Run("update duplicacycheck set storydate=storydate - interval 1 day");
  Run("update duplicacygrams set storydate=storydate - interval 1 day");
  const std::string workDate = Value("select date_format(now(),'%Y-%m-%d')");
  const std::string earlierRows = "select count(*) from duplicacycheck where storydate<'" + workDate + " 04:00:00'";
  const std::string dayBefore = Value(earlierRows);
  request.workDate = workDate;
  start = Clock::now();
  dupcheck::StorePageRows(1, page, request.boxes, guarantee);
  const double store = Seconds(start);
  dupcheck::PurgeOldRows(db::MainConnection(), workDate);
  const double purge = Seconds(start) - store;
  std::vector<dupcheck::Hit> nextDay = dupcheck::SearchIndexed(db::MainConnection(), request);
  std::printf(
      "first check of the next day: %.0f ms (store %.0f ms, purge %.0f ms, search %.0f ms), %zu hits\n",
      1000 * Seconds(start), 1000 * store, 1000 * purge, 1000 * (Seconds(start) - store - purge),
      nextDay.size());
  std::printf("rows of the day before: %s, after the first check's purge %s\n", dayBefore.c_str(),
              Value(earlierRows).c_str());
  // The second check of the day, while the earlier day's rows are still being purged.
  start = Clock::now();
  dupcheck::PurgeOldRows(db::MainConnection(), workDate);
  const double purge2 = Seconds(start);
  nextDay = dupcheck::SearchIndexed(db::MainConnection(), request);
  std::printf("second check of the next day: %.0f ms (purge %.0f ms, search %.0f ms), %zu hits\n",
              1000 * Seconds(start), 1000 * purge2, 1000 * (Seconds(start) - purge2), nextDay.size());
  std::printf("fingerprints of purged rows left for later checks: %s\n",
              Value("select count(*) from duplicacyprint where checkid<(select min(id) from duplicacycheck)")
                  .c_str());
  db::DropMainStatements();
  db::CloseConnection(&State().db.main);
  return !withLiteral || literal == indexed ? 0 : 2;
}
