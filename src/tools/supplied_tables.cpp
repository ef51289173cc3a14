/*
 * Loads the supplied tables from a data folder. Each .table file under tables/ gives one
 * structure, kept in a map under its table name. With demo set, each file under demo/ must hold
 * records only, for a table that exists, and its records then replace that table's own. Every
 * structure is resolved against its own records or its demo records, so the result comes out in
 * the map's name order.
 */
#include "tools/supplied_tables.h"

#include <algorithm>
#include <map>

namespace tools {

namespace {

// Only regular files whose extension is exactly ".table" count, case included. Sorting fixes the
// order in which they are read.
std::vector<std::filesystem::path> tableFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    // The error_code overload turns a missing folder into a ToolError instead of a filesystem
    // exception.
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(folder.generic_string() + ": no such folder");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".table")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<Table> loadSuppliedTables(const std::filesystem::path& dataDir, bool demo)
{
    std::map<std::string, TableSource> structures;
    for (const auto& file : tableFiles(dataDir / "tables")) {
        TableSource source = readTableFile(file);
        if (source.fields.empty())
            throw ToolError(file.generic_string() + ": no field lines");
        std::string name = source.name;
        structures.emplace(std::move(name), std::move(source));
    }
    if (structures.empty())
        throw ToolError((dataDir / "tables").generic_string() + ": holds no .table files");

    std::map<std::string, TableSource> demoRecords;
    if (demo) {
        for (const auto& file : tableFiles(dataDir / "demo")) {
            TableSource source = readTableFile(file);
            // A demo file that declares fields is refused, and the error points to its first field
            // line.
            if (!source.fields.empty())
                throw ToolError(file.generic_string() + ":" + std::to_string(source.fields.front().line) +
                                ": a demo file holds records only; the structure is in tables/");
            // A demo file must name a table that already has a structure.
            if (!structures.count(source.name))
                throw ToolError(file.generic_string() + ": there is no table " + source.name +
                                " in " + (dataDir / "tables").generic_string());
            std::string name = source.name;
            demoRecords.emplace(std::move(name), std::move(source));
        }
    }

    std::vector<Table> tables;
    for (const auto& [name, structure] : structures) {
        const auto replacement = demoRecords.find(name);
        // A table without a demo file keeps its own supplied records, even when demo is set.
        tables.push_back(resolveTable(structure, replacement == demoRecords.end() ? structure
                                                                                  : replacement->second));
    }
    return tables;
}

}  // namespace tools
