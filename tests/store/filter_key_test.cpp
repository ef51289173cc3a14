// A filter with a key walks only the records holding the key's text: every
// walk visits what the same condition finds over every record, after every
// kind of write, and the condition is asked about the key's records alone.
#include "support.h"

#include "runtime/text.h"
#include "runtime/value.h"

#include <algorithm>

using namespace store;
using namespace storetest;

namespace {
// CNP is text that holds the key, CODSC the condition's number and CLASA the text an order is
// built on.
const std::vector<Col> kCols = {{"CNP", 'C', 13}, {"CODSC", 'N', 5}, {"CLASA", 'C', 4}};

class FilterKeyWalks : public StoreTest {
protected:
    void writeTables()
    {
        // Matching "111" with school 7 at the start: records 1, 4 (deleted), 6 (leading spaces)
        // and 7; record 3 has school 8 and record 8 a blank code.
        table("discipline", kCols,
              {Row{{"111", "7", "5A"}}, Row{{"222", "7", "5B"}}, Row{{"111", "8", "6A"}}, Row{{"111", "7", "7A"}, true},
               Row{{"333", "7", "8A"}}, Row{{"  111", "7", "9A"}}, Row{{"111", "7", "10A"}}, Row{{"", "7", "11A"}}});
        table("more", kCols, {Row{{"111", "7", "12A"}}, Row{{"444", "7", "12B"}}, Row{{"111", "7", "12C"}}});
    }

    // The teacher's subjects: code and school equal to the wanted ones.
    bool holds()
    {
        // Counts every evaluation, so tests can bound how many records the condition was asked
        // about.
        ++asked;
        // Compares the trimmed raw bytes, so "  111" and " 111 " both match "111".
        return std::string(runtime::trimmed(ws.fieldBytes(cnp))) == code &&
               runtime::numberOf(ws.FIELDGET(school)) == codsc;
    }

    void filter()
    {
        // The key's text is asked for on each walk through the lambda, so changing code changes
        // what is walked without setting the filter again.
        ws.DBSETFILTER([this] { return holds(); }, "CNP == code .AND. CODSC == codsc",
                       FilterKey{"CNP", [this] { return code; }});
    }

    void open()
    {
        writeTables();
        ASSERT_TRUE(ws.DBUSEAREA(true, "discipline"));
        // Positions are looked up once; holds reads the fields by position.
        cnp = ws.FIELDPOS("CNP");
        school = ws.FIELDPOS("CODSC");
        filter();
    }

    // What the condition finds over every record, in record order.
    std::vector<long> expected()
    {
        // The reference: every record by number, skipping deleted ones only when they are hidden,
        // with the position restored afterwards.
        const long here = ws.RECNO();
        std::vector<long> out;
        for (long r = 1; r <= ws.LASTREC(); ++r) {
            ws.DBGOTO(r);
            if (!(ws.deletedHidden() && ws.DELETED()) && holds()) out.push_back(r);
        }
        ws.DBGOTO(here);
        return out;
    }

