// Appending, deleting, packing, emptying, appending from another table, and
// what reaches the file when.
#include "support.h"

#include "store/file.h"

using namespace store;
using namespace storetest;

namespace {
// Record layout shared by most tests: one mark byte, six bytes of NUME and five of ORE, so each
// record is 12 bytes and the header is 32 + 2 × 32 + 1 = 97 bytes.
const std::vector<Col> kCols = {{"NUME", 'C', 6}, {"ORE", 'N', 5, 1}};

// Builds rows R1 to R5 whose ORE text is the row number. A row is marked deleted when its 1-based
// number appears in `deleted`, so fiveRows({2, 4}) deletes R2 and R4, and a number listed twice
// changes nothing.
std::vector<Row> fiveRows(std::vector<int> deleted = {})
{
    std::vector<Row> rows;
    for (int i = 1; i <= 5; ++i) {
        Row r{{"R" + std::to_string(i), std::to_string(i)}};
        for (int d : deleted)
            r.deleted = r.deleted || d == i;
        rows.push_back(r);
    }
    return rows;
}

// Fixture for the record tests: StoreTest's setup, then deleted records hidden.
class Records : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // With DELETED on, moves and DBEVAL skip deleted records. The evaluation test relies on
        // this to leave its third record untouched.
        ws.SET(setting::DELETED, std::string("ON"));
    }
    // Reads the table's bytes from disk rather than through the workspace, so it shows only what
    // has already been written.
    std::string file(const char* name = "t.dbf") { return readFile(name); }
};

// The header bytes a rewrite must set: version, today's date (2026-03-09), count.
void expectRewrittenHeader(const std::string& f, long count)
{
    EXPECT_EQ(f[0], 0x03);
    EXPECT_EQ(static_cast<unsigned char>(f[1]), 126);
    EXPECT_EQ(f[2], 3);
    EXPECT_EQ(f[3], 9);
    EXPECT_EQ(storedCount(f), count);
    EXPECT_EQ(f[29], 0x57);  // code-page mark kept
    // The header is the 32-byte main block, two 32-byte field descriptors and a terminator. For a
    // count of 6 the file must be 97 + 6 × 12 + 1 = 170 bytes, the last being 0x1A.
    const std::size_t header = 32 + 32 * 2 + 1;
    EXPECT_EQ(f.size(), header + static_cast<std::size_t>(count) * 12 + 1);
    EXPECT_EQ(f.back(), '\x1A');
}
}  // namespace

TEST_F(Records, AppendAddsABlankCurrentRecordWrittenWhenTheAreaMoves)
{
    table("t", kCols, fiveRows());
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // The flag is raised beforehand so that the check after DBAPPEND shows a successful append
    // clears it.
    ws.NETERR(true);
    EXPECT_TRUE(ws.DBAPPEND());
    EXPECT_FALSE(ws.NETERR());
    // With five records already present, the new blank record is number 6, and LASTREC counts it
    // at once.
    EXPECT_EQ(ws.RECNO(), 6);
    EXPECT_EQ(ws.LASTREC(), 6);
    EXPECT_FALSE(ws.EOF_());
    EXPECT_FALSE(ws.BOF());
    // A fresh record holds blanks: NUME reads back as six spaces.
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string(6, ' ')));
    ws.FIELDPUT("NUME", std::string("NOU"));
    // The on-disk checks run only where another reader can open a table this workspace holds.
    if (kHeldFileReadable) {
        // 97 + 5 × 12 + 1 = 158 bytes, the size before the append: the new record lives only in
        // memory until the area moves.
        EXPECT_EQ(file().size(), 97u + 5 * 12 + 1);  // not yet written
        // Moving the record pointer writes the appended record together with the header count.
        ws.DBGOTOP();
        const std::string f = file();
        // A blank deletion mark, NOU padded to six bytes, and five blanks for the empty ORE.
        EXPECT_EQ(recordBytes(f, 6), " NOU        ");
        EXPECT_EQ(f.back(), '\x1A');
        EXPECT_EQ(storedCount(f), 6);  // the count follows the record at once
    }
    ws.DBCLOSEAREA();
    // Closing writes what is still pending, so record 6 and a header counting 6 must be on disk
    // afterwards.
    EXPECT_EQ(recordBytes(file(), 6), " NOU        ");
    expectRewrittenHeader(file(), 6);
}

