// Toolkit tests: the common start of window tests (window_test_base.h) with
// tables made by the test and the toolkit's misuse reports captured.
#pragma once

#include <string>
#include <vector>

#include "dbf_bytes.h"
#include "window_test_base.h"

namespace toolkittest {

using storetest::Col;
using storetest::Row;

class ToolkitTest : public windowtest::WindowTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the dBase III table `name`.dbf into the working folder.
    void table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows);
    // Writes and opens it in a new work area under its own name.
    void open(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows);

    // What the toolkit reported as misuse of its operations, oldest first.
    std::vector<std::string> misuses;
};

// Releases every window still defined and lets Qt delete them.
void releaseAllWindows();

}  // namespace toolkittest
