// Opening tables: aliases, exclusive use, and files that cannot be used.
#include "support.h"

#include "child_process.h"

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace store;
using namespace storetest;

namespace {
const std::vector<Col> kCols = {{"NUME", 'C', 10}, {"ORE", 'N', 6, 2}};
const std::vector<Row> kRows = {Row{{"ANA", "1"}}, Row{{"ION", "2"}}};

class Open : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Each test starts with cadre holding ANA and ION.
        table("cadre", kCols, kRows);
    }
};
}  // namespace

TEST_F(Open, TheAliasIsTheUpperCaseFileNameAndTheAreaGoesTop)
{
    // With no alias given, the alias is the file name in upper case, and the first open uses area
    // 1.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    EXPECT_EQ(ws.currentArea(), 1);
    EXPECT_EQ(ws.RECNO(), 1);
    table("retea", kCols, {});
    // A name with ".dbf" is accepted. The given alias "net" is stored as NET.
    ASSERT_TRUE(ws.DBUSEAREA(true, "retea.dbf", std::string("net")));
    EXPECT_EQ(ws.ALIAS(), "NET");
    EXPECT_EQ(ws.currentArea(), 2);
    EXPECT_EQ(ws.areaOf("cadre"), 1);
    // Areas can be selected by alias in any case, or by their number as text.
    ws.DBSELECTAREA("Cadre");
    EXPECT_EQ(ws.currentArea(), 1);
    ws.DBSELECTAREA("2");
    EXPECT_EQ(ws.ALIAS(), "NET");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Open, ATableNamedInAnotherCaseIsFound)
{
    // As a copy from a Windows machine may name them.
    std::filesystem::rename("cadre.dbf", "Cadre.DBF");
    // Opening by the lower-case name finds "Cadre.DBF".
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    ws.DBCLOSEALL();
    EXPECT_TRUE(std::filesystem::exists("Cadre.DBF"));
#ifndef _WIN32  // there the two names are one file
    // Closing must not leave a second, lower-case copy behind.
    EXPECT_FALSE(std::filesystem::exists("cadre.dbf"));
#endif
    EXPECT_TRUE(failures.empty());
}

TEST_F(Open, WithoutNewAreaTheCurrentAreaIsClosedAndReused)
{
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    table("other", kCols, kRows);
    // With newArea false, cadre is closed and area 1 reused, so areaOf no longer finds CADRE
    // (answers 0).
    ASSERT_TRUE(ws.DBUSEAREA(false, "other"));
    EXPECT_EQ(ws.currentArea(), 1);
    EXPECT_EQ(ws.areaOf("CADRE"), 0);
    // Since area 1 is still taken, cadre now opens in area 2.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));  // no longer held
    EXPECT_EQ(ws.currentArea(), 2);
}

TEST_F(Open, CloseAllMakesAreaOneCurrentAndADigitSelectsAFreeArea)
{
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    // A digit selects area 7 even though it is free.
    ws.DBSELECTAREA("7");
    EXPECT_EQ(ws.currentArea(), 7);
    EXPECT_FALSE(ws.used());
    // DBCLOSEALL frees every area and makes area 1 current.
    ws.DBCLOSEALL();
    EXPECT_EQ(ws.currentArea(), 1);
    ws.DBSELECTAREA("1");
    EXPECT_FALSE(ws.used());
    EXPECT_TRUE(failures.empty());
}

