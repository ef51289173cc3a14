// The record store timed on synthetic `cadre` tables, beside shapelib (the
// widely used C library for these files) and beside the physical floor.
#include "cadre_data.h"
#include "ratio_report.h"
#include "smoke.h"

#include "runtime/failure.h"
#include "store/dated_copies.h"
#include "store/workspace.h"

#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace stdfs = std::filesystem;
using namespace bench;
using runtime::Value;
using store::Workspace;

namespace {
// Each benchmark in registerAll's list runs at both counts; a smoke run uses 12 records instead.
const long kSizes[] = {10000, 100000};
// Lookups made per iteration by seekOurs and seekSortedKeys.
constexpr int kSeeks = 10000;

// The files of one table size, made once.
struct Files {
    // The synthetic records the files are written from; they are also the source of appended
    // values, names and seek prefixes.
    CadreData data;
    // files() replaces these two names with per-size names. work and copy keep theirs, so every
    // size shares them, and each operation rewrites work before it is timed.
    std::string full = "cadre-full.dbf";    // every record
    std::string empty = "cadre-empty.dbf";  // the structure alone
    // Kept in memory and written over work before each pack.
    std::string halfDeleted;                // bytes: every second record marked deleted
    std::string work = "work.dbf";          // the table an operation changes
    std::string copy = "copy.dbf";
};

std::vector<Column>& structure()
{
    // Read from CADRE_TABLE once, on first use.
    static std::vector<Column> columns = readStructure(CADRE_TABLE);
    return columns;
}

void writeBytes(const stdfs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Files& files(long records)
{
    // One Files per record count, made on first request; later calls return the same object, whose
    // files are already in the current folder.
    static std::map<long, std::unique_ptr<Files>> made;
    auto& f = made[records];
    if (!f) {
        f = std::make_unique<Files>();
        f->data = makeCadre(structure(), records);
        const std::string suffix = "_" + std::to_string(records) + ".dbf";
        f->full = "cadre_full" + suffix;
        f->empty = "cadre_empty" + suffix;
        std::string bytes = tableFile(f->data, true);
        writeBytes(f->full, bytes);
        writeBytes(f->empty, tableFile(f->data, false));
        // The offsets follow the dBASE layout: a 32-byte file header, 32 bytes per field
        // descriptor and one terminator byte, then records that each start with a one-byte
        // deletion flag. With 10 fields the header is 353 bytes, and record r starts at 353 + r *
        // recordLength.
        const std::size_t header = 32 + 32 * f->data.columns.size() + 1;
        std::size_t recordLength = 1;
        for (const Column& c : f->data.columns)
            recordLength += static_cast<std::size_t>(c.width);
        // Records 1, 3, 5 and so on get '*' in their flag, so record 0 is kept and half the
        // records, rounded down, are marked deleted.
        for (long r = 1; r < records; r += 2)
            bytes[header + static_cast<std::size_t>(r) * recordLength] = '*';
        f->halfDeleted = std::move(bytes);
    }
    return *f;
}

void mustOpen(Workspace& ws, const std::string& table)
{
    // A table that fails to open ends the program, rather than letting it time nothing.
    if (!ws.DBUSEAREA(true, table))
        std::abort();
}

void setRecords(benchmark::State& state, long records)
{
    // Shown in the console output beside each run's time.
    state.counters["records"] = static_cast<double>(records);
}

// ---- reading every field of every record

void readOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const int count = static_cast<int>(f.data.columns.size());
    for (auto _ : state) {
        // A new workspace each iteration puts opening and closing inside the timed work; field
        // numbers run from 1 to the column count.
        Workspace ws;
        mustOpen(ws, f.full);
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            for (int i = 1; i <= count; ++i)
                benchmark::DoNotOptimize(ws.FIELDGET(i));
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

// The same walk reading into one value per field, as a list or a report that
// walks a table does: text storage is reused from record to record.
void readIntoOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const int count = static_cast<int>(f.data.columns.size());
    // One value per field, reused across records and iterations, so text storage can carry over
    // between reads.
    std::vector<runtime::Value> values(static_cast<std::size_t>(count));
    for (auto _ : state) {
        Workspace ws;
        mustOpen(ws, f.full);
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            for (int i = 1; i <= count; ++i) {
                ws.FIELDGET(i, values[static_cast<std::size_t>(i - 1)]);
                benchmark::DoNotOptimize(values[static_cast<std::size_t>(i - 1)]);
            }
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

// The same walk taking each field's stored bytes, without a value made of them.
void readStoredOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const int count = static_cast<int>(f.data.columns.size());
    for (auto _ : state) {
        Workspace ws;
        mustOpen(ws, f.full);
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            for (int i = 1; i <= count; ++i)
                benchmark::DoNotOptimize(ws.fieldBytes(i));
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

void readShapelib(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const auto& cols = f.data.columns;
    for (auto _ : state) {
        // shapelib numbers records and fields from 0, whereas the workspace numbers fields from 1.
        DBFHandle h = DBFOpen(f.full.c_str(), "rb");
        const int records = DBFGetRecordCount(h);
        for (int r = 0; r < records; ++r) {
            for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
                // N fields are read as doubles and L fields as logicals; every other type is read
                // as a string.
                switch (cols[static_cast<std::size_t>(i)].type) {
                case 'N':
                    benchmark::DoNotOptimize(DBFReadDoubleAttribute(h, r, i));
                    break;
                case 'L':
                    benchmark::DoNotOptimize(DBFReadLogicalAttribute(h, r, i));
                    break;
                default:
                    benchmark::DoNotOptimize(DBFReadStringAttribute(h, r, i));
                }
            }
        }
        DBFClose(h);
    }
    setRecords(state, f.data.records);
}

void readBytes(benchmark::State& state)
{
    Files& f = files(state.range(0));
    // The whole file is read in 1 MiB blocks and only the byte counts are kept: the floor for
    // reading.
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        std::FILE* in = std::fopen(f.full.c_str(), "rb");
        std::size_t total = 0;
        for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;)
            total += got;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
    setRecords(state, f.data.records);
}

// ---- appending every record to an empty table

void appendOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const int count = static_cast<int>(f.data.columns.size());
    for (auto _ : state) {
        // Copying the empty table over work is paused out of the time, so only opening, appending
        // and closing are measured.
        state.PauseTiming();
        stdfs::copy_file(f.empty, f.work, stdfs::copy_options::overwrite_existing);
        state.ResumeTiming();
        Workspace ws;
        mustOpen(ws, f.work);
        for (long r = 0; r < f.data.records; ++r) {
            // Each record is appended, then filled field by field; value takes a 0-based column
            // and FIELDPUT a 1-based field.
            ws.DBAPPEND();
            for (int i = 0; i < count; ++i)
                ws.FIELDPUT(i + 1, f.data.value(r, static_cast<std::size_t>(i)));
        }
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

void writeShapelibField(DBFHandle h, const CadreData& data, int r, int i)
{
    const Column& c = data.columns[static_cast<std::size_t>(i)];
    switch (c.type) {
    case 'N':
        DBFWriteDoubleAttribute(h, r, i, runtime::numberOf(data.value(r, static_cast<std::size_t>(i))));
        break;
    case 'L':
        // A logical is written as the first character of its text.
        DBFWriteLogicalAttribute(h, r, i, data.text(r, static_cast<std::size_t>(i))[0]);
        break;
    default:
        DBFWriteStringAttribute(h, r, i, data.text(r, static_cast<std::size_t>(i)).c_str());
    }
}

void appendShapelib(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const int count = static_cast<int>(f.data.columns.size());
    for (auto _ : state) {
        state.PauseTiming();
        stdfs::copy_file(f.empty, f.work, stdfs::copy_options::overwrite_existing);
        state.ResumeTiming();
        // Writing to the record number equal to the current count adds that record in shapelib,
        // which is how this loop appends to the empty table.
        DBFHandle h = DBFOpen(f.work.c_str(), "r+b");
        for (int r = 0; r < static_cast<int>(f.data.records); ++r)
            for (int i = 0; i < count; ++i)
                writeShapelibField(h, f.data, r, i);
        DBFClose(h);
    }
    setRecords(state, f.data.records);
}

// ---- changing one N and one C field of every record

void changeOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    // column gives a 0-based index, which changeShapelib uses as it is; the workspace needs it
    // plus one.
    const int number = f.data.column("NROREN") + 1;
    const int text = f.data.column("OBS") + 1;
    const Value hours = 18.5;
    const Value remark = std::string("MUTAT IN INTERESUL INVATAMANTULUI");
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh full copy in each iteration, so every run changes the same original records.
        stdfs::copy_file(f.full, f.work, stdfs::copy_options::overwrite_existing);
        state.ResumeTiming();
        Workspace ws;
        mustOpen(ws, f.work);
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
            ws.FIELDPUT(number, hours);
            ws.FIELDPUT(text, remark);
        }
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

void changeShapelib(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const int number = f.data.column("NROREN");
    const int text = f.data.column("OBS");
    for (auto _ : state) {
        state.PauseTiming();
        stdfs::copy_file(f.full, f.work, stdfs::copy_options::overwrite_existing);
        state.ResumeTiming();
        DBFHandle h = DBFOpen(f.work.c_str(), "r+b");
        const int records = DBFGetRecordCount(h);
        for (int r = 0; r < records; ++r) {
            DBFWriteDoubleAttribute(h, r, number, 18.5);
            DBFWriteStringAttribute(h, r, text, "MUTAT IN INTERESUL INVATAMANTULUI");
        }
        DBFClose(h);
    }
    setRecords(state, f.data.records);
}

// ---- the name order, and searches in it

void nameOrderOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    Workspace ws;
    mustOpen(ws, f.full);
    // The index is rebuilt under the same name in each iteration, on the table opened once, so
    // only the building is timed.
    for (auto _ : state)
        ws.DBCREATEINDEX("idnume", "NUME");
    ws.DBCLOSEAREA();
    setRecords(state, f.data.records);
}

void nameOrderSortKeys(benchmark::State& state)
{
    Files& f = files(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Copying the names is untimed, so the floor is the stable sort alone.
        std::vector<std::string> keys = f.data.names;
        state.ResumeTiming();
        std::stable_sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    setRecords(state, f.data.records);
}

// Name prefixes of one to eight letters, and a few that match nothing.
std::vector<std::string> seekPrefixes(const CadreData& data)
{
    // The fixed seed 7 gives seekOurs and seekSortedKeys the same prefixes.
    std::mt19937 rng(7);
    std::vector<std::string> out;
    for (int i = 0; i < kSeeks; ++i) {
        const std::string& name = data.names[rng() % data.names.size()];
        // Takes 1 to 8 leading characters; substr stops at the end of a shorter name.
        std::string prefix = name.substr(0, 1 + rng() % 8);
        // Every tenth prefix, 1,000 of the 10,000, gets QX appended.
        if (i % 10 == 0)
            prefix += "QX";
        out.push_back(prefix);
    }
    return out;
}

void seekOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    std::vector<Value> prefixes;
    for (const std::string& p : seekPrefixes(f.data))
        prefixes.emplace_back(p);
    Workspace ws;
    mustOpen(ws, f.full);
    // The index is built once, before timing, so only the lookups are measured.
    ws.DBCREATEINDEX("idnume", "NUME");
    for (auto _ : state)
        for (const Value& p : prefixes)
            benchmark::DoNotOptimize(ws.DBSEEK(p));
    ws.DBCLOSEAREA();
    setRecords(state, f.data.records);
}

void seekSortedKeys(benchmark::State& state)
{
    Files& f = files(state.range(0));
    const std::vector<std::string> prefixes = seekPrefixes(f.data);
    std::vector<std::string> keys = f.data.names;
    std::stable_sort(keys.begin(), keys.end());
    for (auto _ : state)
        for (const std::string& p : prefixes) {
            // A prefix counts as found when the first key not below it starts with it. With the
            // keys "ANA" and "ANDREI", "AND" lands on "ANDREI" and matches, while "ANB" also lands
            // on "ANDREI" and does not.
            const auto at = std::lower_bound(keys.begin(), keys.end(), p);
            benchmark::DoNotOptimize(at != keys.end() && at->compare(0, p.size(), p) == 0);
        }
    setRecords(state, f.data.records);
}

// ---- whole-file operations, beside a plain copy of the file

void packOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The half-deleted bytes go over work untimed, so every pack starts from the same file.
        writeBytes(f.work, f.halfDeleted);
        state.ResumeTiming();
        Workspace ws;
        mustOpen(ws, f.work);
        ws.DBPACK();
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

void appendFromOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        stdfs::copy_file(f.empty, f.work, stdfs::copy_options::overwrite_existing);
        state.ResumeTiming();
        Workspace ws;
        mustOpen(ws, f.work);
        // Every record of the full table is appended into the empty copy.
        ws.DBAPP(f.full);
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

// An import as the register makes it: the source checked whole, then the
// table's records replaced by the source's in one step.
// An import as the program runs it: the file read strictly into a new table
// beside the register's, the register's dated copy, then the replacement.
void importTable(benchmark::State& state, const std::string& full, const std::string& empty, long records)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the dated-copies folder before each iteration gives every import the same empty
        // start and keeps copies from piling up.
        stdfs::remove_all(store::copiesFolder("."));
        stdfs::copy_file(empty, "work.dbf", stdfs::copy_options::overwrite_existing);
        state.ResumeTiming();
        Workspace ws;
        mustOpen(ws, "work.dbf");
        store::ImportPlan plan = ws.prepareImport(full, "CODSC");
        // A plan that is not ok, or a commit that fails, ends the program.
        if (!plan.ok() || !ws.commitImport(plan))
            std::abort();
        ws.DBCLOSEAREA();
    }
    // The copies folder is removed once more after the last iteration, so no copies stay in the
    // work folder.
    stdfs::remove_all(store::copiesFolder("."));
    setRecords(state, records);
}

void importOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    importTable(state, f.full, f.empty, f.data.records);
}

// The subjects of a county: 500,000 records of the supplied `discipline`
// (a few in a smoke run).
struct Subjects {
    long records = 0;
    std::string full;
    std::string empty;
};

Subjects& subjects(long count)
{
    // Cached by count; the returned reference stays valid because std::map does not move its
    // elements.
    static std::map<long, Subjects> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    Subjects s;
    // The discipline structure is filled with `count` synthetic records by the same maker that
    // builds the teachers.
    const CadreData data = makeCadre(readStructure(DISCIPLINE_TABLE), count);
    s.records = data.records;
    s.full = "discipline_full_" + std::to_string(count) + ".dbf";
    s.empty = "discipline_empty_" + std::to_string(count) + ".dbf";
    writeBytes(s.full, tableFile(data, true));
    writeBytes(s.empty, tableFile(data, false));
    return made.emplace(count, s).first->second;
}

void importSubjectsOurs(benchmark::State& state)
{
    Subjects& s = subjects(state.range(0));
    importTable(state, s.full, s.empty, s.records);
}

void copySubjectsFloor(benchmark::State& state)
{
    Subjects& s = subjects(state.range(0));
    for (auto _ : state)
        stdfs::copy_file(s.full, "copy.dbf", stdfs::copy_options::overwrite_existing);
    setRecords(state, s.records);
}

