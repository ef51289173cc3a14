/*
 * Keeps one process-wide misuse reporter. setMisuseReporter swaps in a new one and hands back the
 * old. reportMisuse calls the reporter inside an OperationFrame naming the operation, then throws
 * Misuse if the reporter returns.
 */
#include "toolkit/misuse.h"

#include "runtime/failure.h"

namespace toolkit {
namespace {
MisuseReporter& reporter()
{
    static MisuseReporter installed;
    return installed;
}
}  // namespace

MisuseReporter setMisuseReporter(MisuseReporter next)
{
    MisuseReporter previous = std::move(reporter());
    reporter() = std::move(next);
    return previous;
}

void reportMisuse(const std::string& operation, const std::string& message)
{
    {
        runtime::OperationFrame frame(operation);
        if (reporter()) reporter()(message);
    }
    throw Misuse(message);
}

}  // namespace toolkit
