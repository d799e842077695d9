// One open and close of a database connection as the plug-in does it, through the host's pool off
// (a new connection every time: handshake, login, the driver's session set-up) and on (the idle
// connection pinged on the way out, rolled back on the way in). The data source is BENCH_DSN
// (default "newsroom") with the account folio/folio; bench/connpool_bench.sh runs it on each server.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "host/services/db_pool.h"

namespace {

void OpenClose(benchmark::State& state, size_t perKey) {
  const char* name = std::getenv("BENCH_DSN");
  const std::string dsn = name != nullptr && *name != '\0' ? name : "newsroom";
  folio::host::DbPool pool{folio::host::DbPool::Options{perKey}};
  for (auto _ : state) {
    void* environment = nullptr;
    void* connection = nullptr;
    if (pool.open(dsn.c_str(), "folio", "folio", &environment, &connection) == 0) {
      state.SkipWithError(("cannot connect to " + dsn).c_str());
      return;
    }
    pool.close(environment, connection);
  }
}

void PoolOff(benchmark::State& state) { OpenClose(state, 0); }
void PoolOn(benchmark::State& state) { OpenClose(state, 4); }
BENCHMARK(PoolOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolOn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