// The dated copy of an open register table, beside copying its file.
void datedCopyOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    Workspace ws;
    // The table stays open across iterations; each iteration clears the copies folder untimed and
    // times one keepDatedCopy.
    mustOpen(ws, f.full);
    for (auto _ : state) {
        state.PauseTiming();
        stdfs::remove_all(store::copiesFolder("."));
        state.ResumeTiming();
        if (!ws.keepDatedCopy())
            std::abort();
    }
    ws.DBCLOSEAREA();
    stdfs::remove_all(store::copiesFolder("."));
    setRecords(state, f.data.records);
}

void copyOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    for (auto _ : state)
        store::COPYFILE(f.full, f.copy);
    setRecords(state, f.data.records);
}

void copyFloor(benchmark::State& state)
{
    Files& f = files(state.range(0));
    for (auto _ : state)
        stdfs::copy_file(f.full, f.copy, stdfs::copy_options::overwrite_existing);
    setRecords(state, f.data.records);
}

// ---- saving a teacher as Salveaza does: the record written and committed to
// the disk, beside the same writes left to the system to write back. A commit
// to memory costs nothing, so these two work on a folder on the disk.

stdfs::path& diskFolder()
{
    // main sets it once, before any benchmark runs, to a folder on the disk rather than the work
    // folder.
    static stdfs::path folder;
    return folder;
}

