// The history on 100,000 teachers with a year of it (7 changed fields per
// teacher: a few saves and two merges of every school): appending one change
// (three fields, the change journal's step and its sync included) and reading
// one teacher's history, the first time (the CNP lists built by one walk) and
// once they are built. Targets: 0.1 s for the append, 1 s for the first read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "smoke.h"
#include "store/history.h"
#include "store/workspace.h"

namespace stdfs = std::filesystem;
using namespace bench;

namespace {

// Not const: main lowers it to 100 for a smoke run, and every reader below takes teachers modulo
// it.
long gTeachers = 100000;
constexpr int kPerTeacher = 7;

struct Col {
    const char* name;
    char type;
    int width;
};
// The widths add up to 725, so each record is 726 bytes with its leading byte.
const Col kCols[] = {{"DATA", 'D', 8},    {"ORA", 'C', 8},     {"OPERATIA", 'C', 30}, {"CNP", 'C', 13},
                     {"CODSC", 'N', 6},   {"NUME", 'C', 40},   {"TABELA", 'C', 10},   {"CAMPUL", 'C', 10},
                     {"INAINTE", 'C', 200}, {"DUPA", 'C', 200}, {"SURSA", 'C', 200}};

// "1" followed by the teacher number as 12 zero-padded digits, e.g. 42 gives "1000000000042".
std::string cnpOf(long teacher)
{
    char text[16];
    std::snprintf(text, sizeof text, "1%012ld", teacher);
    return text;
}

// Cuts the value to the column width, right-aligns numbers and left-aligns the rest, then writes
// it at `at` and moves past it; CODSC "1042" at width 6 becomes "  1042".
void put(std::string& record, int& at, const Col& c, const std::string& value)
{
    std::string cell = value.substr(0, static_cast<std::size_t>(c.width));
    if (c.type == 'N')
        cell = std::string(static_cast<std::size_t>(c.width) - cell.size(), ' ') + cell;
    else
        cell.resize(static_cast<std::size_t>(c.width), ' ');
    record.replace(static_cast<std::size_t>(at), cell.size(), cell);
    at += c.width;
}

// istoric.dbf with a year of history, the changes spread over the days in the order they were made.
void writeHistory()
{
    int recordLength = 1;
    for (const Col& c : kCols) recordLength += c.width;
    const long count = gTeachers * kPerTeacher;
    const int fields = static_cast<int>(std::size(kCols));
    std::string header(32 + 32 * static_cast<std::size_t>(fields) + 1, '\0');
    header[0] = 0x03;
    header[1] = 126;
    header[2] = 12;
    header[3] = 17;
    // Takes the first four bytes of count as they lie in memory.
    std::memcpy(&header[4], &count, 4);
    const auto headerLength = static_cast<unsigned short>(header.size());
    std::memcpy(&header[8], &headerLength, 2);
    const auto length = static_cast<unsigned short>(recordLength);
    std::memcpy(&header[10], &length, 2);
    for (int i = 0; i < fields; ++i) {
        char* d = &header[32 + 32 * static_cast<std::size_t>(i)];
        std::strncpy(d, kCols[i].name, 10);
        d[11] = kCols[i].type;
        // One byte for the width is enough, since no column here is wider than 200.
        d[16] = static_cast<char>(kCols[i].width);
    }
    header.back() = 0x0D;
    std::ofstream out("istoric.dbf", std::ios::binary);
    out << header;
    // Reused for every record; position 0 keeps its space because put starts writing at 1.
    std::string record(static_cast<std::size_t>(recordLength), ' ');
    for (long n = 0; n < count; ++n) {
        // 7919 has no factor 2 or 5, so every block of gTeachers consecutive n reaches each
        // teacher once. Each teacher therefore gets exactly kPerTeacher records; n = 1 goes to
        // teacher 7919.
        const long teacher = (n * 7919) % gTeachers;  // the teachers' changes interleave
        // Rises from 0 to 364 over the whole file, so the dates follow record order.
        const long day = n * 365 / count;
        char date[16];
        // Day 40 gives month 2, day 13, i.e. "20240213"; days stop at 28, so every date is valid.
        std::snprintf(date, sizeof date, "2024%02ld%02ld", 1 + day / 31 % 12, 1 + day % 28);
        int at = 1;
        // One record in three (n % 3 == 0) is a "Preluare" with a source folder; the others are
        // "Salveaza" with an empty source. CODSC is 1000 + teacher % 100, the code the readers
        // pass.
        const std::string values[] = {date, "10:00:00", n % 3 ? "Salveaza" : "Preluare", cnpOf(teacher),
                                      std::to_string(1000 + teacher % 100), "POPESCU ION " + std::to_string(teacher),
                                      "cadre", "NROREN", "18.00", "20.00", n % 3 ? "" : "/media/stick/scoala"};
        for (int i = 0; i < fields; ++i) put(record, at, kCols[i], values[i]);
        out << record;
    }
    out << '\x1a';
}

void append(benchmark::State& state)
{
    store::Workspace ws;
    store::openHistory(ws);
    // Each iteration appends three entries for teacher 7 inside its own Change. A failed commit
    // aborts the run instead of timing a partial append.
    for (auto _ : state) {
        store::Workspace::Change change(ws);
        std::vector<store::HistoryEntry> entries;
        for (const char* field : {"NROREN", "TOTALORE", "ADRESA"})
            entries.push_back({.operation = "Salveaza", .cnp = cnpOf(7), .codsc = 1007, .nume = "POPESCU ION 7",
                               .table = "cadre", .field = field, .before = "18.00", .after = "20.00"});
        store::appendHistory(ws, entries, {{2024, 12, 17}, {10, 0, 0}});
        if (!change.commit()) std::abort();
    }
}

void firstRead(benchmark::State& state)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        store::Workspace ws;  // the CNP lists are built again
        // Teacher 4242 % gTeachers with code 1042 in both the full and the smoke size, matching
        // what writeHistory gave that teacher.
        lines = store::teacherHistory(ws, cnpOf(4242 % gTeachers), 1000 + 4242 % gTeachers % 100).size();
        benchmark::DoNotOptimize(lines);
    }
    // Lines of the last iteration, reported beside the time.
    state.counters["lines"] = static_cast<double>(lines);
}

