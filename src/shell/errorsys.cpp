#include "shell/errorsys.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "shell/error_log.h"
#include "shell/error_message.h"
#include "runtime/clock.h"
#include "store/workspace.h"

namespace shell {

namespace {

constexpr const char* kCrLf = "\r\n";

ErrorSysSetup& installed()
{
    static ErrorSysSetup setup;
    return setup;
}

// Set while the fatal path closes the tables: a failure raised by the closing
// itself must not start the fatal path again.
bool& closingTables()
{
    static bool closing = false;
    return closing;
}

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// "Date:<date>  Time: hh:mm:ss", the date in the format in force.
std::string dateTimeText()
{
    const runtime::Moment now = runtime::Clock::now();
    return "Date:" + store::workspace().DTOC(now.date) + "  Time: " +
           twoDigits(now.time.hour) + ":" + twoDigits(now.time.minute) + ":" +
           twoDigits(now.time.second);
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

// The entry of a failure; returns the text to show.
std::string logFailure(const runtime::Error& error)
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

void closeAllTables()
{
    closingTables() = true;
    try {
        store::workspace().DBCLOSEALL();
    } catch (...) {
        // The failure being shown matters more than one that arose while closing.
    }
    closingTables() = false;
}

}  // namespace

void ERRORSYS(ErrorSysSetup setup)
{
    installed() = std::move(setup);
    runtime::installFailureHandler(&DEFERROR);
    if (installed().prepareWindowing)
        installed().prepareWindowing();
}

runtime::Reply DEFERROR(const runtime::Error& error)
{
    if (error.genCode == runtime::gen::ZERODIV)
        return {runtime::Answer::Substitute, 0};
    const bool heldByAnotherProgram = error.genCode == runtime::gen::OPEN && error.osCode == 32;
    if ((heldByAnotherProgram || error.genCode == runtime::gen::APPENDLOCK) && error.canDefault) {
        store::workspace().NETERR(true);
        return {runtime::Answer::Default, 0};
    }
    if (closingTables()) {
        // Already on the fatal path: keep the entry, let the closing go on.
        logFailure(error);
        return {runtime::Answer::Default, 0};
    }
    SHOWERROR(logFailure(error));
}

void SHOWERROR(const std::string& text)
{
    closeAllTables();
    try {
        const std::shared_ptr<ErrorBox> box = installed().box;
        if (box)
            box->show(text, kErrorBoxTitle);
        else
            StandardErrorBox().show(text, kErrorBoxTitle);
    } catch (...) {
        // The process ends whether or not the box could be shown.
    }
    if (installed().exitProcess)
        installed().exitProcess(kFatalExitCode);
    endProcessAtOnce(kFatalExitCode);
}

void reportWindowingFailure(const std::string& layerNameVersion, const std::string& message)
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
