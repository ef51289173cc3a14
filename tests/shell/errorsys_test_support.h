// Shared pieces of the failure handler tests: a fresh current folder, a fixed
// clock, a recording box and an exit function that throws instead of ending
// the process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/errorsys.h"
#include "runtime/clock.h"
#include "runtime/failure.h"
#include "store/workspace.h"
#include "file_bytes.h"
#include "recording_folder_test.h"
#include "temp_folder.h"

namespace errorsys_test {

namespace fs = std::filesystem;

// Thrown by the replaced exit function in place of ending the process.
struct ProcessEnded {
    int exitCode;
};

class RecordingBox : public shell::ErrorBox {
public:
    struct Shown {
        std::string text;
        std::string title;
    };
    void show(const std::string& text, const std::string& title) override
    {
        if (beforeShow)
            beforeShow();
        shown.push_back({text, title});
    }
    std::vector<Shown> shown;
    std::function<void()> beforeShow;  // looks at the world while the box is up
};

using testsupport::readFile;

inline const std::string kHeader =
    "<HTML><HEAD><TITLE>Velstra Errorlog File</TITLE></HEAD>"
    "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;color: #000000;}"
    "h1{font-family: sans-serif;font-size: 150%;color: #0000cc;font-weight: bold;"
    "background-color: #f0f0f0;}.updated{font-family: sans-serif;color: #cc0000;font-size: 110%;}"
    ".normaltext{font-family: sans-serif;font-size: 100%;color: #000000;font-weight: normal;"
    "text-transform: none;text-decoration: none;}</style><BODY>\r\n"
    "<H1 Align=Center>Velstra Errorlog File</H1><BR>\r\n"
    "<HR>\r\n";

// Each test runs in a fresh current folder, with the failure handler under
// test installed in place of the recording one.
class ErrorSysFixture : public testsupport::RecordingFolderTest {
protected:
    ErrorSysFixture() : RecordingFolderTest("errorsys", runtime::Moment{{2026, 3, 5}, {9, 7, 4}}) {}

    void SetUp() override
    {
        RecordingFolderTest::SetUp();
        ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
        box_ = std::make_shared<RecordingBox>();
        shell::ERRORSYS(ws, {box_, [](int code) { throw ProcessEnded{code}; },
                             [this](shell::WindowingFailure report) { reportWindowingFailure = std::move(report); }});
    }

    // What the handler gave the windowing layer to report its misuse with.
    shell::WindowingFailure reportWindowingFailure;

    // Hands the failure to the handler; the exit code when it ends the process.
    std::optional<int> raiseFatal(const runtime::Error& error)
    {
        try {
            runtime::raise(error);
        } catch (const ProcessEnded& ended) {
            return ended.exitCode;
        }
        return std::nullopt;
    }

    std::string log() const { return readFile(folder / "ErrorLog.Htm"); }

    std::shared_ptr<RecordingBox> box_;
};

// The "Open error" of a missing table, as the store raises it.
inline runtime::Error missingTable(const std::string& file)
{
    runtime::Error error = runtime::Error::make(runtime::gen::OPEN, "DBFNTX", 1001);
    error.fileName = file;
    error.osCode = 2;
    error.canRetry = true;
    error.canDefault = true;
    return error;
}

}  // namespace errorsys_test
