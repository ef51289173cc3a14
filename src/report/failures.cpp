/*
 * Raises report failures through the runtime handler unless a QuietFailures object is alive.
 * QuietFailures raises one process-wide counter for its lifetime; while it is above zero, fail()
 * throws Abandoned without raising and zeroDivisor() answers 0. Otherwise zeroDivisor() returns
 * the handler's substitute or 0.
 */
#include "report/failures.h"

#include "runtime/failure.h"

#include <utility>

namespace report {

namespace {
int& quietDepth()
{
    static int depth = 0;
    return depth;
}
}  // namespace

QuietFailures::QuietFailures() { ++quietDepth(); }
QuietFailures::~QuietFailures() { --quietDepth(); }

void fail(int genCode, int subCode, std::string operation)
{
    if (quietDepth() > 0)
        throw Abandoned{};
    runtime::Error e = runtime::Error::make(genCode, "BASE", subCode);
    // Operation texts over 200 characters are cut and marked with "...".
    if (operation.size() > 200)
        operation = operation.substr(0, 200) + "...";
    e.operation = std::move(operation);
    runtime::raise(e);
    throw Abandoned{};
}

double zeroDivisor(std::string operation)
{
    if (quietDepth() > 0)
        return 0;
    runtime::Error e = runtime::Error::make(runtime::gen::ZERODIV, "BASE", 1340);
    e.operation = std::move(operation);
    e.canSubstitute = true;
    const runtime::Reply reply = runtime::raise(e);
    return reply.answer == runtime::Answer::Substitute ? reply.substitute : 0.0;
}

}  // namespace report