TEST_F(Records, ChangesInPlaceKeepTheLastUpdateDateAndAreWrittenOnMoving)
{
    table("t", kCols, fiveRows());
    // Snapshot taken before opening, to show that nothing reaches the file until the pointer moves
    // and that the header date stays.
    const std::string before = file();
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // 7.25 goes into N(5,1) and is stored as "  7.3"; with the deletion mark the record reads "*R1
    // 7.3".
    ws.FIELDPUT("ORE", 7.25);
    ws.DBDELETE();
    if (kHeldFileReadable) {
        EXPECT_EQ(file(), before);
        // Skipping to record 2 is what writes record 1's pending changes.
        ws.DBSKIP();
        EXPECT_EQ(recordBytes(file(), 1), "*R1      7.3");
    }
    ws.DBCLOSEAREA();
    const std::string after = file();
    EXPECT_EQ(recordBytes(after, 1), "*R1      7.3");
    // Bytes 0 to 3, the version and last-update date, must match the snapshot: changing records in
    // place does not stamp the header.
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(Records, PackRenumbersTheKeptRecordsAndCutsTheFile)
{
    // Rows 2 and 4 are deleted, so the pack keeps R1, R3 and R5 and renumbers them 1, 2 and 3.
    table("t", kCols, fiveRows({2, 4}));
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBGOTO(5);
    ws.FIELDPUT("NUME", std::string("LAST"));  // a pending change is written first
    ws.DBPACK();
    EXPECT_EQ(ws.LASTREC(), 3);
    // After packing, the pointer stands on record 1.
    EXPECT_EQ(ws.RECNO(), 1);
    std::string names;
    // For each kept record, collects the first four characters of NUME followed by the record
    // number, for example "R1  1 ".
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
        names += textOf(ws.FIELDGET("NUME")).substr(0, 4) + std::to_string(ws.RECNO()) + " ";
    EXPECT_EQ(names, "R1  1 R3  2 LAST3 ");
    // Where a held table can't be read from outside, the area must be closed before the file is
    // inspected.
    if (!kHeldFileReadable)
        ws.DBCLOSEAREA();  // the pack rewrote the header: closing leaves it as it is
    const std::string f = file();
    expectRewrittenHeader(f, 3);
    // Former record 5 now sits third, with its pending NUME change written as "LAST  " and ORE as
    // "    5".
    EXPECT_EQ(recordBytes(f, 3), " LAST      5");
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);  // no leftovers
}

TEST_F(Records, PackWithNothingDeletedLeavesTheFileAsItWas)
{
    table("t", kCols, fiveRows());
    // Compared byte for byte with the file after pack and close, so a pack with nothing to remove
    // must not even rewrite the header.
    const std::string before = file();
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBPACK();
    ws.DBCLOSEAREA();
    EXPECT_EQ(file(), before);
}

TEST_F(Records, ZapLeavesTheHeaderAndTheEndOfFileByte)
{
    // One deleted record shows that the zap removes deleted records as well as live ones.
    table("t", kCols, fiveRows({1}));
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBZAP();
    EXPECT_EQ(ws.LASTREC(), 0);
    EXPECT_TRUE(ws.EOF_());
    EXPECT_TRUE(ws.BOF());
    // With no records the pointer stands at LASTREC() + 1, which is 1, and the area is at both EOF
    // and BOF.
    EXPECT_EQ(ws.RECNO(), 1);
    if (kHeldFileReadable) {
        // After the zap the file is just the 97-byte header and the 0x1A byte, with a count of 0.
        expectRewrittenHeader(file(), 0);
    }
    // Appending after a zap starts the numbering over, leaving a count of 1 after close.
    ASSERT_TRUE(ws.DBAPPEND());
    ws.DBCLOSEAREA();
    expectRewrittenHeader(file(), 1);
}

