// What the tests of the Qt-free layers start from: a fresh temporary working
// folder made current, a record store of its own, a fixed clock, and a failure
// handler that records every failure and answers as the test says.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/failure.h"
#include "store/workspace.h"
#include "temp_folder.h"

namespace testsupport {

class RecordingFolderTest : public ::testing::Test {
protected:
    // `label` names the temporary folder; `now` is what the clock says.
    RecordingFolderTest(std::string label, runtime::Moment now) : label_(std::move(label)), now_(now) {}

    void SetUp() override;
    void TearDown() override;

    // The failures raised so far, oldest first.
    std::vector<runtime::Error> failures;
    // Decides each answer; unset: Default.
    std::function<runtime::Reply(const runtime::Error&)> answer;
    store::Workspace ws;
    std::filesystem::path folder;

private:
    std::string label_;
    runtime::Moment now_;
    std::optional<TempFolder> temp_;
    runtime::FailureHandler previousHandler_;
};

}  // namespace testsupport
