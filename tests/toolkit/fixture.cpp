#include "fixture.h"

#include <QCoreApplication>
#include <QWidget>
#include <fstream>
#include <random>

#include "toolkit/widgets.h"

namespace toolkittest {

void releaseAllWindows()
{
    toolkit::releaseAllWindows();
}

void ToolkitTest::SetUp()
{
    previousFolder_ = std::filesystem::current_path();
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("tarvelis-toolkit-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    previousHandler_ = runtime::installFailureHandler([this](const runtime::Error& e) {
        failures.push_back(e);
        return runtime::Reply{};
    });
    toolkit::setMisuseReporter([this](const std::string& message) { misuses.push_back(message); });
    previousPrompter_ = toolkit::installPrompter(prompter);
    toolkit::SetWorkspace(&ws);
    ws.SET(store::setting::DELETED, true);
    toolkit::SetBrowseSync(true);
    toolkit::SetEnterNavigation(false);
    toolkit::SetCloseAllowed(true);
}

void ToolkitTest::TearDown()
{
    releaseAllWindows();
    ws.DBCLOSEALL();
    toolkit::SetWorkspace(nullptr);
    toolkit::installPrompter(previousPrompter_);
    toolkit::setMisuseReporter({});
    runtime::installFailureHandler(previousHandler_);
    std::filesystem::current_path(previousFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ToolkitTest::table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    std::ofstream out(folder / (name + ".dbf"), std::ios::binary);
    const std::string bytes = storetest::makeDbf(cols, rows);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ToolkitTest::open(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    table(name, cols, rows);
    ASSERT_TRUE(ws.DBUSEAREA(true, name, name));
}

QWidget* ToolkitTest::widget(const toolkit::Control& control)
{
    return toolkit::widgetOf(control);
}

QWidget* ToolkitTest::widget(const toolkit::Window& window)
{
    return toolkit::widgetOf(window);
}

}  // namespace toolkittest
