// The commands of the other windows, as the main window starts them.
#pragma once

#include "shell/principal.h"

namespace runtime {
struct ProgramState;
class PrintSurface;
}
namespace store {
class Workspace;
}

namespace shell {

// The windows' commands over the program's work areas and program-wide
// variables; `surface` is where every printout goes. All three outlive the commands.
MainCommands programCommands(store::Workspace& ws, runtime::ProgramState& state,
                             runtime::PrintSurface& surface);

}  // namespace shell
