// The failure record ERROR, the handler hook every raiser calls, and the
// operation frames from which the handler reads the call chain.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// General kinds of failure (GENCODE).
namespace gen {
inline constexpr int UNKNOWN = 0, ARG = 1, BOUND = 2, STROVERFLOW = 3, NUMOVERFLOW = 4,
                     ZERODIV = 5, NUMERR = 6, SYNTAX = 7, COMPLEXITY = 8, MEM = 11,
                     NOFUNC = 12, NOMETHOD = 13, NOVAR = 14, NOALIAS = 15, NOVARMETHOD = 16,
                     BADALIAS = 17, DUPALIAS = 18, CREATE = 20, OPEN = 21, CLOSE = 22,
                     READ = 23, WRITE = 24, PRINT = 25, UNSUPPORTED = 30, LIMIT = 31,
                     CORRUPTION = 32, DATATYPE = 33, DATAWIDTH = 34, NOTABLE = 35,
                     NOORDER = 36, SHARED = 37, UNLOCKED = 38, READONLY = 39,
                     APPENDLOCK = 40, LOCK = 41;
}

// The text a failure carries in DESCRIPTION unless its raiser gives another.
std::string defaultDescription(int genCode);

// ERROR: what every failing operation hands to the failure handler.
// SUBSYSTEM, SUBCODE and DESCRIPTION may be absent ("not text", "not a number").
struct Error {
    int genCode = gen::UNKNOWN;                 // GENCODE
    std::optional<int> subCode;                 // SUBCODE
    std::optional<std::string> subsystem;       // SUBSYSTEM: "DBFNTX", "DBCMD", "BASE"
    std::optional<std::string> description;     // DESCRIPTION
    std::string operation;                      // OPERATION
    std::string fileName;                       // FILENAME
    int osCode = 0;                             // OSCODE: 2 not found, 5 denied, 32 sharing
    int severity = 2;                           // SEVERITY: 1 warning, 2 error
    bool canRetry = false;                      // CANRETRY
    bool canDefault = false;                    // CANDEFAULT
    bool canSubstitute = false;                 // CANSUBSTITUTE

    // A record of kind genCode with its default description and severity 2.
    static Error make(int genCode, std::string subsystem, int subCode);
};

// What the handler answers when it returns.
enum class Answer { Retry, Default, Substitute };

struct Reply {
    Answer answer = Answer::Default;
    double substitute = 0;  // the result of the failed calculation for Answer::Substitute
};

// The handler either returns a reply or does not return (the fatal path).
using FailureHandler = std::function<Reply(const Error&)>;

// Installs the handler every raiser calls and returns the previous one.
FailureHandler installFailureHandler(FailureHandler handler);

// Hands the record to the installed handler (a full disk under a watch: disk_full.h). With
// no handler installed the record is thrown as UnhandledFailure, so a raiser never goes on silently.
Reply raise(const Error& error);

struct UnhandledFailure {
    Error error;
};

// One active operation of the call chain.
struct Frame {
    std::string name;
    int line = 0;
};

// Opens a frame for the life of an operation. Actions defined inside an
// operation are named "(b)" followed by that operation's name.
class OperationFrame {
public:
    explicit OperationFrame(std::string name, int line = 0);
    ~OperationFrame();
    OperationFrame(const OperationFrame&) = delete;
    OperationFrame& operator=(const OperationFrame&) = delete;

    // Records the step being executed in this operation.
    void step(int line);

private:
    std::size_t depth_;
};

// The active operations, innermost first.
std::vector<Frame> callChain();

}  // namespace runtime
