// The duplicate check of one 40-box page (boxes of about 2 KB) against a stored day of 100 pages,
// by the literal statements and by the index of stored matter, on a private MariaDB database.
// Prints both times, their ratio, the time to store a page, and whether the hit lists are equal.
//
//   build/dupcheck_bench [pages] [boxes] [box length] [reuse]
//
// "reuse" keeps the day stored by the last run (same sizes) instead of storing it again.
// Runs its own private server (build/bench-db) with room for a day of pages in memory
// (FOLIO_DB_BUFFER_POOL=512M), as a newsroom's server would have. The text is built from a
// vocabulary of 5000 words with the frequencies of natural text.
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

}  // namespace

int main(int argc, char** argv) {
  using namespace folio;
  const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
  const int boxes = argc > 2 ? std::atoi(argv[2]) : 40;
  const size_t boxLength = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 2000;
  const std::string script = FOLIO_SOURCE_DIR "/newsroom/db.sh";
  const std::string dir = FOLIO_BINARY_DIR "/bench-db";
  const std::string dsn = "t_bench_dupcheck";
  const bool reuse = argc > 4 && std::string(argv[4]) == "reuse";
  if (!Shell("FOLIO_DB_BUFFER_POOL=512M FOLIO_DB_LOG_FILE=256M " + script + " start " + dir +
             " >/dev/null") ||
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

  testing::GeneratedDay day = testing::MakeDay(2026, pages, boxes, boxLength, 5000);
  auto start = Clock::now();
  if (!reuse) {
    for (size_t p = 0; p < day.pages.size(); ++p) {
      if (!dupcheck::StorePageRows(1, static_cast<uint32_t>(p + 1), day.pages[p])) return 1;
    }
    double storeAll = Seconds(start);
    std::printf("stored %d pages of %d boxes (about %zu characters each) in %.2f s: %.0f ms a page\n", pages,
                boxes, boxLength, storeAll, 1000 * storeAll / pages);
  }

  const uint32_t page = static_cast<uint32_t>(pages / 2);
  dupcheck::SearchRequest request;
  request.edition = 1;
  request.page = page;
  request.boxes = day.pages[page - 1];
  start = Clock::now();
  dupcheck::StorePageRows(1, page, request.boxes);
  std::printf("store of the checked page again: %.0f ms\n", 1000 * Seconds(start));

  size_t pieces = 0;
  for (const auto& b : request.boxes) pieces += dupcheck::CutPieces(b.text, 10, 50).size();
  // The literal statements take about a minute for the page: they run once; the index the best of
  // five runs.
  start = Clock::now();
  std::vector<dupcheck::Hit> literal = dupcheck::SearchLiteral(db::MainConnection(), request);
  const double literalBest = Seconds(start);
  double indexedBest = 1e9;
  std::vector<dupcheck::Hit> indexed;
  for (int run = 0; run < 5; ++run) {
    start = Clock::now();
    indexed = dupcheck::SearchIndexed(db::MainConnection(), request);
    indexedBest = std::min(indexedBest, Seconds(start));
  }
  std::printf("page %u: %zu pieces, %zu hits\n", page, pieces, literal.size());
  std::printf("literal statements: %8.1f ms (%.2f ms a piece)\n", 1000 * literalBest,
              1000 * literalBest / pieces);
  std::printf("index of matter:    %8.1f ms\n", 1000 * indexedBest);
  std::printf("ratio:              %8.1f x\n", literalBest / indexedBest);
  std::printf("hit lists %s\n", literal == indexed ? "equal" : "DIFFER");
  db::DropMainStatements();
  db::CloseConnection(&State().db.main);
  return literal == indexed ? 0 : 2;
}
