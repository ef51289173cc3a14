// Ending by the system: the program, with the staff window adding a teacher,
// gets SIGTERM or SIGHUP and ends as if its main window had been closed. The
// tables are read afterwards: the unsaved record is gone and every header
// agrees with its file.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/workspace.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Read {
    long lastRec = 0;
    long live = 0;
    long blankLive = 0;
    bool unsavedName = false;
};

Read readCadre(const fs::path& folder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    Read result;
    {
        store::Workspace ws;
        EXPECT_TRUE(ws.DBUSEAREA(true, "cadre"));
        result.lastRec = ws.LASTREC();
        for (long recno = 1; recno <= result.lastRec; ++recno) {
            ws.DBGOTO(recno);
            if (ws.DELETED()) continue;
            ++result.live;
            const std::string name = runtime::textOf(ws.FIELDGET("NUME"));
            if (name.find_first_not_of(' ') == std::string::npos) ++result.blankLive;
            if (name.rfind("NUME NESALVAT", 0) == 0) result.unsavedName = true;
        }
        ws.DBCLOSEALL();
    }
    fs::current_path(previous);
    return result;
}

// Header count and file size agree: header, records, end-of-file byte.
void expectWholeTable(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 32u);
    auto u = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned long count = u(4) | (u(5) << 8) | (u(6) << 16) | (static_cast<unsigned long>(u(7)) << 24);
    const unsigned long header = u(8) | (u(9) << 8);
    const unsigned long record = u(10) | (u(11) << 8);
    EXPECT_EQ(bytes.size(), header + count * record + 1) << file;
}

class SystemEnd : public ::testing::TestWithParam<std::pair<int, const char*>> {
protected:
    void SetUp() override
    {
        QProcess make;
        make.start(MAKE_WORKDIR_PROGRAM, {"--data", TARVELIS_DATA_DIR, "--out", QString::fromStdString(folder.string()),
                                          "--demo", "--supplied", TARVELIS_SUPPLIED_DIR});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    }
    testsupport::TempFolder temp{"end"};
    const fs::path folder = temp / "work";  // made by the supplied-folder builder
};

TEST_P(SystemEnd, UnsavedRecordIsDroppedAndEveryTableClosed)
{
    const auto [signal, mode] = GetParam();
    const Read before = readCadre(folder);

    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder.string()));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(SYSTEM_END_PROGRAM, QStringList{mode});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray out;
    for (int waited = 0; waited < 300 && !out.contains("ready") && program.state() == QProcess::Running; ++waited) {
        program.waitForReadyRead(200);
        out += program.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("ready")) << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const Read after = readCadre(folder);
    EXPECT_EQ(after.blankLive, 0);
    EXPECT_FALSE(after.unsavedName);
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.lastRec, before.lastRec);  // the record dropped and packed away
    for (const char* table : {"cadre.dbf", "discipline.dbf"}) expectWholeTable(folder / table);
    EXPECT_FALSE(fs::exists(folder / "ErrorLog.Htm"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SystemEnd,
                         ::testing::Values(std::pair<int, const char*>{SIGTERM, "form"},
                                           std::pair<int, const char*>{SIGHUP, "form"},
                                           std::pair<int, const char*>{SIGTERM, "box"},
                                           std::pair<int, const char*>{SIGTERM, "subjects"},
                                           std::pair<int, const char*>{SIGHUP, "subjects"},
                                           std::pair<int, const char*>{SIGTERM, "sheet"}));

}  // namespace
