// What CAL and EXPL hand to the shell on this platform.
#pragma once

#include <string>

namespace shell {

// "calc.exe" on Windows; elsewhere the first desktop calculator found on the
// PATH, or "" when there is none.
std::string calculatorProgram();

// "explorer.exe" on Windows; elsewhere the working folder (as Windows-1250
// text, like every text handed to the toolkit), which the shell opens in the
// desktop's file manager.
std::string fileManagerTarget();

}  // namespace shell