    void expectWalks(const char* step)
    {
        SCOPED_TRACE(step);
        const std::vector<long> want = expected();
        std::vector<long> forward, backward, byTwo;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) forward.push_back(ws.RECNO());
        EXPECT_EQ(forward, want);
        // Backward results are inserted at the front so they compare in record order.
        for (ws.DBGOBOTTOM(); !ws.BOF() && !ws.EOF_(); ws.DBSKIP(-1)) backward.insert(backward.begin(), ws.RECNO());
        EXPECT_EQ(backward, want);
        // A step of two must land on every other listed record, starting with the first.
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(2)) byTwo.push_back(ws.RECNO());
        std::vector<long> everyOther;
        for (std::size_t i = 0; i < want.size(); i += 2) everyOther.push_back(want[i]);
        EXPECT_EQ(byTwo, everyOther);
        // From any record, listed or not, a step goes to the nearest listed record.
        for (long r = 1; r <= ws.LASTREC(); ++r) {
            // With want {1, 6, 7} and r = 3, a step forward reaches 6 and a step back reaches 1;
            // from 7 forward gives end of file and from 1 back gives BOF.
            const auto after = std::upper_bound(want.begin(), want.end(), r);
            ws.DBGOTO(r);
            ws.DBSKIP(1);
            EXPECT_EQ(ws.EOF_() ? 0 : ws.RECNO(), after == want.end() ? 0 : *after) << "after " << r;
            const auto before = std::lower_bound(want.begin(), want.end(), r);
            ws.DBGOTO(r);
            ws.DBSKIP(-1);
            if (before == want.begin())
                EXPECT_TRUE(ws.BOF()) << "before " << r;
            else
                EXPECT_EQ(ws.RECNO(), *(before - 1)) << "before " << r;
        }
    }

    // Under an order: the walks visit what the condition finds in the order's
    // sequence, and a step from any record reaches the nearest of them.
    void expectWalksInOrder(const char* step)
    {
        SCOPED_TRACE(step);
        // The filter is cleared so the order's whole sequence is read, and what holds in it
        // becomes the wanted list before the filter is set again.
        ws.DBCLEARFILTER();
        std::vector<long> sequence, want;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {
            sequence.push_back(ws.RECNO());
            if (holds()) want.push_back(ws.RECNO());
        }
        filter();
        std::vector<long> forward, backward;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) forward.push_back(ws.RECNO());
        EXPECT_EQ(forward, want);
        for (ws.DBGOBOTTOM(); !ws.BOF() && !ws.EOF_(); ws.DBSKIP(-1)) backward.insert(backward.begin(), ws.RECNO());
        EXPECT_EQ(backward, want);
        for (std::size_t at = 0; at < sequence.size(); ++at) {
            long after = 0;
            // The nearest later record in the order's sequence that is wanted, or 0 for end of
            // file.
            for (std::size_t k = at + 1; k < sequence.size() && after == 0; ++k)
                if (std::find(want.begin(), want.end(), sequence[k]) != want.end()) after = sequence[k];
            ws.DBGOTO(sequence[at]);
            ws.DBSKIP(1);
            EXPECT_EQ(ws.EOF_() ? 0 : ws.RECNO(), after) << "after " << sequence[at];
        }
    }

    int cnp = 0;
    int school = 0;
    std::string code = "111";
    double codsc = 7;
    long asked = 0;
};
}  // namespace

