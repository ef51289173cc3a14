// The rows of a list known by place: for every order and setting, after every
// kind of write, they are the records a walk visits, in its sequence.
#include "support.h"

#include "store/file.h"
#include "store/list_rows.h"
#include "store/workspace.h"

#include <algorithm>

using namespace store;
using namespace storetest;

namespace {
// Every table in these tests has two columns: a 20-wide character name and a 5-wide numeric code.
const std::vector<Col> kCols = {{"NUME", 'C', 20}, {"CODSC", 'N', 5}};

class ListRows : public StoreTest {
protected:
    // Sets the DELETED setting before the table opens, so the rows are first counted under that
    // setting. When ordered is true, an order is built on NUME and becomes the one the walk
    // follows.
    void open(bool hideDeleted, bool ordered)
    {
        ws.SET(setting::DELETED, hideDeleted);
        // Seven records. Records 2 and 6 carry the deletion mark. ANTON MARIA appears twice
        // (records 2 and 5) and code 30 appears twice (records 1 and 4), so equal keys are present
        // in the NUME order.
        table("cadre", kCols,
              {Row{{"POPESCU ION", "30"}}, Row{{"ANTON MARIA", "-5"}, true}, Row{{"POPA DAN", "12"}},
               Row{{"IONESCU ANA", "30"}}, Row{{"ANTON MARIA", "7"}}, Row{{"BARBU ANA", "1"}, true},
               Row{{"ZAHARIA ION", "4"}}});
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
        if (ordered) ws.DBCREATEINDEX("idnume", "NUME");
    }

    // Walks from the top to the end position, collecting record numbers in visiting order, then
    // puts the pointer back. Without that, the caller's saved position would be the end position.
    std::vector<long> walked()
    {
        const long here = ws.RECNO();
        std::vector<long> out;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            out.push_back(ws.RECNO());
        ws.DBGOTO(here);
        return out;
    }

    // The rows by place against the walk, and the record pointer left alone.
    void expectRowsAsWalked(const char* step)
    {
        SCOPED_TRACE(step);
        const std::vector<long> walk = walked();
        const long here = ws.RECNO();
        // This is an ASSERT so the loop below only runs once the count is known to match.
        ASSERT_EQ(listRows(ws), static_cast<long>(walk.size()));
        std::vector<long> rows;
        for (long row = 0; row < listRows(ws); ++row)
            rows.push_back(listRecordAt(ws, row));
        EXPECT_EQ(rows, walk);
        // Rows outside 0..count-1 on either side answer 0 rather than a record.
        EXPECT_EQ(listRecordAt(ws, listRows(ws)), 0);
        EXPECT_EQ(listRecordAt(ws, -1), 0);
        // This range runs from 0 to LASTREC()+1, so it includes numbers that are no record at all.
        // Those, and any record the walk skips, must map to row -1. Every other record maps to its
        // index in the walk.
        for (long recno = 0; recno <= ws.LASTREC() + 1; ++recno) {
            const auto at = std::find(walk.begin(), walk.end(), recno);
            EXPECT_EQ(listRowOf(ws, recno), at == walk.end() ? -1 : at - walk.begin()) << "record " << recno;
        }
        // Asking for rows must never move the record pointer.
        EXPECT_EQ(ws.RECNO(), here);
    }
};
}  // namespace

TEST_F(ListRows, FollowEveryWriteInEveryOrderAndSetting)
{
    struct Case {
        bool hideDeleted;
        bool ordered;
    };
    // All four combinations of hiding deleted records and having an order. Each case ends with
    // DBCLOSEALL and starts again through open.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "hide deleted " << c.hideDeleted << ", ordered " << c.ordered);
        open(c.hideDeleted, c.ordered);
        expectRowsAsWalked("opened");

        // Record 3 gains a mark and record 2 (marked when opened) loses it, so one row appears and
        // another goes under the hide setting.
        ws.DBGOTO(3);
        ws.DBDELETE();
        ws.DBGOTO(2);
        ws.DBRECALL();
        expectRowsAsWalked("one deleted, one recalled");

        ws.DBGOTO(7);
        // "AAA FIRST" sorts ahead of every other name, so in the NUME order record 7 moves from
        // last to first.
        ws.FIELDPUT("NUME", std::string("AAA FIRST"));
        expectRowsAsWalked("a key changed, the write still pending");

        // The second appended record is deleted at once, so it is a row only when deleted records
        // are shown.
        ws.DBAPPEND();
        ws.FIELDPUT("NUME", std::string("MIHAI"));
        ws.DBAPPEND();
        ws.DBDELETE();
        expectRowsAsWalked("two appended, the second deleted");

        // Pack drops the marked records and renumbers the rest, so every row must map to a new
        // record number.
        ws.DBPACK();
        expectRowsAsWalked("packed");

        ws.DBZAP();
        expectRowsAsWalked("emptied");
        ws.DBCLOSEALL();
    }
}

