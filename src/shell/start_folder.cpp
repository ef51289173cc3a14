/*
 * Reads the start arguments, finds the installed files, and chooses and prepares the working
 * folder. readStartArguments stops at the first bad argument with its message.
 * prepareWorkingFolder builds a folder that has no tables, or adds the missing files to one that
 * has them, and returns failure as text instead of throwing.
 */
#include "shell/start_folder.h"

#include <exception>
#include <system_error>

#include "runtime/path_text.h"
#include "tools/workdir.h"

namespace shell {

namespace fs = std::filesystem;

const char* const kHelpText =
    "Utilizare: tarvelis [--workdir DOSAR]\n"
    "\n"
    "Tarvelis tine evidenta personalului didactic al scolilor unui inspectorat scolar.\n"
    "\n"
    "Dosarul de lucru (tabelele programului) este:\n"
    "  - DOSAR, cand este dat cu --workdir;\n"
    "  - altfel dosarul curent, cand contine tabele;\n"
    "  - altfel dosarul Tarvelis din dosarul de documente al utilizatorului.\n"
    "Un dosar fara tabele este creat din fisierele programului; unui dosar care are\n"
    "tabele i se adauga numai fisierele care ii lipsesc, fara sa se inlocuiasca nimic.\n"
    "\n"
    "  --workdir DOSAR   lucreaza in DOSAR\n"
    "  --help            afiseaza acest text\n";

StartArguments readStartArguments(const std::vector<std::string>& arguments)
{
    StartArguments out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--workdir") {
            // An empty value after --workdir is rejected as well as a missing one.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                out.error = "Dupa --workdir trebuie dat un dosar.";
                return out;
            }
            out.workdir = runtime::pathFromUtf8(arguments[++i]);
        } else {
            // Parsing stops here, so later arguments are not read, but help set by an earlier
            // argument stays set.
            out.error = "Argument necunoscut: " + a + ". Vedeti tarvelis --help.";
            return out;
        }
    }
    return out;
}

std::optional<fs::path> installedFiles(const fs::path& programFolder)
{
    std::error_code ec;
    // lexically_normal folds the "..": "/opt/t/bin" gives "/opt/t/share/tarvelis". Both subfolders
    // must exist for the files to count as installed.
    const fs::path share = (programFolder / ".." / "share" / "tarvelis").lexically_normal();
    if (fs::is_directory(share / "data" / "tables", ec) && fs::is_directory(share / "supplied", ec))
        return share;
    return std::nullopt;
}

StartFolder prepareWorkingFolder(const StartArguments& arguments, const fs::path& current, const fs::path& documents,
                                 const std::optional<fs::path>& installed, runtime::Date today)
{
    fs::path folder;
    if (arguments.workdir) {
        // fs::absolute resolves against the process's current folder, not the current parameter.
        folder = fs::absolute(*arguments.workdir);
    } else if (!tools::tableFilesIn(current).empty() || !installed) {
        // A working folder as it is, or the build tree where nothing is installed.
        return {current, {}};
    } else {
        folder = documents / "Tarvelis";
    }
    // Without installed files nothing is built: only a folder that already has tables is accepted.
    if (!installed) {
        if (tools::tableFilesIn(folder).empty())
            return {{}, "Dosarul " + runtime::shownPath(folder) + " nu contine tabelele programului."};
        return {folder, {}};
    }
    tools::WorkdirOptions options;
    options.data = *installed / "data";
    options.out = folder;
    options.supplied = *installed / "supplied";
    options.date = today;
    // Whether tables are present decides between building and completing. Any exception becomes
    // error text that names the folder.
    try {
        if (tools::tableFilesIn(folder).empty())
            tools::buildWorkdir(options);
        else
            tools::completeWorkdir(options);
    } catch (const std::exception& e) {
        return {{}, "Dosarul de lucru " + runtime::shownPath(folder) + " nu a putut fi pregatit din fisierele programului: " +
                        e.what()};
    }
    return {folder, {}};
}

}  // namespace shell
