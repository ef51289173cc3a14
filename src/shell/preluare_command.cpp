/*
 * Runs the merge of schools' file sets from the command line, taking over only when --preluare is
 * among the arguments. After parsing, it checks the working folder, takes its lock and settles any
 * interrupted replacement before anything is read. It then reads the register layout, the file
 * sets and the register, builds a plan with the default choices, and prints the summary and the
 * changes of each school, converted from CP1250 to UTF-8. The merge is applied only with --aplica
 * and a plan that changes something, and each way of stopping returns its own exit code.
 */
#include "shell/preluare_command.h"

#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"
#include "exchange/merge_report.h"
#include "exchange/merge_summary.h"
#include "exchange/preluare_history.h"
#include "exchange/register_copies.h"
#include "runtime/cp1250.h"
#include "runtime/path_text.h"
#include "shell/single_copy.h"
#include "store/replace_together.h"
#include "toolkit/folder_lock.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace shell {

namespace {

// Only arguments that come after --preluare go into folders. An empty workdir means the current
// folder.
struct Arguments {
    std::vector<std::filesystem::path> folders;
    std::filesystem::path workdir;
    bool apply = false;
    bool help = false;
};

// False with the reason when the arguments are not a merge command.
bool parse(const std::vector<std::string>& args, Arguments& parsed, std::string& reason)
{
    // The flag turns on at --preluare, and a bare argument met before it is refused: for "A
    // --preluare B", parsing stops at "A" with "Argument neasteptat: A".
    bool merge = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --help may stand anywhere. The other arguments are still checked, but once they all
        // pass, help wins over the check for folders.
        if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (a == "--preluare") {
            merge = true;
        } else if (a == "--aplica") {
            parsed.apply = true;
        } else if (a == "--workdir") {
            // When --workdir is the last argument it has no value. Otherwise the next argument is
            // taken as the folder whatever it is, and ++i skips it in the loop.
            if (i + 1 >= args.size()) {
                reason = "--workdir cere un dosar.";
                return false;
            }
            parsed.workdir = runtime::pathFromUtf8(args[++i]);
        } else if (a.rfind("--", 0) == 0) {
            reason = "Argument necunoscut: " + a;
            return false;
        } else if (merge) {
            parsed.folders.push_back(runtime::pathFromUtf8(a));
        } else {
            reason = "Argument neasteptat: " + a;
            return false;
        }
    }
    // Help returns before the folder check, so "--preluare --help" succeeds with no folders.
    if (parsed.help)
        return true;
    if (!merge || parsed.folders.empty()) {
        reason = "--preluare cere cel putin un dosar cu fisiere de la scoli.";
        return false;
    }
    return true;
}

// Register texts and merge messages are held in CP1250 and are converted only for output.
std::string shown(const std::string& stored) { return runtime::utf8FromCp1250(stored); }

}  // namespace

