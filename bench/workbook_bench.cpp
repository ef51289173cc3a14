// The teachers' workbook (cadre.xlsx, with its sheet of sums by school) over
// synthetic `cadre` tables, beside the floor: the same cells, in the same name
// order, written as a CSV file. With --memory N it writes the workbook of N
// teachers once and reports the process's peak memory, so that 10,000 and
// 100,000 teachers can be set side by side; the table is made beforehand by
// --prepare N in a process of its own, so that its making is not counted.
#include "cadre_data.h"
#include "ratio_report.h"
#include "smoke.h"

#include "exchange/register_workbook.h"
#include "runtime/alphabet.h"
#include "runtime/cp1250.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "store/workspace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;
using namespace bench;

namespace {

const long kSizes[] = {10000, 100000};

stdfs::path folderFor(long records) { return "cadre_" + std::to_string(records); }

void writeTable(long records)
{
    const stdfs::path folder = folderFor(records);
    stdfs::create_directories(folder);
    const CadreData data = makeCadre(readStructure(CADRE_TABLE), records);
    const std::string bytes = tableFile(data, true);
    std::ofstream(folder / "cadre.dbf", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void workbookOurs(benchmark::State& state)
{
    const stdfs::path folder = folderFor(state.range(0));
    store::Workspace ws;
    std::string reason;
    for (auto _ : state) {
        stdfs::current_path(folder);
        if (!exchange::writeRegisterWorkbook(ws, "cadre", "cadre.xlsx", reason))
            state.SkipWithError(reason.c_str());
        stdfs::current_path("..");
    }
}

// The floor: the same live records read in the same order, each cell turned
// into its text (UTF-8, numbers with their decimals) and written to a CSV file.
void workbookFloor(benchmark::State& state)
{
    const stdfs::path folder = folderFor(state.range(0));
    store::Workspace ws;
    for (auto _ : state) {
        stdfs::current_path(folder);
        ws.DBUSEAREA(true, "cadre", std::nullopt, true, true);
        const int name = ws.FIELDPOS("NUME");
        std::vector<std::pair<std::string, long>> keyed;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1))
            if (!ws.DELETED())
                keyed.emplace_back(runtime::alphabeticalKey(ws.fieldBytes(name)), ws.RECNO());
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::ofstream out("cadre.csv", std::ios::binary | std::ios::trunc);
        const auto& fields = ws.fields();
        std::string line;
        for (const auto& [key, recno] : keyed) {
            ws.DBGOTO(recno);
            line.clear();
            for (int p = 1; p <= static_cast<int>(fields.size()); ++p) {
                const store::Field& f = fields[static_cast<std::size_t>(p - 1)];
                if (p > 1)
                    line += ',';
                if (f.type == 'N')
                    line += runtime::formatDecimal(runtime::numberOf(ws.FIELDGET(p)), f.decimals);
                else
                    line += runtime::utf8FromCp1250(runtime::trimmedRight(ws.fieldBytes(p)));
            }
            line += '\n';
            out << line;
        }
        ws.DBCLOSEAREA();
        stdfs::current_path("..");
    }
}

long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    takeSmokeFlag(argc, argv);
    const stdfs::path folder = workFolder("tarvelis-workbook-bench");
    stdfs::create_directories(folder);
    stdfs::current_path(folder);
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s %s\n", e.genCode, e.description.value_or("").c_str(),
                     e.operation.c_str());
        std::abort();
    });

    if (argc == 3 && std::string(argv[1]) == "--prepare") {
        writeTable(std::atol(argv[2]));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--memory") {
        const long records = std::atol(argv[2]);
        const long before = peakKilobytes();
        store::Workspace ws;
        std::string reason;
        stdfs::current_path(folderFor(records));
        const bool made = exchange::writeRegisterWorkbook(ws, "cadre", "cadre.xlsx", reason);
        std::printf("cadre.xlsx of %ld teachers: %.1f MB; peak memory before %ld KB, after %ld KB%s%s\n", records,
                    made ? static_cast<double>(stdfs::file_size("cadre.xlsx")) / 1048576.0 : 0.0, before,
                    peakKilobytes(), made ? "" : ", failed: ", reason.c_str());
        return made ? 0 : 1;
    }

    const std::vector<long> tableSizes = sizes({std::begin(kSizes), std::end(kSizes)});
    for (long size : tableSizes) writeTable(size);
    benchmark::Initialize(&argc, argv);
    for (long size : tableSizes) {
        for (auto* b : {benchmark::RegisterBenchmark("cadre-xlsx/ours", workbookOurs),
                        benchmark::RegisterBenchmark("cadre-xlsx/csv", workbookFloor)}) {
            b->Arg(size)->Unit(benchmark::kMillisecond);
            if (smoke()) b->Iterations(1);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.printTable({{"cadre-xlsx", "csv", 2.0}});
    benchmark::Shutdown();
    if (smoke()) {
        stdfs::current_path(folder.parent_path());
        stdfs::remove_all(folder);
    }
    return exitStatus(met);
}
