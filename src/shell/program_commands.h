// The commands of the other windows, as the main window starts them.
#pragma once

#include "shell/principal.h"

namespace runtime {
struct ProgramState;
}
namespace store {
class Workspace;
}

namespace shell {

// The windows' commands over the program's work areas and program-wide variables.
MainCommands programCommands(store::Workspace& ws, runtime::ProgramState& state);

}  // namespace shell
