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

// The journal of a record as the store writes it: a mark, the offset and the
// length, an FNV-1a checksum of those and the bytes, all little-endian, then the bytes.
std::string recordJournal(std::uint64_t offset, const std::string& bytes)
{
    std::string place;
    for (int i = 0; i < 8; ++i)
        place += static_cast<char>((offset >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i)
        place += static_cast<char>((bytes.size() >> (8 * i)) & 0xFF);
    std::uint32_t sum = 2166136261u;
    for (char c : place + bytes)
        sum = (sum ^ static_cast<unsigned char>(c)) * 16777619u;
    std::string out = std::string("Tarvelis record") + '\0' + place;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((sum >> (8 * i)) & 0xFF);
    return out + bytes;
}

// A record rewritten across a page boundary goes behind a journal of its
// writer; an open for writing copies the record of a whole journal that an
// ended process left over the table and removes the journal.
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
    const std::string whole = recordJournal(kRecord40, after.substr(kRecord40, 101));
    std::string badSum = whole, spent = whole;
    badSum.back() ^= 1;
    spent[0] = '\0';
    const std::string ended = ".t.dbf.999999999.1.record";  // its process has ended
    const std::string running = ".t.dbf." + std::to_string(fs::currentProcessId()) + ".7.record";

    struct Case {
        const char* what;
        std::string table, journalName, journal;
        bool readOnly;
        std::string expected;  // the table after the open and close
        bool journalLeft;
    };
    const Case cases[] = {
        {"whole, after a torn write", torn, ended, whole, false, after, false},
        {"whole, after a whole write", after, ended, whole, false, after, false},
        {"whole, killed before the table was touched", before, ended, whole, false, after, false},
        {"spent", before, ended, spent, false, before, false},
        {"cut short", before, ended, whole.substr(0, whole.size() - 5), false, before, false},
        {"checksum wrong", before, ended, badSum, false, before, false},
        {"empty", before, ended, "", false, before, false},
        {"opened read-only: left for a writable open", torn, ended, whole, true, torn, true},
        {"of a process still running: its own", before, running, whole, false, before, true},
    };
    for (const Case& c : cases) {
        writeFile("t.dbf", c.table);
        writeFile(c.journalName, c.journal);
        ASSERT_TRUE(ws.DBUSEAREA(true, "t", {}, std::nullopt, c.readOnly)) << c.what;
        ws.DBCLOSEALL();
        EXPECT_EQ(readFile("t.dbf"), c.expected) << c.what;
        EXPECT_EQ(std::filesystem::exists(c.journalName), c.journalLeft) << c.what;
        std::filesystem::remove(c.journalName);
    }

    // Rewrites across the boundary leave the record whole and, once the table
    // is closed, no journal behind.
    writeFile("t.dbf", before);
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    for (const char letter : {'x', 'n'}) {
        ws.DBGOTO(40);
        ws.FIELDPUT("TEXT", std::string(100, letter));
        ws.DBSKIP(0);
    }
    ws.DBCLOSEALL();
    EXPECT_EQ(readFile("t.dbf"), after);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
    EXPECT_TRUE(failures.empty());
}
