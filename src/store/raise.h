// Building the store's failure records and handing them to the handler.
#pragma once

#include "store/runtime_types.h"

#include <string>

namespace store {

struct FailureDetails {
    std::string operation{};
    std::string fileName{};
    int osCode = 0;
    bool canRetry = false;
    bool canDefault = false;
};

// True when the handler answered retry and retrying is allowed.
bool raiseStore(int genCode, const char* subsystem, int subCode, FailureDetails details);

}  // namespace store
