// Runs a program that fails on a missing table in a fresh folder, as a child
// process, and reads what it leaves: the log entry and the exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "errorsys_test_support.h"

namespace errorsys_test {
namespace {

int exitCodeOf(int status)
{
#ifdef _WIN32
    return status;
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(ErrorSysEndToEnd, MissingTableLeavesTheLogEntryAndExitsWithOne)
{
    std::optional<testsupport::TempFolder> folder;
    folder.emplace("errorsys-e2e", testsupport::TempFolder::Current::Enter);

    std::string command = std::string("\"") + ERRORSYS_FATAL_PROGRAM + "\" 2> box.txt";
#ifdef _WIN32
    command = "\"" + command + "\"";  // cmd /c drops the outer quotes of a line that starts with one
#endif
    const int exitCode = exitCodeOf(std::system(command.c_str()));
    const std::string log = readFile("ErrorLog.Htm");
    std::string box = readFile("box.txt");
#ifdef _WIN32
    // Standard error is a text stream on Windows: each line end went out as CR LF.
    for (std::size_t at; (at = box.find("\r\r\n")) != std::string::npos;)
        box.erase(at, 1);
#endif
    folder.reset();

    EXPECT_EQ(exitCode, 1);
    const std::string message = "Error DBFNTX/1001  Open error: calif.dbf (DOS Error 2)";
    EXPECT_EQ(log, kHeader +
                       "<p class=\"updated\">Date:05/03/2026  Time: 09:07:04<BR>\r\n" +
                       message + "</p><BR>\r\n" +
                       "Called from OPENTABLES(3)\r\n<BR>\r\n"
                       "Called from MAIN(0)\r\n<BR>\r\n"
                       "<HR>\r\n");
    EXPECT_NE(box.find("Program Error"), std::string::npos);
    EXPECT_NE(box.find(message + "\r\n\r\nCalled from OPENTABLES(3)\r\n"), std::string::npos);
}

}  // namespace
}  // namespace errorsys_test
