// Windows replaces a packed or emptied table in place behind a journal beside
// it; an open finds a journal left by a process that ended half way and
// finishes the replacement when the journal is whole, or drops it when not.
#include "support.h"
#include "store/record_journal.h"

#include <cstdint>
#include <optional>

using namespace store;
using namespace storetest;

namespace {
const std::vector<Col> kCols = {{"NUME", 'C', 6}};

std::string rows(std::initializer_list<const char*> names)
{
    std::vector<Row> out;
    for (const char* n : names)
        out.push_back(Row{{n}});
    return makeDbf(kCols, out);
}

// The journal as the file layer writes it: the new table, a mark, its length
// and its FNV-1a checksum, both little-endian.
std::string journal(const std::string& table)
{
    std::uint64_t sum = 14695981039346656037ull;
    for (char c : table)
        sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::string out = table + "Tarvelis journal";
    for (std::uint64_t v : {static_cast<std::uint64_t>(table.size()), sum})
        for (int i = 0; i < 8; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string names(Workspace& ws)
{
    std::string out;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
        out += textOf(ws.FIELDGET("NUME")).substr(0, 2);
    return out;
}

class Journal : public StoreTest {};
}  // namespace

TEST_F(Journal, AnOpenFinishesAWholeReplacementAndDropsAnyOther)
{
#ifndef _WIN32
    GTEST_SKIP() << "on Linux a pack or an empty puts its table in place by a rename, without a journal";
#endif
    const std::string before = rows({"A1", "B2", "C3", "D4"});
    const std::string after = rows({"A1", "D4"});
    // What a process killed in the middle of copying `after` over `before` leaves.
    const std::string halfCopied = after.substr(0, after.size() - 4) + before.substr(after.size() - 4);
    std::string badSum = journal(after);
    badSum[40] ^= 1;
    struct Case {
        const char* what;
        std::string journal;
        const char* expected;
        std::optional<bool> shared;
        bool readOnly;
    };
    const Case cases[] = {
        {"whole", journal(after), "A1D4", {}, false},
        {"whole, opened shared and read-only", journal(after), "A1D4", true, true},
        {"checksum wrong", badSum, "A1B2C3D4", {}, false},
        {"cut short", journal(after).substr(0, after.size() + 10), "A1B2C3D4", {}, false},
        {"empty", "", "A1B2C3D4", true, true},
    };
    for (const Case& c : cases) {
        const bool whole = std::string(c.expected) == "A1D4";
        writeFile("t.dbf", whole ? halfCopied : before);
        writeFile(".t.dbf.journal", c.journal);
        ASSERT_TRUE(ws.DBUSEAREA(true, "t", {}, c.shared, c.readOnly)) << c.what;
        EXPECT_EQ(names(ws), c.expected) << c.what;
        EXPECT_EQ(ws.LASTREC(), whole ? 2 : 4) << c.what;
        ws.DBCLOSEALL();
        EXPECT_FALSE(std::filesystem::exists(".t.dbf.journal")) << c.what;
        EXPECT_EQ(readFile("t.dbf"), whole ? after : before) << c.what;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(Journal, APackAndAnEmptyLeaveNoJournalBehind)
{
    writeFile("t.dbf", rows({"A1", "B2", "C3"}));
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBGOTO(2);
    ws.DBDELETE();
    ws.DBPACK();
    EXPECT_EQ(names(ws), "A1C3");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    ws.DBZAP();
    EXPECT_EQ(ws.LASTREC(), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    ws.DBCLOSEALL();
    const std::string emptied = readFile("t.dbf");
    EXPECT_EQ(emptied.size(), 32u + 32 + 1 + 1);
    EXPECT_EQ(storedCount(emptied), 0);
    EXPECT_EQ(emptied.back(), '\x1A');
    EXPECT_TRUE(failures.empty());
}

// A record rewritten across a page boundary goes behind ".<table>.record"; an
// open for writing copies a whole one over its record and removes it.
TEST_F(Journal, AnOpenFinishesARecordWrittenAcrossAPageBoundary)
{
    const std::vector<Col> cols = {{"TEXT", 'C', 100}};
    std::vector<Row> oldRows, newRows;
    for (int n = 0; n < 50; ++n) {
        oldRows.push_back(Row{{std::string(100, 'o')}});
        newRows.push_back(Row{{std::string(100, n == 39 ? 'n' : 'o')}});
    }
    const std::string before = makeDbf(cols, oldRows), after = makeDbf(cols, newRows);
    constexpr std::size_t kRecord40 = 65 + 39 * 101;  // bytes 4004 to 4104: across 4096
    ASSERT_TRUE(record_journal::needed(kRecord40, 101));
    ASSERT_FALSE(record_journal::needed(kRecord40 - 101, 101));
    // Killed between the two pages: the first part new, the rest old.
    const std::string torn = after.substr(0, 4096) + before.substr(4096);
    int osCode = 0;
    ASSERT_TRUE(record_journal::write(std::filesystem::absolute("t.dbf"), kRecord40, after.data() + kRecord40, 101,
                                      osCode));
    const std::string whole = readFile(".t.dbf.record");

    struct Case {
        const char* what;
        std::string table, journal;
        bool readOnly;
        std::string expected;  // the table after the open and close
        bool journalLeft;
    };
    std::string badSum = whole;
    badSum.back() ^= 1;
    const Case cases[] = {
        {"whole, after a torn write", torn, whole, false, after, false},
        {"whole, after a whole write", after, whole, false, after, false},
        {"whole, killed before the table was touched", before, whole, false, after, false},
        {"cut short", before, whole.substr(0, whole.size() - 5), false, before, false},
        {"checksum wrong", before, badSum, false, before, false},
        {"empty", before, "", false, before, false},
        {"opened read-only: left for a writable open", torn, whole, true, torn, true},
    };
    for (const Case& c : cases) {
        writeFile("t.dbf", c.table);
        writeFile(".t.dbf.record", c.journal);
        ASSERT_TRUE(ws.DBUSEAREA(true, "t", {}, std::nullopt, c.readOnly)) << c.what;
        ws.DBCLOSEALL();
        EXPECT_EQ(readFile("t.dbf"), c.expected) << c.what;
        EXPECT_EQ(std::filesystem::exists(".t.dbf.record"), c.journalLeft) << c.what;
    }

    // A rewrite across the boundary leaves the record whole and no journal behind.
    std::filesystem::remove(".t.dbf.record");
    writeFile("t.dbf", before);
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBGOTO(40);
    ws.FIELDPUT("TEXT", std::string(100, 'n'));
    ws.DBCLOSEALL();
    EXPECT_EQ(readFile("t.dbf"), after);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    EXPECT_TRUE(failures.empty());
}
