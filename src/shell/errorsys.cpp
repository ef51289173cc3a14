#include "shell/errorsys.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "shell/error_log.h"
#include "shell/error_message.h"
#include "runtime/abrupt_end.h"
#include "runtime/clock.h"
#include "store/workspace.h"

namespace shell {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Writes the chain's "Called from" lines to the log and returns them as shown in the box.
std::string writeCallChain(LogHandle log)
{
    std::string lines;
    for (const runtime::Frame& frame : runtime::callChain()) {
        const std::string line = calledFromLine(frame);
        lines += line;
        HTML_LINETEXT(log, line);
    }
    return lines;
}

}  // namespace

void ERRORSYS(store::Workspace& ws, ErrorSysSetup setup)
{
    const auto prepareWindowing = setup.prepareWindowing;
    auto handler = std::make_shared<ErrorSys>(ws, std::move(setup));
    runtime::installFailureHandler([handler](const runtime::Error& error) { return handler->DEFERROR(error); });
    if (prepareWindowing)
        prepareWindowing([handler](const std::string& layerNameVersion, const std::string& message) {
            handler->reportWindowingFailure(layerNameVersion, message);
        });
}

// "Date:<date>  Time: hh:mm:ss", the date in the format in force.
std::string ErrorSys::dateTimeText() const
{
    const runtime::Moment now = runtime::Clock::now();
    return "Date:" + ws_.DTOC(now.date) + "  Time: " +
           twoDigits(now.time.hour) + ":" + twoDigits(now.time.minute) + ":" +
           twoDigits(now.time.second);
}

// The entry of a failure; returns the text to show.
std::string ErrorSys::logFailure(const runtime::Error& error)
{
    const LogHandle log = HTML_ERRORLOG();
    const std::string message = ERRORMESSAGE(error) + dosErrorSuffix(error);
    HTML_LINETEXT(log, "<p class=\"updated\">" + dateTimeText());
    HTML_LINETEXT(log, message + "</p>");
    std::string text = message + kCrLf + kCrLf;
    text += writeCallChain(log);
    HTML_LINE(log);
    return text;
}

void ErrorSys::closeAllTables()
{
    closingTables_ = true;
    try {
        ws_.DBCLOSEALL();
    } catch (...) {
        // The failure being shown matters more than one that arose while closing.
    }
    closingTables_ = false;
}

runtime::Reply ErrorSys::DEFERROR(const runtime::Error& error)
{
    if (error.genCode == runtime::gen::ZERODIV)
        return {runtime::Answer::Substitute, 0};
    const bool heldByAnotherProgram = error.genCode == runtime::gen::OPEN && error.osCode == 32;
    if ((heldByAnotherProgram || error.genCode == runtime::gen::APPENDLOCK) && error.canDefault) {
        ws_.NETERR(true);
        return {runtime::Answer::Default, 0};
    }
    if (closingTables_) {
        // Already on the fatal path: keep the entry, let the closing go on.
        logFailure(error);
        return {runtime::Answer::Default, 0};
    }
    SHOWERROR(logFailure(error));
}

void ErrorSys::SHOWERROR(const std::string& text)
{
    closeAllTables();
    try {
        if (setup_.box)
            setup_.box->show(text, kErrorBoxTitle);
        else
            StandardErrorBox().show(text, kErrorBoxTitle);
    } catch (...) {
        // The process ends whether or not the box could be shown.
    }
    // No destructor runs on this path: what must not outlive the process (the
    // working folder's lock file) goes now.
    runtime::runAbruptEnd();
    if (setup_.exitProcess)
        setup_.exitProcess(kFatalExitCode);
    endProcessAtOnce(kFatalExitCode);
}

void ErrorSys::reportWindowingFailure(const std::string& layerNameVersion, const std::string& message)
{
    const LogHandle log = HTML_ERRORLOG();
    HTML_LINETEXT(log, dateTimeText());
    HTML_LINETEXT(log, "Error: " + layerNameVersion);
    HTML_LINETEXT(log, message);
    std::string text = layerNameVersion + kCrLf + message + kCrLf + kCrLf;
    text += writeCallChain(log);
    HTML_LINE(log);
    SHOWERROR(text);
}

void endProcessAtOnce(int exitCode)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace shell
