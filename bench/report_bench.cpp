// The report expression language timed per record on a synthetic `cadre`:
// TRIM(NUME)+" "+STR(TOTALORE,6,2) parsed once and evaluated on every record,
// beside the same line built by hand in C++ over the same walk.
#include "cadre_data.h"
#include "ratio_report.h"
#include "smoke.h"

#include "report/expression.h"
#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "runtime/value.h"
#include "store/workspace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace stdfs = std::filesystem;
using namespace bench;

namespace {
const long kSizes[] = {10000, 100000};

// The table of `records` teachers, written once.
std::string tableOf(long records)
{
    // Cached by record count, where a still-empty name means the file is not written yet. The file
    // lands in the current folder, which main sets before any benchmark runs.
    static std::map<long, std::string> made;
    std::string& name = made[records];
    if (name.empty()) {
        name = "cadre_" + std::to_string(records) + ".dbf";
        // The structure read from CADRE_TABLE is filled with `records` synthetic teachers and
        // written with its records.
        const CadreData data = makeCadre(readStructure(CADRE_TABLE), records);
        const std::string bytes = tableFile(data, true);
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return name;
}

void open(store::Workspace& ws, long records)
{
    if (!ws.DBUSEAREA(true, tableOf(records)))
        std::abort();
}

void expressionOurs(benchmark::State& state)
{
    store::Workspace ws;
    runtime::ProgramState program;
    // The table is opened outside the timed loop; each iteration walks it from the top.
    open(ws, state.range(0));
    report::Env env{ws, program};
    // Parsed once here, so only evaluation runs per record.
    const report::Expression line("TRIM(NUME)+\" \"+STR(TOTALORE,6,2)");
    for (auto _ : state) {
        std::size_t total = 0;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1))
            total += line.evaluate(env).text().size();
        benchmark::DoNotOptimize(total);
    }
}

void expressionCpp(benchmark::State& state)
{
    store::Workspace ws;
    open(ws, state.range(0));
    // Field positions are resolved once, outside the loop, so the loop only fetches.
    const int nume = ws.FIELDPOS("NUME"), hours = ws.FIELDPOS("TOTALORE");
    runtime::Value name, value;
    for (auto _ : state) {
        std::size_t total = 0;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1)) {
            ws.FIELDGET(nume, name);
            ws.FIELDGET(hours, value);
            // NUME is taken to hold text; std::get throws on any other kind of value.
            const std::string& text = std::get<std::string>(name);
            // Trailing spaces are cut as TRIM does; a name of only spaces gives npos + 1 = 0 and
            // so an empty string.
            std::string out = text.substr(0, text.find_last_not_of(' ') + 1);
            out += ' ';
            const auto number = runtime::formatNumberField(runtime::numberOf(value), 6, 2);
            // When formatNumberField gives nothing, six asterisks fill the field, so the line
            // keeps its length.
            out += number ? *number : std::string(6, '*');
            total += out.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    // The flag's answer is read later through sizes, timed and exitStatus.
    takeSmokeFlag(argc, argv);
    const stdfs::path folder = workFolder("tarvelis-report-bench");
    stdfs::create_directories(folder);
    stdfs::current_path(folder);
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s\n", e.genCode, e.operation.c_str());
        std::abort();
    });

    benchmark::Initialize(&argc, argv);
    // In a smoke run, sizes gives 12 records only.
    for (long size : sizes({std::begin(kSizes), std::end(kSizes)})) {
        timed(benchmark::RegisterBenchmark("expression/ours", expressionOurs)->Arg(size)->Unit(benchmark::kMillisecond), 0.3);
        timed(benchmark::RegisterBenchmark("expression/cpp", expressionCpp)->Arg(size)->Unit(benchmark::kMillisecond), 0.3);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ours may take at most five times as long as the hand-built line.
    const bool met = reporter.printTable({{"expression", "cpp", 5}});
    benchmark::Shutdown();
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
    return exitStatus(met);
}
