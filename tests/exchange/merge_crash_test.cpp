// A merge ended at each step of its apply leaves, once the working folder is
// settled, either the register as it was or the merged one: teachers,
// subjects and network all old or all new, and nothing of the step beside them.
#include "merge_fixture.h"

#include "child_process.h"
#include "file_bytes.h"
#include "temp_folder.h"

#include "exchange/merge_apply.h"
#include "exchange/merge_plan.h"
#include "exchange/merge_read.h"
#include "store/file.h"
#include "store/replace_together.h"

#include <gtest/gtest.h>

#include <tuple>

namespace fs = std::filesystem;
using namespace mergetest;
using namespace exchange::merge;

namespace {

using Register = std::tuple<std::vector<Teacher>, std::vector<Subject>, std::vector<long>>;

Register registerIn(const fs::path& work)
{
    std::vector<long> network = readNetwork(work);
    std::sort(network.begin(), network.end());
    return {readTeachers(work), readSubjects(work), network};
}

void writeRegister(const fs::path& work)
{
    writeTables(work, {{2304, "1111111111111", "POPESCU ANA"}, {2414, "2222222222222", "IONESCU DAN"}},
                {{2304, "1111111111111", "MATEMATICA"}, {2414, "2222222222222", "FIZICA"}});
    writeSchools(work, {{2304, "COLEGIUL"}, {2414, "SCOALA"}}, {{2304, "COLEGIUL"}, {2414, "SCOALA"}, {2524, "GRADINITA"}});
}

int runWorker(const std::vector<std::string>& args)
{
    storetest::ChildProcess worker;
    if (!worker.start(MERGE_CRASH_WORKER, args))
        return -1;
    char buffer[256];
    while (worker.read(buffer, sizeof buffer) > 0) {
    }
    worker.waitKilled();
    return 0;
}

TEST(MergeCrash, EndedAtAnyStepTheRegisterIsWholeOldOrWholeMerged)
{
    // Three tables are replaced (the network gains 2524): steps 1 to 5.
    for (int step = 0; step <= 6; ++step) {
        testsupport::TempFolder root("merge-crash");
        const fs::path work = root / "lucru";
        writeRegister(work);
        const Register before = registerIn(work);
        writeTables(root / "s2304", {{2304, "3333333333333", "STAN ION"}}, {{2304, "3333333333333", "CHIMIE"}});
        writeTables(root / "s2524", {{2524, "4444444444444", "ENE RADU"}}, {});
        const Register merged = {
            {{2304, "3333333333333", "STAN ION"}, {2414, "2222222222222", "IONESCU DAN"},
             {2524, "4444444444444", "ENE RADU"}},
            {{2304, "3333333333333", "CHIMIE"}, {2414, "2222222222222", "FIZICA"}},
            {2304, 2414, 2524}};

        ASSERT_EQ(runWorker({work.string(), std::to_string(step), (root / "s2304").string(),
                             (root / "s2524").string()}),
                  0);
        int osCode = 0;
        const store::Settled settled = store::settleReplacement(work, osCode);
        ASSERT_NE(settled, store::Settled::Failed) << "step " << step << ", error " << osCode;
        // Before the journal the merge had not happened; from it on, it has.
        EXPECT_EQ(registerIn(work), step == 0 ? before : merged) << "step " << step;
        EXPECT_EQ(settled == store::Settled::Finished, step >= 1 && step <= 4) << "step " << step;
        for (const auto& entry : fs::directory_iterator(work))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "step " << step << ": " << entry.path();
    }
}

// A rename the disk refuses (full, denied) fails the apply with its reason:
// refused before the journal stood, the register stays as it was; after,
// the next settle of the folder finishes the merge.
TEST(MergeCrash, ARenameRefusedAtAnyPointFailsTheApplyAndLeavesTheRegisterWhole)
{
    // The journal's rename, then the three tables'.
    for (int refused = 1; refused <= 4; ++refused) {
        testsupport::TempFolder root("merge-refused");
        const fs::path work = root / "lucru";
        writeRegister(work);
        const Register before = registerIn(work);
        writeTables(root / "s2304", {{2304, "3333333333333", "STAN ION"}}, {{2304, "3333333333333", "CHIMIE"}});
        writeTables(root / "s2524", {{2524, "4444444444444", "ENE RADU"}}, {});

        RegisterLayout layout;
        RegisterView view;
        std::string reason;
        ASSERT_TRUE(readLayout(work, layout, reason)) << reason;
        const std::vector<FileSet> sets = readFileSets({root / "s2304", root / "s2524"}, work, layout);
        ASSERT_TRUE(readRegister(work, sets, view, reason)) << reason;
        const Plan plan = makePlan(view, sets, defaultChoices(view, sets));
        const Register merged = {
            {{2304, "3333333333333", "STAN ION"}, {2414, "2222222222222", "IONESCU DAN"},
             {2524, "4444444444444", "ENE RADU"}},
            {{2304, "3333333333333", "CHIMIE"}, {2414, "2222222222222", "FIZICA"}},
            {2304, 2414, 2524}};

        int renames = 0;
        store::fs::watchSteps(
            [&](store::fs::Step kind) { return kind != store::fs::Step::Rename || ++renames != refused; });
        const bool applied = applyMerge(work, view, sets, plan, reason);
        store::fs::watchSteps({});
        EXPECT_FALSE(applied) << "rename " << refused;
        EXPECT_NE(reason.find("eroarea 112"), std::string::npos) << reason;

        int osCode = 0;
        ASSERT_NE(store::settleReplacement(work, osCode), store::Settled::Failed) << "rename " << refused;
        EXPECT_EQ(registerIn(work), refused == 1 ? before : merged) << "rename " << refused;
        for (const auto& entry : fs::directory_iterator(work))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "rename " << refused << ": " << entry.path();
    }
}

TEST(MergeCrash, AJournalThatIsNotWholeIsDroppedAndTheTablesStay)
{
    testsupport::TempFolder root("merge-journal");
    const fs::path work = root / "lucru";
    writeRegister(work);
    const Register before = registerIn(work);
    testsupport::writeFile(work / ".cadre.dbf.999999999.0.nou", testsupport::readFile(work / "discipline.dbf"));
    for (const std::string journal : {"TARVELIS INLOCUIRE\n.cadre.dbf.999999999.0.nou|cadre.dbf\n",
                                      "TARVELIS INLOCUIRE\n../x|cadre.dbf\nGATA\n", "altceva\n"}) {
        testsupport::writeFile(work / store::kReplaceJournalName, journal);
        int osCode = 0;
        EXPECT_EQ(store::settleReplacement(work, osCode), store::Settled::Nothing) << journal;
        EXPECT_FALSE(fs::exists(work / store::kReplaceJournalName)) << journal;
        EXPECT_EQ(registerIn(work), before) << journal;
    }
    // The new table an ended process left without a journal is gone too.
    EXPECT_FALSE(fs::exists(work / ".cadre.dbf.999999999.0.nou"));
}

}  // namespace
