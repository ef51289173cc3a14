// The commands of the other windows, as the main window starts them.
#pragma once

#include "shell/principal.h"

namespace shell {

MainCommands programCommands();

}  // namespace shell