// A change whose commit fails is undone in the process: the rows follow the
// records back (marks taken off and put back, appended records gone).
TEST_F(ListRows, FollowAChangeUndoneAfterAFailedCommit)
{
    for (const bool ordered : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "ordered " << ordered);
        open(true, ordered);
        expectRowsAsWalked("opened");
        const std::vector<long> before = walked();
        bool committed = true;
        {
            // Every write below belongs to this change and stands or falls with its commit.
            Workspace::Change change(ws);
            ws.DBGOTO(3);
            ws.DBDELETE();
            ws.DBGOTO(2);
            ws.DBRECALL();
            ws.DBAPPEND();
            ws.FIELDPUT("NUME", std::string("AAA NOU"));
            ws.DBAPPEND();
            ws.DBDELETE();
            expectRowsAsWalked("changed, not committed");
            // The first sync of the commit fails: the change is undone.
            bool failed = false;
            // The hook fails only the first Sync step. Once failed is set, every later step
            // returns true and goes ahead.
            store::fs::watchSteps([&failed](store::fs::Step kind) {
                if (failed || kind != store::fs::Step::Sync) return true;
                failed = true;
                return false;
            });
            committed = change.commit();
            // Clears the hook before the change leaves scope, so nothing after this point sees
            // failing syncs.
            store::fs::watchSteps({});
        }
        EXPECT_FALSE(committed);
        // After the undo, the walk must be exactly what it was before the change began.
        EXPECT_EQ(walked(), before);
        expectRowsAsWalked("undone");
        ws.DBCLOSEALL();
    }
}

TEST_F(ListRows, LearnTheMarksWhenDeletedRecordsAreHiddenOnlyLater)
{
    // Deleted records are shown at first, so the mark put on record 4 is set while it still counts
    // as a row.
    open(false, false);
    expectRowsAsWalked("shown");
    ws.DBGOTO(4);
    ws.DBDELETE();
    // Turning hiding on afterwards means the rows must now leave out record 4, using a mark made
    // while it was visible.
    ws.SET(setting::DELETED, true);
    expectRowsAsWalked("hidden");
    ws.DBGOTO(4);
    ws.DBRECALL();
    expectRowsAsWalked("recalled");
}

TEST_F(ListRows, AreUnknownUnderAFilterOrOnASharedTable)
{
    open(true, true);
    // Under a filter, rows cannot be counted by place, so every query answers "unknown": -1 for
    // counts and rows, 0 for records.
    ws.DBSETFILTER([this] { return ws.RECNO() > 2; }, "RECNO() > 2");
    EXPECT_EQ(listRows(ws), -1);
    EXPECT_EQ(listRecordAt(ws, 0), 0);
    EXPECT_EQ(listRowOf(ws, 3), -1);
    ws.DBCLEARFILTER();
    // Five rows: seven records less the two marked ones, 2 and 6.
    EXPECT_EQ(listRows(ws), 5);
    ws.DBCLOSEALL();

    // The fourth argument opens the table shared, and rows are unknown there too.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre", std::nullopt, true));
    EXPECT_EQ(listRows(ws), -1);
    ws.DBCLOSEAREA();
    // An area with no table also answers -1.
    EXPECT_EQ(listRows(ws), -1);  // a free area
}

TEST_F(ListRows, AppendFromAddsItsRecordsAndTheirMarks)
{
    open(true, false);
    // "more" has the same two columns, so DBAPP can copy its two rows field by field.
    table("more", kCols, {Row{{"NOU UNU", "1"}}, Row{{"NOU DOI", "2"}}});
    expectRowsAsWalked("before");
    ASSERT_TRUE(ws.DBAPP("more"));
    expectRowsAsWalked("appended from another table");
}
