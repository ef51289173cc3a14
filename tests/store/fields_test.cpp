// Reading and assigning fields, and the alias forms.
#include "support.h"

using namespace store;
using namespace storetest;

namespace {
// One field of each type; a record is 1 + 8 + 6 + 4 + 1 + 8 = 28 bytes, the length of every string
// compared with stored().
const std::vector<Col> kCols = {
    {"NUME", 'C', 8}, {"ORE", 'N', 6, 2}, {"AN", 'N', 4}, {"CAS", 'L', 1}, {"DATA", 'D', 8}};

class Fields : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        table("t", kCols, {Row{{"ION", "12.50", "1999", "T", "20240131"}}});
        ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    }
    // Reads the record as it lies in the file on disk, deletion flag first, so only writes that
    // have reached the file show.
    std::string stored(long recno = 1) { return recordBytes(readFile("t.dbf"), recno); }
};
}  // namespace

TEST_F(Fields, ReadAsTheirTypes)
{
    // Character values keep their trailing padding, and field names match whatever their case.
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string("ION     ")));
    EXPECT_EQ(ws.FIELDGET("ore"), Value(12.5));
    EXPECT_EQ(ws.FIELDGET("AN"), Value(1999.0));
    EXPECT_EQ(ws.FIELDGET("CAS"), Value(true));
    EXPECT_EQ(ws.FIELDGET("DATA"), Value(Date{2024, 1, 31}));
    EXPECT_EQ(ws.FIELDGET(2), Value(12.5));
    EXPECT_EQ(ws.fieldBytes(2), " 12.50");
    // A position past the five fields gives empty text rather than raising.
    EXPECT_EQ(ws.fieldBytes(6), "");
    EXPECT_EQ(ws.FIELDPOS("cas"), 4);
    ASSERT_EQ(ws.fields().size(), 5u);
    EXPECT_EQ(ws.fields()[1].name, "ORE");
    EXPECT_EQ(ws.fields()[1].type, 'N');
    EXPECT_EQ(ws.fields()[1].width, 6);
    EXPECT_EQ(ws.fields()[1].decimals, 2);
}

// Reading into an existing value must replace its type and contents, whether it held a number or a
// longer text.
TEST_F(Fields, ReadingIntoAValueGivesWhatReadingGives)
{
    // One value walked over every field, whatever it held before.
    Value into = 7.0;
    for (int position = 1; position <= 5; ++position) {
        ws.FIELDGET(position, into);
        EXPECT_EQ(into, ws.FIELDGET(position)) << position;
    }
    into = std::string("A TEXT LONGER THAN THE FIELD");
    ws.FIELDGET(1, into);
    EXPECT_EQ(into, Value(std::string("ION     ")));
}