TEST_F(Open, BadAliasesAreRefusedAndTheAreaLeftFree)
{
    struct Case {
        const char* file;
        std::optional<std::string> alias;
        int genCode;
        const char* operation;
    };
    table("a", kCols, kRows);
    table("my-list", kCols, kRows);
    // genCode 17 cases must fail with 1010 "Illegal characters in alias", and genCode 18 cases
    // with 1011 "Alias already in use". The operation field is the alias as tried, in upper case.
    const Case cases[] = {
        {"a", {}, 18, "A"},                      // reserved area letter
        {"my-list", {}, 17, "MY-LIST"},          // not a name
        {"cadre", std::string("9X"), 17, "9X"},  // starts with a digit
        {"cadre", std::string("m"), 18, "M"},
        {"cadre", std::string("first"), 18, "FIRST"},  // in use
    };
    table("held", kCols, kRows);
    // "first" is taken here, so the last case collides with it.
    ASSERT_TRUE(ws.DBUSEAREA(true, "held", std::string("first")));
    for (const Case& c : cases) {
        failures.clear();
        EXPECT_FALSE(ws.DBUSEAREA(true, c.file, c.alias)) << c.file;
        ASSERT_EQ(failures.size(), 1u) << c.file;
        const Error& e = failures[0];
        if (c.genCode == 17)
            expectFailure(e, 17, "DBCMD", 1010, "Illegal characters in alias", false, true);
        else
            expectFailure(e, 18, "DBCMD", 1011, "Alias already in use", false, true);
        EXPECT_EQ(e.operation, c.operation);
        EXPECT_FALSE(ws.used());
    }
    ws.DBCLOSEALL();
    // Each refused open must have let go of its file, so cadre opens again.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));  // each refused open let go of its file
}

TEST_F(Open, AMissingFileIsOpenErrorTwoAndRetryOpensAgain)
{
    int asked = 0;
    // Each failure asks the handler, which answers Retry. On the second ask it creates calif, so
    // the third attempt succeeds with two failures recorded.
    answer = [&](const Error&) {
        if (++asked == 2)
            table("calif", kCols, kRows);
        return Reply{Answer::Retry};
    };
    ASSERT_TRUE(ws.DBUSEAREA(true, "calif"));
    ASSERT_EQ(failures.size(), 2u);
    expectFailure(failures[0], 21, "DBFNTX", 1001, "Open error", true, true);
    // The failure names the file with ".dbf" added. osCode 2 means it was missing.
    EXPECT_EQ(failures[0].fileName, "calif.dbf");
    EXPECT_EQ(failures[0].osCode, 2);
    EXPECT_EQ(ws.ALIAS(), "CALIF");
}

TEST_F(Open, GivingUpLeavesAFreeAreaCurrentAndTheNextOperationFails)
{
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    // A failed open still leaves area 2 current but free, so DBGOTOP adds a second failure,
    // genCode 35.
    EXPECT_FALSE(ws.DBUSEAREA(true, "missing"));
    EXPECT_EQ(ws.currentArea(), 2);
    EXPECT_FALSE(ws.used());
    ws.DBGOTOP();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1].genCode, 35);
}

TEST_F(Open, AFolderInThePlaceOfTheTableIsAccessDenied)
{
    std::filesystem::create_directory("folder.dbf");
    // A folder with the table's name fails with genCode 21 and osCode 5.
    EXPECT_FALSE(ws.DBUSEAREA(true, "folder"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].genCode, 21);
    EXPECT_EQ(failures[0].osCode, 5);
}

TEST_F(Open, ExclusiveUseHoldsAgainstASecondOpenInThisProgram)
{
    struct Case {
        std::optional<bool> firstShared;
        bool firstReadOnly;
        std::optional<bool> secondShared;
        bool secondReadOnly;
        bool secondOpens;
    };
    // The second open succeeds only when both opens ask for shared. Unset, exclusive and
    // read-only-exclusive firsts all refuse it with osCode 32.
    const Case cases[] = {
        {{}, false, {}, false, false},        {{}, true, std::optional<bool>(true), true, false},
        {true, false, {}, false, false},      {true, false, true, false, true},
        {true, true, true, true, true},       {{}, false, true, true, false},
    };
    for (const Case& c : cases) {
        failures.clear();
        ws.DBCLOSEALL();
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre", std::string("one"), c.firstShared, c.firstReadOnly));
        EXPECT_EQ(ws.DBUSEAREA(true, "cadre", std::string("two"), c.secondShared, c.secondReadOnly),
                  c.secondOpens);
        if (!c.secondOpens) {
            ASSERT_EQ(failures.size(), 1u);
            expectFailure(failures[0], 21, "DBFNTX", 1001, "Open error", true, true);
            EXPECT_EQ(failures[0].osCode, 32);
        }
    }
}

