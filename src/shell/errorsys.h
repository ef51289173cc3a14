// The one failure handler of the program: ERRORSYS installs DEFERROR, which
// answers the quiet failures and takes every other one down the fatal path:
// an entry in "ErrorLog.Htm", all tables closed, the box, the end of the process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/error_box.h"
#include "runtime/failure.h"

namespace shell {

inline constexpr const char* kErrorBoxTitle = "Program Error";
// A fatal failure ends the process with this code, so callers see a failure.
inline constexpr int kFatalExitCode = 1;

// Ends the process with the given code. Tests replace it with one that throws.
using ExitFunction = std::function<void(int exitCode)>;

struct ErrorSysSetup {
    std::shared_ptr<ErrorBox> box;          // null: standard error
    ExitFunction exitProcess;               // empty: endProcessAtOnce
    // Installs the windowing layer's misuse reporter; the composition root
    // passes one that calls reportWindowingFailure.
    std::function<void()> prepareWindowing;
};

// Makes DEFERROR the handler of every failure and prepares the windowing layer.
void ERRORSYS(ErrorSysSetup setup = {});

// The decision: a zero divisor gives 0; an open refused by another program
// (OSCODE 32) or a failed append lock gives up quietly when the raiser allows
// it, with the network-error flag set; everything else is fatal and does not return.
runtime::Reply DEFERROR(const runtime::Error& error);

// Closes every table, shows the text in the box and ends the process.
[[noreturn]] void SHOWERROR(const std::string& text);

// The windowing layer's own fatal misuse (a control defined twice, a window
// that does not exist): logged, shown and ending the process like a failure.
[[noreturn]] void reportWindowingFailure(const std::string& layerNameVersion,
                                         const std::string& message);

// Ends the process at once: no destructors, no window's release actions.
[[noreturn]] void endProcessAtOnce(int exitCode);

}  // namespace shell
