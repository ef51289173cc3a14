#include "demo_folder_test.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <filesystem>

#include "report/extreport.h"
#include "tools/workdir.h"

namespace windowtest {

namespace {

// Where the system's temporary folder is named.
#ifdef _WIN32
constexpr const char* kTempVariable = "TMP";
#else
constexpr const char* kTempVariable = "TMPDIR";
#endif

}  // namespace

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
    previousTmp_ = qEnvironmentVariableIsSet(kTempVariable)
                       ? std::optional<std::string>(qEnvironmentVariable(kTempVariable).toStdString())
                       : std::nullopt;
    qputenv(kTempVariable, QString::fromStdU16String((folder / "tmp").u16string()).toUtf8());
    ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
}

void DemoFolderTest::TearDown()
{
    if (previousTmp_)
        qputenv(kTempVariable, QByteArray::fromStdString(*previousTmp_));
    else
        qunsetenv(kTempVariable);
    WindowTestBase::TearDown();
}

runtime::PrintReport DemoFolderTest::printer()
{
    return [this](const std::string& name) {
        report::ReportServices services{ws, state, surface};
        report::EXTREPORT(name, services);
    };
}

}  // namespace windowtest
