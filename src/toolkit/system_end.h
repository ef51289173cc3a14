// Ending by the system: a termination request (SIGTERM or SIGHUP on Linux,
// the end of the session on Windows) runs the operation the program gives,
// which closes the main window as its close box would.
#pragma once

#include "toolkit/control_defs.h"

namespace toolkit {

// From now on a termination request runs `end` once, when the operation
// under way has finished: a message, input or file box open at that moment is
// first answered as Cancel (or No) would. An empty `end` stops watching.
void WhenSystemEnds(Action end);

}  // namespace toolkit
