// What must still be done when the process ends at once, past every
// destructor: the fatal path and an end by the system from inside a window's
// own loop call runAbruptEnd() just before they end the process. A holder of
// something that must not outlive the process (the working folder's lock file)
// registers its release while it holds it.
#pragma once

#include <functional>

namespace runtime {

using AbruptEndWork = std::function<void()>;

// Registers `work`; the number given drops it again.
int onAbruptEnd(AbruptEndWork work);
void dropAbruptEnd(int id);

// Runs every registered work once, latest first, and forgets it.
void runAbruptEnd();

}  // namespace runtime
