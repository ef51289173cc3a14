// The history table: what a changed record gives, how it is written in a
// change, and one teacher's history read back newest first.
#include "support.h"

#include "store/history.h"

using namespace store;
using namespace storetest;

namespace {

// The history table's layout; SetUp writes it empty as istoric.dbf, and the entries that
// appendHistory adds end up there.
const std::vector<Col> kHistoryCols = {{"DATA", 'D', 8},    {"ORA", 'C', 8},     {"OPERATIA", 'C', 30},
                                       {"CNP", 'C', 13},    {"CODSC", 'N', 6},   {"NUME", 'C', 40},
                                       {"TABELA", 'C', 10}, {"CAMPUL", 'C', 10}, {"INAINTE", 'C', 200},
                                       {"DUPA", 'C', 200},  {"SURSA", 'C', 200}};

class HistoryTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        writeFile("istoric.dbf", makeDbf(kHistoryCols, {}));
        // One record holding a text with two inner spaces, a number with two decimals, a logical
        // and a date.
        writeFile("t.dbf", makeDbf({{"NUME", 'C', 20}, {"ORE", 'N', 6, 2}, {"DIR", 'L', 1}, {"ZI", 'D', 8}},
                                   {Row{{"POP  ION", "18.00", "T", "20260915"}}}));
    }
};

TEST_F(HistoryTest, ARecordGivesEachFieldAsTextAndOnlyChangedFieldsBecomeEntries)
{
    Workspace ws;
    ws.DBUSEAREA(true, "t");
    // Each field comes back as display text: the logical "T" gives "Da", the date "20260915" gives
    // "15/09/2026", and the number keeps both decimals.
    const RecordTexts was = recordTexts(ws);
    EXPECT_EQ(was, (RecordTexts{{"NUME", "POP  ION"}, {"ORE", "18.00"}, {"DIR", "Da"}, {"ZI", "15/09/2026"}}));
    ws.FIELDPUT("ORE", 21.5);
    ws.FIELDPUT("DIR", false);
    const HistoryEntry base{.operation = "Salveaza", .cnp = "1", .codsc = 5, .table = "t"};
    // Only ORE (18.00 to 21.50) and DIR (Da to Nu) differ, so two entries come back in field
    // order.
    const auto changed = changedFields(was, recordTexts(ws), base);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].field, "ORE");
    EXPECT_EQ(changed[0].before, "18.00");
    EXPECT_EQ(changed[0].after, "21.50");
    EXPECT_EQ(changed[1].field, "DIR");
    EXPECT_EQ(changed[1].after, "Nu");
    // Without a record on one side, every non-blank field of the other.
    EXPECT_EQ(changedFields(was, {}, base).size(), 4u);
    // Given a list of names, only those fields are read.
    EXPECT_EQ(recordTexts(ws, {"ZI", "DIR"}).size(), 2u);
}

TEST_F(HistoryTest, OneTeachersHistoryIsHisAloneNewestFirstAndGoesWithAnUndoneChange)
{
    Workspace ws;
    ASSERT_TRUE(openHistory(ws));
    const auto entry = [](const char* cnp, double school, const char* after) {
        return HistoryEntry{.operation = "Salveaza", .cnp = cnp, .codsc = school, .nume = "X", .table = "cadre",
                            .field = "NUME", .after = after};
    };
    // Three committed changes, each adding three entries. Only the first entry matches teacher
    // 1700101123456 at school 10, and its seconds 0, 1 and 2 set the order.
    for (int i = 0; i < 3; ++i) {
        Workspace::Change change(ws);
        ASSERT_TRUE(appendHistory(ws,
                                  {entry("1700101123456", 10, ("a" + std::to_string(i)).c_str()),
                                   entry("1700101123456", 11, "other school"), entry("2800101123456", 10, "other")},
                                  {{2026, 12, 17}, {9, 0, i}}));
        ASSERT_TRUE(change.commit());
    }
    {
        // This change is never committed, so the test expects its entry to be gone.
        Workspace::Change undone(ws);
        appendHistory(ws, {entry("1700101123456", 10, "never")}, {{2026, 12, 18}, {9, 0, 0}});
    }
    const auto lines = teacherHistory(ws, "1700101123456", 10);
    ASSERT_EQ(lines.size(), 3u);
    // Newest first: a2 (09:00:02) leads and a0 comes last.
    EXPECT_EQ(lines[0].after, "a2");
    EXPECT_EQ(lines[0].time, "09:00:02");
    EXPECT_EQ(lines[2].after, "a0");
    EXPECT_EQ(lines[2].date, (Date{2026, 12, 17}));
    // A blank CNP matches no entries.
    EXPECT_TRUE(teacherHistory(ws, "", 10).empty());
    ws.DBCLOSEALL();
    Workspace reader;
    reader.DBUSEAREA(true, "istoric");
    // Nine records: three committed changes of three entries each, and nothing from the undone
    // one.
    EXPECT_EQ(reader.LASTREC(), 9);
}

}  // namespace
