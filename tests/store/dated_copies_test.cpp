// Dated copies: made before a replacement, named for the table and the
// minute, kept by the retention rule, and restored byte for byte.
#include "support.h"

#include "store/dated_copies.h"
#include "store/file.h"

using namespace store;
using namespace storetest;

namespace {

const std::vector<Col> kCols = {{"CNP", 'C', 13}, {"NUME", 'C', 20}};

class DatedCopies : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ws.SET(setting::DELETED, true);
        table("cadre", kCols, {Row{{"1", "ION"}}, deletedRow({"2", "STERS"}), Row{{"3", "ANA"}}});
        before_ = readFile("cadre.dbf");
    }

    void at(int year, int month, int day, int hour = 10, int minute = 0)
    {
        Clock::set(Moment{Date{year, month, day}, TimeOfDay{hour, minute, 0}});
    }

    std::vector<std::string> names(const std::string& table = {})
    {
        std::vector<std::string> out;
        for (const DatedCopy& c : listDatedCopies(folder, table))
            out.push_back(c.path.filename().string());
        return out;
    }

    std::string before_;
};

}  // namespace

TEST_F(DatedCopies, APackKeepsTheTableAsItStoodNamedForTheMinute)
{
    ws.setDatedCopies(true);
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    ws.DBPACK();
    ws.DBPACK();  // nothing left to remove: no second copy
    ws.DBCLOSEALL();
    EXPECT_EQ(names(), std::vector<std::string>{"cadre-2026-03-09-1000.dbf"});
    EXPECT_EQ(readFile("Copii/cadre-2026-03-09-1000.dbf"), before_);
    EXPECT_EQ(liveRecordsOf(folder / "Copii/cadre-2026-03-09-1000.dbf"), 2);
    EXPECT_EQ(storedCount(readFile("cadre.dbf")), 2);
    EXPECT_TRUE(failures.empty());
}

TEST_F(DatedCopies, CopiesOfOneMinuteAreNumberedAndListedNewestFirst)
{
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    EXPECT_TRUE(ws.keepDatedCopy());
    EXPECT_TRUE(ws.keepDatedCopy());
    at(2026, 3, 9, 10, 1);
    EXPECT_TRUE(ws.keepDatedCopy());
    ws.DBCLOSEALL();
    writeFile("Copii/retea-2026-03-09-1200.dbf", before_);
    writeFile("Copii/notes.txt", "not a copy");
    EXPECT_EQ(names("CADRE"), (std::vector<std::string>{"cadre-2026-03-09-1001.dbf", "cadre-2026-03-09-1000-2.dbf",
                                                        "cadre-2026-03-09-1000.dbf"}));
    EXPECT_EQ(names().front(), "retea-2026-03-09-1200.dbf");
    const DatedCopy second = listDatedCopies(folder, "cadre")[1];
    EXPECT_EQ(second.table, "cadre");
    EXPECT_EQ(second.sequence, 2);
    EXPECT_EQ(second.made.time.minute, 0);
}

TEST_F(DatedCopies, TheNewestTwentyAndAllYoungerThanThirtyDaysAreKept)
{
    // 25 copies a day apart ending today: all younger than 30 days stay. Then
    // 40 days later one more: the newest 20 stay, older ones go.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    for (int day = 1; day <= 25; ++day) {
        at(2026, 1, day);
        ASSERT_TRUE(ws.keepDatedCopy());
    }
    EXPECT_EQ(names().size(), 25u);
    at(2026, 3, 6);
    ASSERT_TRUE(ws.keepDatedCopy());
    ws.DBCLOSEALL();
    const std::vector<std::string> kept = names();
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "cadre-2026-03-06-1000.dbf");
    EXPECT_EQ(kept.back(), "cadre-2026-01-07-1000.dbf");
}