void saveTeacher(benchmark::State& state, bool existing, bool commit)
{
    Files& f = files(state.range(0));
    // A per-size copy of the full table in the disk folder, made before timing and removed
    // afterwards.
    const stdfs::path table = diskFolder() / ("save_" + std::to_string(f.data.records) + ".dbf");
    stdfs::copy_file(f.full, table, stdfs::copy_options::overwrite_existing);
    const int name = f.data.column("NUME") + 1;
    const int remark = f.data.column("OBS") + 1;
    const Value newName = std::string("POPESCU ION");
    const Value newRemark = std::string("SALVAT");
    // Seed 11, so the committed and unsynced runs visit the same records in the same order.
    std::mt19937 rng(11);
    Workspace ws;
    mustOpen(ws, table.string());
    for (auto _ : state) {
        // Records are numbered from 1, so the pick spans 1 to records; a new save appends instead,
        // so the table grows by one record per iteration.
        if (existing)
            ws.DBGOTO(1 + static_cast<long>(rng() % static_cast<unsigned>(f.data.records)));
        else
            ws.DBAPPEND();
        ws.FIELDPUT(name, newName);
        ws.FIELDPUT(remark, newRemark);
        // The only difference between each pair: DBCOMMITALL commits the writes, while DBSKIP(0)
        // leaves them uncommitted and does not move off the record.
        if (commit)
            ws.DBCOMMITALL();
        else
            ws.DBSKIP(0);
    }
    ws.DBCLOSEAREA();
    stdfs::remove(table);
    setRecords(state, f.data.records);
}