TEST_F(Records, PackAndZapNeedExclusiveUse)
{
    table("t", kCols, fiveRows({1}));
    const std::string before = file();
    // The fourth argument true opens the table shared, as in the append-lock test, where two areas
    // hold it at once.
    ASSERT_TRUE(ws.DBUSEAREA(true, "t", {}, true));
    ws.DBPACK();
    ws.DBZAP();
    // DBPACK and DBZAP each report one failure and change nothing; both failures carry the same
    // codes.
    ASSERT_EQ(failures.size(), 2u);
    for (const Error& e : failures)
        expectFailure(e, 37, "DBFNTX", 1023, "Exclusive required", false, false);
    ws.DBCLOSEAREA();
    EXPECT_EQ(file(), before);
}

TEST_F(Records, AStoredCountThatDisagreesIsCorrectedOnTheNextHeaderWrite)
{
    DbfOptions wrong;
    // The header claims 40 records while only five are written.
    wrong.storedCount = 40;
    table("t", kCols, fiveRows(), wrong);
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // LASTREC follows the records actually present, 5, not the header's 40.
    EXPECT_EQ(ws.LASTREC(), 5);
    ASSERT_TRUE(ws.DBAPPEND());
    ws.DBCLOSEAREA();
    expectRewrittenHeader(file(), 6);
}

