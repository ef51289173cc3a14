// Ending by the system: the program, with the staff window adding a teacher or
// another window, box or preview open, gets SIGTERM or SIGHUP and ends as if its
// main window had been closed. The tables are read afterwards: the unsaved
// record is gone, every header agrees with its file and the working folder's
// lock file is gone. The same holds when the program ends itself with a list's
// preview open, and when it ends on the fatal path.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "store/workspace.h"

#ifndef SIGHUP
#define SIGHUP 1  // POSIX's number: Windows has no such signal
#endif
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

// One way the program is ended: a signal sent once it is ready (0: it ends
// itself), the scripted mode of the program, and the exit code it must give.
struct Case {
    int signal;
    const char* mode;
    int exitCode = 0;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.mode << "/" << c.signal; }

class SystemEnd : public ::testing::TestWithParam<Case> {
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
    const Case c = GetParam();
#ifdef _WIN32
    if (c.signal != 0)
        GTEST_SKIP() << "SIGTERM and SIGHUP are POSIX signals: Windows ends a program through the end of the "
                        "session, which Wine cannot send to one program";
#endif
    const Read before = readCadre(folder);

    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder.string()));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(SYSTEM_END_PROGRAM, QStringList{c.mode});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (c.signal != 0) {
        QByteArray out;
        for (int waited = 0; waited < 300 && !out.contains("ready") && program.state() == QProcess::Running;
             ++waited) {
            program.waitForReadyRead(200);
            out += program.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("ready")) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(fs::exists(folder / "Tarvelis.lck"));
#ifndef _WIN32
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
#endif
    }
    ASSERT_TRUE(program.waitForFinished(60000));
    const std::string errors = program.readAllStandardError().toStdString();
    // A crash or a heap fault found by the allocator at exit ends it by a signal.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(program.exitCode(), c.exitCode) << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;

    const Read after = readCadre(folder);
    EXPECT_EQ(after.blankLive, 0);
    EXPECT_FALSE(after.unsavedName);
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.lastRec, before.lastRec);  // the record dropped and packed away
    for (const char* table : {"cadre.dbf", "discipline.dbf"}) expectWholeTable(folder / table);
    // Only the fatal end writes the error log; every end lets go of the folder.
    EXPECT_EQ(fs::exists(folder / "ErrorLog.Htm"), c.exitCode != 0);
    EXPECT_FALSE(fs::exists(folder / "Tarvelis.lck"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SystemEnd,
                         ::testing::Values(Case{SIGTERM, "form"}, Case{SIGHUP, "form"}, Case{SIGTERM, "box"},
                                           Case{SIGTERM, "subjects"}, Case{SIGHUP, "subjects"},
                                           Case{SIGTERM, "sheet"}, Case{SIGTERM, "list"}, Case{SIGHUP, "list"},
                                           Case{SIGTERM, "network"}, Case{SIGHUP, "viewer"},
                                           Case{SIGTERM, "fisier"}));

// The program ended by its own means with a list's preview open, and by the
// fatal path from inside the staff window.
INSTANTIATE_TEST_SUITE_P(ItsOwnEnd, SystemEnd,
                         ::testing::Values(Case{0, "list-exit"}, Case{0, "list-close"}, Case{0, "fatal", 1}));

}  // namespace
