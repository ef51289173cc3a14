#include "fixture.h"

#include <QCoreApplication>
#include <QWidget>
#include <fstream>
#include <random>

#include "toolkit/entries.h"
#include "toolkit/window_widget.h"

namespace toolkittest {
namespace {

void put16(std::string& s, std::size_t at, unsigned v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::size_t at, unsigned long v)
{
    for (std::size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string dbfBytes(const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    int recordLength = 1;
    for (const Col& c : cols) recordLength += c.width;
    const std::size_t headerLength = 32 + 32 * cols.size() + 1;
    std::string out(headerLength, '\0');
    out[0] = 0x03;
    out[1] = 120;
    out[2] = 1;
    out[3] = 1;
    put32(out, 4, rows.size());
    put16(out, 8, static_cast<unsigned>(headerLength));
    put16(out, 10, static_cast<unsigned>(recordLength));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        for (std::size_t k = 0; k < cols[i].name.size() && k < 10; ++k) out[at + k] = cols[i].name[k];
        out[at + 11] = cols[i].type;
        out[at + 16] = static_cast<char>(cols[i].width);
        out[at + 17] = static_cast<char>(cols[i].decimals);
    }
    out[headerLength - 1] = 0x0D;
    for (const Row& row : rows) {
        out += row.deleted ? '*' : ' ';
        for (std::size_t i = 0; i < cols.size(); ++i) {
            std::string v = i < row.values.size() ? row.values[i] : std::string();
            const auto width = static_cast<std::size_t>(cols[i].width);
            if (v.size() > width) v.resize(width);
            const std::string pad(width - v.size(), ' ');
            out += cols[i].type == 'N' ? pad + v : v + pad;
        }
    }
    out += '\x1A';
    return out;
}

}  // namespace

void releaseAllWindows()
{
    auto all = toolkit::detail::windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) toolkit::Window(*it).Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ToolkitTest::SetUp()
{
    previousFolder_ = std::filesystem::current_path();
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("tarvelis-toolkit-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    previousHandler_ = store::installFailureHandler([this](const store::Error& e) {
        failures.push_back(e);
        return store::Reply{};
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
    store::installFailureHandler(previousHandler_);
    std::filesystem::current_path(previousFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ToolkitTest::table(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    std::ofstream out(folder / (name + ".dbf"), std::ios::binary);
    const std::string bytes = dbfBytes(cols, rows);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ToolkitTest::open(const std::string& name, const std::vector<Col>& cols, const std::vector<Row>& rows)
{
    table(name, cols, rows);
    ASSERT_TRUE(ws.DBUSEAREA(true, name, name));
}

QWidget* ToolkitTest::widget(const toolkit::Control& control)
{
    return control.entry()->widget;
}

QWidget* ToolkitTest::widget(const toolkit::Window& window)
{
    return toolkit::detail::findWindow(window.name())->widget.data();
}

}  // namespace toolkittest
