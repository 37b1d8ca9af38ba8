// Keeps the benchmark build alive: a trivial measured operation.
#include <benchmark/benchmark.h>

#include "app/command_line.h"

static void BM_ParseCommandLine(benchmark::State& state) {
    const std::vector<std::string> args{"-CLSID", "{1234-ABCD}", "design.ftr"};
    for (auto _ : state) benchmark::DoNotOptimize(calvera::parse_command_line(args));
}
BENCHMARK(BM_ParseCommandLine);