// One value per field is reused over every record; the rows include blanks, a number of asterisks
// and odd logical codes, so nothing of one record may leak into the next.
TEST_F(Fields, AWalkReadingIntoTheSameValuesGetsEachRecordsFields)
{
    ws.DBCLOSEAREA();
    table("w", kCols,
          {Row{{"ION", "12.50", "1999", "T", "20240131"}}, Row{{"", "", "", "F", ""}},
           Row{{"MARIA-ANA", "-0.5", "2001", "?", "20230229"}}, Row{{"POPESCU", "***.**", "12", "Y", "19991231"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "w"));
    std::vector<Value> kept(kCols.size());
    long records = 0;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(), ++records)
        for (int position = 1; position <= static_cast<int>(kCols.size()); ++position) {
            Value& into = kept[static_cast<std::size_t>(position - 1)];
            ws.FIELDGET(position, into);
            EXPECT_EQ(into, ws.FIELDGET(position)) << "record " << ws.RECNO() << " field " << position;
        }
    EXPECT_EQ(records, 4);
    // The last record's values, as they were kept.
    EXPECT_EQ(kept[0], Value(std::string("POPESCU ")));
    // The last row's "***.**" reads as 0.0 and its "Y" as true.
    EXPECT_EQ(kept[1], Value(0.0));
    EXPECT_EQ(kept[2], Value(12.0));
    EXPECT_EQ(kept[3], Value(true));
    EXPECT_EQ(kept[4], Value(Date{1999, 12, 31}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(Fields, APositionOutsideTheFieldsRaisesAndGivesNoValue)
{
    // Each bad position raises once for each form of FIELDGET, hence two failures, and the
    // operation holds the position as text.
    for (const int position : {0, -1, 6}) {
        failures.clear();
        EXPECT_EQ(ws.FIELDGET(position), Value(None{})) << position;
        Value into = std::string("KEPT");
        ws.FIELDGET(position, into);
        EXPECT_EQ(into, Value(None{})) << position;
        ASSERT_EQ(failures.size(), 2u) << position;
        expectFailure(failures[0], 14, "BASE", 1003, "Variable does not exist", false, false);
        EXPECT_EQ(failures[0].operation, std::to_string(position));
    }
    // With no table in the area: the area's failure, once for each form.
    ws.DBSELECTAREA("4");
    failures.clear();
    Value into = 3.0;
    ws.FIELDGET(1, into);
    EXPECT_EQ(into, Value(None{}));
    EXPECT_EQ(ws.FIELDGET(1), Value(None{}));
    ASSERT_EQ(failures.size(), 2u);
    expectFailure(failures[1], 35, "DBCMD", 2001, "Workarea not in use", false, false);
    EXPECT_EQ(failures[1].operation, "FIELDGET");
}

TEST_F(Fields, LogicalAndDateEncodings)
{
    struct Case {
        const char* l;
        bool value;
    };
    // T, t, Y and y read true; every other code, blank and "?" included, reads false.
    const Case cases[] = {{"T", true}, {"t", true}, {"Y", true}, {"y", true},
                          {"F", false}, {" ", false}, {"N", false}, {"?", false}};
    std::vector<Row> rows;
    for (const Case& c : cases)
        rows.push_back(Row{{"X", "0", "0", c.l, "        "}});
    table("l", kCols, rows);
    ASSERT_TRUE(ws.DBUSEAREA(true, "l"));
    for (const Case& c : cases) {
        EXPECT_EQ(ws.FIELDGET("CAS"), Value(c.value)) << c.l;
        // An all-blank date reads as the empty Date.
        EXPECT_EQ(ws.FIELDGET("DATA"), Value(Date{}));
        ws.DBSKIP();
    }
}

TEST_F(Fields, AssignmentCutsPadsAndFormats)
{
    ws.FIELDPUT("NUME", std::string("POPESCU ANA"));
    // ORE (width 6, 2 decimals) stores 2.675 as "  2.68"; AN (width 4, no decimals) stores -12.5
    // as " -13".
    ws.FIELDPUT("ORE", 2.675);
    ws.FIELDPUT("AN", -12.5);
    ws.FIELDPUT("CAS", false);
    ws.FIELDPUT("DATA", Date{});
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string("POPESCU ")));
    ws.DBSKIP(0);  // written when the area moves
    // When kHeldFileReadable is false the file is read only after the area is closed.
    if (kHeldFileReadable) {
        EXPECT_EQ(stored(), " POPESCU   2.68 -13F        ");
    }
    ws.FIELDPUT("NUME", std::string("AL"));
    ws.FIELDPUT("DATA", Date{2026, 12, 1});
    ws.FIELDPUT("CAS", true);
    // Moving the area writes the pending record.
    ws.DBGOTOP();
    if (!kHeldFileReadable)
        ws.DBCLOSEAREA();
    EXPECT_EQ(stored(), " AL        2.68 -13T20261201");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Fields, ANumberTooWideRaisesDataWidthErrorAndLeavesTheField)
{
    // 1000.0 with two decimals needs "1000.00", seven characters, over ORE's width of six.
    ws.FIELDPUT("ORE", 1000.0);
    ASSERT_EQ(failures.size(), 1u);
    expectFailure(failures[0], 34, "DBFNTX", 1021, "Data width error", false, true);
    EXPECT_EQ(failures[0].operation, "ORE");
    EXPECT_EQ(ws.FIELDGET("ORE"), Value(12.5));
    ws.DBGOTOP();
    if (!kHeldFileReadable)
        ws.DBCLOSEAREA();
    // The record on disk is unchanged, ORE still 12.50.
    EXPECT_EQ(stored(), " ION      12.501999T20240131");
}

TEST_F(Fields, AWidthErrorOnTheFatalPathWritesThePendingRecordWithTheOldValue)
{
    // The fatal path closes every table from inside the handler: what was
    // assigned before is written, the field that did not fit keeps its value.
    answer = [&](const Error&) {
        ws.DBCLOSEALL();
        return Reply{Answer::Default};
    };
    ws.FIELDPUT("NUME", std::string("POPESCU"));
    ws.FIELDPUT("AN", 12345.0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(stored(), " POPESCU  12.501999T20240131");
}

TEST_F(Fields, AWrongTypeRaisesDataTypeErrorAndLeavesTheField)
{
    const Value wrong[][2] = {
        {std::string("NUME"), 5.0},         {std::string("ORE"), std::string("5")},
        {std::string("CAS"), std::string("T")}, {std::string("DATA"), std::string("20240101")},
        {std::string("AN"), true},          {std::string("NUME"), None{}},
    };
    // Closed first so the bytes read are the file's own, then reopened for the assignments.
    ws.DBCLOSEAREA();
    const std::string before = stored();
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    for (const auto& w : wrong)
        ws.FIELDPUT(textOf(w[0]), w[1]);
    // Each pair raises once, in order, with the field's name as the operation.
    ASSERT_EQ(failures.size(), std::size(wrong));
    for (std::size_t i = 0; i < failures.size(); ++i) {
        expectFailure(failures[i], 33, "DBFNTX", 1020, "Data type error", false, true);
        EXPECT_EQ(failures[i].operation, textOf(wrong[i][0]));
    }
    ws.DBCLOSEAREA();
    EXPECT_EQ(stored(), before);
}

TEST_F(Fields, AssignmentAtTheEndPositionDoesNothing)
{
    // Record 0 puts the area at the end position, where assignments and deletion neither raise nor
    // change the file.
    ws.DBGOTO(0);
    ws.FIELDPUT("NUME", std::string("X"));
    ws.FIELDPUT("ORE", 5.0e9);  // not even a width error
    ws.DBDELETE();
    EXPECT_TRUE(failures.empty());
    // At the end position a field reads as blanks of its width.
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string(8, ' ')));
    ws.DBCLOSEAREA();
    EXPECT_EQ(stored(), " ION      12.501999T20240131");
}

TEST_F(Fields, AMissingFieldRaisesVariableDoesNotExistWithRetry)
{
    int asked = 0;
    answer = [&](const Error&) {
        // Retry is answered twice and Default the third time, so the failure is raised three
        // times.
        return Reply{++asked < 3 ? Answer::Retry : Answer::Default};
    };
    EXPECT_EQ(ws.FIELDGET("Nope"), Value(None{}));
    ASSERT_EQ(failures.size(), 3u);
    expectFailure(failures[0], 14, "BASE", 1003, "Variable does not exist", true, false);
    // The operation holds the name upper-cased.
    EXPECT_EQ(failures[0].operation, "NOPE");
}

TEST_F(Fields, AliasFormsReadAndAssignWithoutChangingTheCurrentArea)
{
    table("other", {{"X", 'C', 3}}, {Row{{"abc"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "other"));
    // Alias prefixes match whatever their case and leave the current area as OTHER, area 2.
    EXPECT_EQ(ws.FIELDGET("T->NUME"), Value(std::string("ION     ")));
    ws.FIELDPUT("t->ORE", 1.0);
    EXPECT_EQ(ws.ALIAS(), "OTHER");
    EXPECT_EQ(ws.FIELDGET("T->ORE"), Value(1.0));
    EXPECT_EQ(ws.currentArea(), 2);

    {
        // The scope selects t until it ends, then the earlier area comes back.
        Workspace::Scope scope(ws, "t");
        EXPECT_EQ(ws.ALIAS(), "T");
        ws.DBGOTO(0);
    }
    EXPECT_EQ(ws.ALIAS(), "OTHER");
    // in runs the function with T selected and returns its result.
    EXPECT_TRUE(ws.in("T", [this] { return ws.EOF_(); }));
    ws.DBCLOSEALL();
    // The ORE of 1.00 reached the file when the scoped DBGOTO(0) moved area T.
    EXPECT_EQ(stored(), " ION       1.001999T20240131");  // written when the area moved
}

TEST_F(Fields, AnUnknownAliasRaisesAliasDoesNotExist)
{
    // FIELDGET, in and DBSELECTAREA each raise once for the unknown alias; in does not run its
    // function and the selection stays on T.
    EXPECT_EQ(ws.FIELDGET("CADRE->NUME"), Value(None{}));
    bool ran = false;
    ws.in("CADRE", [&] { ran = true; });
    EXPECT_FALSE(ran);
    ws.DBSELECTAREA("CADRE");
    EXPECT_EQ(ws.ALIAS(), "T");
    ASSERT_EQ(failures.size(), 3u);
    for (const Error& e : failures) {
        expectFailure(e, 15, "BASE", 1002, "Alias does not exist", true, false);
        EXPECT_EQ(e.operation, "CADRE");
    }
}

TEST_F(Fields, ReadOnlyTablesRefuseChanges)
{
    ws.DBCLOSEAREA();
    // Opened with the last flag set, so each of the four writes below raises "Write not allowed"
    // and NUME keeps its value.
    ASSERT_TRUE(ws.DBUSEAREA(false, "t", {}, {}, true));
    ws.FIELDPUT("NUME", std::string("X"));
    ws.DBDELETE();
    EXPECT_FALSE(ws.DBAPPEND());
    ws.DBPACK();
    ASSERT_EQ(failures.size(), 4u);
    for (const Error& e : failures)
        expectFailure(e, 39, "DBFNTX", 1025, "Write not allowed", false, false);
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string("ION     ")));
}

TEST_F(Fields, WideCharacterFieldsAndBinaryDates)
{
    // The header is made with no rows and the one record is added by hand: flag, 300 letters, then
    // four binary date bytes.
    std::string bytes = makeDbf({{"OBS", 'C', 300}, {"D4", 'D', 4}}, {});
    bytes.pop_back();                     // the end-of-file byte
    bytes += ' ' + std::string(300, 'x');  // OBS
    bytes += std::string("\x8b\x8c\x25\x00", 4);  // Julian day 2460811 = 2025-05-15
    bytes += '\x1A';
    writeFile("wide.dbf", bytes);
    ASSERT_TRUE(ws.DBUSEAREA(true, "wide"));
    EXPECT_EQ(ws.fields()[0].width, 300);
    EXPECT_EQ(textOf(ws.FIELDGET("OBS")).size(), 300u);
    EXPECT_EQ(ws.FIELDGET("D4"), Value(Date{2025, 5, 15}));
    // A date written to the four-byte field must read back the same.
    ws.FIELDPUT("D4", Date{2000, 1, 1});
    EXPECT_EQ(ws.FIELDGET("D4"), Value(Date{2000, 1, 1}));
}
