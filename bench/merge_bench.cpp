// The county merge on a county-sized register: 100 schools' file sets of
// 1,000 teachers each (5 subjects per teacher) taken into a register of
// 100,000 teachers and 500,000 subjects. Reading, comparing and making the
// summary, and applying, each beside copying the register's two tables.
// The peak memory of the run is printed beside the size of the file sets.
#include "cadre_data.h"
#include "ratio_report.h"

#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"
#include "exchange/merge_summary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace stdfs = std::filesystem;
using namespace bench;
using namespace exchange::merge;

namespace {

// With these constants, the 100-school size gives a register of 100,000 teachers and 500,000
// subjects.
constexpr long kTeachersPerSchool = 1000;
constexpr int kSubjectsPerTeacher = 5;
// Each size gets its own county and its own four benchmarks.
const long kSchools[] = {10, 100};

// Length starts at 1 for the record's leading byte; offset maps each field name to its first byte
// in a record.
struct Layout {
    std::vector<Column> columns;
    int length = 1;
    std::map<std::string, int> offset;
};

// Offsets add up in field order: widths 6 then 13 give offsets 1 and 7 and a length of 20.
Layout layoutOf(const char* tableText)
{
    Layout l;
    l.columns = readStructure(tableText);
    for (const Column& c : l.columns) {
        l.offset[c.name] = l.length;
        l.length += c.width;
    }
    return l;
}

// The field must be one of l's columns. Right alignment pads on the left, so "18.00" in a width of
// 6 becomes " 18.00"; longer values are cut to the width.
void put(std::string& record, const Layout& l, const std::string& field, const std::string& value, bool right)
{
    const Column* c = nullptr;
    for (const Column& col : l.columns)
        if (col.name == field)
            c = &col;
    const auto width = static_cast<std::size_t>(c->width);
    const std::string v = value.substr(0, width);
    const std::string padded = right ? std::string(width - v.size(), ' ') + v : v + std::string(width - v.size(), ' ');
    record.replace(static_cast<std::size_t>(l.offset.at(field)), width, padded);
}

// A table file of `l` with the records in `records` (each l.length bytes).
void writeTable(const stdfs::path& file, const Layout& l, const std::string& records)
{
    // Any trailing bytes shorter than a whole record are not counted.
    const std::size_t count = records.size() / static_cast<std::size_t>(l.length);
    const std::size_t headerLength = 32 + 32 * l.columns.size() + 1;
    std::string header(headerLength, '\0');
    header[0] = 0x03;
    header[1] = 126;
    header[2] = 12;
    header[3] = 17;
    // Record count as four bytes, lowest first; header and record lengths follow, each as two
    // bytes.
    for (int i = 0; i < 4; ++i)
        header[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    header[8] = static_cast<char>(headerLength & 0xFF);
    header[9] = static_cast<char>(headerLength >> 8);
    header[10] = static_cast<char>(l.length & 0xFF);
    header[11] = static_cast<char>(l.length >> 8);
    for (std::size_t i = 0; i < l.columns.size(); ++i) {
        const Column& c = l.columns[i];
        char* d = header.data() + 32 + 32 * i;
        for (std::size_t k = 0; k < c.name.size() && k < 10; ++k)
            d[k] = c.name[k];
        d[11] = c.type;
        // Character widths may take two bytes; other types keep their decimals in byte 17.
        d[16] = static_cast<char>(c.type == 'C' ? (c.width & 0xFF) : c.width);
        d[17] = static_cast<char>(c.type == 'C' ? (c.width >> 8) : c.decimals);
    }
    header[headerLength - 1] = 0x0D;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(records.data(), static_cast<std::streamsize>(records.size()));
    out.put(0x1A);
}

// The CNP is 1000000000000 + n, 13 digits for every n used here. OBS includes n, so no two
// teachers' records are identical.
std::string teacher(const Layout& l, long school, long n, const char* norm)
{
    std::string r(static_cast<std::size_t>(l.length), ' ');
    put(r, l, "CODSC", std::to_string(school), true);
    put(r, l, "CNP", std::to_string(1000000000000 + n), false);
    put(r, l, "NUME", "PROFESOR " + std::to_string(n), false);
    put(r, l, "DENS", "SCOALA " + std::to_string(school), false);
    put(r, l, "POSTUL", "PROFESOR", false);
    put(r, l, "NROREN", norm, true);
    put(r, l, "TOTALORE", "18.00", true);
    put(r, l, "OBS", "OBSERVATII DESPRE CADRUL DIDACTIC " + std::to_string(n), false);
    return r;
}

// K from 0 to 4 gives DISCIPLINA 0..4 and classes 5A..9A.
std::string subject(const Layout& l, long school, long n, int k)
{
    std::string r(static_cast<std::size_t>(l.length), ' ');
    put(r, l, "CODSC", std::to_string(school), true);
    put(r, l, "CNP", std::to_string(1000000000000 + n), false);
    put(r, l, "NUME", "PROFESOR " + std::to_string(n), false);
    put(r, l, "DISCIPLINA", "DISCIPLINA " + std::to_string(k), false);
    put(r, l, "NRORE", "3.60", true);
    put(r, l, "CLASA", std::to_string(5 + k) + "A", false);
    return r;
}

// The register and the file sets for `schools` schools, made once per size:
// each file set drops 2% of its school's teachers, changes the norm of 5%
// and adds 2% new ones.
struct County {
    // Work holds the register being merged into, sets the schools' file sets and original an
    // untouched copy of the register used to reset work.
    stdfs::path folder, work, sets, original;
    std::vector<stdfs::path> setFolders;
    std::uintmax_t setBytes = 0;
};

// Built on the first call for each size and kept in the static map. An empty folder marks a county
// not built yet, so later calls return it without writing files again.
County& county(long schools)
{
    static std::map<long, County> made;
    County& c = made[schools];
    if (!c.folder.empty())
        return c;
    c.folder = stdfs::current_path() / ("county-" + std::to_string(schools));
    c.work = c.folder / "lucru";
    c.sets = c.folder / "scoli";
    c.original = c.folder / "original";
    for (const auto& f : {c.work, c.sets, c.original})
        stdfs::create_directories(f);
    // Both layouts come from the program's own table sources, so the files match the real
    // structure.
    const Layout cadre = layoutOf(CADRE_TABLE), discipline = layoutOf(DISCIPLINE_TABLE);
    std::string teachers, subjects;
    for (long s = 0; s < schools; ++s) {
        const long code = 3000 + s;
        std::string setTeachers, setSubjects;
        for (long t = 0; t < kTeachersPerSchool; ++t) {
            // Teacher numbers run on across schools, so CNPs are unique in the whole county.
            const long n = s * kTeachersPerSchool + t;
            teachers += teacher(cadre, code, n, "18.00");
            for (int k = 0; k < kSubjectsPerTeacher; ++k)
                subjects += subject(discipline, code, n, k);
            // T = 0, 50, ..., 950: 20 of 1000 teachers (2%) stay in the register but leave the
            // file set.
            if (t % 50 == 0)
                continue;  // left the school
            // T % 20 == 1 picks t = 1, 21, ..., 981: 50 teachers (5%), all odd and so never among
            // the dropped ones.
            setTeachers += teacher(cadre, code, n, t % 20 == 1 ? "20.00" : "18.00");
            for (int k = 0; k < kSubjectsPerTeacher; ++k)
                setSubjects += subject(discipline, code, n, k);
        }
        // 20 new teachers (2%). Their numbers start at 900000000, far past any register teacher,
        // so they never match an existing CNP.
        for (long t = 0; t < kTeachersPerSchool / 50; ++t) {
            const long n = 900000000 + s * kTeachersPerSchool + t;
            setTeachers += teacher(cadre, code, n, "18.00");
            for (int k = 0; k < kSubjectsPerTeacher; ++k)
                setSubjects += subject(discipline, code, n, k);
        }
        const stdfs::path set = c.sets / ("scoala-" + std::to_string(code));
        stdfs::create_directories(set);
        writeTable(set / "cadre.dbf", cadre, setTeachers);
        writeTable(set / "discipline.dbf", discipline, setSubjects);
        c.setBytes += stdfs::file_size(set / "cadre.dbf") + stdfs::file_size(set / "discipline.dbf");
        c.setFolders.push_back(set);
    }
    // The register keeps every school's full 1000 teachers, including those the file sets drop.
    writeTable(c.original / "cadre.dbf", cadre, teachers);
    writeTable(c.original / "discipline.dbf", discipline, subjects);
    return c;
}

// Overwrites work with the original register so that every run starts from the same tables.
void restore(const County& c)
{
    for (const char* table : {"cadre.dbf", "discipline.dbf"})
        stdfs::copy_file(c.original / table, c.work / table, stdfs::copy_options::overwrite_existing);
}

struct Compared {
    RegisterView view;
    std::vector<FileSet> sets;
    Plan plan;
};

// Reads the layout from the register, then the file sets, then the register against those sets,
// and plans with the default choices. Any read failure aborts.
Compared compare(const County& c)
{
    Compared out;
    RegisterLayout layout;
    std::string reason;
    if (!readLayout(c.work, layout, reason))
        std::abort();
    out.sets = readFileSets({c.sets}, c.work, layout);
    if (!readRegister(c.work, out.sets, out.view, reason))
        std::abort();
    out.plan = makePlan(out.view, out.sets, defaultChoices(out.view, out.sets));
    return out;
}

void summaryOurs(benchmark::State& state)
{
    // Work is restored once, and each iteration times the whole read, compare and summary.
    County& c = county(state.range(0));
    restore(c);
    for (auto _ : state) {
        Compared compared = compare(c);
        const auto lines = summaryLines(compared.plan, compared.sets);
        benchmark::DoNotOptimize(lines.data());
    }
}

void applyOurs(benchmark::State& state)
{
    County& c = county(state.range(0));
    for (auto _ : state) {
        // The restore and the compare are left off the clock, so only applyMerge is timed, each
        // time on the same fresh register.
        state.PauseTiming();
        restore(c);
        Compared compared = compare(c);
        state.ResumeTiming();
        std::string reason;
        if (!applyMerge(c.work, compared.view, compared.sets, compared.plan, reason))
            std::abort();
    }
}

// The floor: the register's two tables copied byte for byte.
void copyTables(benchmark::State& state)
{
    County& c = county(state.range(0));
    restore(c);
    for (auto _ : state)
        for (const char* table : {"cadre.dbf", "discipline.dbf"})
            stdfs::copy_file(c.work / table, c.folder / table, stdfs::copy_options::overwrite_existing);
}

// The process's peak resident memory in kB, where the system says it.
long peakKilobytes()
{
    // Reads VmHWM from /proc/self/status; atol skips the spaces and stops before " kB". If the
    // file or the line is missing, the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    stdfs::path folder;
    // TARVELIS_BENCH_DIR wins; otherwise /dev/shm is used where it exists, and the temporary
    // folder where it does not.
    if (const char* chosen = std::getenv("TARVELIS_BENCH_DIR"))
        folder = chosen;
    else
        folder = (stdfs::exists("/dev/shm") ? stdfs::path("/dev/shm") : stdfs::temp_directory_path()) /
                 "tarvelis-merge-bench";
    stdfs::create_directories(folder);
    stdfs::current_path(folder);

    benchmark::Initialize(&argc, argv);
    for (long schools : kSchools) {
        benchmark::RegisterBenchmark("summary/ours", summaryOurs)->Arg(schools)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("summary/copy-tables", copyTables)->Arg(schools)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("apply/ours", applyOurs)->Arg(schools)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("apply/copy-tables", copyTables)->Arg(schools)->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The result of the ratio table decides the exit status.
    const bool met = reporter.printTable({{"summary", "copy-tables", 3, true}, {"apply", "copy-tables", 4, true}});
    std::uintmax_t setBytes = 0;
    // County() returns the cached county here, so nothing is rebuilt; the largest size's file sets
    // are reported.
    for (long schools : kSchools)
        setBytes = std::max(setBytes, county(schools).setBytes);
    std::printf("merge: peak memory %ld MB, largest lot of file sets %ju MB\n", peakKilobytes() / 1024,
                setBytes / (1024 * 1024));
    benchmark::Shutdown();
    std::error_code ignored;
    // Leaves the folder before removing it, ignoring errors so that cleanup never stops the exit.
    stdfs::current_path(folder.parent_path(), ignored);
    stdfs::remove_all(folder, ignored);
    return met ? 0 : 1;
}