namespace {
// Starts the holder process on `file` and waits until it has tried to open it.
int holdFromAnotherProcess(ChildProcess& holder, const std::string& file, const std::string& mode)
{
    if (!holder.start(STORE_HOLD_TABLE, {file, mode, "ready", "release"}))
        return -1;
    for (int i = 0; i < 1000 && readFile("ready").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::stoi(readFile("ready"));
}

void release(ChildProcess& holder, const char* file)
{
    // Writing "release" lets the holder close and exit. The table must then be free again.
    writeFile("release", "x");
    EXPECT_FALSE(holder.waitKilled());
    EXPECT_TRUE(waitUntilFree(file));
}
}  // namespace

TEST_F(Open, ExclusiveUseHoldsAgainstAnotherProcess)
{
    ChildProcess holder;
    // A holder in exclusive mode makes the open here fail with osCode 32 until it releases.
    ASSERT_EQ(holdFromAnotherProcess(holder, "cadre.dbf", "exclusive"), 0);
    EXPECT_FALSE(ws.DBUSEAREA(true, "cadre"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].osCode, 32);
    release(holder, "cadre.dbf");
    EXPECT_TRUE(ws.DBUSEAREA(true, "cadre"));
}

TEST_F(Open, AnotherProcessCannotOpenATableHeldHereEvenAfterAPackOrAnEmpty)
{
    for (const bool empty : {false, true}) {
        ws.DBCLOSEALL();
        std::filesystem::remove("ready");
        std::filesystem::remove("release");
        ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
        ws.DBDELETE();
        // With record 1 marked, PACK leaves one record and ZAP leaves none. The table is still
        // held here afterwards.
        empty ? ws.DBZAP() : ws.DBPACK();
        EXPECT_EQ(ws.LASTREC(), empty ? 0 : 1);
        for (const char* mode : {"shared", "exclusive"}) {
            std::filesystem::remove("ready");
            ChildProcess holder;
            // Both shared and exclusive opens from the holder are refused with 32.
            EXPECT_EQ(holdFromAnotherProcess(holder, "cadre.dbf", mode), 32) << mode;
            writeFile("release", "x");
            holder.waitKilled();
            std::filesystem::remove("release");
        }
        std::filesystem::remove("ready");
        EXPECT_TRUE(failures.empty());
        // Only the table may remain in the folder: the signal files are removed, and pack or zap
        // must leave no temporary files.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "leftovers beside the table";
    }
}

TEST_F(Open, DamagedFilesEndInCorruptionDetectedAndStayAsTheyWere)
{
    const std::string good = makeDbf(kCols, kRows);
    auto with = [&](std::size_t at, char byte) {
        std::string s = good;
        s[at] = byte;
        return s;
    };
    std::string noEnd = good;
    // Two 32-byte descriptors follow the 32-byte header, so the terminator sits at offset 96.
    noEnd.erase(32 + 64, 1);  // drop the 0x0D and let the header length point at the records
    struct Case {
        const char* what;
        std::string bytes;
        bool typeLetter;
    };
    // Offsets follow the dBase layout: byte 0 is the version, bytes 8–9 the header length, bytes
    // 10–11 the record length, and each descriptor has its type at +11 and width at +16.
    const Case cases[] = {
        {"empty file", "", false},
        {"short header", good.substr(0, 20), false},
        {"dBase IV version", with(0, 0x04), false},
        {"memo version", with(0, static_cast<char>(0x83)), false},
        {"FoxPro version", with(0, 0x30), false},
        {"header length past the end", with(9, 0x7F), false},
        {"header ends too early", with(8, 40), false},
        {"no 0x0D", noEnd, false},
        {"zero-width field", with(32 + 16, 0), false},
        {"record length too short", with(10, 4), false},
        {"memo field", with(32 + 11, 'M'), true},
        {"float field", with(32 + 32 + 11, 'F'), true},
    };
    for (const Case& c : cases) {
        failures.clear();
        writeFile("bad.dbf", c.bytes);
        EXPECT_FALSE(ws.DBUSEAREA(true, "bad")) << c.what;
        ASSERT_EQ(failures.size(), 1u) << c.what;
        // Every case fails with genCode 32, 1012 "Corruption detected". The file must stay byte
        // for byte as written.
        expectFailure(failures[0], 32, "DBFNTX", 1012, "Corruption detected", !c.typeLetter, true);
        EXPECT_EQ(failures[0].fileName, "bad.dbf");
        EXPECT_FALSE(ws.used());
        EXPECT_EQ(readFile("bad.dbf"), c.bytes) << c.what;
    }
}

TEST_F(Open, ReadsTablesThatOtherProgramsWrite)
{
    DbfOptions padded;
    padded.headerPadding = 263;
    padded.storedCount = 7;
    padded.endOfFileByte = false;
    // The options pad the header, store a count of 7 and leave off the end byte. Field names come
    // in mixed case.
    table("odd", {{"nume", 'C', 10}, {"Ore", 'N', 6, 2}}, kRows, padded);
    ASSERT_TRUE(ws.DBUSEAREA(true, "odd"));
    EXPECT_EQ(ws.LASTREC(), 2);  // from the file length, not the stored 7
    // Field names are read in upper case. FIELDGET finds them in any case.
    EXPECT_EQ(ws.fields()[0].name, "NUME");
    EXPECT_EQ(ws.FIELDGET("ORE"), Value(1.0));
    ws.DBSKIP();
    EXPECT_EQ(ws.FIELDGET("nume"), Value(std::string("ION       ")));
    EXPECT_TRUE(failures.empty());
}

TEST_F(Open, DescriptorsThatFillTheHeaderNeedNoTerminator)
{
    // Header length 32 + 32 x 2: the records follow the last descriptor directly.
    std::string bytes = makeDbf(kCols, kRows);
    bytes.erase(32 + 64, 1);
    // The header length is set to 96, so the records begin right after the second descriptor.
    bytes[8] = static_cast<char>(32 + 64);
    writeFile("full.dbf", bytes);
    ASSERT_TRUE(ws.DBUSEAREA(true, "full"));
    ASSERT_EQ(ws.fields().size(), 2u);
    EXPECT_EQ(ws.LASTREC(), 2);
    EXPECT_EQ(ws.FIELDGET("NUME"), Value(std::string("ANA       ")));
    ws.DBSKIP();
    EXPECT_EQ(ws.FIELDGET("ORE"), Value(2.0));
    ws.FIELDPUT("ORE", 3.0);
    ws.DBCLOSEAREA();
    // Record 2 is 17 bytes: mark, 10 of NUME, then ORE "3.00" in 6.
    EXPECT_EQ(recordBytes(readFile("full.dbf"), 2), " ION         3.00");
    EXPECT_TRUE(failures.empty());
}

TEST_F(Open, ALastRecordCutShortIsNotCountedAndCutAtTheNextHeaderWrite)
{
    // As an append torn by a crash leaves it: two whole records and part of a third.
    std::string bytes = makeDbf(kCols, kRows);
    // This drops the final 0x1A; " PART" then adds 5 bytes, less than a whole 17-byte record.
    bytes.pop_back();
    const std::string clean = bytes + '\x1A';
    bytes += " PART";
    writeFile("cadre.dbf", bytes);
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    EXPECT_EQ(ws.LASTREC(), 2);
    ws.DBCLOSEAREA();
    EXPECT_EQ(readFile("cadre.dbf"), bytes);  // nothing written, nothing changed

    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    ASSERT_TRUE(ws.DBAPPEND());
    ws.FIELDPUT("NUME", std::string("NOU"));
    ws.DBCLOSEAREA();
    const std::string after = readFile("cadre.dbf");
    EXPECT_EQ(storedCount(after), 3);
    // The append replaced the torn tail: one whole record plus the end byte.
    EXPECT_EQ(after.size(), clean.size() + 17);
    EXPECT_EQ(recordBytes(after, 3), " NOU             ");
    EXPECT_EQ(after.back(), '\x1A');
    EXPECT_TRUE(failures.empty());
}
