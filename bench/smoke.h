// The smoke run of a benchmark program: `--smoke` among its arguments makes it
// work on a few records, run each benchmark once and ignore the targets, so
// that ./test proves every benchmark still builds and runs without timing it.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Removes `--smoke` from the arguments; true when it was there. The answer
// stays available through smoke().
bool takeSmokeFlag(int& argc, char** argv);
bool smoke();

// The table sizes a program runs on: `full` normally, a few records in a smoke run.
std::vector<long> sizes(std::vector<long> full);

// Sets how long a benchmark runs: at least `minTime` seconds normally, one
// iteration in a smoke run.
benchmark::internal::Benchmark* timed(benchmark::internal::Benchmark* b, double minTime);

// The folder a program's tables live in: `TARVELIS_BENCH_DIR`, else `name`
// in memory-backed storage where there is some; a smoke run's own folder is
// named after its process so that it never meets a timed run's tables.
std::filesystem::path workFolder(const std::string& name);

// The exit status: a missed target fails a timed run only.
int exitStatus(bool targetsMet);

}  // namespace bench
