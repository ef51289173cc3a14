// A process killed while it appends, assigns, packs or empties leaves a table
// that opens and holds what was written before the interrupted operation.
#include "support.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace store;
using namespace storetest;

#ifndef _WIN32
namespace {
const std::vector<Col> kCols = {{"N", 'N', 8}, {"TEXT", 'C', 40}};

class Crash : public StoreTest {
protected:
    // Runs the worker on t.dbf and kills it after `ms` milliseconds.
    void runAndKill(const char* mode, int ms)
    {
        const std::string start = std::string(STORE_CRASH_WORKER) + " " + mode +
                                  " t.dbf >/dev/null 2>&1 & echo $! > pid";
        ASSERT_EQ(std::system(start.c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ASSERT_EQ(std::system("kill -9 $(cat pid) 2>/dev/null; true"), 0);
        ASSERT_TRUE(waitUntilFree("t.dbf"));
    }

    // Every record the table holds is whole: N is its first number and TEXT its letters.
    void expectWholeRecords(long firstN)
    {
        ASSERT_TRUE(ws.DBUSEAREA(true, "t")) << (failures.empty() ? "" : failures[0].fileName);
        const std::size_t size = readFile("t.dbf").size();
        ASSERT_GE(size, 97u);
        EXPECT_EQ(static_cast<std::size_t>(ws.LASTREC()), (size - 97) / 49);
        for (ws.DBGOTO(1); !ws.EOF_(); ws.DBSKIP()) {
            const auto n = static_cast<long>(numberOf(ws.FIELDGET("N")));
            EXPECT_EQ(n, firstN + ws.RECNO() - 1);
            EXPECT_EQ(ws.FIELDGET("TEXT"), Value(std::string(40, static_cast<char>('a' + n % 26))));
        }
        EXPECT_TRUE(failures.empty());
        ws.DBCLOSEALL();
    }

    void numbered(long count)
    {
        std::vector<Row> rows;
        for (long i = 1; i <= count; ++i)
            rows.push_back(Row{{std::to_string(i), std::string(40, static_cast<char>('a' + i % 26))}});
        table("t", kCols, rows);
    }
};
}  // namespace

TEST_F(Crash, AKilledAppendKeepsEveryWrittenRecord)
{
    numbered(3);
    for (int ms : {30, 70, 110}) {
        runAndKill("append", ms);
        expectWholeRecords(1);
    }
}

TEST_F(Crash, AKilledAssignLeavesEveryRecordWhole)
{
    numbered(500);
    runAndKill("assign", 80);
    expectWholeRecords(1);
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    EXPECT_EQ(ws.LASTREC(), 500);
}

TEST_F(Crash, AKilledPackLeavesTheTableAsBeforeOrAsAfter)
{
    numbered(20000);
    for (int ms : {60, 150}) {
        runAndKill("pack", ms);
        ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
        ws.SET(setting::DELETED, false);
        ws.DBGOTO(1);
        const long first = static_cast<long>(numberOf(ws.FIELDGET("N")));
        // The first record may carry the deletion mark of a pack that never ran.
        for (ws.DBGOTO(2); !ws.EOF_(); ws.DBSKIP())
            ASSERT_FALSE(ws.DELETED());
        EXPECT_EQ(first + ws.LASTREC() - 1, 20000);
        ws.DBCLOSEALL();
        expectWholeRecords(first);
    }
}

TEST_F(Crash, AKilledZapLeavesAReadableTable)
{
    numbered(0);
    for (int ms : {40, 90, 130}) {
        runAndKill("zap", ms);
        expectWholeRecords(1);
    }
}
#endif