TEST_F(Records, AStoredCountThatDisagreesIsRepairedByClosingWithoutAnyChange)
{
    // One behind, as a run killed between a record and its count leaves it;
    // and one far ahead.
    for (const long stored : {4L, 40L}) {
        // Each pass rebuilds t with a header count of 4 or 40 and the same five records.
        DbfOptions wrong;
        wrong.storedCount = stored;
        table("t", kCols, fiveRows(), wrong);
        const std::string before = file();
        ASSERT_TRUE(ws.DBUSEAREA(true, "t", {}, {}, true));  // read-only: left alone
        ws.DBCLOSEAREA();
        EXPECT_EQ(file(), before);
        // Opened for writing and closed without a change, the area still rewrites the header with
        // the true count of 5.
        ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
        ws.DBCLOSEAREA();
        expectRewrittenHeader(file(), 5);
        // Everything after the 32-byte main header must be unchanged: only the count and the date
        // are repaired.
        EXPECT_EQ(file().substr(32), before.substr(32)) << "stored " << stored;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(Records, CommitWritesThePendingRecordAndTheRepairedHeader)
{
    DbfOptions wrong;
    // The header count is one behind the five records written.
    wrong.storedCount = 4;
    table("t", kCols, fiveRows(), wrong);
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBGOTO(2);
    ws.FIELDPUT("NUME", std::string("SCHIMB"));
    // DBCOMMIT writes the pending record 2 and rewrites the header with the counted 5, without
    // moving or closing the area.
    ws.DBCOMMIT();
    if (kHeldFileReadable) {  // nobody else can read a held table on Windows
        EXPECT_EQ(recordBytes(file(), 2), " SCHIMB    2");
        expectRewrittenHeader(file(), 5);
    }
    ws.DBCLOSEAREA();
    EXPECT_TRUE(failures.empty());
}

TEST_F(Records, AppendToASharedTableTakesTheAppendLock)
{
    table("t", kCols, fiveRows());
    // Both areas open the same file shared, under the aliases one and two.
    ASSERT_TRUE(ws.DBUSEAREA(true, "t", std::string("one"), true));
    ASSERT_TRUE(ws.DBUSEAREA(true, "t", std::string("two"), true));
    ws.DBSELECTAREA("one");
    // Area one's append takes the append lock and holds it while its new record is pending.
    ASSERT_TRUE(ws.DBAPPEND());
    ws.DBSELECTAREA("two");
    // Area two's append fails while the lock is held, and exactly one failure is recorded.
    EXPECT_FALSE(ws.DBAPPEND());
    ASSERT_EQ(failures.size(), 1u);
    expectFailure(failures[0], 40, "DBFNTX", 1024, "Append lock failed", false, true);
    ws.DBSELECTAREA("one");
    ws.DBGOTOP();  // the appended record is written and the lock let go
    ws.DBSELECTAREA("two");
    // Once the lock is released, area two can append, and RLOCK on its new record succeeds.
    EXPECT_TRUE(ws.DBAPPEND());
    EXPECT_TRUE(ws.RLOCK());
}

TEST_F(Records, AppendFromCopiesLiveRecordsFieldsPairedByName)
{
    // Target t has CNP C13, NUME C6 and ORE N(5,1), with one record.
    table("t", {{"CNP", 'C', 13}, {"NUME", 'C', 6}, {"ORE", 'N', 5, 1}}, {Row{{"1", "OLD", "1"}}});
    // The source orders its fields differently, names one in lower case, adds EXTRA, widens NUME
    // to 8 and CNP to 15, and has its second record deleted.
    table("src", {{"NUME", 'C', 8}, {"cnp", 'C', 15}, {"EXTRA", 'C', 3}},
          {Row{{"ANA", "123456789012345", "x"}}, deletedRow({"GONE", "2", "y"}), Row{{"POPESCUX", "9", "z"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // A second area opened after t becomes current; selecting T again shows that DBAPP works on
    // the current area and leaves it current.
    table("other", kCols, {});
    ASSERT_TRUE(ws.DBUSEAREA(true, "other"));
    ws.DBSELECTAREA("T");
    EXPECT_TRUE(ws.DBAPP("src"));
    EXPECT_EQ(ws.ALIAS(), "T");
    // One existing record plus two live source records gives LASTREC 3; the deleted GONE row is
    // skipped.
    EXPECT_EQ(ws.LASTREC(), 3);
    EXPECT_EQ(ws.RECNO(), 3);  // on the last appended record
    // "POPESCUX" is cut to NUME's six characters.
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string("POPESC")));
    ws.DBGOTO(2);
    // Paired with the lower-case "cnp" despite the case difference, the 15 digits are cut to 13.
    EXPECT_EQ(ws.FIELDGET("CNP"), Value(std::string("1234567890123")));
    // ORE has no source field, so the appended record keeps a zero.
    EXPECT_EQ(ws.FIELDGET("ORE"), Value(0.0));
    EXPECT_TRUE(failures.empty());
    ws.DBCLOSEALL();
    // DBCLOSEALL writes the pending record and a header count of 3.
    EXPECT_EQ(storedCount(file()), 3);
}

TEST_F(Records, AppendFromAWrongTypeRaisesDataTypeError)
{
    // The field names match, but the target is numeric and the source is character, so pairing by
    // name is not enough.
    table("t", {{"NRORE", 'N', 6, 2}}, {});
    table("src", {{"NRORE", 'C', 6}}, {Row{{"12.5"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBAPP("src");
    ASSERT_EQ(failures.size(), 1u);
    expectFailure(failures[0], 33, "DBFNTX", 1020, "Data type error", false, true);
    // The failure's operation names the field that could not be converted.
    EXPECT_EQ(failures[0].operation, "NRORE");
}

TEST_F(Records, AppendFromThatCannotStartAppendsNothing)
{
    table("t", kCols, fiveRows());
    table("nothing", {{"OTHER", 'C', 3}}, {Row{{"a"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    EXPECT_FALSE(ws.DBAPP("nothing"));  // no field in common
    // Two refusals, yet only one failure is recorded.
    EXPECT_FALSE(ws.DBAPP("missing"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, 21);
    EXPECT_EQ(failures[0].osCode, 2);

    failures.clear();
    ASSERT_TRUE(ws.DBUSEAREA(true, "nothing.dbf", std::string("held")));
    table("same", kCols, fiveRows());
    ASSERT_TRUE(ws.DBUSEAREA(true, "same"));
    ws.DBSELECTAREA("T");
    EXPECT_FALSE(ws.DBAPP("same"));  // held exclusively by this program
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].osCode, 32);
    // The refused append adds nothing: t still has five records.
    EXPECT_EQ(ws.LASTREC(), 5);
}

TEST_F(Records, CloseWritesThePendingRecordAndTheWorkspaceClosesOnDestruction)
{
    table("t", kCols, fiveRows());
    {
        // A workspace separate from the fixture's, whose destructor closes its area at the end of
        // the block.
        Workspace other;
        ASSERT_TRUE(other.DBUSEAREA(true, "t"));
        other.DBAPPEND();
        other.FIELDPUT("NUME", std::string("END"));
    }
    // After the block, the appended record 6 and the header count of 6 must be on disk.
    const std::string f = file();
    expectRewrittenHeader(f, 6);
    EXPECT_EQ(recordBytes(f, 6), " END        ");
}

TEST_F(Records, NetworkErrorFlagReadsAndSets)
{
    EXPECT_FALSE(ws.NETERR());
    // With an argument, NETERR sets the flag and returns its previous value, false here.
    EXPECT_FALSE(ws.NETERR(true));
    EXPECT_TRUE(ws.NETERR());
    table("t", kCols, {});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // Opening a table successfully resets the flag.
    EXPECT_FALSE(ws.NETERR());
}

TEST_F(Records, DateFormatSettingDrivesDateText)
{
    // SET returns the setting's previous value, so the default format was "mm/dd/yy".
    EXPECT_EQ(ws.SET(setting::DATEFORMAT, std::string("dd/mm/yyyy")), Value(std::string("mm/dd/yy")));
    // With the format set, the day comes before the month both in DTOC output and in CTOD parsing.
    EXPECT_EQ(ws.DTOC(Date{2026, 3, 9}), "09/03/2026");
    EXPECT_EQ(ws.CTOD("31/12/2025"), (Date{2025, 12, 31}));
    EXPECT_EQ(ws.SET(setting::DATEFORMAT), Value(std::string("dd/mm/yyyy")));
}

TEST_F(Records, ARecordThatCannotBeReadInFullRaisesReadError)
{
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back(Row{{"R" + std::to_string(i)}});
    // With one C(999) field, each record is 1000 bytes and the header is 32 + 32 + 1 = 65 bytes.
    table("big", {{"TEXT", 'C', 999}}, rows);
    if (!kHeldFileReadable)
        GTEST_SKIP() << "on Windows no other program can cut a table held with share mode 0";
    ASSERT_TRUE(ws.DBUSEAREA(true, "big"));
    std::filesystem::resize_file("big.dbf", 65 + 10 * 1000);  // cut behind the program's back
    // The file now holds only records 1 to 10 (65 + 10 × 1000 bytes), so record 90 can't be read
    // in full.
    ws.DBGOTO(90);
    ASSERT_EQ(failures.size(), 1u);
    expectFailure(failures[0], 23, "DBFNTX", 1010, "Read error", false, false);
    EXPECT_EQ(failures[0].fileName, "big.dbf");
    // After the failed read, the area is left at EOF.
    EXPECT_TRUE(ws.EOF_());
}

TEST_F(Records, EvalActionsThatAssignWriteEveryRecord)
{
    table("t", {{"TOTAL", 'N', 6, 2}, {"NORMA", 'N', 6, 2}, {"PESTE", 'N', 6, 2}},
          {Row{{"20", "18", "9"}}, Row{{"10", "18", "9"}}, deletedRow({"30", "18", "9"})});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // For each visible record, PESTE becomes TOTAL − NORMA, floored at zero.
    ws.DBEVAL([this] {
        const double over = numberOf(ws.FIELDGET("TOTAL")) - numberOf(ws.FIELDGET("NORMA"));
        ws.FIELDPUT("PESTE", over < 0 ? 0.0 : over);
    });
    ws.DBCLOSEAREA();
    const std::string f = file();
    // Record 1: 20 − 18 = 2, stored as "  2.00" in N(6,2). Record 2: 10 − 18 = −8, floored to "
    // 0.00".
    EXPECT_EQ(recordBytes(f, 1), "     20    18  2.00");
    EXPECT_EQ(recordBytes(f, 2), "     10    18  0.00");
    EXPECT_EQ(recordBytes(f, 3), "*    30    18     9");  // hidden: left alone
}

TEST_F(Records, AppendFromWithAFieldListCopiesOnlyThoseFields)
{
    table("t", kCols, {});
    table("src", kCols, {Row{{"ANA", "4"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    // The list names the field in lower case; it still matches NUME, while ORE, left out, stays 0.
    EXPECT_TRUE(ws.DBAPP("src.dbf", {"nume"}));
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string("ANA   ")));
    EXPECT_EQ(ws.FIELDGET("ORE"), Value(0.0));
}

TEST(Leftovers, OnlyThoseOfEndedProcessesGoAndAPackTakesOnlyItsTables)
{
    // TempFolder gives a folder separate from the fixture's.
    const testsupport::TempFolder temp("leftovers");
    const std::filesystem::path& folder = temp.path();
    const std::string self = std::to_string(fs::currentProcessId());
    const std::string ended = "2147483000";  // no process has so high a number
    // Names that must survive: this process's own leftover, a non-numeric process id, one without
    // the leading dot, one without the counter, and one ending in .bak.
    const std::vector<std::string> kept = {
        ".t.dbf." + self + ".0.tmp",   // this run's own
        ".t.dbf.x.0.tmp", "t.dbf." + ended + ".0.tmp", ".t.dbf." + ended + ".tmp", ".t.dbf." + ended + ".0.bak",
    };
    // The one leftover of t.dbf that fits the pattern ".<table>.<ended id>.<counter>.tmp".
    const std::string mine = ".t.dbf." + ended + ".3.tmp";
    const std::string other = ".other.dbf." + ended + ".0.tmp";
    for (const std::string& name : kept)
        writeFile(folder / name, "x");
    writeFile(folder / mine, "x");
    writeFile(folder / other, "x");

    // With a table name, only that table's leftovers go: the count is 1 and other's file stays.
    EXPECT_EQ(fs::removeLeftovers(folder, "t.dbf"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / mine));
    EXPECT_TRUE(std::filesystem::exists(folder / other));
    // Without a table name, every matching leftover goes; only other's is left to remove.
    EXPECT_EQ(fs::removeLeftovers(folder), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / other));
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

TEST_F(Records, PackAndEmptyFirstRemoveTheirTableLeftoversOfEndedRuns)
{
    const std::string leftover = ".t.dbf.2147483000.0.tmp";
    // Runs once with DBPACK and once with DBZAP, each on a freshly built t.
    for (const bool pack : {true, false}) {
        table("t", kCols, fiveRows());
        writeFile(leftover, "half a table");
        // A leftover of another table, with the same ended process id, must survive.
        writeFile(".u.dbf.2147483000.0.tmp", "another table's");
        ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
        pack ? ws.DBPACK() : ws.DBZAP();
        EXPECT_FALSE(std::filesystem::exists(leftover)) << (pack ? "pack" : "empty");
        EXPECT_TRUE(std::filesystem::exists(".u.dbf.2147483000.0.tmp"));
        ws.DBCLOSEAREA();
    }
    EXPECT_TRUE(failures.empty());
}
