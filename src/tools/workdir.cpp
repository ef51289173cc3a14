/*
 * Builds a working folder from the table sources. Every table is encoded in memory and every
 * supplied file is listed and checked before the target folder is touched. The bytes are then
 * written or copied into a numbered staging folder inside the target and renamed into place,
 * supplied files first and tables last; if a rename fails, the tables already moved are removed
 * again. StagingFolder's destructor tries to delete the staging folder on every exit, normal or
 * thrown. completeWorkdir hands a folder without tables to buildWorkdir and otherwise copies only
 * the supplied files the folder lacks.
 */
#include "tools/workdir.h"

#include "tools/dbf_writer.h"
#include "tools/supplied_tables.h"
#include "runtime/text.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace tools {

namespace {

// Truncates any file already there. The stream is checked only after close, so a failed open,
// write or final flush all end in the same message.
void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw ToolError(file.generic_string() + ": cannot be written");
}

// A fresh folder inside `parent`, removed with everything in it unless released.
class StagingFolder {
public:
    // Tries ".make-workdir-0" up to ".make-workdir-999" in turn. A name already taken by a folder
    // gives false without an error, so the next number is tried; any other failure stops at once.
    // For example, with -0 and -1 left over from earlier runs, -2 is taken.
    explicit StagingFolder(const fs::path& parent)
    {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            fs::path candidate = parent / (".make-workdir-" + std::to_string(attempt));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                path_ = candidate;
                return;
            }
            if (error)
                throw ToolError(candidate.generic_string() + ": cannot be created (" + error.message() + ")");
        }
        throw ToolError(parent.generic_string() + ": no temporary folder could be made in it");
    }
    // path_ is set only on success, and a constructor that throws never reaches the destructor, so
    // remove_all only ever runs on a folder this object made. Errors are ignored so the destructor
    // cannot throw.
    ~StagingFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Returns the regular files of the folder sorted by path; subfolders are skipped. Any file whose
// lower-cased name equals a "<table>.dbf" about to be built is refused: "CADRE.DBF" is refused
// when a table cadre exists.
std::vector<fs::path> suppliedFiles(const fs::path& folder, const std::vector<Table>& tables)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw ToolError(folder.generic_string() + ": no such folder of supplied files");
    std::set<std::string> tableNames;
    for (const Table& table : tables)
        tableNames.insert(runtime::lowerCase(table.name + ".dbf"));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        if (tableNames.count(runtime::lowerCase(entry.path().filename().string())))
            throw ToolError(entry.path().generic_string() +
                            ": a supplied file may not stand in for a table built from the sources");
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// A missing folder, or an iterator that fails to open, yields an empty list rather than an error.
// The extension is lower-cased, so "X.DBF" counts.
std::vector<fs::path> tableFilesIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return found;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (runtime::lowerCase(entry.path().extension().string()) == ".dbf")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

WorkdirResult buildWorkdir(const WorkdirOptions& options)
{
    // Everything that can be wrong with the sources shows up here, before any writing.
    const std::vector<Table> tables = loadSuppliedTables(options.data, options.demo);
    // All table bytes are encoded here, so an encoding failure throws before the output folder is
    // checked or created.
    std::vector<std::pair<std::string, std::string>> files;  // file name, bytes
    for (const Table& table : tables)
        files.emplace_back(table.name + ".dbf", encodeDbf(table, options.date));
    const std::vector<fs::path> extra =
        options.supplied ? suppliedFiles(*options.supplied, tables) : std::vector<fs::path>{};

    std::error_code error;
    if (fs::exists(options.out, error) && !fs::is_directory(options.out, error))
        throw ToolError(options.out.generic_string() + ": exists and is not a folder");
    // Any .dbf already present refuses the build, so an existing register is never overwritten;
    // the first one in sorted order is named.
    if (const auto present = tableFilesIn(options.out); !present.empty())
        throw ToolError(options.out.generic_string() + " already holds tables (" +
                        present.front().filename().string() + "); it is left as it is");
    fs::create_directories(options.out, error);
    if (error)
        throw ToolError(options.out.generic_string() + ": cannot be created (" + error.message() + ")");

    WorkdirResult result;
    // Because the staging folder lies inside out, each rename below moves a finished file within
    // one volume.
    StagingFolder staging(options.out);
    for (const auto& [name, bytes] : files) {
        writeFile(staging.path() / name, bytes);
        result.tables.push_back(name);
    }
    // A failed copy throws while nothing is in out yet; the staging folder and what it holds go
    // with its destructor.
    for (const fs::path& file : extra) {
        fs::copy_file(file, staging.path() / file.filename(), error);
        if (error)
            throw ToolError(file.generic_string() + ": cannot be copied (" + error.message() + ")");
        result.copied.push_back(file.filename().string());
    }

    // The tables move last, so an interrupted move leaves no table set half made.
    std::vector<std::string> order = result.copied;
    order.insert(order.end(), result.tables.begin(), result.tables.end());
    std::vector<fs::path> movedTables;
    for (const std::string& name : order) {
        fs::rename(staging.path() / name, options.out / name, error);
        // Tables already moved are removed, so out never holds part of a table set; supplied files
        // already moved stay. Example: copied {a.bmp}, tables {cadre.dbf, discipline.dbf}; if
        // discipline.dbf fails, cadre.dbf is removed and a.bmp remains.
        if (error) {
            std::error_code ignored;
            for (const fs::path& moved : movedTables)
                fs::remove(moved, ignored);
            throw ToolError((options.out / name).generic_string() + ": cannot be written (" +
                            error.message() + ")");
        }
        // The test is on the name alone, so a supplied file ending in .dbf is also recorded and
        // removed with the tables.
        if (runtime::lowerCase(fs::path(name).extension().string()) == ".dbf")
            movedTables.push_back(options.out / name);
    }
    return result;
}

// A folder with tables and no supplied folder is left untouched, and the result is empty.
WorkdirResult completeWorkdir(const WorkdirOptions& options)
{
    if (tableFilesIn(options.out).empty())
        return buildWorkdir(options);
    WorkdirResult result;
    if (!options.supplied)
        return result;
    // The tables are loaded only so that suppliedFiles can refuse names that clash with them.
    const std::vector<Table> tables = loadSuppliedTables(options.data, options.demo);
    std::error_code error;
    std::vector<fs::path> missing;
    // exists with an error code returns false when the check itself fails, so such a file counts
    // as missing and is copied.
    for (const fs::path& file : suppliedFiles(*options.supplied, tables))
        if (!fs::exists(options.out / file.filename(), error))
            missing.push_back(file);
    if (missing.empty())
        return result;
    StagingFolder staging(options.out);
    // Each file is copied and then renamed before the next one starts. On a throw, the files
    // renamed so far stay in place.
    for (const fs::path& file : missing) {
        const fs::path target = options.out / file.filename();
        fs::copy_file(file, staging.path() / file.filename(), error);
        if (!error)
            fs::rename(staging.path() / file.filename(), target, error);
        if (error)
            throw ToolError(target.generic_string() + ": cannot be written (" + error.message() + ")");
        result.copied.push_back(file.filename().string());
    }
    return result;
}

}  // namespace tools
