// Orders: building, walking, searching, and keeping them right under writes.
#include "support.h"

using namespace store;
using namespace storetest;

namespace {
// NUME is 40 wide. CODSC is numeric, 5 wide.
const std::vector<Col> kCols = {{"NUME", 'C', 40}, {"CODSC", 'N', 5}};

class Orders : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ws.SET(setting::DELETED, std::string("ON"));
        // Names repeat at records 2 and 5 and codes repeat at records 1 and 4, so equal keys must
        // keep record order.
        table("cadre", kCols,
              {Row{{"POPESCU ION", "30"}}, Row{{"ANTON MARIA", "-5"}}, Row{{"POPA DAN", "12"}},
               Row{{"IONESCU ANA", "30"}}, Row{{"ANTON MARIA", "7"}}});
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    }
    // Record numbers in the controlling order, visible records only.
    std::string walk()
    {
        std::string out;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            out += std::to_string(ws.RECNO());
        return out;
    }
    std::string walkBack()
    {
        std::string out;
        for (ws.DBGOBOTTOM(); !ws.BOF(); ws.DBSKIP(-1))
            out += std::to_string(ws.RECNO());
        return out;
    }
};
}  // namespace

TEST_F(Orders, TextKeysSortByteByByteWithEqualKeysInRecordOrder)
{
    // Building from record 4 still moves to the first record in the new order.
    ws.DBGOTO(4);
    ws.DBCREATEINDEX("idnume", "NUME");
    EXPECT_EQ(ws.INDEXORD(), 1);
    EXPECT_EQ(ws.indexKeyText(), "NUME");
    EXPECT_EQ(ws.RECNO(), 2);  // goes to the first in the new order
    // In NUME order: ANTON MARIA 2 then 5 (record order), IONESCU 4, POPA 3, POPESCU 1.
    EXPECT_EQ(walk(), "25431");
    EXPECT_EQ(walkBack(), "13452");
    EXPECT_TRUE(std::filesystem::exists("idnume.ntx"));
    EXPECT_EQ(ws.ORDKEYCOUNT(), 5);
}

TEST_F(Orders, NumberKeysSortByValue)
{
    // The field name is accepted in any case. Codes 30, -5, 12, 30, 7 sort -5 (2), 7 (5), 12 (3),
    // 30 (1), 30 (4).
    ws.DBCREATEINDEX("idbug", "Codsc");
    EXPECT_EQ(walk(), "25314");
    ws.DBGOTO(3);
    EXPECT_EQ(ws.ORDKEYVAL(), Value(12.0));
    EXPECT_EQ(ws.ORDKEYNO(), 3);
    // Of the two 30s, the seek finds the first in order, record 1.
    EXPECT_TRUE(ws.DBSEEK(30.0));
    EXPECT_EQ(ws.RECNO(), 1);
    EXPECT_FALSE(ws.DBSEEK(31.0));
    EXPECT_TRUE(ws.EOF_());
}

TEST_F(Orders, SeekFindsTheFirstKeyBeginningWithTheText)
{
    ws.DBCREATEINDEX("idnume", "NUME");
    // A prefix seek stops at the first key that starts with it.
    EXPECT_TRUE(ws.DBSEEK(std::string("POP")));
    EXPECT_TRUE(ws.FOUND());
    EXPECT_EQ(ws.RECNO(), 3);  // POPA DAN before POPESCU ION
    // The key comes back padded to the field's 40 characters.
    EXPECT_EQ(ws.ORDKEYVAL(), Value(std::string("POPA DAN") + std::string(32, ' ')));

    // Seeks compare exactly and are case-sensitive. A miss ends at position 6 with no key value.
    EXPECT_FALSE(ws.DBSEEK(std::string("pop")));
    EXPECT_FALSE(ws.FOUND());
    EXPECT_TRUE(ws.EOF_());
    EXPECT_EQ(ws.RECNO(), 6);
    EXPECT_EQ(ws.ORDKEYVAL(), Value(None{}));

    EXPECT_TRUE(ws.DBSEEK(std::string("")));  // a leading part of every key
    EXPECT_EQ(ws.RECNO(), 2);
    EXPECT_FALSE(ws.DBSEEK(std::string(41, 'A')));  // longer than the key
    EXPECT_FALSE(ws.DBSEEK(5.0));                   // not a text
    // A miss fails even when a later key, here IONESCU, exists.
    EXPECT_FALSE(ws.DBSEEK(std::string("B")));      // next key is IONESCU
    EXPECT_TRUE(ws.EOF_());
}

TEST_F(Orders, SeekPassesOverHiddenRecords)
{
    ws.DBCREATEINDEX("idnume", "NUME");
    ws.DBGOTO(3);
    // With POPA hidden, "POP" finds POPESCU. The filter then hides codes 30 (records 1 and 4),
    // leaving only 2 and 5.
    ws.DBDELETE();
    EXPECT_TRUE(ws.DBSEEK(std::string("POP")));
    EXPECT_EQ(ws.RECNO(), 1);
    ws.DBSETFILTER([this] { return numberOf(ws.FIELDGET("CODSC")) != 30; }, "CODSC != 30");
    EXPECT_FALSE(ws.DBSEEK(std::string("POP")));
    EXPECT_EQ(walk(), "25");
}

