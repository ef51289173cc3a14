// The register check timed on a large register (100,000 teachers, 500,000
// subject records, 60 schools), beside the floor of one scan of both tables
// through the record store reading the same fields (target: at most 2 times).
// A few teachers in every thousand hold a problem, as a real register would.
#include "ratio_report.h"
#include "smoke.h"

#include "runtime/cnp.h"
#include "runtime/failure.h"
#include "statistics/register_check.h"
#include "statistics/register_data.h"
#include "store/workspace.h"
#include "tools/dbf_writer.h"
#include "tools/supplied_tables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace stdfs = std::filesystem;
using namespace bench;

namespace {

// main cuts both counts to 100 and 500 under --smoke before the register is written; in either
// case subjects divided by teachers gives five subjects each.
long gTeachers = 100000;
long gSubjects = 500000;
// Schools get codes 1000 to 1059, and teacher t belongs to school t % 60.
constexpr int kSchools = 60;

void writeTable(const tools::Table& table)
{
    // A fixed date goes to the encoder so every run writes the same bytes. The file goes to the
    // current folder, which main has already made the work folder.
    const std::string bytes = tools::encodeDbf(table, runtime::Date{2024, 3, 15});
    std::ofstream out(table.name + ".dbf", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void set(tools::Table& table, std::vector<std::string>& record, const char* field, std::string value)
{
    // fieldIndex is taken to find the field: the record is already sized to the table's field
    // count and is indexed without a check.
    record[static_cast<std::size_t>(table.fieldIndex(field))] = std::move(value);
}

// A valid code for teacher t: born 1960-1999, county 12, serial from t.
std::string cnpOf(long t)
{
    // The twelve digits printed here, plus the control digit appended below, make 13, and 16 bytes
    // hold the twelve and the terminator. For t = 7 the parts are "1" (odd), 67, 08, 08, "12" and
    // 008, giving "167080812008". The day stays within 1 to 28, so every month gives a real date.
    // The cycles 2, 40, 12, 28 and 999 only all repeat after 279,720 teachers, so cnpOf gives no
    // two of the 100,000 the same code.
    char text[16];
    std::snprintf(text, sizeof text, "%d%02ld%02ld%02ld12%03ld", t % 2 ? 1 : 2, 60 + t % 40, 1 + t % 12,
                  1 + t % 28, 1 + t % 999);
    return std::string(text) + std::to_string(runtime::cnpControlDigit(text));
}

void writeRegister(const char* dataDir)
{
    // The supplied tables give the structures. Their records are dropped and refilled, and a table
    // not named below is neither filled nor written.
    std::vector<tools::Table> tables = tools::loadSuppliedTables(dataDir, false);
    std::mt19937 random(7);
    // Every teacher teaches five subjects of 3.5 hours: TOTALORE 17.50.
    for (tools::Table& table : tables) {
        table.records.clear();
        if (table.name == "retea") {
            for (int s = 0; s < kSchools; ++s) {
                std::vector<std::string> r(table.fields.size());
                set(table, r, "CODSC", std::to_string(1000 + s));
                set(table, r, "DENSC", "SCOALA NR. " + std::to_string(s + 1));
                table.records.push_back(std::move(r));
            }
        } else if (table.name == "cadre") {
            // One teacher in 500 gets the same fixed code as every other such teacher, one in 700
            // has 19.00 hours instead of 17.50, and one in 900 has VECHIMEU 6 instead of 3; these
            // are the planted problems.
            for (long t = 0; t < gTeachers; ++t) {
                std::vector<std::string> r(table.fields.size());
                set(table, r, "NUME", "PROFESOR " + std::to_string(t));
                set(table, r, "CNP", t % 500 == 7 ? "1234567890123" : cnpOf(t));
                set(table, r, "CODSC", std::to_string(1000 + t % kSchools));
                set(table, r, "DENS", "SCOALA NR. " + std::to_string(t % kSchools + 1));
                set(table, r, "NROREN", "18");
                set(table, r, "TOTALORE", t % 700 == 3 ? "19.00" : "17.50");
                set(table, r, "VECHIME", "6");
                set(table, r, "VECHIMEI", "5");
                set(table, r, "VECHIMEU", t % 900 == 5 ? "6" : "3");
                set(table, r, "GRADDID", t % 3 ? "GRADUL I" : "DEFINITIVAT");
                set(table, r, "ANGRAD", "2010");
                table.records.push_back(std::move(r));
            }
        } else if (table.name == "discipline") {
            // Subject s belongs to teacher s % gTeachers, so each teacher owns exactly five
            // subjects, and each subject carries its teacher's code, the fixed one included. The
            // shuffle with the fixed seed 7 scatters them through the table in the same order on
            // every run.
            std::vector<long> owners;
            for (long s = 0; s < gSubjects; ++s) owners.push_back(s % gTeachers);
            std::shuffle(owners.begin(), owners.end(), random);
            for (const long t : owners) {
                std::vector<std::string> r(table.fields.size());
                set(table, r, "CNP", t % 500 == 7 ? "1234567890123" : cnpOf(t));
                set(table, r, "NUME", "PROFESOR " + std::to_string(t));
                set(table, r, "DISCIPLINA", "MATEMATICA");
                set(table, r, "NRORE", "3.5");
                set(table, r, "CLASA", "10A");
                set(table, r, "SECTIA", "ROMANA");
                set(table, r, "CODSC", std::to_string(1000 + t % kSchools));
                table.records.push_back(std::move(r));
            }
        } else {
            continue;
        }
        // recordLines gets one zero per record, matching records in length, before the table is
        // encoded.
        table.recordLines.assign(table.records.size(), 0);
        writeTable(table);
    }
}

// One scan of both tables through the store, reading the fields the check reads.
void scanFloor(benchmark::State& state)
{
    store::Workspace ws;
    // DELETED is set as in checkOurs, so the floor and the check see the same records.
    ws.SET(store::setting::DELETED, true);
    for (auto _ : state) {
        std::size_t total = 0;
        runtime::Value value;
        // The field lists are those the check reads; each table is opened and closed inside every
        // iteration, so opening is part of the floor's time.
        for (const auto& [table, fields] :
             std::vector<std::pair<const char*, std::vector<const char*>>>{
                 {"retea", {"CODSC", "DENSC"}},
                 {"cadre", {"CODSC", "DENS", "NUME", "CNP", "GRADDID", "MODINCAD", "NIVELSTUD", "VECHIME",
                            "VECHIMEI", "VECHIMEU", "ANGRAD", "ANCURS", "ANDIP", "NROREN", "TOTALORE"}},
                 {"discipline", {"CNP", "CODSC", "NRORE"}}}) {
            if (!ws.DBUSEAREA(true, table)) std::abort();
            std::vector<int> positions;
            // Field positions are looked up once per table, not once per record.
            for (const char* f : fields) positions.push_back(ws.FIELDPOS(f));
            for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1))
                for (const int p : positions) {
                    ws.FIELDGET(p, value);
                    // Counting non-empty values gives DoNotOptimize a result that depends on every
                    // read.
                    total += runtime::isNone(value) ? 0 : 1;
                }
            ws.DBCLOSEAREA();
        }
        benchmark::DoNotOptimize(total);
    }
}

void checkOurs(benchmark::State& state)
{
    store::Workspace ws;
    ws.SET(store::setting::DELETED, true);
    std::size_t found = 0;
    for (auto _ : state) {
        // A fresh Register in each iteration keeps the reading of the tables inside the timed
        // work, along with the check.
        statistics::Register reg;
        if (!statistics::readRegister(ws, reg)) std::abort();
        // Only the number of problems found is kept; the counter set after the loop shows the last
        // iteration's count.
        found = statistics::checkRegister(reg, {8, runtime::Date{2024, 3, 15}}).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["problems"] = static_cast<double>(found);
}

}  // namespace

int main(int argc, char** argv)
{
    // --smoke: a register of 100 teachers, each benchmark once, no target.
    if (takeSmokeFlag(argc, argv)) {
        gTeachers = 100;
        gSubjects = 500;
    }
    const stdfs::path folder = workFolder("tarvelis-check-bench");
    stdfs::create_directories(folder);
    // The work folder becomes the current folder before the register is written, because the
    // tables are written and opened by bare names.
    stdfs::current_path(folder);
    // Any failure ends the run at once with its code and operation, so a broken run never reports
    // a time.
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s\n", e.genCode, e.operation.c_str());
        std::abort();
    });
    writeRegister(TARVELIS_DATA_DIR);

    benchmark::Initialize(&argc, argv);
    // Arg(gTeachers) makes the names "check/ours/<teachers>" and "check/scan/<teachers>", the form
    // printTable pairs by.
    timed(benchmark::RegisterBenchmark("check/ours", checkOurs)->Arg(gTeachers)->Unit(benchmark::kMillisecond), 0.5);
    timed(benchmark::RegisterBenchmark("check/scan", scanFloor)->Arg(gTeachers)->Unit(benchmark::kMillisecond), 0.5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The table is printed in every run; in a smoke run the target does not decide the result.
    const bool met = reporter.printTable({{"check", "scan", 2}}) || smoke();
    benchmark::Shutdown();
    std::error_code ignored;
    // The error-code form keeps a folder that cannot be removed from throwing.
    stdfs::remove_all(folder, ignored);
    return met ? 0 : 1;
}
