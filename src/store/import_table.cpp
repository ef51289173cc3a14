// Replacing a table's records by those of another table file: the check that
// the file will do, and the replacement in one step.
#include "store/workspace.h"

#include "store/names.h"
#include "store/replace_together.h"

#include "store/area.h"
#include "store/dated_copies.h"
#include "store/little_endian.h"
#include "store/field_codec.h"
#include "store/file.h"
#include "store/names.h"
#include "store/raise.h"
#include "store/replace_together.h"
#include "store/table.h"

#include <set>
#include <system_error>

namespace store {

namespace {

using Problem = ImportCheck::Problem;

// std::filesystem::equivalent with an error code gives false when either path does not exist or
// cannot be checked.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

void removeFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    // An empty path is skipped and failures are ignored, so calling it after the path was cleared
    // does nothing.
    if (!path.empty())
        std::filesystem::remove(path, ignored);
}

}  // namespace

TableLayout Workspace::layout(const std::string& name) const
{
    const Area* a = area(current_);
    // With no current area the layout is empty.
    if (!a)
        return {};
    return layoutOf(a->table(), name);
}

ImportCheck Workspace::checkImportSource(const std::string& sourceFile)
{
    ImportCheck check;
    Area* a = area(current_);
    if (!a) {
        check.problem = Problem::CannotOpen;
        return check;
    }
    const std::filesystem::path name = withExtension(sourceFile, ".dbf");
    std::error_code ec;
    // The source is compared with the area's own file after making it absolute and taking the
    // spelling that exists, so importing a table into itself is refused.
    if (sameFile(existingSpelling(std::filesystem::absolute(name, ec)), a->table().path())) {
        check.problem = Problem::SameFile;
        return check;
    }
    SourceSummary summary;
    // The callback accepts every batch and writes nothing, so this only validates the source
    // against the table's layout; the summary is dropped.
    return readStrict(name, layoutOf(a->table(), a->table().path().stem().string()),
                      [](const char*, long) { return true; }, summary);
}

ImportPlan Workspace::prepareImport(const std::string& sourceFile, const std::string& distinctField,
                                    const std::function<void(double)>& progress)
{
    ImportPlan plan;
    Area* a = area(current_);
    if (!a) {
        plan.check.problem = Problem::CannotOpen;
        return plan;
    }
    const std::filesystem::path name = withExtension(sourceFile, ".dbf");
    std::error_code ec;
    if (sameFile(existingSpelling(std::filesystem::absolute(name, ec)), a->table().path())) {
        plan.check.problem = Problem::SameFile;
        return plan;
    }
    // Buffered writes must reach the file before its records are counted; on failure the plan has
    // no prepared file.
    if (!a->flush())
        return plan;
    Table& table = a->table();
    const std::filesystem::path tablePath = table.path();
    int osCode = 0;

    for (long r = 1; r <= table.recordCount(); ++r) {
        const char* record = table.view(r, osCode);
        // A record that cannot be viewed is not counted, nor one whose first byte is the '*'
        // deletion mark.
        if (record && record[0] != '*')
            ++plan.tableLive;
    }

    // The new table: the old one's structure, then the records as they are read.
    fs::File out = fs::File::createBeside(tablePath, plan.prepared, osCode);
    std::uint64_t size = 0;
    if (!out.isOpen() || !table.writeEmptyCopy(out, osCode) || !out.size(size, osCode)) {
        out.close();
        removeFile(plan.prepared);
        plan.prepared.clear();
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = tablePath.string(), .osCode = osCode});
        plan.check.problem = Problem::Stopped;
        return plan;
    }
    // Example: an empty copy of 322 bytes has a 321-byte header, and the first record is written
    // at 321, over the end-of-file byte.
    const std::uint64_t headerLength = size - 1;  // the empty copy ends in the end-of-file byte
    std::uint64_t at = headerLength;
    const TableLayout target = layoutOf(table, tablePath.stem().string());
    const Field* counted = nullptr;
    if (!distinctField.empty())
        for (const Field& f : target.fields)
            if (f.name == upperCase(distinctField))
                counted = &f;
    std::set<std::string> values;
    std::string previous(1, '\0');  // no field value: the first record is always counted
    const auto length = static_cast<std::size_t>(target.recordLength);
    bool writeFailed = false;
    plan.check = readStrict(
        name, target,
        [&](const char* records, long count) {
            const std::size_t bytes = static_cast<std::size_t>(count) * length;
            if (counted)
                for (long k = 0; k < count; ++k) {
                    // Records of one school mostly come together: the set is asked only on a change.
                    const std::string_view value(records + static_cast<std::size_t>(k) * length + counted->offset,
                                                 static_cast<std::size_t>(counted->width));
                    // Only a change of value reaches the set, and the set ignores repeats, so
                    // values A, A, B, A count 2.
                    if (value != previous) {
                        previous.assign(value);
                        values.insert(previous);
                    }
                }
            // Returning false stops readStrict; writeFailed tells this failure apart from a bad
            // source.
            if (!out.writeAt(at, records, bytes, osCode)) {
                writeFailed = true;
                return false;
            }
            at += bytes;
            // The counts read so far plus this batch over the source's total: with 1000 records,
            // 400 counted and a batch of 100, progress is 0.5.
            if (progress && plan.source.records > 0)
                progress(static_cast<double>(plan.source.live + plan.source.deleted + count) /
                         static_cast<double>(plan.source.records));
            return true;
        },
        plan.source);
    if (plan.check.ok()) {
        char stored[4];
        putLittleEndian(stored, static_cast<std::uint64_t>(plan.source.live), 4);
        const char endOfFile = 0x1A;
        // The end-of-file byte follows the last record, and the live count goes at offset 4, a
        // 32-bit little-endian number.
        writeFailed = !out.writeAt(at, &endOfFile, 1, osCode) || !out.writeAt(4, stored, 4, osCode);
        if (writeFailed)
            plan.check.problem = Problem::Stopped;
    }
    // The file is closed before it is either removed or handed to commitImport.
    out.close();
    if (!plan.check.ok()) {
        removeFile(plan.prepared);
        plan.prepared.clear();
        // Only write failures are raised here; a bad source is left to the caller through
        // plan.check.
        if (writeFailed)
            raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = tablePath.string(), .osCode = osCode});
        return plan;
    }
    // Without a distinct field the set stays empty and the count is 0.
    plan.distinct = static_cast<long>(values.size());
    return plan;
}