void saveOurs(benchmark::State& state) { saveTeacher(state, true, true); }
void saveUnsynced(benchmark::State& state) { saveTeacher(state, true, false); }
void saveNewOurs(benchmark::State& state) { saveTeacher(state, false, true); }
void saveNewUnsynced(benchmark::State& state) { saveTeacher(state, false, false); }

// ---- a change over the two tables, as Salveaza with a new personal code and
// Stergere make it: the teacher and his subjects (five, the usual count) in one
// step behind the change journal, beside the same writes committed one table
// after the other without it. On the disk, as the saves above.

enum class TeacherChange { Move, Delete };

void changeTeacher(benchmark::State& state, TeacherChange kind, bool inOneStep)
{
    constexpr long kSubjectsEach = 5;
    Files& f = files(state.range(0));
    // Five subject records per teacher, so 10,000 teachers are paired with 50,000 subjects.
    Subjects& s = subjects(state.range(0) * kSubjectsEach);
    const std::string tag = std::to_string(f.data.records);
    const stdfs::path teachers = diskFolder() / ("change_cadre_" + tag + ".dbf");
    const stdfs::path taught = diskFolder() / ("change_discipline_" + tag + ".dbf");
    stdfs::copy_file(f.full, teachers, stdfs::copy_options::overwrite_existing);
    stdfs::copy_file(s.full, taught, stdfs::copy_options::overwrite_existing);
    std::mt19937 rng(17);
    Workspace ws;
    // The tables are opened under aliases; areaOf looks them up in upper case, and a 0 from it
    // means that table is not open.
    ws.DBUSEAREA(true, teachers.string(), "teachers");
    ws.DBUSEAREA(true, taught.string(), "subjects");
    if (ws.areaOf("TEACHERS") == 0 || ws.areaOf("SUBJECTS") == 0) {
        // A skipped run leaves no row in the ratio table.
        state.SkipWithError("the tables did not open");
        return;
    }
    long long code = 0;
    for (auto _ : state) {
        const long teacher = 1 + static_cast<long>(rng() % static_cast<unsigned>(f.data.records));
        // Each iteration writes a new 13-digit code: 1000000000001, 1000000000002 and so on.
        const Value newCode = std::to_string(1000000000000LL + ++code);
        auto write = [&] {
            ws.DBSELECTAREA("subjects");
            for (long k = 0; k < kSubjectsEach; ++k) {
                // The subjects of teacher t are taken to be records (t - 1) * 5 + 1 to (t - 1) * 5
                // + 5, so teacher 3 owns records 11 to 15.
                ws.DBGOTO((teacher - 1) * kSubjectsEach + k + 1);
                if (kind == TeacherChange::Move)
                    ws.FIELDPUT("CNP", newCode);
                else
                    ws.DBDELETE();
            }
            // In both variants the subjects are written first, then the teacher.
            ws.DBSELECTAREA("teachers");
            ws.DBGOTO(teacher);
            if (kind == TeacherChange::Move)
                ws.FIELDPUT("CNP", newCode);
            else
                ws.DBDELETE();
        };
        if (inOneStep) {
            // Workspace::Change holds the writes made while it lives, and commit ends them as one
            // step; a failed commit skips the run.
            Workspace::Change change(ws);
            write();
            if (!change.commit())
                state.SkipWithError("the change failed");
        } else {
            write();
            // Without the change journal, the same writes are committed by one DBCOMMITALL.
            ws.DBCOMMITALL();
        }
    }
    ws.DBCLOSEALL();
    stdfs::remove(teachers);
    stdfs::remove(taught);
    setRecords(state, f.data.records);
}

