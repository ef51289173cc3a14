// Append-from copies a field's bytes directly where that gives what assigning
// its value gives; every other value goes through the assignment.
#include "support.h"

#include "store/runtime_types.h"

using namespace store;
using namespace storetest;

namespace {
class AppendFrom : public StoreTest {};

// What assigning the value of a source N field's bytes writes into the same field.
std::string assignedNumber(const std::string& bytes, int width, int decimals)
{
    return formatNumberField(parseNumber(bytes), width, decimals).value_or(std::string(width, '*'));
}
}  // namespace

TEST_F(AppendFrom, EachValueArrivesAsAnAssignmentWouldWriteIt)
{
    struct Case {
        std::string number, date, flag, text;
    };
    const std::vector<Case> cases = {
        {"  1.50", "20240229", "T", "POPESCU ION"},  // all copied as they stand
        {" 01.50", "20240230", "y", "ABCDEFGHIJKL"},  // leading zero, no such day, y, cut to 10
        {"   1.5", "        ", "x", ""},              // one decimal short, blank date
        {" -0.00", "2024022 ", " ", "a"},              // negative zero, not eight digits
        {" -1.25", "00000000", "t", " LEADING"},
        {"      ", "19991231", "F", "Z"},              // blank number reads as 0
        {"1.5e+1", "20000101", "N", "Q"},
        {"******", "20000101", "T", "Q"},
    };
    const std::vector<Col> source = {{"NUM", 'N', 6, 2}, {"DAY", 'D', 8}, {"FLAG", 'L', 1}, {"TEXT", 'C', 12}};
    const std::vector<Col> target = {{"TEXT", 'C', 10}, {"NUM", 'N', 6, 2}, {"FLAG", 'L', 1}, {"DAY", 'D', 8}};
    std::vector<Row> rows;
    for (const Case& c : cases)
        rows.push_back(Row{{c.number, c.date, c.flag, c.text}});
    table("src", source, rows);
    table("t", target, {});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    EXPECT_TRUE(ws.DBAPP("src"));
    EXPECT_EQ(ws.RECNO(), static_cast<long>(cases.size()));
    ws.DBCLOSEAREA();
    EXPECT_TRUE(failures.empty());

    const std::string file = readFile("t.dbf");
    EXPECT_EQ(storedCount(file), static_cast<long>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::string text = c.text.substr(0, 10);
        text.resize(10, ' ');
        const char flag = c.flag == "T" || c.flag == "t" || c.flag == "Y" || c.flag == "y" ? 'T' : 'F';
        const std::string date = dateToStored(dateFromStored(c.date));
        EXPECT_EQ(recordBytes(file, static_cast<long>(i) + 1),
                  " " + text + assignedNumber(c.number, 6, 2) + flag + date)
            << "case " << i;
    }
    EXPECT_EQ(file.back(), '\x1A');
}

TEST_F(AppendFrom, RecordsThatNeedAConversionKeepTheirPlaceAmongTheOthers)
{
    // Numbers with leading zeros are converted, so records alternate between the two ways in.
    table("src", {{"N", 'N', 4}, {"K", 'C', 6}},
          {Row{{"1", "A"}}, Row{{"01", "B"}}, deletedRow({"3", "C"}), Row{{"4", "D"}}, Row{{" 05", "E"}}});
    table("t", {{"N", 'N', 4}, {"K", 'C', 6}}, {Row{{"9", "FIRST"}}});
    ws.SET(setting::DELETED, true);
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    EXPECT_TRUE(ws.DBAPP("src"));
    EXPECT_EQ(ws.LASTREC(), 5);
    EXPECT_EQ(ws.RECNO(), 5);
    EXPECT_EQ(ws.FIELDGET("K"), Value(std::string("E     ")));
    std::string keys;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
        keys += textOf(ws.FIELDGET("K"))[0] + std::to_string(static_cast<int>(numberOf(ws.FIELDGET("N"))));
    EXPECT_EQ(keys, "F9A1B1D4E5");
    ws.DBCLOSEAREA();
    const std::string file = readFile("t.dbf");
    EXPECT_EQ(recordBytes(file, 3), "    1B     ");  // "01" written as the number 1
    EXPECT_EQ(file.size(), 32u + 64u + 1u + 5u * 11u + 1u);
}

TEST_F(AppendFrom, WithAnOrderEveryAppendedRecordTakesItsPlace)
{
    table("src", {{"K", 'C', 4}}, {Row{{"CC"}}, Row{{"AA"}}, Row{{"BB"}}});
    table("t", {{"K", 'C', 4}}, {Row{{"BA"}}});
    ASSERT_TRUE(ws.DBUSEAREA(true, "t"));
    ws.DBCREATEINDEX("k", "K");
    EXPECT_TRUE(ws.DBAPP("src"));
    std::string order;
    for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
        order += textOf(ws.FIELDGET("K")).substr(0, 2) + std::to_string(ws.RECNO());
    EXPECT_EQ(order, "AA3BA1BB4CC2");
}
