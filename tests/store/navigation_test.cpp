// Moving through a work area: hidden records, filters, the end position.
#include "support.h"

#include <cstring>
#include <functional>

using namespace store;
using namespace storetest;

namespace {
// NUME is 10 wide. ORE is numeric, 6 wide with 2 decimals.
const std::vector<Col> kNames = {{"NUME", 'C', 10}, {"ORE", 'N', 6, 2}};

class Navigation : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // From here on in this file, deleted records are hidden unless a test changes the setting.
        ws.SET(setting::DELETED, std::string("ON"));
    }
    // Five records A..E, with the given ones marked deleted.
    void open(std::vector<int> deleted = {})
    {
        std::vector<Row> rows;
        for (int i = 0; i < 5; ++i) {
            Row r{{std::string(1, static_cast<char>('A' + i)), std::to_string(i + 1)}};
            for (int d : deleted)
                r.deleted = r.deleted || d == i + 1;
            rows.push_back(r);
        }
        table("t", kNames, rows);
        ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    }
    // Only the first letter is taken, because NUME comes back padded to 10 characters.
    std::string name() { return textOf(ws.FIELDGET("NUME")).substr(0, 1); }
};
}  // namespace

TEST_F(Navigation, OpenGoesToTheFirstVisibleRecord)
{
    // Records 1 and 2 are hidden, so opening lands on 3.
    open({1, 2});
    EXPECT_EQ(ws.RECNO(), 3);
    EXPECT_FALSE(ws.BOF());
    EXPECT_FALSE(ws.EOF_());
    EXPECT_EQ(ws.LASTREC(), 5);
    // LASTREC and RECCOUNT count marked records too.
    EXPECT_EQ(ws.RECCOUNT(), 5);
}

TEST_F(Navigation, SkipWalksVisibleRecordsAndStopsAtTheEndPosition)
{
    open({2, 4});
    std::string seen;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
        seen += name();
    EXPECT_EQ(seen, "ACE");
    // The end position is LASTREC()+1, here 6.
    EXPECT_EQ(ws.RECNO(), 6);
    EXPECT_FALSE(ws.BOF());
    ws.DBSKIP();  // forward at the end position stays there
    EXPECT_TRUE(ws.EOF_());
    EXPECT_EQ(ws.RECNO(), 6);
    ws.DBSKIP(-1);  // backward from the end goes to the last visible record
    EXPECT_EQ(ws.RECNO(), 5);
    EXPECT_FALSE(ws.EOF_());
}

TEST_F(Navigation, SkipBackPastTheFirstStaysOnItWithBof)
{
    // Record 1 is hidden, so the top is record 2. Skipping back from it stays on 2 with BOF set,
    // and the next forward skip clears BOF.
    open({1});
    ws.DBGOTOP();
    ws.DBSKIP(-1);
    EXPECT_EQ(ws.RECNO(), 2);
    EXPECT_TRUE(ws.BOF());
    EXPECT_FALSE(ws.EOF_());
    ws.DBSKIP(1);
    EXPECT_FALSE(ws.BOF());
    EXPECT_EQ(ws.RECNO(), 3);
}

TEST_F(Navigation, SkipBackAfterDeletingTheFirstVisibleLandsOnTheNewFirst)
{
    open();
    // The record marked here is the current one, record 1. It becomes hidden but stays current
    // until a move.
    ws.DBDELETE();
    EXPECT_TRUE(ws.DELETED());
    EXPECT_EQ(ws.RECNO(), 1);  // stays current until the area moves
    ws.DBSKIP(-1);
    EXPECT_EQ(ws.RECNO(), 2);
    EXPECT_TRUE(ws.BOF());
}

TEST_F(Navigation, MultiStepSkipsCountVisibleRecords)
{
    // Record 3 is hidden. Skip 2 from record 1 counts 2 and 4. Skip 10 runs out and sets EOF. From
    // bottom 5, skip -2 counts 4 and 2.
    open({3});
    ws.DBGOTOP();
    ws.DBSKIP(2);
    EXPECT_EQ(ws.RECNO(), 4);
    ws.DBSKIP(10);
    EXPECT_TRUE(ws.EOF_());
    ws.DBGOBOTTOM();
    ws.DBSKIP(-2);
    EXPECT_EQ(ws.RECNO(), 2);
}

TEST_F(Navigation, GoToShowsADeletedRecordThatTheNextSkipHides)
{
    open({3});
    // DBGOTO lands on a hidden record. Skips from there, either way, pass over it.
    ws.DBGOTO(3);
    EXPECT_EQ(ws.RECNO(), 3);
    EXPECT_TRUE(ws.DELETED());
    ws.DBSKIP();
    EXPECT_EQ(ws.RECNO(), 4);
    ws.DBGOTO(3);
    ws.DBSKIP(-1);
    EXPECT_EQ(ws.RECNO(), 2);
}

