// The operating system's termination signals (internal).
#pragma once

#include <functional>

namespace toolkit::detail {

// SIGTERM and SIGHUP, on the systems that have them, no longer end the
// process: each runs `onSignal` from the event loop. False where there are none.
bool watchEndSignals(std::function<void()> onSignal);

}  // namespace toolkit::detail
