// The county merge from the command line, for an inspectorate that scripts
// its intake: tarvelis --preluare FOLDER... [--workdir DIR] [--aplica].
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace shell {

// The exit codes of the command line.
inline constexpr int kExitDone = 0;          // summary shown, or the merge applied, or nothing to change
inline constexpr int kExitUsage = 1;         // arguments not understood
inline constexpr int kExitHeld = 2;          // another copy of the program holds the working folder
inline constexpr int kExitRegister = 3;      // the register cannot be read
inline constexpr int kExitNotApplied = 4;    // the merge failed; the register is unchanged
inline constexpr int kExitNothingRead = 5;   // no file set could be read; nothing changed

// The text of --help.
std::string commandLineHelp();

// Runs the merge when the arguments ask for it (--preluare; with --help, its
// help) and gives the exit code; nothing when they do not, and the program
// then starts as usual. `args` leaves out the program name.
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace shell
