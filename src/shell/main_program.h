// MAIN, the program's entry operation.
#pragma once

#include "shell/principal.h"

namespace shell {

// Makes the run-wide settings in `ws`, defines the main window with the given
// icon, maximises it and activates it; returns when the main window has been
// released, by the user or by the system ending the program.
void MAIN(store::Workspace& ws, MainCommands commands, std::string icon = kIconFile);

}  // namespace shell