void moveTeacherOurs(benchmark::State& state) { changeTeacher(state, TeacherChange::Move, true); }
void moveTeacherCommitted(benchmark::State& state) { changeTeacher(state, TeacherChange::Move, false); }
void deleteTeacherOurs(benchmark::State& state) { changeTeacher(state, TeacherChange::Delete, true); }
void deleteTeacherCommitted(benchmark::State& state) { changeTeacher(state, TeacherChange::Delete, false); }

// ---- the staff window's look for blank teachers left by a crash, on opening

void blankCheckOurs(benchmark::State& state)
{
    Files& f = files(state.range(0));
    for (auto _ : state) {
        Workspace ws;
        mustOpen(ws, f.full);
        long blank = 0;
        // DBEVAL counts the records for which recordBlank holds, over the table opened in this
        // iteration.
        ws.DBEVAL([&] { ++blank; }, [&] { return ws.recordBlank(); });
        benchmark::DoNotOptimize(blank);
        ws.DBCLOSEAREA();
    }
    setRecords(state, f.data.records);
}

void registerAll()
{
    struct Entry {
        const char* name;
        void (*run)(benchmark::State&);
    };
    // The floors are registered again under each operation's name (read-into/bytes is readBytes,
    // for example), because printTable pairs runs as "<operation>/<reference>/<records>".
    const Entry entries[] = {
        {"read/ours", readOurs},           {"read/shapelib", readShapelib},
        {"read/bytes", readBytes},         {"read-into/ours", readIntoOurs},
        {"read-into/bytes", readBytes},    {"read-stored/ours", readStoredOurs},
        {"read-stored/bytes", readBytes},         {"append/ours", appendOurs},
        {"append/shapelib", appendShapelib}, {"change/ours", changeOurs},
        {"change/shapelib", changeShapelib}, {"name-order/ours", nameOrderOurs},
        {"name-order/sort-keys", nameOrderSortKeys}, {"seek/ours", seekOurs},
        {"seek/sorted-keys", seekSortedKeys}, {"pack/ours", packOurs},
        {"pack/copy-file", copyFloor},     {"append-from/ours", appendFromOurs},
        {"append-from/copy-file", copyFloor}, {"copy/ours", copyOurs},
        {"copy/copy-file", copyFloor},     {"import/ours", importOurs},
        {"import/copy-file", copyFloor},   {"save/ours", saveOurs},
        {"save/unsynced", saveUnsynced},   {"save-new/ours", saveNewOurs},
        {"save-new/unsynced", saveNewUnsynced}, {"blank-check/ours", blankCheckOurs},
        {"blank-check/bytes", readBytes},  {"dated-copy/ours", datedCopyOurs},
        {"dated-copy/copy-file", copyFloor}, {"move-teacher/ours", moveTeacherOurs},
        {"move-teacher/committed", moveTeacherCommitted}, {"delete-teacher/ours", deleteTeacherOurs},
        {"delete-teacher/committed", deleteTeacherCommitted},
    };
    // Every entry runs at each size, for at least 0.3 seconds, or once in a smoke run.
    for (const Entry& e : entries)
        for (long size : sizes({std::begin(kSizes), std::end(kSizes)}))
            timed(benchmark::RegisterBenchmark(e.name, e.run)->Arg(size)->Unit(benchmark::kMillisecond), 0.3);
    // The subject import runs at 500,000 records only, or at 12 in a smoke run.
    for (long size : sizes({500000})) {
        timed(benchmark::RegisterBenchmark("import-subjects/ours", importSubjectsOurs)
                  ->Arg(size)
                  ->Unit(benchmark::kMillisecond),
              0.3);
        timed(benchmark::RegisterBenchmark("import-subjects/copy-file", copySubjectsFloor)
                  ->Arg(size)
                  ->Unit(benchmark::kMillisecond),
              0.3);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    // Memory-backed storage where there is some, so that the disk's moods do
    // not decide the figures; TARVELIS_BENCH_DIR chooses another folder.
    takeSmokeFlag(argc, argv);
    const stdfs::path folder = workFolder("tarvelis-bench");
    stdfs::create_directories(folder);
    // The save benchmarks commit to the disk: beside the program, or in
    // TARVELIS_BENCH_DISK_DIR.
    const char* disk = std::getenv("TARVELIS_BENCH_DISK_DIR");
    // Made absolute before current_path changes, so a relative argv[0] is read from the starting
    // folder. A smoke run uses the work folder's own name, smoke-<number>, beside the program.
    diskFolder() = stdfs::absolute(disk ? stdfs::path(disk) : stdfs::path(argv[0]).parent_path() /
                                                                   (smoke() ? folder.filename() : stdfs::path("save-on-disk")));
    stdfs::create_directories(diskFolder());
    // From here on, tables are made and opened by bare names in the work folder.
    stdfs::current_path(folder);
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        // The description prints as empty when the failure carries none.
        std::fprintf(stderr, "store failure %d %s\n", e.genCode, e.description.value_or("").c_str());
        std::abort();
    });

    benchmark::Initialize(&argc, argv);
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A target below 1 asks ours to beat the reference, so 0.5 means at most half of shapelib's
    // time. A target of 0 prints the ratio with no verdict. The fourth member marks rows compared
    // by wall clock: the runs that commit to the disk.
    const bool met = reporter.printTable({
        {"read", "shapelib", 0.5},
        {"read", "bytes", 3},
        {"read-into", "bytes", 3},
        {"read-stored", "bytes", 3},
        {"append", "shapelib", 0.5},
        {"change", "shapelib", 0.5},
        {"name-order", "sort-keys", 2},
        {"seek", "sorted-keys", 0},
        {"pack", "copy-file", 3},
        {"append-from", "copy-file", 3},
        {"copy", "copy-file", 3},
        {"import", "copy-file", 3},
        {"import-subjects", "copy-file", 3},
        {"dated-copy", "copy-file", 1.2},
        {"save", "unsynced", 0, true},
        {"save-new", "unsynced", 0, true},
        {"blank-check", "bytes", 0},
        {"move-teacher", "committed", 0, true},
        {"delete-teacher", "committed", 0, true},
    });
    benchmark::Shutdown();
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
    // Both folders are removed, the disk folder included, with errors ignored.
    stdfs::remove_all(diskFolder(), ignored);
    return exitStatus(met);
}
