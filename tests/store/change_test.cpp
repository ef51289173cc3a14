// A change over two tables (Workspace::Change) is one step. A process ended
// before any write, cut, sync, rename or removal of the change, or a failure
// of any one of them, leaves both tables, once opened again, exactly as before
// the change or exactly as after it, as an independent reader sees them; and
// after it was reported done, as after it. No journal outlives the next open.
#include "support.h"

#include "change_register.h"
#include "child_process.h"
#include "store/change_journal.h"
#include "store/file.h"
#include "store/settle_folder.h"

#include <algorithm>
#include <string>

using namespace store;
using namespace storetest;

namespace {

constexpr long kMostSteps = 400;

class ChangeTest : public StoreTest {
protected:
    // A fresh folder with the register, made current.
    void freshRegister(const std::string& name)
    {
        std::filesystem::current_path(folder);
        std::filesystem::create_directory(name);
        std::filesystem::current_path(folder / name);
        writeRegister();
    }

    // The register after the change ran undisturbed, and before it.
    void expectedStates(const std::string& change)
    {
        freshRegister(change + "-undisturbed");
        before = registerBytes();
        {
            Workspace own;
            openRegister(own);
            ASSERT_TRUE(runChange(own, change));
        }
        after = registerBytes();
        ASSERT_NE(before, after);
        // The history is part of the step: it grew with the change.
        ASSERT_EQ(before.find("istoric.dbf: count 1 of 1"), before.find("istoric.dbf"));
        ASSERT_EQ(after.find("istoric.dbf: count 1 of 1"), std::string::npos);
    }

    // Opens both tables as the next run of the program would, then reads them.
    std::string reopened()
    {
        {
            Workspace next;
            openRegister(next);
        }
        return registerBytes();
    }

    static bool journalLeft()
    {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".change")
                return true;
        return false;
    }

    std::string before, after;
};

TEST_F(ChangeTest, ATeachersStoredTotalEqualsHisSubjectsBeforeAndAfterEachSubjectChange)
{
    // With the kill harness below (every step ends in one of the two states),
    // the total agrees with the subjects on the disk at any moment.
    for (const std::string& change : {"add", "edit", "drop"}) {
        SCOPED_TRACE(change);
        freshRegister(std::string(change) + "-total");
        auto [total, sum] = totalAndSum();
        EXPECT_EQ(total, sum);
        {
            Workspace own;
            openRegister(own);
            ASSERT_TRUE(runChange(own, change));
        }
        std::tie(total, sum) = totalAndSum();
        EXPECT_EQ(total, sum);
        EXPECT_NE(total, 40);
    }
}

TEST_F(ChangeTest, AProcessEndedAtAnyStepLeavesTheWholeChangeOrNoneOfIt)
{
    for (const std::string& change : kChanges) {
        expectedStates(change);
        bool ranToEnd = false;
        for (long step = 1; step <= kMostSteps && !ranToEnd; ++step) {
            SCOPED_TRACE(change + " ended before step " + std::to_string(step));
            freshRegister(change + "-" + std::to_string(step));
            ChildProcess worker;
            ASSERT_TRUE(worker.start(STORE_CHANGE_WORKER,
                                     {std::filesystem::current_path().string(), change, std::to_string(step)}));
            std::string out;
            char buffer[256];
            for (long n; (n = worker.read(buffer, sizeof buffer)) > 0;)
                out.append(buffer, static_cast<std::size_t>(n));
            worker.waitKilled();
            ranToEnd = out.find("ended") != std::string::npos;
            // The program settles its folder when it starts; any open settles its table.
            if (step % 2 == 0)
                change_journal::settleFolder(".");
            const std::string left = step % 2 == 0 ? registerBytes() : reopened();
            if (out.find("committed") != std::string::npos)
                EXPECT_EQ(left, after);
            else
                EXPECT_TRUE(left == before || left == after) << left;
            EXPECT_FALSE(journalLeft());
            if (::testing::Test::HasFailure())
                return;
        }
        EXPECT_TRUE(ranToEnd) << change << " takes more than " << kMostSteps << " steps";
    }
}