TEST_F(Orders, SeekWithoutAnOrderRaisesWorkareaNotIndexed)
{
    EXPECT_FALSE(ws.DBSEEK(std::string("POP")));
    ASSERT_EQ(failures.size(), 1u);
    expectFailure(failures[0], 36, "DBFNTX", 1201, "Workarea not indexed", false, true);
    // Without an order, the key number falls back to the record number and the key count to the
    // record count.
    EXPECT_EQ(ws.ORDKEYNO(), ws.RECNO());
    EXPECT_EQ(ws.ORDKEYCOUNT(), 5);
    EXPECT_EQ(ws.INDEXORD(), 0);
}

TEST_F(Orders, AChangedKeyMovesItsEntryWhenTheRecordIsWritten)
{
    ws.DBCREATEINDEX("idnume", "NUME");
    ws.DBGOTO(4);
    ws.FIELDPUT("NUME", std::string("ZAHARIA"));
    // ZAHARIA now sorts last, so the skip from its new place reaches EOF.
    ws.DBSKIP();  // written; the skip starts from the record's new place
    EXPECT_TRUE(ws.EOF_());
    EXPECT_EQ(walk(), "25314");
}

TEST_F(Orders, AnAppendedRecordTakesItsPlaceOnlyOnceWritten)
{
    ws.DBCREATEINDEX("idnume", "NUME");
    ASSERT_TRUE(ws.DBAPPEND());
    // The blank appended record has no key until it is written, so it has no place in the order
    // yet.
    EXPECT_EQ(ws.ORDKEYCOUNT(), 5);
    EXPECT_EQ(ws.ORDKEYNO(), 6);
    ws.DBGOTOP();
    EXPECT_EQ(ws.RECNO(), 6);  // all spaces sorts first
    EXPECT_EQ(ws.ORDKEYCOUNT(), 6);
    EXPECT_EQ(walk(), "625431");
}

// Marking 2 and 4 and packing keeps old records 1, 3 and 5 as 1, 2 and 3.
TEST_F(Orders, PackRebuildsTheOrderUnderTheNewNumbers)
{
    ws.DBCREATEINDEX("idnume", "NUME");
    ws.DBGOTO(2);
    ws.DBDELETE();
    ws.DBGOTO(4);
    ws.DBDELETE();
    ws.DBPACK();
    EXPECT_EQ(ws.LASTREC(), 3);
    EXPECT_EQ(ws.ORDKEYCOUNT(), 3);
    EXPECT_EQ(walk(), "321");  // ANTON MARIA (was 5), POPA DAN (was 3), POPESCU ION
    ws.DBZAP();
    EXPECT_EQ(ws.ORDKEYCOUNT(), 0);
    EXPECT_EQ(walk(), "");
}

TEST_F(Orders, ANewOrderReplacesTheFirstAndClearingReturnsToRecordOrder)
{
    ws.DBCREATEINDEX("idNUME", "NUME");
    // The second build replaces the first order rather than adding one; the walk follows CODSC.
    ws.DBCREATEINDEX("IDCODSC", "CODSC");
    EXPECT_EQ(walk(), "25314");
    EXPECT_EQ(ws.INDEXORD(), 1);
    ws.DBGOTO(3);
    // Clearing the order keeps the current record.
    ws.DBCLEARINDEX();
    EXPECT_EQ(ws.RECNO(), 3);
    EXPECT_EQ(ws.INDEXORD(), 0);
    EXPECT_EQ(walk(), "12345");
}

