/*
 * Wraps a store failure in a runtime Error carrying the caller's details, hands it to the
 * installed handler, and reports whether a permitted retry was chosen.
 */
#include "store/raise.h"

#include <utility>

namespace store {

bool raiseStore(int genCode, const char* subsystem, int subCode, FailureDetails details)
{
    Error e = Error::make(genCode, subsystem, subCode);
    e.operation = std::move(details.operation);
    e.fileName = std::move(details.fileName);
    e.osCode = details.osCode;
    e.canRetry = details.canRetry;
    e.canDefault = details.canDefault;
    const Reply reply = raise(e);
    return details.canRetry && reply.answer == Answer::Retry;
}

}  // namespace store
