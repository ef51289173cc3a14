// The one failure handler of the program: ERRORSYS installs DEFERROR, which
// answers the quiet failures and takes every other one down the fatal path:
// an entry in "ErrorLog.Htm", all tables closed, the box, the end of the process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/error_box.h"
#include "runtime/failure.h"

namespace store {
class Workspace;
}

namespace shell {

inline constexpr const char* kErrorBoxTitle = "Program Error";
// A fatal failure ends the process with this code, so callers see a failure.
inline constexpr int kFatalExitCode = 1;

// Ends the process with the given code. Tests replace it with one that throws.
using ExitFunction = std::function<void(int exitCode)>;

// The windowing layer's own fatal misuse (a control defined twice, a window
// that does not exist), reported with the layer's name and version: logged,
// shown and ending the process like a failure.
using WindowingFailure = std::function<void(const std::string& layerNameVersion, const std::string& message)>;

struct ErrorSysSetup {
    std::shared_ptr<ErrorBox> box;          // null: standard error
    ExitFunction exitProcess;               // empty: endProcessAtOnce
    // Installs the windowing layer's misuse reporter, given the handler's own;
    // the composition root passes one that hands it to the toolkit.
    std::function<void(WindowingFailure)> prepareWindowing;
};

// The failure handler: the program's work areas and how it shows a fatal
// failure. ERRORSYS installs one; nothing else reaches it.
class ErrorSys {
public:
    ErrorSys(store::Workspace& ws, ErrorSysSetup setup) : ws_(ws), setup_(std::move(setup)) {}

    // The decision: a zero divisor gives 0; an open refused by another program
    // (OSCODE 32) or a failed append lock gives up quietly when the raiser allows
    // it, with the network-error flag set; everything else is fatal and does not return.
    runtime::Reply DEFERROR(const runtime::Error& error);

    // Closes every table, shows the text in the box and ends the process.
    [[noreturn]] void SHOWERROR(const std::string& text);

    // The windowing layer's fatal misuse: its own entry form, then SHOWERROR.
    [[noreturn]] void reportWindowingFailure(const std::string& layerNameVersion, const std::string& message);

private:
    std::string dateTimeText() const;
    std::string logFailure(const runtime::Error& error);
    void closeAllTables();

    store::Workspace& ws_;
    ErrorSysSetup setup_;
    // Set while the fatal path closes the tables: a failure raised by the
    // closing itself must not start the fatal path again.
    bool closingTables_ = false;
};

// Makes a new ErrorSys's DEFERROR the handler of every failure and prepares
// the windowing layer. `ws` holds the program's work areas: the fatal path
// closes them, a quiet failure sets their network-error flag, the log shows
// dates in their date format. It must outlive every failure the handler sees.
void ERRORSYS(store::Workspace& ws, ErrorSysSetup setup = {});

// Ends the process at once: no destructors, no window's release actions.
[[noreturn]] void endProcessAtOnce(int exitCode);

}  // namespace shell
