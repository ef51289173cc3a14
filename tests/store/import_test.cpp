// Replacing a table's records by another table file's: what the check refuses,
// and a refused or accepted replacement seen on the table file.
#include "support.h"

using namespace store;
using namespace storetest;

namespace {

const std::vector<Col> kTarget = {{"CNP", 'C', 13}, {"NUME", 'C', 20}, {"ORE", 'N', 6, 2}, {"DATA", 'D', 8}};

class Import : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ws.SET(setting::DELETED, true);
        table("cadre", kTarget, {Row{{"1", "VECHI", "  1.00", "20240101"}}});
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP())
            out.push_back(textOf(ws.FIELDGET("NUME")));
        return out;
    }
};

}  // namespace

TEST_F(Import, TheCheckRefusesWhatWouldLeaveTheRegisterWrong)
{
    using P = ImportCheck::Problem;
    writeFile("text.dbf", "NUME;CNP\r\nPOPESCU;1\r\n");
    std::string damaged = makeDbf(kTarget, {Row{{"2", "NOU", "  2.00", "20240101"}}});
    damaged[8] = '\x05';  // a header length inside the fixed header
    writeFile("damaged.dbf", damaged);
    table("typed", {{"CNP", 'C', 13}, {"ORE", 'C', 6}}, {Row{{"2", "abc"}}});
    table("foreign", {{"X", 'C', 5}}, {Row{{"abc"}}});
    table("wide", {{"NUME", 'C', 20}, {"ORE", 'N', 9, 2}}, {Row{{"A", "123456.00"}}});
    table("widehidden", {{"NUME", 'C', 20}, {"ORE", 'N', 9, 2}}, {deletedRow({"A", "123456.00"}), Row{{"B", "   12.50"}}});

    const struct {
        const char* file;
        P problem;
        const char* field;
    } cases[] = {
        {"missing.dbf", P::CannotOpen, ""},
        {"text.dbf", P::NotATable, ""},
        {"damaged.dbf", P::NotATable, ""},
        {"cadre.dbf", P::SameFile, ""},
        {"./CADRE.dbf", P::SameFile, ""},
        {"typed.dbf", P::TypeDiffers, "ORE"},
        {"foreign.dbf", P::NoCommonField, ""},
        {"wide.dbf", P::NumberTooWide, "ORE"},
        {"widehidden.dbf", P::None, ""},
    };
    for (const auto& c : cases) {
        const ImportCheck check = ws.checkImportSource(c.file);
        EXPECT_EQ(check.problem, c.problem) << c.file;
        EXPECT_EQ(check.field, c.field) << c.file;
    }
    EXPECT_TRUE(failures.empty()) << "the check raised " << failures.size();
    EXPECT_EQ(names(), std::vector<std::string>({std::string("VECHI").append(15, ' ')}));
}

TEST_F(Import, LiveRecordsReplaceTheOldOnesFieldsPairedByName)
{
    // An extra field is dropped, a missing one stays empty, a deleted record is left out.
    table("src", {{"NUME", 'C', 30}, {"EXTRA", 'C', 3}, {"ORE", 'N', 5, 1}, {"CNP", 'C', 13}},
          {Row{{"ION", "x", " 18.5", "111"}}, deletedRow({"STERS", "x", "  1.0", "222"}),
           Row{{"ANA", "y", "  2.0", "333"}}});
    ASSERT_TRUE(ws.checkImportSource("src.dbf").ok());
    ASSERT_TRUE(ws.DBREPLACEFROM("src.dbf"));
    EXPECT_EQ(ws.LASTREC(), 2);
    ws.DBGOTOP();
    EXPECT_EQ(textOf(ws.FIELDGET("CNP")), "111          ");
    EXPECT_EQ(numberOf(ws.FIELDGET("ORE")), 18.5);
    EXPECT_TRUE(dateOf(ws.FIELDGET("DATA")).empty());
    ws.DBCLOSEALL();

    // The file itself: the new records, the header counting them, no leftovers beside it.
    EXPECT_EQ(storedCount(readFile("cadre.dbf")), 2);
    EXPECT_EQ(recordBytes(readFile("cadre.dbf"), 2).substr(0, 17), " 333          ANA");
    // The table as it stood is kept in Copii/.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "Copii")
            EXPECT_EQ(entry.path().extension(), ".dbf") << entry.path();
    EXPECT_TRUE(failures.empty());
}

TEST_F(Import, AnEmptySourceEmptiesTheTable)
{
    table("src", kTarget, {});
    ASSERT_TRUE(ws.DBREPLACEFROM("src.dbf"));
    EXPECT_EQ(ws.LASTREC(), 0);
    ws.DBCLOSEALL();
    EXPECT_EQ(readFile("cadre.dbf").size(), makeDbf(kTarget, {}).size());
}