TEST_F(Navigation, GoToOutsideTheRecordsIsTheEndPositionWithBlankFields)
{
    open();
    // Targets 0, -1, 6 and 100 all end at position 6 with both BOF and EOF set, 10 spaces in NUME,
    // 0.0 in ORE and no mark.
    for (long target : {0L, 6L, -1L, 100L}) {
        ws.DBGOTO(target);
        EXPECT_TRUE(ws.EOF_()) << target;
        EXPECT_TRUE(ws.BOF()) << target;
        EXPECT_EQ(ws.RECNO(), 6) << target;
        EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string(10, ' ')));
        EXPECT_EQ(ws.FIELDGET("ORE"), Value(0.0));
        EXPECT_FALSE(ws.DELETED());
    }
}

TEST_F(Navigation, NothingVisibleGivesBofAndEofAtTheEndPosition)
{
    open({1, 2, 3, 4, 5});
    // Calls both DBGOTOP and DBGOBOTTOM through member pointers; with every record hidden, each
    // ends at position 6.
    for (auto move : {&Workspace::DBGOTOP, &Workspace::DBGOBOTTOM}) {
        (ws.*move)();
        EXPECT_TRUE(ws.EOF_());
        EXPECT_TRUE(ws.BOF());
        EXPECT_EQ(ws.RECNO(), ws.LASTREC() + 1);
    }
    ws.DBSKIP(-1);
    EXPECT_TRUE(ws.EOF_());
    EXPECT_TRUE(ws.BOF());

    table("empty", kNames, {});
    ASSERT_TRUE(ws.DBUSEAREA(true, "empty"));
    EXPECT_TRUE(ws.EOF_());
    EXPECT_TRUE(ws.BOF());
    // On an empty table the end position is LASTREC()+1 = 0+1.
    EXPECT_EQ(ws.RECNO(), 1);
}

TEST_F(Navigation, DeletedRecordsShowWhenTheSettingIsOff)
{
    open({1});
    // SET returns the value it replaced: true when turning hiding off (lower-case "off" is
    // accepted), false when turning it back on.
    EXPECT_EQ(ws.SET(setting::DELETED, std::string("off")), Value(true));
    ws.DBGOTOP();
    EXPECT_EQ(ws.RECNO(), 1);
    EXPECT_TRUE(ws.DELETED());
    EXPECT_EQ(ws.SET(setting::DELETED, true), Value(false));
}

TEST_F(Navigation, FilterHidesRecordsAndKeepsItsText)
{
    open();
    ws.DBSKIP(3);  // on D
    // The filter keeps ORE 3 to 5, that is C, D and E.
    ws.DBSETFILTER([this] { return numberOf(ws.FIELDGET("ORE")) >= 3; }, "ORE >= 3");
    EXPECT_EQ(ws.RECNO(), 4);  // setting a filter does not move
    EXPECT_EQ(ws.DBFILTER(), "ORE >= 3");
    std::string seen;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
        seen += name();
    EXPECT_EQ(seen, "CDE");
    ws.DBGOTO(1);
    // passesFilter reports on the current record even though DBGOTO(1) still stopped there.
    EXPECT_FALSE(ws.passesFilter());
    ws.DBGOTO(3);
    EXPECT_TRUE(ws.passesFilter());
    ws.DBCLEARFILTER();
    EXPECT_EQ(ws.DBFILTER(), "");
    ws.DBGOTOP();
    EXPECT_EQ(ws.RECNO(), 1);
}

TEST_F(Navigation, FilterReadsItsOwnAreaWhenAnotherIsCurrent)
{
    open();
    // The filter reads NUME through name(), which reads the current area.
    ws.DBSETFILTER([this] { return name() == "B"; }, "NUME = \"B\"");
    table("other", kNames, {Row{{"Z", "1"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "other"));
    // DBGOTOP in T, run while OTHER is current, must still evaluate the filter on T's records and
    // land on B, record 2. OTHER is current again afterwards.
    ws.in("T", [this] { ws.DBGOTOP(); });
    EXPECT_EQ(ws.ALIAS(), "OTHER");
    EXPECT_EQ(ws.in("T", [this] { return ws.RECNO(); }), 2);
}

TEST_F(Navigation, LocateStopsOnTheFirstMatchOrEndsAtTheEndPosition)
{
    open({2});
    ws.DBGOBOTTOM();
    // LOCATE begins at the top, not at the bottom record it starts from: A fails, B (record 2) is
    // hidden, and C at record 3 matches.
    ws.DBLOCATE([this] { return name() >= "B"; });
    EXPECT_TRUE(ws.FOUND());
    EXPECT_EQ(ws.RECNO(), 3);  // B is hidden
    ws.DBSKIP();
    // FOUND is set only until the next move clears it.
    EXPECT_FALSE(ws.FOUND());  // until the area next moves

    // With no match, LOCATE leaves the end position with blank fields, like DBGOTO past the
    // records.
    ws.DBLOCATE([this] { return name() == "Q"; });
    EXPECT_FALSE(ws.FOUND());
    EXPECT_TRUE(ws.EOF_());
    EXPECT_EQ(ws.RECNO(), ws.LASTREC() + 1);
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string(10, ' ')));
}

