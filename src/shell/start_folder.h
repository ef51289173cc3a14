// Where the program works: the folder named by --workdir, else the current
// folder when it holds tables, else (for an installed program) the folder
// "Tarvelis" in the user's documents. A folder without tables is built from the
// installed supplied files, and the documents folder or a --workdir folder that
// has them gets the supplied files it lacks, by the same code as make-workdir;
// nothing already in a folder is replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/clock.h"

namespace shell {

struct StartArguments {
    std::optional<std::filesystem::path> workdir;
    bool help = false;
    std::string error;  // an argument the program does not know, in the user's words
};

// The program's arguments after its name.
StartArguments readStartArguments(const std::vector<std::string>& arguments);

// What --help prints.
extern const char* const kHelpText;

// The installed files: <program's folder>/../share/tarvelis, when it holds the
// table sources (data/) beside the built supplied files (supplied/).
std::optional<std::filesystem::path> installedFiles(const std::filesystem::path& programFolder);

struct StartFolder {
    std::filesystem::path folder;  // the working folder, empty when none could be prepared
    std::string error;             // why, in the user's words
};

// Chooses and prepares the working folder (it does not make it current).
StartFolder prepareWorkingFolder(const StartArguments& arguments, const std::filesystem::path& current,
                                 const std::filesystem::path& documents,
                                 const std::optional<std::filesystem::path>& installed, runtime::Date today);

}  // namespace shell
