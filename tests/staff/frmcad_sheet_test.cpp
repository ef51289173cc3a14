// The record sheet (Tiparire): the 26 lines written into tempca, the school
// name seen by the report only while it prints, cadre current again after.
#include <QTest>

#include "staff_fixture.h"

namespace {

using namespace stafftest;

using Lines = std::vector<std::string>;

// The separator the sheet expects as its twenty-second line; both expected sheets hold it in that
// place.
const char* const kHyphens = "------------------------------------------";

// Records, from inside the print callback, what the report would find while printing: the school
// name, the current alias and record, and the F2 text of each tempca record from the current one
// on.
class RecordSheet : public StaffTest {
protected:
    // F2 of every tempca record, as the report would read it while printing.
    Lines linesWhilePrinting;
    // Stays empty unless a print ran, so a test can tell a print that saw no school from one that
    // never happened.
    std::optional<std::string> schoolWhilePrinting;
    std::string aliasWhilePrinting;
    // Starts at -1 so that a print that never ran cannot pass as record 1.
    long recnoWhilePrinting = -1;

    void SetUp() override
    {
        StaffTest::SetUp();
        // Set after the base SetUp, so every test here records these values unless it replaces
        // onPrint, as the short-tempca test does.
        onPrint = [this](const std::string&) {
            schoolWhilePrinting = state.VSCOALA;
            aliasWhilePrinting = ws.ALIAS();
            recnoWhilePrinting = ws.RECNO();
            linesWhilePrinting.clear();
            // Reads from the current record to end of file and moves the record pointer as it
            // goes, so it sees every line only if the window left tempca at its first record; the
            // first test checks that it did.
            for (; !ws.EOF_(); ws.DBSKIP(1)) linesWhilePrinting.push_back(runtime::textOf(ws.FIELDGET("F2")));
            for (std::string& line : linesWhilePrinting)
                while (!line.empty() && line.back() == ' ') line.pop_back();
        };
    }