TEST_F(FilterKeyWalks, VisitWhatTheConditionFindsAfterEveryWrite)
{
    // The whole scenario runs with deleted records hidden and shown; each pass opens through
    // open() and ends with DBCLOSEALL.
    for (const bool hideDeleted : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "hide deleted " << hideDeleted);
        ws.SET(setting::DELETED, hideDeleted);
        open();
        expectWalks("opened");

        ws.DBGOTO(1);
        // The pending write must already count in the keyed walk.
        ws.FIELDPUT("CNP", std::string("999"));  // leaves the teacher; the write still pending
        expectWalks("a record's code changed away");
        ws.DBGOTO(5);
        ws.FIELDPUT("CNP", std::string(" 111 "));
        expectWalks("another record's code changed to the teacher's");

        ws.DBAPPEND();
        ws.FIELDPUT("CNP", std::string("111"));
        ws.FIELDPUT("CODSC", 7.0);
        expectWalks("a subject added");
        ws.DBAPPEND();
        // A blank record has a blank code, so it is not listed while code is "111".
        expectWalks("a blank record added");

        ws.DBGOTO(7);
        ws.DBDELETE();
        ws.DBGOTO(4);
        ws.DBRECALL();
        expectWalks("one deleted, one recalled");

        // Another window writes while the filter is off; the key's records still hold.
        ws.DBCLEARFILTER();
        ws.DBGOTO(2);
        ws.FIELDPUT("CNP", std::string("111"));
        ws.DBGOTO(6);
        ws.FIELDPUT("CNP", std::string("222"));
        ws.DBAPPEND();
        ws.FIELDPUT("CNP", std::string("111"));
        ws.FIELDPUT("CODSC", 7.0);
        ws.DBCOMMIT();
        filter();
        expectWalks("written while the filter was off");

        ASSERT_TRUE(ws.DBAPP("more"));
        expectWalks("records appended from another table");

        {
            // The change is never committed, so its writes are undone when the scope ends; walks
            // inside see them and walks after do not.
            Workspace::Change change(ws);
            ws.DBAPPEND();
            ws.FIELDPUT("CNP", std::string("111"));
            ws.FIELDPUT("CODSC", 7.0);
            ws.DBGOTO(3);
            ws.FIELDPUT("CNP", std::string("888"));
            ws.DBGOTO(1);
            ws.FIELDPUT("CNP", std::string("111"));
            ws.DBGOTOP();
            expectWalks("inside a change");
        }  // not committed: undone
        expectWalks("a change undone");
        {
            Workspace::Change change(ws);
            // Every listed record loses the key and record 2 takes it, so only codes change inside
            // this change.
            for (const long r : expected()) {
                ws.DBGOTO(r);
                ws.FIELDPUT("CNP", std::string("777"));
            }
            ws.DBGOTO(2);
            ws.FIELDPUT("CNP", std::string("111"));
            ws.DBGOTOP();
            expectWalks("inside a change of codes alone");
        }
        expectWalks("a change of codes alone undone");

        // Packing removes the deleted records and renumbers the rest.
        ws.DBPACK();
        expectWalks("packed");

        code = "222";
        expectWalks("the key's text changed");
        code = "";
        // With a blank key only records whose trimmed code is empty are listed.
        expectWalks("a blank key");
        code = "111";
        codsc = 8;
        expectWalks("the condition's other half changed");
        codsc = 7;

        // Walks now follow the CLASA order.
        ws.DBCREATEINDEX("idcla", "CLASA");
        expectWalksInOrder("under an order");
        ws.DBGOTO(5);
        // "0A" sorts before every other class.
        ws.FIELDPUT("CLASA", std::string("0A"));  // to the front of the order
        ws.FIELDPUT("CNP", std::string("111"));
        expectWalksInOrder("a record moved to the front and took the key");
        ws.DBAPPEND();
        ws.FIELDPUT("CNP", std::string("111"));
        ws.FIELDPUT("CODSC", 7.0);
        ws.FIELDPUT("CLASA", std::string("6Z"));
        expectWalksInOrder("a record added under the order");
        ws.DBCLEARINDEX();
        expectWalks("the order dropped");
        ws.DBCLOSEALL();
    }
}

TEST_F(FilterKeyWalks, AskTheConditionOnlyAboutTheKeysRecords)
{
    open();
    // 200 records with codes 1000 to 1199, none of them the key's.
    for (int i = 0; i < 200; ++i) {
        ws.DBAPPEND();
        ws.FIELDPUT("CNP", std::to_string(1000 + i));
        ws.FIELDPUT("CODSC", 7.0);
    }
    ws.DBGOTOP();  // the first walk learns the codes
    const std::vector<long> want = expected();
    // Reset after expected(), which asks the condition about every record itself.
    asked = 0;
    std::vector<long> walked;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) walked.push_back(ws.RECNO());
    for (ws.DBGOBOTTOM(); !ws.BOF() && !ws.EOF_(); ws.DBSKIP(-1)) {}
    EXPECT_EQ(walked, want);
    // Records 1, 3, 4, 6 and 7 hold "111": twice over, and no other record.
    EXPECT_LE(asked, 2 * 5 + 2);

    // Without a key the same walk asks about every record.
    ws.DBSETFILTER([this] { return holds(); }, "CNP == code .AND. CODSC == codsc");
    asked = 0;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP()) {}
    // Without a key the walk asks at least once per record.
    EXPECT_GE(asked, ws.LASTREC());
}