void Workspace::discardImport(ImportPlan& plan)
{
    removeFile(plan.prepared);
    plan.prepared.clear();
}

bool Workspace::keepDatedCopy()
{
    Area* a = currentOrRaise("DBCOPY");
    // Flushing first lets the dated copy hold the buffered writes.
    if (!a || !a->flush())
        return false;
    std::filesystem::path made;
    int osCode = 0;
    if (makeDatedCopy(a->table(), made, osCode))
        return true;
    raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = a->table().name().string(), .osCode = osCode});
    return false;
}

bool Workspace::commitImport(ImportPlan& plan)
{
    Area* a = currentOrRaise("DBREPLACEFROM");
    // Every failure from here on discards the prepared file, so none is left beside the table.
    if (!a || !plan.ok()) {
        discardImport(plan);
        return false;
    }
    // Replacing the table needs it held exclusively and writable.
    if (a->table().shared() || a->table().readOnly()) {
        discardImport(plan);
        raiseStore(gen::SHARED, "DBFNTX", 1023, {});
        return false;
    }
    // The dated copy of the old records is made before anything is replaced.
    if (!keepDatedCopy()) {
        discardImport(plan);
        return false;
    }
    a = area(current_);
    int osCode = 0;
    if (!plan.history.empty())
        return commitWithHistory(plan);
    // On success the prepared file has become the table, so its path is cleared rather than
    // removed.
    if (!a->table().adopt(plan.prepared, osCode)) {
        discardImport(plan);
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = a->table().path().string(), .osCode = osCode});
        return false;
    }
    plan.prepared.clear();
    a->afterRewrite();
    a->goTop();
    return true;
}

// The prepared table and the history grown by the plan's entries go in
// place together; the area is closed for it and opened again on the new table.
bool Workspace::commitWithHistory(ImportPlan& plan)
{
    Area* a = area(current_);
    const std::filesystem::path target = a->table().path();
    const std::string alias = ALIAS();
    const int number = current_;
    int osCode = 0;
    // The history is prepared before any area is closed, so a failure here leaves the table open
    // as it was.
    const std::filesystem::path history = prepareHistory(target.parent_path(), plan.history, plan.when, osCode);
    if (history.empty()) {
        discardImport(plan);
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = kHistoryTable, .osCode = osCode});
        return false;
    }
    const std::filesystem::path historyTable = existingSpelling(target.parent_path() / (std::string(kHistoryTable) + ".dbf"));
    // An open history area is closed too, since both files are replaced by name and neither may be
    // held open; the import area is then selected again so the next close closes it.
    if (const int held = areaOf(kHistoryTable)) {
        DBSELECTAREA(held);
        DBCLOSEAREA();
        DBSELECTAREA(number);
    }
    DBCLOSEAREA();
    const bool placed = replaceTogether({{plan.prepared, target}, {history, historyTable}}, osCode);
    // The import table is opened again under the same area number and alias whether or not the
    // replacement succeeded; the history table is left closed until openHistory opens it.
    plan.prepared.clear();
    DBSELECTAREA(number);
    DBUSEAREA(false, target.string(), alias);
    if (!placed) {
        raiseStore(gen::WRITE, "DBFNTX", 1011, {.fileName = target.string(), .osCode = osCode});
        return false;
    }
    return true;
}

bool Workspace::DBREPLACEFROM(const std::string& sourceFile)
{
    Area* a = currentOrRaise("DBREPLACEFROM");
    if (!a)
        return false;
    // Shared or read-only tables are refused before the source is read.
    if (a->table().shared() || a->table().readOnly()) {
        raiseStore(gen::SHARED, "DBFNTX", 1023, {});
        return false;
    }
    ImportPlan plan = prepareImport(sourceFile);
    if (!plan.ok()) {
        // Stopped means prepareImport already raised the write failure, so it is not raised twice.
        if (plan.check.problem != Problem::Stopped && plan.check.problem != Problem::None)
            raiseStore(gen::READ, "DBFNTX", 1010,
                       {.fileName = withExtension(sourceFile, ".dbf").string(), .osCode = plan.check.osCode});
        return false;
    }
    return commitImport(plan);
}

}  // namespace store