TEST_F(Navigation, EvalRunsOnEveryVisibleRecordThatMatches)
{
    // Record 5 is hidden, so DBEVAL visits A to D. It leaves the area at EOF. The condition then
    // drops C.
    open({5});
    std::string all, matching;
    ws.DBEVAL([&] { all += name(); });
    EXPECT_TRUE(ws.EOF_());
    ws.DBEVAL([&] { matching += name(); }, [this] { return name() != "C"; });
    EXPECT_EQ(all, "ABCD");
    EXPECT_EQ(matching, "ABD");
}

TEST_F(Navigation, OperationsOnAFreeAreaRaiseWorkareaNotInUse)
{
    // Selecting by digit makes area 3 current without opening anything.
    ws.DBSELECTAREA("3");
    EXPECT_FALSE(ws.used());
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"DBSKIP", [&] { ws.DBSKIP(); }},
        {"DBGOTOP", [&] { ws.DBGOTOP(); }},
        {"FIELDGET", [&] { ws.FIELDGET("NUME"); }},
        {"DBCLEARFILTER", [&] { ws.DBCLEARFILTER(); }},
        {"DBCLEARINDEX", [&] { ws.DBCLEARINDEX(); }},
    };
    // Each operation must raise exactly one failure: genCode 35, DBCMD, code 2001. Its operation
    // field names that operation.
    for (const auto& [operation, run] : operations) {
        failures.clear();
        run();
        ASSERT_EQ(failures.size(), 1u) << operation;
        expectFailure(failures[0], 35, "DBCMD", 2001, "Workarea not in use", false, false);
        EXPECT_EQ(failures[0].operation, operation);
    }
    // Queries answer quietly.
    failures.clear();
    // Queries on a free area answer without failing: EOF, record 0, no records, no filter.
    EXPECT_TRUE(ws.EOF_());
    EXPECT_EQ(ws.RECNO(), 0);
    EXPECT_EQ(ws.LASTREC(), 0);
    EXPECT_EQ(ws.DBFILTER(), "");
    EXPECT_TRUE(failures.empty());
}

// A table held shared may change under the area between two moves: each move
// reads what the other holder committed, even records this area read ahead.
TEST_F(Navigation, EveryMoveOnASharedTableSeesWhatAnotherHolderWrote)
{
    std::vector<Row> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(Row{{std::string(1, static_cast<char>('A' + i)), std::to_string(i + 1)}});
    table("t", kNames, rows);
    // The reader opens the table shared and read-only. The writer, in its own workspace, opens it
    // shared for writing.
    ASSERT_TRUE(ws.DBUSEAREA(true, "t", std::string("READER"), true, true));
    Workspace other;
    ASSERT_TRUE(other.DBUSEAREA(true, "t", std::string("WRITER"), true, false));
    // The commit makes each write visible to the reader before it moves.
    const auto rewrite = [&other](long recno, const char* text) {
        other.DBGOTO(recno);
        other.FIELDPUT("NUME", Value(std::string(text)));
        other.DBCOMMIT();
    };

    struct Step {
        const char* what;
        long written;
        const char* text;
        std::function<void()> move;
        long recno;
    };
    // Each step rewrites one record through the writer, then moves the reader onto that record.
    const Step steps[] = {
        {"skip onto a record read ahead", 3, "C2", [&] { ws.DBSKIP(); }, 3},
        {"skip back onto one read before", 2, "B2", [&] { ws.DBSKIP(-1); }, 2},
        {"skip by none: the same record again", 2, "B3", [&] { ws.DBSKIP(0); }, 2},
        {"go to a record", 4, "D2", [&] { ws.DBGOTO(4); }, 4},
        {"go top", 1, "A2", [&] { ws.DBGOTOP(); }, 1},
        {"go bottom", 5, "E2", [&] { ws.DBGOBOTTOM(); }, 5},
    };
    ws.DBGOTOP();
    ws.DBSKIP();  // record 2 read, and the records after it with it
    ASSERT_EQ(ws.RECNO(), 2);
    for (const Step& s : steps) {
        rewrite(s.written, s.text);
        s.move();
        EXPECT_EQ(ws.RECNO(), s.recno) << s.what;
        // The expected text is padded to NUME's width of 10; "C2" becomes "C2" plus 8 spaces.
        EXPECT_EQ(textOf(ws.FIELDGET("NUME")), std::string(s.text) + std::string(10 - std::strlen(s.text), ' '))
            << s.what;
    }
    EXPECT_TRUE(failures.empty());
}
