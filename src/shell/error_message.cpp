/*
 * Composes failure texts from a failure record's fields and a call-chain frame, with fixed
 * placeholders where a field is absent.
 */
#include "shell/error_message.h"

namespace shell {

namespace {

bool isEmpty(const std::string& text)
{
    // Text holding only spaces, tabs, CR or LF counts as blank, and so does an empty string.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string ERRORMESSAGE(const runtime::Error& error)
{
    // A severity of 2 or more reads Error; 0 and 1 read Warning.
    std::string message = error.severity > 1 ? "Error" : "Warning";
    message += ' ';
    message += error.subsystem.value_or("???");
    message += error.subCode ? "/" + std::to_string(*error.subCode) : "/???";
    if (error.description)
        message += "  " + *error.description;
    // The file name wins over the operation; when both are blank, nothing follows the description.
    if (!isEmpty(error.fileName))
        message += ": " + error.fileName;
    else if (!isEmpty(error.operation))
        message += ": " + error.operation;
    return message;
}

std::string dosErrorSuffix(const runtime::Error& error)
{
    if (error.osCode == 0)
        return {};
    return " (DOS Error " + std::to_string(error.osCode) + ")";
}

std::string calledFromLine(const runtime::Frame& frame)
{
    return "Called from " + frame.name + "(" + std::to_string(frame.line) + ")\r\n";
}

}  // namespace shell