TEST_F(FilterKeyWalks, AKeyedLocateFindsWhatAPlainOneFindsAskingOnlyAboutTheKeysRecords)
{
    ws.SET(setting::DELETED, true);
    open();
    ws.DBCLEARFILTER();
    for (int i = 0; i < 200; ++i) {
        ws.DBAPPEND();
        ws.FIELDPUT("CNP", std::to_string(1000 + i));
        ws.FIELDPUT("CODSC", 7.0);
        ws.FIELDPUT("CLASA", std::string("0") + std::to_string(i));  // before every other class
    }
    // Resets the count and returns the found record, or 0 when nothing is found.
    const auto locate = [this](bool keyed) {
        asked = 0;
        if (keyed)
            ws.DBLOCATE([this] { return holds(); }, FilterKey{"CNP", [this] { return code; }});
        else
            ws.DBLOCATE([this] { return holds(); });
        return ws.FOUND() ? ws.RECNO() : 0;
    };
    struct Case {
        const char* code;
        double codsc;
        long inRecordOrder;
        long inClassOrder;
    };
    // Record 14 is the sixth appended one, code "1005"; record 8 holds the blank code.
    const Case cases[] = {
        {"111", 7, 1, 7},  // 7 is "10A", first of the classes; 4 is deleted
        {"111", 8, 3, 3},
        {"222", 7, 2, 2},
        {"111", 9, 0, 0},
        {"1005", 7, 14, 14},
        {"", 7, 8, 8},  // the blank code
    };
    for (const bool ordered : {false, true}) {
        if (ordered) {
            ws.learnRecordsBy("CNP");
            ws.DBCREATEINDEX("idcla", "CLASA");
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.code << " " << c.codsc << (ordered ? " ordered" : ""));
            code = c.code;
            codsc = c.codsc;
            EXPECT_EQ(locate(true), ordered ? c.inClassOrder : c.inRecordOrder);
            // At most five questions, though the table holds 208 records.
            EXPECT_LE(asked, 5);
            // The keyed locate leaves the area with no filter.
            EXPECT_EQ(ws.DBFILTER(), "");  // the area's filter as it was
            EXPECT_EQ(locate(false), ordered ? c.inClassOrder : c.inRecordOrder);
        }
    }
    // Records written after the order was built are found by their new code.
    ws.DBGOTO(100);
    ws.FIELDPUT("CNP", std::string("111"));
    code = "111";
    codsc = 7;
    EXPECT_EQ(locate(true), 100);  // "091", before "10A"
    ws.DBGOTO(100);
    ws.FIELDPUT("CNP", std::string("555"));
    EXPECT_EQ(locate(true), 7);

    // An area with a filter of its own locates by both, as a plain locate does.
    ws.DBSETFILTER([this] { return ws.RECNO() != 7; }, "RECNO() != 7");
    EXPECT_EQ(locate(true), 1);
    EXPECT_EQ(ws.DBFILTER(), "RECNO() != 7");
}

TEST_F(FilterKeyWalks, HoldsDeletedFollowsEveryMarkWithOrWithoutAnOrder)
{
    // An area with no table holds no deleted record.
    EXPECT_FALSE(ws.holdsDeleted());  // a free area
    for (const bool ordered : {false, true}) {
        SCOPED_TRACE(ordered ? "ordered" : "record order");
        open();
        ws.DBCLEARFILTER();
        if (ordered) ws.DBCREATEINDEX("idcla", "CLASA");
        EXPECT_TRUE(ws.holdsDeleted());  // record 4, from the file
        ws.DBGOTO(4);
        ws.DBRECALL();
        EXPECT_FALSE(ws.holdsDeleted());
        ws.DBGOTO(2);
        ws.DBDELETE();
        EXPECT_TRUE(ws.holdsDeleted());
        // Packing removes every deleted record.
        ws.DBPACK();
        EXPECT_FALSE(ws.holdsDeleted());
        ws.DBAPPEND();
        // The appended record is deleted, so a deleted record is held again.
        ws.DBDELETE();
        EXPECT_TRUE(ws.holdsDeleted());
        {
            // The deletion of record 1 is undone; the appended deleted record remains.
            Workspace::Change change(ws);
            ws.DBGOTO(1);
            ws.DBDELETE();
        }  // undone
        EXPECT_TRUE(ws.holdsDeleted());
        // The last record is the appended deleted one; recalling it leaves no deleted record.
        ws.DBGOTO(ws.LASTREC());
        ws.DBRECALL();
        EXPECT_FALSE(ws.holdsDeleted());
        ws.DBCLOSEALL();
    }
}
