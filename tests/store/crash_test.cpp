// A process killed at any moment while it appends, assigns, packs, empties,
// appends from another table or replaces its records by another's leaves a table that opens and holds every record
// written before the interrupted operation began; a pack or an empty leaves
// the table as it was before it or as it is after it. The header's count, read
// from the bytes as other programs read it, never counts a record the file
// lacks and lags behind the file only by the records of the one write a kill
// may have caught before its count; the next close puts it right. Packs and
// imports first keep a dated copy in Copii/, which is whole once it has its name.
#include "support.h"

#include "child_process.h"
#include "store/dated_copies.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>

using namespace store;
using namespace storetest;

namespace {
const std::vector<Col> kCols = {{"N", 'N', 8}, {"TEXT", 'C', 40}};
constexpr std::size_t kHeader = 97, kRecord = 49;
constexpr int kKills = 14;
// Records that an append from another table writes in one piece, at most.
constexpr long kGathered = 64 * 1024 / kRecord + 1;

std::string letters(long n) { return std::string(40, static_cast<char>('a' + n % 26)); }

std::vector<Row> numberedRows(long count)
{
    std::vector<Row> rows;
    for (long i = 1; i <= count; ++i)
        rows.push_back(Row{{std::to_string(i), letters(i)}});
    return rows;
}

// Starts the worker, waits until it has the table open, kills it after `delay`
// and returns how many operations it reported complete.
long runAndKill(const std::vector<std::string>& args, std::chrono::microseconds delay)
{
    ChildProcess worker;
    if (!worker.start(STORE_CRASH_WORKER, args))
        return -1;

    // The reports are drained all along so that the worker never waits on the pipe.
    std::string reported;
    std::mutex mutex;
    std::condition_variable readyChanged;
    bool ready = false, ended = false;
    std::thread reader([&] {
        char buffer[4096];
        for (long n; (n = worker.read(buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex);
            for (long i = 0; i < n; ++i)
                if (buffer[i] != '\r')  // Windows prints its line ends as CR LF
                    reported += buffer[i];
            if (!ready && reported.find("ready\n") != std::string::npos) {
                ready = true;
                readyChanged.notify_all();
            }
        }
        std::lock_guard lock(mutex);
        ended = true;
        readyChanged.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        readyChanged.wait(lock, [&] { return ready || ended; });
    }
    std::this_thread::sleep_for(delay);
    worker.kill();
    const bool killed = worker.waitKilled();
    reader.join();
    if (!ready || !killed)
        return -1;  // it stopped on its own: a failure inside it
    const std::size_t lastLine = reported.rfind('\n', reported.size() - 2);
    const std::string last = reported.substr(lastLine + 1, reported.size() - lastLine - 2);
    return last == "ready" ? 0 : std::stol(last);
}

class Crash : public StoreTest {
protected:
    // Kill delays from almost at once to a few tenths of a second, varied from run to run.
    std::vector<std::chrono::microseconds> delays(long longest = 300000)
    {
        std::mt19937 rng(std::random_device{}());
        std::vector<std::chrono::microseconds> out;
        for (int i = 0; i < kKills; ++i)
            out.emplace_back(std::uniform_int_distribution<long>(0, 1000)(rng) +
                             longest * i * i / ((kKills - 1) * (kKills - 1)));
        return out;
    }

    // The table opens and `each` sees every record (deleted ones too). A
    // table rewritten whole (`exact`) ends with its last record and the
    // end-of-file byte; an append killed inside its write may leave the start
    // of a record after the last one, which does not count.
    // `lag`: how many records one write of the operation appends, which a
    // kill between the write and its count leaves uncounted.
    void expectWholeTable(const std::function<void(long recno, long n, const std::string& text)>& each,
                          bool exact = true, long lag = 0)
    {
        const std::string bytes = readFile("t.dbf");
        ASSERT_GE(bytes.size(), kHeader + 1);
        if (exact) {
            ASSERT_EQ((bytes.size() - kHeader - 1) % kRecord, 0u) << "a record cut short";
            ASSERT_EQ(bytes.back(), '\x1A');
        }
        const long byLength = static_cast<long>((bytes.size() - kHeader) / kRecord);
        EXPECT_LE(storedCount(bytes), byLength) << "the header counts records the file lacks";
        EXPECT_GE(storedCount(bytes), byLength - lag) << "the header lags behind the records";
        if (storedCount(bytes) != byLength)
            ++lagging;
        ASSERT_TRUE(ws.DBUSEAREA(true, "t")) << (failures.empty() ? "" : failures[0].fileName);
        EXPECT_EQ(ws.LASTREC(), byLength);
        for (ws.DBGOTO(1); !ws.EOF_(); ws.DBSKIP())
            each(ws.RECNO(), static_cast<long>(numberOf(ws.FIELDGET("N"))), textOf(ws.FIELDGET("TEXT")));
        EXPECT_TRUE(failures.empty());
        ws.DBCLOSEALL();
        const std::string closed = readFile("t.dbf");
        EXPECT_EQ(storedCount(closed), static_cast<long>((closed.size() - kHeader) / kRecord))
            << "the header is not repaired by the next close";
    }

    // How many kills left a header behind its records.
    int lagging = 0;

    long lastRecord() { return static_cast<long>((readFile("t.dbf").size() - kHeader) / kRecord); }

    // On Windows a pack or an empty cut short by the kill is finished, or
    // undone, by the next open of the table (its journal), before anything
    // reads it; the raw checks look at the table after that open.
    // Every copy under its final name in Copii/ is a whole table.
    void expectWholeCopies()
    {
        for (const DatedCopy& copy : listDatedCopies(folder))
            EXPECT_GE(liveRecordsOf(copy.path), 0) << copy.path;
    }

    void settleJournal()
    {
#ifdef _WIN32
        ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
        ws.DBCLOSEALL();
#endif
    }
};
}  // namespace

TEST_F(Crash, AKilledAppendKeepsEveryWrittenRecord)
{
    table("t", kCols, numberedRows(3));
    for (auto delay : delays()) {
        const long before = lastRecord();
        const long done = runAndKill({"append", "t.dbf"}, delay);
        ASSERT_GE(done, 0) << "the worker stopped by itself";
        expectWholeTable(
            [](long recno, long n, const std::string& text) {
                EXPECT_EQ(n, recno);
                EXPECT_EQ(text, letters(recno));
            },
            false, 1);
        EXPECT_GE(lastRecord(), before + done) << "killed after " << delay.count() << " us";
    }
    RecordProperty("KillsBetweenARecordAndItsCount", lagging);
}

TEST_F(Crash, AKilledAssignLeavesEveryRecordWhole)
{
    table("t", kCols, numberedRows(500));
    for (auto delay : delays()) {
        ASSERT_GE(runAndKill({"assign", "t.dbf"}, delay), 0);
        expectWholeTable([](long recno, long n, const std::string& text) {
            EXPECT_EQ(n, recno);
            EXPECT_EQ(text, std::string(40, text[0])) << "record " << recno << " half written";
        });
        EXPECT_EQ(lastRecord(), 500);
    }
}

TEST_F(Crash, AKilledPackLeavesTheTableAsBeforeOrAsAfter)
{
    constexpr long kRecords = 20000;
    table("t", kCols, numberedRows(kRecords));
    ws.SET(setting::DELETED, false);
    long live = kRecords;
    for (auto delay : delays()) {
        const long done = runAndKill({"pack", "t.dbf"}, delay);
        ASSERT_GE(done, 0);
        settleJournal();
        const long left = lastRecord();
        // The records still numbered in order up to the last; those marked
        // deleted by interrupted rounds come first. A pack cut short leaves
        // no record twice, none missing, and a header that counts them.
        long liveNow = 0;
        expectWholeTable([&](long recno, long n, const std::string& text) {
            EXPECT_EQ(n, kRecords - left + recno);
            EXPECT_EQ(text, letters(n));
            if (ws.DELETED())
                EXPECT_EQ(liveNow, 0) << "record " << recno << " deleted after a live one";
            else
                ++liveNow;
        });
        EXPECT_EQ(storedCount(readFile("t.dbf")), left);
        expectWholeCopies();
        EXPECT_TRUE(liveNow == live - done || liveNow == live - done - 1)
            << live << " live records, " << done << " packs, " << liveNow << " live left";
        live = liveNow;
    }
}

TEST_F(Crash, AKilledZapLeavesTheTableEmptyOrWhole)
{
    table("t", kCols, {});
    for (auto delay : delays()) {
        const long before = lastRecord();
        ASSERT_GE(runAndKill({"zap", "t.dbf"}, delay), 0);
        settleJournal();
        expectWholeTable(
            [](long recno, long n, const std::string& text) {
                EXPECT_EQ(n, recno);
                EXPECT_EQ(text, letters(recno));
            },
            false, 1);  // killed while appending
        // Each round appends 200 records to what it found and empties the table.
        EXPECT_LE(lastRecord(), before + 200);
    }
}

TEST_F(Crash, AKilledAppendFromKeepsEveryRecordOfTheRoundsBefore)
{
    constexpr long kSource = 3000;  // several writes of gathered records per round
    table("src", kCols, numberedRows(kSource));
    for (auto delay : delays(20000)) {
        table("t", kCols, numberedRows(1));
        const long before = lastRecord();
        const long done = runAndKill({"appendfrom", "t.dbf", "src.dbf"}, delay);
        ASSERT_GE(done, 0);
        long previous = 0;
        expectWholeTable([&](long recno, long n, const std::string& text) {
            // Each round appends the source's records 1, 2, ... in order; an
            // interrupted one stops anywhere.
            EXPECT_TRUE(n == 1 || n == previous + 1) << "record " << recno;
            EXPECT_LE(n, kSource);
            EXPECT_EQ(text, letters(n));
            previous = n;
        }, false, kGathered);
        EXPECT_GE(lastRecord(), before + done * kSource) << "killed after " << delay.count() << " us";
    }
}

TEST_F(Crash, AKilledImportLeavesTheOldRecordsOrTheNewOnesWhole)
{
    constexpr long kBig = 6000, kSmall = 1000;
    table("big", kCols, numberedRows(kBig));
    table("small", kCols, numberedRows(kSmall));
    table("t", kCols, numberedRows(5));
    for (auto delay : delays(40000)) {
        const long before = lastRecord();
        const long done = runAndKill({"import", "t.dbf", "big.dbf", "small.dbf"}, delay);
        ASSERT_GE(done, 0);
        settleJournal();
        const long after = lastRecord();
        EXPECT_TRUE(after == before || after == kBig || after == kSmall) << after << " records";
        expectWholeCopies();
        EXPECT_EQ(storedCount(readFile("t.dbf")), after);
        expectWholeTable([](long recno, long n, const std::string& text) {
            EXPECT_EQ(n, recno);
            EXPECT_EQ(text, letters(n));
        });
    }
}