void laterRead(benchmark::State& state)
{
    store::Workspace ws;
    // One read before the loop, so the timed reads all find the CNP lists already built.
    store::teacherHistory(ws, cnpOf(1), 1001);
    long teacher = 0;
    for (auto _ : state) {
        // Steps by 97, so consecutive reads ask for different teachers: 97, 194, 291 and so on.
        teacher = (teacher + 97) % gTeachers;
        benchmark::DoNotOptimize(store::teacherHistory(ws, cnpOf(teacher), 1000 + teacher % 100).size());
    }
}

// Once, on the clock, against the targets.
bool targetsMet()
{
    using clock = std::chrono::steady_clock;
    const auto seconds = [](clock::duration d) { return std::chrono::duration<double>(d).count(); };
    store::Workspace ws;
    auto start = clock::now();
    // Teacher 12345 % gTeachers with code 1045, timed from a fresh Workspace just like firstRead.
    const std::size_t lines = store::teacherHistory(ws, cnpOf(12345 % gTeachers), 1000 + 12345 % gTeachers % 100).size();
    const double read = seconds(clock::now() - start);
    start = clock::now();
    {
        store::Workspace::Change change(ws);
        store::appendHistory(ws, {{.operation = "Salveaza", .cnp = cnpOf(3), .codsc = 1003, .field = "NUME"}},
                             {{2024, 12, 17}, {10, 0, 0}});
        if (!change.commit()) std::abort();
    }
    const double added = seconds(clock::now() - start);
    std::printf("history on %ld teachers, %ld records: one teacher's %zu lines read in %.3f s (target 1 s), "
                "one change appended in %.4f s (target 0.1 s)\n",
                gTeachers, gTeachers * kPerTeacher, lines, read, added);
    // Both targets must be met; either miss fails the run.
    return read <= 1.0 && added <= 0.1;
}

}  // namespace

int main(int argc, char** argv)
{
    // A smoke run shrinks the history to 100 teachers, 700 records.
    if (takeSmokeFlag(argc, argv)) gTeachers = 100;
    const stdfs::path folder = workFolder("tarvelis-history-bench");
    stdfs::create_directories(folder);
    stdfs::current_path(folder);
    // Any runtime failure prints its code and operation and aborts, so no benchmark goes on after
    // an error.
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s\n", e.genCode, e.operation.c_str());
        std::abort();
    });
    // Written before the benchmarks, since each of them reads istoric.dbf from the current folder.
    writeHistory();
    benchmark::Initialize(&argc, argv);
    timed(benchmark::RegisterBenchmark("history/append-one-change", append)->Unit(benchmark::kMillisecond), 0.5);
    timed(benchmark::RegisterBenchmark("history/one-teacher-first", firstRead)->Unit(benchmark::kMillisecond), 0.5);
    timed(benchmark::RegisterBenchmark("history/one-teacher-later", laterRead)->Unit(benchmark::kMicrosecond), 0.5);
    benchmark::RunSpecifiedBenchmarks();
    // A smoke run passes whatever the times were.
    const bool met = targetsMet() || smoke();
    benchmark::Shutdown();
    std::error_code ignored;
    // Leaves the folder first, because it is still the current directory when it is removed.
    stdfs::current_path(folder.parent_path());
    stdfs::remove_all(folder, ignored);
    return exitStatus(met);
}
