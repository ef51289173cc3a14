// The report layer's run-time failures: built as failure records and handed
// to the installed handler. A division by zero takes the handler's substitute;
// every other failure stops the report when the handler returns at all.
#pragma once

#include <string>

namespace report {

// Thrown when the handler returned from a failure the report cannot go past;
// EXTREPORT ends the report quietly on it.
struct Abandoned {};

// Raises a BASE failure of kind genCode; does not return.
[[noreturn]] void fail(int genCode, int subCode, std::string operation);

// Raises "Zero divisor" for `operation` and returns the handler's substitute (0).
double zeroDivisor(std::string operation);

// While one exists, failures are not handed to the handler: fail() throws
// Abandoned at once and a division by zero gives 0 (TYPE() tries an expression).
class QuietFailures {
public:
    QuietFailures();
    ~QuietFailures();
    QuietFailures(const QuietFailures&) = delete;
    QuietFailures& operator=(const QuietFailures&) = delete;
};

}  // namespace report
