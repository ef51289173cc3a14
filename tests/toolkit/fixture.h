// Toolkit tests: a temporary working folder with tables made by the test, the
// record store, a scripted prompter and a failure handler that records.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dbf_bytes.h"
#include "runtime/failure.h"
#include "store/workspace.h"
#include "toolkit/scripted_prompter.h"
#include "toolkit/toolkit.h"

class QWidget;

namespace toolkittest {

using storetest::Col;
using storetest::Row;

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the dBase III table `name`.dbf into the working folder.
    void table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows);
    // Writes and opens it in a new work area under its own name.
    void open(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows);

    // The Qt widget of a control, for driving it with QTest.
    static QWidget* widget(const toolkit::Control& control);
    static QWidget* widget(const toolkit::Window& window);

    store::Workspace ws;
    std::shared_ptr<toolkit::ScriptedPrompter> prompter = std::make_shared<toolkit::ScriptedPrompter>();
    std::vector<runtime::Error> failures;
    std::vector<std::string> misuses;
    std::filesystem::path folder;

private:
    std::filesystem::path previousFolder_;
    runtime::FailureHandler previousHandler_;
    std::shared_ptr<toolkit::Prompter> previousPrompter_;
};

// Releases every window still defined and lets Qt delete them.
void releaseAllWindows();

}  // namespace toolkittest
