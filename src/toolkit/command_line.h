// The program's command line as the system gives it, whatever the platform.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

// The arguments after the program's name, in UTF-8. On Windows they are read
// from the wide command line, so names with Romanian letters come whole
// (argv holds them in the ANSI code page, where they may not fit).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// On Windows a windowed program has no console: when it was started from one
// (a command prompt running `tarvelis --help` or `--preluare`) and its output
// goes nowhere else, its output and errors are written there. Elsewhere nothing.
void UseStartingConsole();

}  // namespace toolkit
