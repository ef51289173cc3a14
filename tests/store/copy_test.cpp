// __COPYFILE: a byte copy in blocks, and its failures.
#include "support.h"
#include "store/file.h"
#include "store/replace_together.h"

#include <algorithm>

using namespace store;
using namespace storetest;

namespace {
class CopyFile : public StoreTest {};

std::string pattern(std::size_t size)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + i / 8192) & 0xFF);
    return s;
}
}  // namespace

TEST_F(CopyFile, CopiesEveryByteAndReplacesTheTarget)
{
    for (std::size_t size : {std::size_t{0}, std::size_t{8192}, std::size_t{20001}}) {
        writeFile("src.bin", pattern(size));
        writeFile("dst.bin", std::string(50000, 'x'));
        EXPECT_TRUE(COPYFILE("src.bin", "dst.bin")) << size;
        EXPECT_EQ(readFile("dst.bin"), pattern(size)) << size;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(CopyFile, ATableCopyCarriesItsDeletedRecords)
{
    table("cadre", {{"NUME", 'C', 5}}, {Row{{"A"}}, deletedRow({"B"})});
    EXPECT_TRUE(COPYFILE("cadre.dbf", "cadre.xls"));
    EXPECT_EQ(readFile("cadre.xls"), readFile("cadre.dbf"));
}

TEST_F(CopyFile, AMissingSourceIsOpenErrorAndRetryTriesAgain)
{
    int asked = 0;
    answer = [&](const Error&) { return Reply{++asked < 2 ? Answer::Retry : Answer::Default}; };
    EXPECT_FALSE(COPYFILE("missing.dbf", "dst.dbf"));
    ASSERT_EQ(failures.size(), 2u);
    expectFailure(failures[0], 21, "BASE", 2012, "Open error", true, true);
    EXPECT_EQ(failures[0].operation, "missing.dbf");
    EXPECT_EQ(failures[0].osCode, 2);
    EXPECT_FALSE(std::filesystem::exists("dst.dbf"));
}

TEST_F(CopyFile, ASourceHeldExclusivelyIsASharingViolation)
{
    table("cadre", {{"NUME", 'C', 5}}, {Row{{"A"}}});
    Workspace ws;
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    EXPECT_FALSE(COPYFILE("cadre.dbf", "copy.dbf"));
    ws.DBCLOSEALL();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, 21);
    EXPECT_EQ(failures[0].osCode, 32);
}

TEST_F(CopyFile, ATargetThatCannotBeCreatedIsCreateError)
{
    writeFile("src.bin", "abc");
    std::filesystem::create_directory("dst.bin");
    EXPECT_FALSE(COPYFILE("src.bin", "dst.bin"));
    ASSERT_EQ(failures.size(), 1u);
    expectFailure(failures[0], 20, "BASE", 2012, "Create error", true, true);
    EXPECT_EQ(failures[0].operation, "dst.bin");
    EXPECT_EQ(failures[0].osCode, 5);
}

TEST_F(CopyFile, CopyingAFileOntoItselfLeavesItWhole)
{
    writeFile("same.bin", pattern(100));
    EXPECT_FALSE(COPYFILE("same.bin", "same.bin"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, 20);
    EXPECT_EQ(failures[0].osCode, 32);
    EXPECT_EQ(readFile("same.bin"), pattern(100));
}

// A copy failing at any step leaves its target as it was and nothing beside
// it; of two, none is put in place before both are whole, and done, both are.
// (Only a failure of the last rename itself leaves the first one new.)
TEST_F(CopyFile, ACopyFailingAtAnyStepLeavesEveryTargetAsItWas)
{
    writeFile("a.bin", pattern(20001));
    writeFile("b.bin", pattern(9000));
    bool failedOne = true;
    for (long step = 1; failedOne; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " failing");
        ASSERT_LT(step, 100);
        writeFile("out/a.bin", "previous a");
        writeFile("out/b.bin", "previous b");
        long steps = 0;
        failedOne = false;
        fs::watchSteps([&](fs::Step) {
            const bool fail = ++steps == step;
            failedOne = failedOne || fail;
            return !fail;
        });
        const bool done = COPYFILES({{"a.bin", "out/a.bin"}, {"b.bin", "out/b.bin"}});
        fs::watchSteps({});
        // A step failing once the set's journal is on the disk is finished from
        // the journal: the copy is then done all the same.
        if (!failedOne)
            EXPECT_TRUE(done);
        EXPECT_EQ(readFile("out/a.bin"), done ? pattern(20001) : "previous a");
        EXPECT_EQ(readFile("out/b.bin"), done ? pattern(9000) : "previous b");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"), std::filesystem::directory_iterator()), 2);
        failures.clear();
    }
}

// A set cut short at any step (every step from there on failing, as when the
// process is ended there) leaves in its folder the previous files, the new
// ones, or for a moment fewer files, never a previous one beside a new one;
// the next settle of the folder finishes it and removes what was left beside.
TEST_F(CopyFile, ASetCutShortNeverLeavesAPreviousFileBesideANewOne)
{
    writeFile("a.bin", pattern(20001));
    writeFile("b.bin", pattern(9000));
    bool failedOne = true;
    for (long step = 1; failedOne; ++step) {
        SCOPED_TRACE("steps from " + std::to_string(step) + " failing");
        ASSERT_LT(step, 100);
        std::filesystem::remove_all("out");
        writeFile("out/a.bin", "previous a");
        writeFile("out/b.bin", "previous b");
        // What an ended copy of the program left there before.
        writeFile("out/.a.bin.999999999.0.tmp", "a staged copy");
        writeFile("out/..tabele.inlocuire.999999999.2.tmp", "a journal not yet in place");
        long steps = 0;
        failedOne = false;
        fs::watchSteps([&](fs::Step) {
            const bool fail = ++steps >= step;
            failedOne = failedOne || fail;
            return !fail;
        });
        COPYFILES({{"a.bin", "out/a.bin"}, {"b.bin", "out/b.bin"}});
        fs::watchSteps({});
        const auto state = [](const char* file, const std::string& previous, const std::string& now) {
            if (!std::filesystem::exists(file)) return 'x';
            const std::string bytes = readFile(file);
            return bytes == previous ? 'p' : bytes == now ? 'n' : '?';
        };
        const std::string pair = {state("out/a.bin", "previous a", pattern(20001)),
                                  state("out/b.bin", "previous b", pattern(9000))};
        EXPECT_TRUE(pair == "pp" || pair == "nn" || pair.find('x') != std::string::npos) << pair;
        EXPECT_EQ(pair.find('?'), std::string::npos) << pair;
        int osCode = 0;
        ASSERT_NE(settleReplacement("out", osCode), Settled::Failed);
        const std::string settled = {state("out/a.bin", "previous a", pattern(20001)),
                                     state("out/b.bin", "previous b", pattern(9000))};
        EXPECT_TRUE(settled == "pp" || settled == "nn") << settled;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator("out"))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"a.bin", "b.bin"}));
        failures.clear();
    }
}
