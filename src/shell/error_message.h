// The texts the failure handler composes from a failure record and the call chain.
#pragma once

#include <string>

#include "runtime/failure.h"

namespace shell {

// "Error DBFNTX/1001  Open error: calif.dbf": severity word, subsystem,
// subcode, description, then the file name or else the operation.
std::string ERRORMESSAGE(const runtime::Error& error);

// What the fatal path adds to the message: " (DOS Error n)", or nothing when OSCODE is 0.
std::string dosErrorSuffix(const runtime::Error& error);

// "Called from NAME(LINE)" followed by CR LF.
std::string calledFromLine(const runtime::Frame& frame);

}  // namespace shell