    // Reads tempca from the file after the window is released, so this checks what was written to
    // disk rather than what the work area held.
    Lines storedLines()
    {
        Lines lines;
        for (const windowtest::Stored& record : read("tempca")) lines.push_back(record.text("F2"));
        return lines;
    }
};

// POPESCU ION's sheet in order, 26 lines, the count the norm test asserts; his 20 hours against a
// norm of 18 give 2,00 above the norm.
const Lines kPopescu = {
    "PROFESOR", "WALDORF", "ORTODOX", "POPESCU ION", kPopescuCnp, "MAGHIARA", "VALDORA", "MASTER",
    "SUPLINITOR CALIFICAT", "DEC. 12/2001", "22,50", "GRADUL I", "2008", "EVALUARE", "2019", "BINE", "ENGLEZA",
    "STR. LUNGA 1", "0744 123 456", "MEDIC", "2", kHyphens, "18,00", "20,00", "2,00", "DETASAT",
};

// Numbers in the Romanian form (a comma before the decimals), years plain.
// No remarks, no seniority, no years, no total: empty texts, blank years, zeros
// with the fields' decimals, and no hours above the norm (never negative).
const Lines kMarin = {
    "PROFESOR", "FARA AVIZ", "FARA AVIZ", "MARIN DAN", kMarinCnp, "ROMANA", "", "MASTER", "TITULAR",
    "DEC. 7/2005", "0,00", "GRADUL II", "", "", "", "FOARTE BINE", "", "", "", "", "0", kHyphens, "18,00",
    "0,00", "0,00", "",
};

TEST_F(RecordSheet, TheTeachersLinesGoIntoTempcaAndThePrintoutSeesTheSchoolOnlyWhileItRuns)
{
    open();
    control("brnume").SetValue(1);  // POPESCU ION
    // Alt+T reaches Tiparire through its mnemonic, so the keyboard path is tested as well as the
    // call.
    QTest::keyClick(widget(frmcad.window()), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(printed, Lines{"reptmpca"});
    EXPECT_EQ(schoolWhilePrinting, std::optional<std::string>("LICEUL DE ARTE VALDORA"));
    EXPECT_EQ(aliasWhilePrinting, "TEMPCA");
    EXPECT_EQ(recnoWhilePrinting, 1);
    EXPECT_EQ(linesWhilePrinting, kPopescu);
    // The school name exists only while the report runs and is empty again once TIP returns.
    EXPECT_FALSE(state.VSCOALA.has_value());
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    EXPECT_EQ(ws.RECNO(), 1);
    // tempca is expected to have no work area (0) once printing ends.
    EXPECT_EQ(ws.areaOf("tempca"), 0);
    EXPECT_FALSE(frmcad.A[26].has_value());
    EXPECT_FALSE(frmcad.A[27].has_value());
    close();
    EXPECT_EQ(storedLines(), kPopescu);
}

TEST_F(RecordSheet, PrintingTwiceLeavesTheSecondTeachersLines)
{
    open();
    control("brnume").SetValue(1);
    // The first print fills tempca with POPESCU ION's 26 lines; the second must replace each of
    // them, so the stored sheet equals kMarin and no line of the first teacher survives.
    frmcad.TIP();
    control("brnume").SetValue(3);  // MARIN DAN
    frmcad.TIP();
    EXPECT_EQ(linesWhilePrinting, kMarin);
    close();
    EXPECT_EQ(storedLines(), kMarin);
}

TEST_F(RecordSheet, HoursAboveTheNormAreNeverNegativeAndKeepTheDecimalsOfTheLines)
{
    struct Case {
        const char* total;
        const char* norm;
        const char* above;
        const char* totalLine = nullptr;
    };
    // Each case gives total, norm, the expected line above the norm and, optionally, the expected
    // total line. Example: 1250.5 - 18 = 1232.5, written as "1.232,50" with a dot between
    // thousands; 16 - 18 would be -2 and is written as "0,00".
    for (const Case c : {Case{"20", "18", "2,00"}, Case{"16", "18", "0,00"}, Case{"18.5", "18.5", "0,00"},
                         Case{"0.01", "0", "0,01"}, Case{"1250.5", "18", "1.232,50", "1.250,50"},
                         Case{"9999.99", "0", "9.999,99", "9.999,99"}}) {
        SCOPED_TRACE(c.total + std::string(" - ") + c.norm);
        auto teachers = threeTeachers();
        // Index 1 is ALBU MARIA, the second record in stored order, whose hours are changed for
        // each case.
        teachers[1]["TOTALORE"] = c.total;
        teachers[1]["NROREN"] = c.norm;
        records("cadre", teachers);
        open();
        control("brnume").SetValue(2);  // ALBU MARIA
        frmcad.TIP();
        // ASSERT ends the case before indexing, so a short sheet fails here and not with an
        // out-of-range read.
        ASSERT_EQ(linesWhilePrinting.size(), 26u);
        EXPECT_EQ(linesWhilePrinting[24], c.above);
        if (c.totalLine)
            EXPECT_EQ(linesWhilePrinting[23], c.totalLine);
        close();
    }
}

TEST_F(RecordSheet, ATempcaShorterThanTheSheetTakesTheFirstLinesAndCadreIsCurrentWhateverThePrintoutDid)
{
    // A tempca of only three records, to see how many sheet lines the window writes into it.
    records("tempca", {{{"NR", "1"}}, {{"NR", "2"}}, {{"NR", "3"}}});
    // The print switches to retea, so the checks below show that the window makes cadre current
    // again after the print, whatever area the report left selected.
    onPrint = [this](const std::string&) { ws.DBSELECTAREA("retea"); };
    open();
    control("brnume").SetValue(1);
    frmcad.TIP();
    EXPECT_EQ(ws.ALIAS(), "CADRE");
    EXPECT_EQ(ws.areaOf("tempca"), 0);
    EXPECT_FALSE(state.VSCOALA.has_value());
    close();
    // Only the first three sheet lines are kept, one per existing record.
    EXPECT_EQ(storedLines(), (Lines{"PROFESOR", "WALDORF", "ORTODOX"}));
}

}  // namespace
