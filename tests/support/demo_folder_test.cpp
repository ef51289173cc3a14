/*
 * Prepares each end-to-end window test. After the base setup it builds a demo working folder from
 * the data and supplied folders on a fixed date, points temporary files at a folder inside it and
 * sets a day-first date format.
 */
#include "demo_folder_test.h"

#include <filesystem>

#include "report/extreport.h"
#include "tools/workdir.h"

namespace windowtest {

void DemoFolderTest::SetUp()
{
    WindowTestBase::SetUp();
    tools::WorkdirOptions options;
    options.data = TARVELIS_DATA_DIR;
    options.out = folder;
    options.demo = true;
    options.supplied = std::filesystem::path(TARVELIS_SUPPLIED_DIR);
    options.date = runtime::Date{2026, 9, 1};
    tools::buildWorkdir(options);
    // The preview's page files go to the test's own folder.
    std::filesystem::create_directories(folder / "tmp");
    tempFolder_.emplace(folder / "tmp");
    ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
}

void DemoFolderTest::TearDown()
{
    // Undone before the base teardown, the reverse order of SetUp.
    tempFolder_.reset();
    WindowTestBase::TearDown();
}

runtime::PrintReport DemoFolderTest::printer()
{
    // The callable captures this, so it must not be called after the fixture is gone.
    return [this](const std::string& name) {
        report::ReportServices services{ws, state, surface};
        report::EXTREPORT(name, services);
    };
}

}  // namespace windowtest
