// Builds a ready working folder: the supplied tables written as table files,
// and optionally every file of a folder of other supplied files (pictures,
// manual, report definitions) copied beside them.
#pragma once

#include "runtime/clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct WorkdirOptions {
    std::filesystem::path data;                     // the data/ folder of the sources
    std::filesystem::path out;                      // the working folder to fill
    bool demo = false;                              // the demo register in place of the empty one
    std::optional<std::filesystem::path> supplied;  // files to copy as they are
    runtime::Date date;                               // last-update date of the tables
};

struct WorkdirResult {
    std::vector<std::string> tables;  // file names written, such as "cadre.dbf"
    std::vector<std::string> copied;  // file names copied from the supplied folder
};

// The table files (".dbf" in any case) that `folder` holds; none when it does not exist.
std::vector<std::filesystem::path> tableFilesIn(const std::filesystem::path& folder);

// Refuses (ToolError) a working folder that already holds tables, and leaves it
// as it was. Everything is read and checked before anything is written; the
// files are written into a temporary folder inside `out` and moved into place
// at the end, so a failure leaves no table behind.
WorkdirResult buildWorkdir(const WorkdirOptions& options);

// A working folder without tables is built whole, as buildWorkdir does. One
// that holds tables (made before a supplied file existed) gets only the
// supplied files it lacks; its tables and every file already there stay as
// they are. Each file is copied under a temporary name and renamed into place,
// so an interruption leaves no partly copied file under a supplied name.
WorkdirResult completeWorkdir(const WorkdirOptions& options);

}  // namespace tools