std::string commandLineHelp()
{
    return "Utilizare: tarvelis --preluare DOSAR... [--workdir DIR] [--aplica]\n"
           "\n"
           "--preluare compara cu registrul seturile de fisiere de la scoli (cadre.dbf si\n"
           "discipline.dbf) din fiecare DOSAR sau din subdosarele lui si tipareste rezumatul:\n"
           "cate un rand pe scoala (cod, cadre acum, in fisier, adaugate, eliminate, modificate,\n"
           "discipline acum, in fisier, adaugate, eliminate, modificate), apoi conflictele,\n"
           "seturile refuzate, cu motivul, si schimbarile fiecarei scoli.\n"
           "Fara --aplica nu schimba nimic. Cu --aplica face intai o copie datata a tabelelor,\n"
           "apoi inlocuieste tabelele registrului intr-un singur pas. O scoala se preia doar din\n"
           "setul ei (cel in care cadrele ei sunt mai mult de jumatate); cadrele altei scoli\n"
           "dintr-un set sunt un conflict, iar acea scoala isi pastreaza inregistrarile. O scoala\n"
           "aflata in mai multe seturi ale ei se preia din cel mai nou; scolile din afara retelei\n"
           "se adauga in retea din lista scolilor. --workdir alege dosarul de lucru (implicit\n"
           "dosarul curent).\n"
           "\n"
           "Coduri de iesire:\n"
           "  0  rezumat tiparit, preluare facuta sau nimic de schimbat\n"
           "  1  argumente gresite\n"
           "  2  registrul este deschis in alta copie a programului; nu s-a schimbat nimic\n"
           "  3  registrul nu poate fi citit\n"
           "  4  preluarea nu s-a facut; registrul a ramas neschimbat\n"
           "  5  niciun set de fisiere nu a putut fi citit; nu s-a schimbat nimic\n";
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Without --preluare, even "--help" returns nothing here, and the program starts as usual.
    if (std::find(args.begin(), args.end(), "--preluare") == args.end())
        return std::nullopt;
    Arguments a;
    std::string reason;
    if (!parse(args, a, reason)) {
        err << reason << "\n" << commandLineHelp();
        return kExitUsage;
    }
    if (a.help) {
        out << commandLineHelp();
        return kExitDone;
    }
    std::error_code ec;
    // An empty workdir becomes "." and is made absolute, so the lock and every later read use one
    // absolute path.
    const std::filesystem::path workdir = std::filesystem::absolute(a.workdir.empty() ? "." : a.workdir, ec);
    // ec may be set by either call, and both a failed resolution and a path that is not a folder
    // count as missing.
    if (ec || !std::filesystem::is_directory(workdir, ec)) {
        err << "Dosarul de lucru " << runtime::utf8Of(a.workdir) << " nu exista.\n";
        return kExitUsage;
    }

    // The lock is a local, so it lives until the function returns, across the reading and the
    // apply.
    toolkit::FolderLock lock(workdir);
    if (lock.state() == toolkit::FolderLock::State::HeldElsewhere) {
        err << kAlreadyOpenText << " Nu s-a schimbat nimic.\n";
        return kExitHeld;
    }
    int osCode = 0;
    // An interrupted replacement is settled before any read, so the merge never reads tables that
    // are half replaced.
    if (store::settleReplacement(workdir, osCode) == store::Settled::Failed) {
        err << "O preluare intrerupta nu a putut fi terminata (eroarea " << osCode << ").\n";
        return kExitRegister;
    }

    exchange::merge::RegisterLayout layout;
    exchange::merge::RegisterView view;
    // The layout is read first because readFileSets needs it, and readRegister in turn takes the
    // sets it produced.
    if (!exchange::merge::readLayout(workdir, layout, reason)) {
        err << reason << "\n";
        return kExitRegister;
    }
    const std::vector<exchange::merge::FileSet> sets = exchange::merge::readFileSets(a.folders, workdir, layout);
    if (!exchange::merge::readRegister(workdir, sets, view, reason)) {
        err << reason << "\n";
        return kExitRegister;
    }
    // The plan uses the default choices, since the command line asks nothing of the user.
    const exchange::merge::Plan plan = exchange::merge::makePlan(view, sets, exchange::merge::defaultChoices(view, sets));
    for (const std::string& line : exchange::merge::summaryLines(plan, sets))
        out << shown(line) << "\n";
    // The heading is printed only when at least one school has changes.
    if (const std::vector<std::string> changes = exchange::merge::changeLines(plan); !changes.empty()) {
        out << "Schimbari pe scoli:\n";
        for (const std::string& line : changes)
            out << "  " << shown(line) << "\n";
    }

    // The summary is printed before this check, so even when no set was accepted the user sees
    // why, and the exit code is 5.
    bool anyRead = false;
    for (const auto& set : sets)
        anyRead = anyRead || set.accepted();
    if (!anyRead)
        return kExitNothingRead;
    // Without --aplica this is a dry run and exits 0. An empty plan also exits 0 without writing
    // anything.
    if (!a.apply || plan.nothingToChange())
        return kExitDone;
    // The merge is applied together with its history, and keepRegisterCopies is passed in for the
    // dated copies. The reason it gives back is CP1250 text.
    if (!exchange::applyMergeWithHistory(workdir, view, sets, plan, reason, exchange::keepRegisterCopies)) {
        err << shown(reason) << "\n";
        return kExitNotApplied;
    }
    out << "Preluarea s-a efectuat.\n";
    return kExitDone;
}

}  // namespace shell
