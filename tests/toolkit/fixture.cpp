/*
 * Sets up toolkit tests: SetUp runs the window base and then routes toolkit misuse reports into
 * misuses, and TearDown clears the reporter after the base. table writes a dBase table into the
 * working folder, and open also opens it under its own name.
 */
#include "fixture.h"

#include "file_bytes.h"
#include "toolkit/misuse.h"
#include "toolkit/widgets.h"

namespace toolkittest {

void releaseAllWindows()
{
    toolkit::releaseAllWindows();
}

void ToolkitTest::SetUp()
{
    WindowTestBase::SetUp();
    toolkit::setMisuseReporter([this](const std::string& message) { misuses.push_back(message); });
}

void ToolkitTest::TearDown()
{
    WindowTestBase::TearDown();
    toolkit::setMisuseReporter({});
}

void ToolkitTest::table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    testsupport::writeFile(folder / (name + ".dbf"), storetest::makeDbf(cols, rows));
}

void ToolkitTest::open(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    table(name, cols, rows);
    ASSERT_TRUE(ws.DBUSEAREA(true, name, name));
}

}  // namespace toolkittest
