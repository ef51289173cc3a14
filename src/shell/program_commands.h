// The commands of the other windows, as the main window starts them.
#pragma once

#include "shell/principal.h"

namespace runtime {
class PrintSurface;
}

namespace shell {

// `surface` is where every printout goes; it outlives the commands.
MainCommands programCommands(runtime::PrintSurface& surface);

}  // namespace shell
