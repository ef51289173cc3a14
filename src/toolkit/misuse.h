// The windowing layer's own misuse (a control defined twice, a window that
// does not exist): logged and shown by the reporter the failure handler installs.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace toolkit {

inline constexpr const char* LAYER_NAME_AND_VERSION = "Tarvelis Qt toolkit 1.0";

// The reporter receives the layer's message; the call chain (runtime::callChain)
// begins with the windowing operation that found the misuse. A reporter ends
// the process; if it returns, the operation throws Misuse.
using MisuseReporter = std::function<void(const std::string& message)>;
MisuseReporter setMisuseReporter(MisuseReporter reporter);

struct Misuse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reports misuse from the named windowing operation; never returns.
[[noreturn]] void reportMisuse(const std::string& operation, const std::string& message);

}  // namespace toolkit