TEST_F(DatedCopies, RestoreBringsBackExactlyTheCopiedBytesAndKeepsTheReplacedTable)
{
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    ASSERT_TRUE(ws.keepDatedCopy());
    ws.DBPACK();
    ws.DBCLOSEALL();
    const std::string packed = readFile("cadre.dbf");
    ASSERT_NE(packed, before_);
    at(2026, 3, 9, 11, 0);
    std::string refusal;
    ASSERT_TRUE(restoreDatedCopy(folder / "Copii/cadre-2026-03-09-1000.dbf", folder / "cadre.dbf", refusal))
        << refusal;
    EXPECT_EQ(readFile("cadre.dbf"), before_);
    EXPECT_EQ(readFile("Copii/cadre-2026-03-09-1100.dbf"), packed);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// A process killed between an appended record and its count leaves a header
// one behind, perhaps with the start of a record after the last; the copy of
// such a table is the table as the next close mends it, and restores.
TEST_F(DatedCopies, ACopyOfATableWhoseCountLagsIsWholeAndRestores)
{
    const std::vector<Row> rows = {Row{{"1", "ION"}}, Row{{"2", "ANA"}}, Row{{"3", "DAN"}}};
    const std::string mended = makeDbf(kCols, rows);
    std::string lagging = makeDbf(kCols, rows, {.storedCount = 2, .endOfFileByte = false});
    for (const std::string& tail : {std::string(), std::string("\x1A"), std::string(" 4          ")}) {
        SCOPED_TRACE("after the records: " + std::to_string(tail.size()) + " bytes");
        std::filesystem::remove_all("Copii");
        writeFile("cadre.dbf", lagging + tail);
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
        ASSERT_TRUE(ws.keepDatedCopy());
        ws.DBCLOSEALL();
        const std::filesystem::path copy = folder / "Copii/cadre-2026-03-09-1000.dbf";
        EXPECT_EQ(storedCount(readFile(copy.string())), 3);
        EXPECT_EQ(readFile(copy.string()).size(), mended.size());
        EXPECT_EQ(liveRecordsOf(copy), 3);
        at(2026, 3, 9, 10, 5);
        std::string refusal;
        EXPECT_TRUE(restoreDatedCopy(copy, folder / "cadre.dbf", refusal)) << refusal;
        at(2026, 3, 9);
    }
    EXPECT_TRUE(failures.empty());
}

// What a copy puts on the disk reaches it before the table it keeps may be
// replaced: the copy's bytes, then its name in Copii/, then that folder (and
// the working folder's entry of a new Copii/).
TEST_F(DatedCopies, ACopyIsSyncedUnderItsNameBeforeItIsUsed)
{
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    for (const bool newFolder : {true, false}) {
        SCOPED_TRACE(newFolder ? "Copii/ made now" : "Copii/ there");
        std::vector<fs::Step> steps;
        fs::watchSteps([&](fs::Step step) {
            if (step != fs::Step::Write) steps.push_back(step);
            return true;
        });
        EXPECT_TRUE(ws.keepDatedCopy());
        fs::watchSteps({});
        // The rename's step commits its folder's entry before it is done.
        std::vector<fs::Step> expected = {fs::Step::Sync, fs::Step::Rename};
        if (newFolder) expected.insert(expected.begin(), fs::Step::Sync);
        EXPECT_EQ(steps, expected);
    }
    ws.DBCLOSEALL();
}

TEST_F(DatedCopies, ADamagedCopyOrOneOfAnotherTableIsRefused)
{
    std::filesystem::create_directory("Copii");
    writeFile("Copii/cadre-2026-03-01-1000.dbf", before_.substr(0, before_.size() - 10));
    writeFile("Copii/cadre-2026-03-02-1000.dbf", makeDbf({{"CNP", 'C', 13}}, {Row{{"1"}}}));
    std::string refusal;
    EXPECT_FALSE(restoreDatedCopy(folder / "Copii/cadre-2026-03-01-1000.dbf", folder / "cadre.dbf", refusal));
    EXPECT_NE(refusal.find("este deteriorat"), std::string::npos) << refusal;
    EXPECT_FALSE(restoreDatedCopy(folder / "Copii/cadre-2026-03-02-1000.dbf", folder / "cadre.dbf", refusal));
    EXPECT_NE(refusal.find("nu are structura"), std::string::npos) << refusal;
    EXPECT_EQ(readFile("cadre.dbf"), before_);
    EXPECT_EQ(liveRecordsOf(folder / "Copii/cadre-2026-03-01-1000.dbf"), -1);
    EXPECT_EQ(names().size(), 2u);
}

TEST_F(DatedCopies, AFullDiskWhileCopyingStopsThePackBeforeItStarts)
{
    ws.setDatedCopies(true);
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    fs::simulateFreeSpace(before_.size() / 2);
    ws.DBPACK();
    fs::simulateFreeSpace(std::nullopt);
    ws.DBCLOSEALL();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, gen::WRITE);
    EXPECT_EQ(failures[0].osCode, fs::DISK_FULL);
    failures.clear();
    EXPECT_EQ(readFile("cadre.dbf"), before_);
    EXPECT_TRUE(names().empty());
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Copii"))
        ADD_FAILURE() << "left behind: " << entry.path();
}
