/*
 * Keeps the installed failure handler and the stack of operation frames as function-local statics,
 * so each is built on first use and shared by every caller. raise offers a record first to the
 * disk-full watch, then to the handler, and throws UnhandledFailure when no handler is installed.
 * OperationFrame pushes a frame when built and cuts the stack back to its own depth when
 * destroyed, so frames must end in the reverse order of their creation, as scoped objects do.
 * callChain copies that stack with the innermost frame first.
 */
#include "runtime/failure.h"
#include "runtime/disk_full.h"

#include <array>
#include <utility>

namespace runtime {

std::string defaultDescription(int genCode)
{
    // Indexed by gen code, e.g. gen::ZERODIV (5) gives "Zero divisor".
    static const std::array<const char*, 42> texts = {
        "Unknown error", "Argument error", "Bound error", "String overflow",
        "Numeric overflow", "Zero divisor", "Numeric error", "Syntax error",
        "Operation too complex", "", "", "Memory low",
        "Undefined function", "No exported method", "Variable does not exist",
        "Alias does not exist", "No exported variable", "Illegal characters in alias",
        "Alias already in use", "", "Create error", "Open error",
        "Close error", "Read error", "Write error", "Print error",
        "", "", "", "",
        "Operation not supported", "Limit exceeded", "Corruption detected",
        "Data type error", "Data width error", "Workarea not in use",
        "Workarea not indexed", "Exclusive required", "Lock required",
        "Write not allowed", "Append lock failed", "Lock Failure"};
    // A code outside 0 to 41, such as -1 or 42, gets an empty description.
    if (genCode < 0 || genCode >= static_cast<int>(texts.size()))
        return {};
    return texts[static_cast<std::size_t>(genCode)];
}

Error Error::make(int genCode, std::string subsystem, int subCode)
{
    Error e;
    e.genCode = genCode;
    e.subsystem = std::move(subsystem);
    e.subCode = subCode;
    e.description = defaultDescription(genCode);
    return e;
}

namespace {
FailureHandler& installedHandler()
{
    static FailureHandler handler;
    return handler;
}

std::vector<Frame>& frames()
{
    static std::vector<Frame> stack;
    return stack;
}
}  // namespace

FailureHandler installFailureHandler(FailureHandler handler)
{
    // The previous handler comes back so a caller can reinstall it later.
    return std::exchange(installedHandler(), std::move(handler));
}

Reply raise(const Error& error)
{
    // A record the watch takes never reaches the handler and counts as a Default answer.
    if (DiskFullWatch::take(error))
        return {Answer::Default, 0};
    if (!installedHandler())
        throw UnhandledFailure{error};
    return installedHandler()(error);
}

// The depth is read before the push, so it is this frame's index in the stack.
OperationFrame::OperationFrame(std::string name, int line) : depth_(frames().size())
{
    frames().push_back(Frame{std::move(name), line});
}

OperationFrame::~OperationFrame()
{
    // Resizing to the saved depth drops this frame and any frame opened above it.
    frames().resize(depth_);
}

void OperationFrame::step(int line)
{
    // Once the stack has been cut below this frame's index, a step changes nothing.
    if (depth_ < frames().size())
        frames()[depth_].line = line;
}

std::vector<Frame> callChain()
{
    // Reverse iterators turn the stack into innermost-first order.
    return {frames().rbegin(), frames().rend()};
}

}  // namespace runtime