TEST_F(Orders, BuildingUnderTheSameNameInAnyCaseReplacesTheFile)
{
    ws.DBCREATEINDEX("idNUME", "NUME");
    const std::string first = readFile("idNUME.ntx");
    table("discipline", {{"NUME", 'C', 10}}, {Row{{"X"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "discipline"));
    ws.DBCREATEINDEX("idnume", "NUME");
    // Only three entries remain: the two tables and one index file, rewritten in place though
    // named in a different case.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 3);
    EXPECT_NE(readFile("idNUME.ntx"), first);
    ws.DBSELECTAREA("CADRE");
    // The first area's walk is unchanged after the file under its order's name was rebuilt.
    EXPECT_EQ(walk(), "25431");  // the first area keeps its order
}

TEST_F(Orders, TheIndexFileIsMadeInTheCurrentFolder)
{
    ws.DBCLOSEALL();
    std::filesystem::create_directory("sub");
    writeFile("sub/t.dbf", makeDbf(kCols, {Row{{"A", "1"}}}));
    ASSERT_TRUE(ws.DBUSEAREA(true, "sub/t"));
    // The index goes to the current folder, not the table's folder.
    ws.DBCREATEINDEX("idx", "NUME");
    EXPECT_TRUE(std::filesystem::exists("idx.ntx"));
    EXPECT_FALSE(std::filesystem::exists("sub/idx.ntx"));
}

TEST_F(Orders, AnIndexFileThatCannotBeCreatedRaisesCreateError)
{
    std::filesystem::create_directory("idx.ntx");
    int asked = 0;
    // The folder in the way makes the create fail with osCode 5. The second answer removes it, so
    // the retry builds.
    answer = [&](const Error&) {
        if (++asked == 2)
            std::filesystem::remove("idx.ntx");
        return Reply{Answer::Retry};
    };
    ws.DBCREATEINDEX("idx", "NUME");
    ASSERT_EQ(failures.size(), 2u);
    expectFailure(failures[0], 20, "DBFNTX", 1006, "Create error", true, true);
    EXPECT_EQ(failures[0].fileName, "idx.ntx");
    EXPECT_EQ(failures[0].osCode, 5);
    EXPECT_EQ(ws.INDEXORD(), 1);  // retried and built

    failures.clear();
    answer = {};
    ws.DBCLEARINDEX();
    std::filesystem::remove("idx.ntx");
    std::filesystem::create_directory("idx.ntx");
    // With no handler set, one failure and no order result.
    ws.DBCREATEINDEX("idx", "NUME");
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(ws.INDEXORD(), 0);
}

TEST_F(Orders, KeyExpressionsAreEvaluatedWithTheAreaCurrent)
{
    table("other", {{"X", 'C', 1}}, {});
    ASSERT_TRUE(ws.DBUSEAREA(true, "other"));
    ws.DBSELECTAREA("CADRE");
    // Negated codes: 30 becomes -30 (records 1 and 4), then -12 (3), -7 (5), 5 (2).
    ws.DBCREATEINDEX("bycode", "-CODSC", [this] { return Value(-numberOf(ws.FIELDGET("CODSC"))); });
    EXPECT_EQ(walk(), "14352");
    EXPECT_TRUE(ws.DBSEEK(-12.0));
    EXPECT_EQ(ws.RECNO(), 3);
    ws.DBGOTO(3);
    // Record 3's key becomes -99, so it moves to the top.
    ws.FIELDPUT("CODSC", 99.0);
    ws.DBGOTOP();
    EXPECT_EQ(ws.RECNO(), 3);
}

TEST_F(Orders, ATallyCountsWhatAWalkVisitsWhileTheOrderIsBuilt)
{
    ws.DBGOTO(3);
    // Record 3 (POPA) is marked but not yet written, so the build must see it marked.
    ws.DBDELETE();  // pending: the build writes it first
    // A field key (records viewed in place) and an expression key (records loaded).
    struct Case {
        bool hideDeleted;
        bool expression;
        // Records 1, 2, 3 and 5 start with P or A. Hiding deleted records drops 3, giving 3
        // instead of 4.
        long counted;  // names beginning with "P" or "A"
    };
    for (const Case c : {Case{true, false, 3}, Case{false, false, 4}, Case{true, true, 3}, Case{false, true, 4}}) {
        SCOPED_TRACE(::testing::Message() << "hide deleted " << c.hideDeleted << ", expression " << c.expression);
        ws.SET(setting::DELETED, c.hideDeleted);
        RecordTally named{"NUME", [](std::string_view nume) { return nume[0] == 'P' || nume[0] == 'A'; }};
        RecordTally all{"codsc", [](std::string_view) { return true; }};
        // A field the table does not have counts nothing.
        RecordTally none{"NOSUCH", [](std::string_view) { return true; }};
        KeyExpression key;
        if (c.expression) key = [this] { return ws.FIELDGET("CODSC"); };
        ws.DBCREATEINDEX("idnume", c.expression ? "CODSC" : "NUME", key, named);
        EXPECT_EQ(named.count, c.counted);
        ws.DBCREATEINDEX("idnume", "NUME", {}, all);
        EXPECT_EQ(all.count, c.hideDeleted ? 4 : 5);
        EXPECT_EQ(static_cast<long>(walk().size()), all.count);
        ws.DBCREATEINDEX("idnume", "NUME", {}, none);
        EXPECT_EQ(none.count, 0);
        // The whole record, after its deletion mark; the records kept, ascending.
        RecordTally whole{"", [](std::string_view bytes) { return bytes.size() == 45 && bytes[0] == 'P'; }};
        whole.keepRecords = true;
        // The preset 99 must be replaced, leaving only the records that matched, in ascending
        // order.
        whole.records = {99};
        ws.DBCREATEINDEX("idnume", "NUME", {}, whole);
        EXPECT_EQ(whole.records, (c.hideDeleted ? std::vector<long>{1} : std::vector<long>{1, 3}));
    }
}