TEST_F(ChangeTest, AFailedStepLeavesEveryRecordAsBeforeAndSaysSo)
{
    for (const std::string& change : kChanges) {
        expectedStates(change);
        bool failedOne = true, failedRemoval = false;
        for (long step = 1; failedOne && step <= kMostSteps; ++step) {
            SCOPED_TRACE(change + " failing step " + std::to_string(step));
            freshRegister(change + "-failing-" + std::to_string(step));
            failures.clear();
            bool done = false;
            {
                Workspace own;
                openRegister(own);
                long steps = 0;
                failedOne = false;
                fs::watchSteps([&](fs::Step kind) {
                    const bool fail = ++steps == step;
                    failedOne = failedOne || fail;
                    failedRemoval = fail && kind == fs::Step::Remove;
                    return !fail;
                });
                done = runChange(own, change);
                fs::watchSteps({});
                // What the process goes on to see in its areas agrees.
                own.DBSELECTAREA("teachers");
                own.DBGOTO(2);
                const bool moved = own.FIELDGET("CNP") == Value(std::string("1999999999999"));
                const bool added = own.FIELDGET("TOTALORE") == Value(45.0);
                EXPECT_EQ(moved, done && change == "move");
                EXPECT_EQ(own.DELETED(), done && change == "delete");
                EXPECT_EQ(added, done && change == "add");
                own.DBSELECTAREA("subjects");
                EXPECT_EQ(own.LASTREC(), done && change == "add" ? 25 : 24);
            }
            EXPECT_EQ(done, failures.empty());
            const std::string left = reopened();
            EXPECT_EQ(left, done ? after : before);
            // A journal whose removal failed holds nothing left to undo; the
            // next process removes it.
            if (!failedRemoval) {
                EXPECT_FALSE(journalLeft());
            }
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// What the program does when it starts: every leftover of an ended process
// goes, for tables it will not open as well as for those it will.
TEST_F(ChangeTest, SettlingAFolderLeavesNoLeftoverOfAnEndedProcess)
{
    writeRegister();
    const std::string before = registerBytes();
    const std::string spentRecord(1, '\0');
    writeFile(".subjects.dbf.999999999.1.record", spentRecord);
    writeFile(".teachers.dbf.999999999.2.tmp", "an interrupted pack");
    std::string spentChange = "Tarvelis change";
    spentChange += std::string(24 - spentChange.size(), '\0');
    spentChange[16] = 1;
    writeFile(".tarvelis.999999999.3.change", spentChange);
    const std::string mine = ".teachers.dbf." + std::to_string(fs::currentProcessId()) + ".4.record";
    writeFile(mine, spentRecord);
    // A dated copy cut short before its rename.
    std::filesystem::create_directory("Copii");
    writeFile("Copii/teachers-2026-03-01-0915.dbf", "a whole copy");
    writeFile("Copii/.teachers-2026-03-09-1000.dbf.999999999.5.tmp", "the start of a copy");
    const std::string mineInCopies = ".teachers-2026-03-09-1000.dbf." + std::to_string(fs::currentProcessId()) + ".6.tmp";
    writeFile("Copii/" + mineInCopies, "a copy being written");

    settleFolder(".");
    const auto names = [](const std::filesystem::path& folder) {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        return left;
    };
    // A running process keeps its own.
    EXPECT_EQ(names("."), (std::vector<std::string>{mine, "Copii", "istoric.dbf", "subjects.dbf", "teachers.dbf"}));
    EXPECT_EQ(names("Copii"), (std::vector<std::string>{mineInCopies, "teachers-2026-03-01-0915.dbf"}));
    EXPECT_EQ(registerBytes(), before);
}

// A working folder whose paths pass the 260 characters that Windows programs
// were once held to: every change, and a pack with its dated copy, works
// there as anywhere (the names of its files are longer still).
TEST_F(ChangeTest, EveryChangeWorksInAFolderDeeperThanTheOldWindowsPathLimit)
{
    std::filesystem::path deep = std::filesystem::absolute(folder);
    while (deep.native().size() < 280) deep /= "Dosarul de lucru al scolii gimnaziale";
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    writeRegister();
    for (const std::string& change : kChanges) {
        SCOPED_TRACE(change);
        const std::string unchanged = registerBytes();
        {
            Workspace own;
            openRegister(own);
            EXPECT_TRUE(runChange(own, change));
        }
        EXPECT_NE(registerBytes(), unchanged);
    }

    Workspace ws;
    ws.setDatedCopies(true);
    ASSERT_TRUE(ws.DBUSEAREA(true, "subjects", std::nullopt, false));
    ws.DBGOTOP();
    ws.DBDELETE();
    const std::string before = registerBytes();
    ws.DBPACK();
    ws.DBCLOSEAREA();
    EXPECT_NE(registerBytes(), before);
    EXPECT_FALSE(journalLeft());
    EXPECT_TRUE(std::filesystem::exists(deep / "Copii"));
}

}  // namespace
