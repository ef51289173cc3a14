// The layout engine driving a recording print surface over real tables: the
// page header, detail cells of every kind, groups and totals across pages,
// page lengths, pictures, and the run-time failures of a bad definition.
#include "report/extreport.h"
#include "report/number_picture.h"
#include "report_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace reporttest {
namespace {

// "row col size[b] |text|", one printed text.
std::string line(const PrintedText& t)
{
    // Prints a "b" after the size for bold text and wraps the text in pipes, so leading and
    // trailing spaces stay visible when two lines differ in an assertion message.
    std::ostringstream out;
    out << t.row << " " << t.column << " " << t.size << (t.bold ? "b" : "") << " |" << t.text << "|";
    return out.str();
}

// Turns a whole page into such strings, so a test can compare every text of a page, in drawing
// order, with one EXPECT_EQ.
std::vector<std::string> lines(const std::vector<PrintedText>& page)
{
    std::vector<std::string> out;
    for (const PrintedText& t : page)
        out.push_back(line(t));
    return out;
}

// Each test starts from the staff table built in SetUp, six rows of which the fifth is marked
// deleted, positioned on its first visible record.
class LayoutTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The fifth row is written deleted and the DELETED setting below skips it, which is why
        // the tests count five records and a total of 28.50 (18.50 + 4.00 + 1.00 + 2.00 + 3.00),
        // never the 100.00 it holds.
        table("staff",
              {{"NUME", 'C', 20}, {"TOTALORE", 'N', 6, 2}, {"DENS", 'C', 10}, {"CASAT", 'L', 1}, {"NASCUT", 'D', 8}},
              {{{"POPESCU ION", " 18.50", "LICEUL A", "T", "19800201"}},
               {{"IONESCU ANA", "  4.00", "LICEUL A", "F", "        "}},
               {{"\xC3" "LAN MIHAI", "  1.00", "\xC5" "COALA B", "T", "19751102"}},
               {{"POP DAN", "  2.00", "\xC5" "COALA B", "F", "19900101"}},
               storetest::deletedRow({"STERS", "100.00", "\xC5" "COALA B", "F", "19900101"}),
               {{"ENE RODICA", "  3.00", "\xC5" "COALA B", "F", "19900101"}}});
        ws.SET(store::setting::DELETED, true);
        // The engine prints from where the work area stands, as the end-of-file test shows, so
        // every test that prints again first moves back to the top.
        ws.DBGOTOP();
    }

    // Every call stores its text under the name "lista" and runs the engine on it. Tests that
    // print twice clear surface.calls and rewind the work area in between, or pages() and named()
    // would mix both jobs.
    void print(const std::string& definitionText)
    {
        definition("lista", definitionText);
        report::EXTREPORT("lista", services);
    }
};

TEST_F(LayoutTest, PageHeaderDetailLinesAndTotals)
{
    print("DEFINE REPORT\n"
          "TITLE 'Lista|2026'\n"
          "HEADERS {'Nume', 'Ore'}, {'', 'sapt'}\n"
          "FIELDS {'NUME', 'TOTALORE'}\n"
          "WIDTHS {20, 6}\n"
          "TOTALS {.F., .T.}\n"
          "NFORMATS {NIL, '999.99'}\n"
          "CPL 96\nLMARGIN 2\nLPP 58\nWORKAREA staff\nEND REPORT\n");
    const auto pages = surface.pages();
    // Five records fit under LPP 58, so every text lands on the first and only page.
    ASSERT_EQ(pages.size(), 1u);
    // The title, centred over so narrow a list, would touch the page word: it
    // and the subtitle take rows of their own under the time.
    const std::vector<std::string> expected = {
        "1 2 10 |Pag. 1 din 1|",
        "1 2 10 |                 09/03/2026|",
        "2 2 10 |                 10:05:07|",
        "3 2 11b |         Lista|",
        "4 2 11b |          2026|",
        "6 2 10 |-------------------- ------ |",
        "7 2 10b |Nume                 Ore    |",
        "8 2 10b |                     sapt   |",
        "9 2 10 |-------------------- ------ |",
        "11 2 10 |POPESCU ION           18.50 |",
        "12 2 10 |IONESCU ANA            4.00 |",
        "13 2 10 |\xC3LAN MIHAI             1.00 |",
        "14 2 10 |POP DAN                2.00 |",
        "15 2 10 |ENE RODICA             3.00 |",
        "17 2 10b |*** Total ***|",
        "18 2 10b |                      28.50 |",
        "19 2 10 | |",
    };
    // The header takes the first eight texts. Details start at row 11 rather than row 9 because
    // the title and subtitle take rows 3 and 4 of their own.
    EXPECT_EQ(lines(pages[0]), expected);
    // Five records laid out plus one page drawn give six calls.
    EXPECT_EQ(surface.named("processMessages").size(), 6u) << "once per record laid out, once per page drawn";
    EXPECT_TRUE(ws.EOF_()) << "the work area is left at its end";
    // The job must close in this order: the last page, then the document, then the close
    // permission put back.
    const std::vector<std::string> ops = surface.ops();
    EXPECT_EQ(std::vector<std::string>(ops.end() - 3, ops.end()),
              (std::vector<std::string>{"endPage", "endDoc", "setClosePermission"}));
    EXPECT_EQ(surface.named("setPrinterProperties").at(0).properties.paperCode, 1) << "Letter by default";
    EXPECT_TRUE(failures.empty());
}

TEST_F(LayoutTest, PreviewLandscapeOnA4WithThePrinterChosen)
{
    // The picture file only has to exist under that name for the engine to draw it, as the single
    // drawImage call checks.
    std::ofstream(folder / "crest.bmp") << "BM";
    print("DEFINE REPORT\n   TITLE 'Weekly hours|by school' ;\n   HEADERS {'', 'Weekly'}, {'Name', 'hours'} ;\n"
          "   FIELDS {'NUME', 'TOTALORE'} ;\n   WIDTHS {30, 8} ;\n   TOTALS {.F., .T.} ;\n   NFORMATS {NIL, '9999.99'} ;\n"
          "   WORKAREA staff ;\n   LPP 60 ;\n   CPL 96 ;\n   LMARGIN 4 ;\n   PAPERSIZE DMPAPER_A4 ;\n"
          "   IMAGE {'crest.bmp', 1, 60, 4, 75} ;\n   PREVIEW ;\n   SELECT ;\n   LANDSCAPE\nEND REPORT\n");
    const auto setup = surface.named("setPrinterProperties");
    ASSERT_EQ(setup.size(), 1u);
    // With SELECT the printer is the one choosePrinter returned; AFailedJobPrintsNothing empties
    // that answer and gets no job at all.
    EXPECT_EQ(setup[0].text, "Laser");
    // LANDSCAPE and PAPERSIZE DMPAPER_A4 reach the surface as the numeric codes 2 and 9.
    EXPECT_EQ(setup[0].properties.orientation, 2);
    EXPECT_EQ(setup[0].properties.paperCode, 9);
    const auto pages = surface.named("startPagePreview");
    ASSERT_EQ(pages.size(), 1u);
    // Each preview page becomes a file in the surface's temporary folder, named by the job stamp
    // and a page index counted from 0000.
    EXPECT_EQ(pages[0].text, "/tmp/previews/" + surface.state.jobStamp + "_xkt_print_preview_0000.Emf");
    const auto image = surface.named("drawImage");
    ASSERT_EQ(image.size(), 1u);
    // The picture's left column 60 shifts by LMARGIN 4 to 64. Then 64 × 10 / 4.75 ≈ 134.737, plus
    // the fixed offset ≈ 6.486, gives about 141.223 for x.
    EXPECT_NEAR(image[0].x, 64 * 10 / 4.75 + 2 * 3.2432432, 1e-9);
    EXPECT_EQ(surface.named("showPreview").size(), 1u);
    // The title, centred over 38 columns, would touch the page word once the
    // job ran to four-digit page counts: it takes rows of its own.
    EXPECT_EQ(line(surface.pages()[0][9]), "11 4 10 |POPESCU ION                       18.50 |");
    EXPECT_TRUE(failures.empty());
}

TEST_F(LayoutTest, AnAreaAtItsEndPrintsTheHeaderOnly)
{
    // Going to the last record and skipping one more leaves the area at its end, so no record is
    // left to print.
    ws.DBGOBOTTOM();
    ws.DBSKIP(1);
    print("DEFINE REPORT\nTITLE 'Gol'\nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {8}\nTOTALS {.T.}\nWORKAREA staff\nPREVIEW\n");
    const auto pages = surface.pages();
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> expected = {
        "1 0 12 |Pag. 1 din 1|", "1 0 12 |09/03/2026|", "2 0 12 |10:05:07|",   "3 0 13b | Gol|",
        "5 0 12 |-------- |",  "6 0 12b |N        |", "7 0 12b |N        |", "8 0 12 |-------- |",
    };
    // Only the eight header texts appear: no detail line, and no total line even though TOTALS is
    // on.
    EXPECT_EQ(lines(pages[0]), expected);
    EXPECT_EQ(surface.named("showPreview").size(), 1u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(LayoutTest, LinesPerPageBelowTheFirstDetailRowGivesAPagePerLine)
{
    // Both lengths are below row 9, where the first detail goes, so each page takes exactly one
    // record.
    for (const char* lpp : {"LPP 0\n", "LPP 8\n"}) {
        SCOPED_TRACE(lpp);
        surface.calls.clear();
        ws.DBGOTOP();
        print(std::string("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nWORKAREA staff\n") + lpp);
        const auto pages = surface.pages();
        ASSERT_EQ(pages.size(), 5u) << "five records, and no page holding the header only";
        for (std::size_t p = 0; p < 5; ++p) {
            // Each page holds eight header texts and one detail.
            ASSERT_EQ(pages[p].size(), 9u);
            // Page one already names the total of five, so the pages are counted before any is
            // drawn.
            EXPECT_EQ(line(pages[p][0]), "1 0 12 |Pag. " + std::to_string(p + 1) + " din 5|");
            EXPECT_EQ(pages[p][8].row, 9);
        }
        // The second record's name is cut to the width of 4.
        EXPECT_EQ(line(pages[1][8]), "9 0 12 |IONE |");
    }
    // Without LPP a page holds 50 detail lines (rows 9 to 58).
    surface.calls.clear();
    ws.DBGOTOP();
    print("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nWORKAREA staff\n");
    // Five records against 50 lines leave a single page.
    EXPECT_EQ(surface.pages().size(), 1u);
}

TEST_F(LayoutTest, GroupsWithSubtotalsAcrossPages)
{
    // LPP 12 leaves rows 9 to 12 for the body, at most four lines a page.
    print("DEFINE REPORT\nHEADERS {'Nume', 'Ore'}\nFIELDS {'NUME', 'TOTALORE'}\nWIDTHS {6, 6}\nTOTALS {.F., .T.}\n"
          "NFORMATS {NIL, '99.99'}\nGROUPED BY DENS\nHEADRGRP 'Scoala'\nLPP 12\nWORKAREA staff\n");
    const auto pages = surface.pages();
    ASSERT_EQ(pages.size(), 5u);
    const auto tail = [&](std::size_t page) {
        const auto all = lines(pages[page]);
        // Skips the eight header texts, so each tail starts at the group line or, on the last
        // page, at the total.
        return std::vector<std::string>(all.begin() + 8, all.end());  // after the header's first eight texts
    };
    // Rows 10 to 12 under the header: a group's last line goes over with its
    // subtotal, a group's first line opens a page that names its group, and the
    // grand total's page shows no group.
    EXPECT_EQ(tail(0), (std::vector<std::string>{"9 0 12b |** Scoala ** LICEUL A  |", "10 0 12 |POPESC  18.50 |"}));
    EXPECT_EQ(tail(1), (std::vector<std::string>{"9 0 12b |** Scoala ** LICEUL A  |", "10 0 12 |IONESC   4.00 |",
                                                 "11 0 12b |** Subtotal **|", "12 0 12b |        22.50 |"}));
    EXPECT_EQ(tail(2), (std::vector<std::string>{"9 0 12b |** Scoala ** \xC5" "COALA B  |",
                                                 "10 0 12 |\xC3LAN M   1.00 |", "11 0 12 |POP DA   2.00 |"}));
    EXPECT_EQ(tail(3), (std::vector<std::string>{"9 0 12b |** Scoala ** \xC5" "COALA B  |", "10 0 12 |ENE RO   3.00 |",
                                                 "11 0 12b |** Subtotal **|", "12 0 12b |         6.00 |"}));
    EXPECT_EQ(tail(4), (std::vector<std::string>{"10 0 12b |*** Total ***|", "11 0 12b |        28.50 |",
                                                 "12 0 10 | |"}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(LayoutTest, GroupChangesWithoutTotalsPrintABlankSubtotalLine)
{
    print("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {3}\nGROUPED BY DENS\nHEADRGRP 'S'\nWORKAREA staff\n");
    const auto all = lines(surface.pages().at(0));
    const std::vector<std::string> expected = {"9 0 12b |** S ** LICEUL A  |", "10 0 12 |POP |", "11 0 12 |ION |",
                                               "12 0 12b |    |", "13 0 12b |** S ** \xC5" "COALA B  |",
                                               "14 0 12 |\xC3LA |", "15 0 12 |POP |", "16 0 12 |ENE |"};
    // Without totals the subtotal line is only spaces: the width of 3 plus the trailing separator,
    // four in all.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 8, all.end()), expected);
}

TEST_F(LayoutTest, CellsOfEveryKind)
{
    // VTOT is a run-time variable that the definition names in lower case as 'vtot', and it is
    // still found.
    state.VTOT = 1234.5;
    ws.DBGOTOP();
    print("REPORT \n"
          "HEADERS {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}\n"
          "FIELDS {'vtot', 'TOTALORE + 12.5 - 18.5', 'totalore', 'vtot', 'casat', 'nascut', 'ALLTRIM(NUME)',"
          " 'left(nume, 3) + \"x\"', 'NIL', '\"\xE3\xBA\xE1\"'}\n"
          "WIDTHS {3, 5, 3, 8, 8, 6, 4, 4, 2, 3}\n"
          "NFORMATS {NIL, NIL, '', '9,999.99', NIL, NIL, NIL, NIL, NIL, NIL}\n"
          "WORKAREA staff\n");
    const auto page = surface.pages().at(0);
    ASSERT_GE(page.size(), 9u);
    // Traced per column: 1234.5 cannot fit 3 columns and prints stars. Then 18.50 + 12.5 − 18.5 =
    // 12.5 rounds to 13 in 5 columns, and '9,999.99' gives 1,234.50. The date field is cut to six
    // characters, and left(nume, 3) + "x" prints capitalised as POPX. Each cell is followed by one
    // space.
    EXPECT_EQ(page[8].text, std::string("*** ") + "   13 " + " 18.50 " + "1,234.50 " + ".T. " + "01/02/ " + "____ " +
                                "POPX " + "__ " + "\xC3\xAA\xC1 ")
        << "literals in capitals, Romanian letters too";
}

TEST_F(LayoutTest, PictureOnTheFirstPageOrOnEveryPageAndAMissingOne)
{
    std::ofstream(folder / "crest.bmp") << "BM";
    // The picture box starts at column 20, and LMARGIN 3 shifts it.
    print("DEFINE REPORT\nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nLPP 9\nLMARGIN 3\nWORKAREA staff\n"
          "IMAGE {'crest.bmp', 1, 20, 4, 30}\n");
    auto images = surface.named("drawImage");
    ASSERT_EQ(images.size(), 1u);
    // (20 + 3) × 10 / 4.75 ≈ 48.421, plus the offset ≈ 6.486, gives about 54.907.
    EXPECT_NEAR(images[0].x, 23 * 2.1052632 + 6.4864864, 1e-6) << "the box moves with the left margin";
    EXPECT_EQ(images[0].text, "crest.bmp");

    surface.calls.clear();
    ws.DBGOTOP();
    // LPP 9 puts one record on each page and TOTALS {.F.} adds no total page. So MULTIPLE draws on
    // five pages.
    print("DEFINE REPORT\nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nLPP 9\nTOTALS {.F.}\nWORKAREA staff\nMULTIPLE\n"
          "IMAGE {'crest.bmp', 1, 20, 4, 30}\n");
    EXPECT_EQ(surface.named("drawImage").size(), 5u) << "every page started in the record loop, one per record";

    surface.calls.clear();
    ws.DBGOTOP();
    // LPP 10 holds two records a page, so five records need three pages. The picture uses the AT
    // ... TO form and names a file that does not exist.
    print("DEFINE REPORT\nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nLPP 10\nWORKAREA staff\nMULTIPLE\n\n"
          "IMAGE lipsa.bmp AT 1,20 TO 4,30\n");
    const auto boxes = surface.named("messageBox");
    ASSERT_EQ(boxes.size(), 3u) << "first page and the two pages started after records 2 and 4";
    EXPECT_EQ(boxes[0].text, "graphic file not found");
    EXPECT_EQ(boxes[0].title, "error");
    EXPECT_EQ(boxes[0].kind, runtime::MessageKind::Stop);
    EXPECT_TRUE(surface.named("drawImage").empty());
    EXPECT_EQ(surface.pages().size(), 3u);
}

TEST_F(LayoutTest, ClosePermissionOnUntilTheFirstHeader)
{
    // The surface starts with closing forbidden, so the test sees the engine turn it on and then
    // back off.
    surface.permission = false;
    print("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nLPP 9\nWORKAREA staff\n");
    std::vector<bool> switched;
    for (const auto& c : surface.named("setClosePermission"))
        switched.push_back(c.flag);
    ASSERT_GE(switched.size(), 3u);
    // The first switch allows closing while the job is set up.
    EXPECT_TRUE(switched.front());
    EXPECT_FALSE(switched[1]) << "put back by the first page header";
    // The last switch restores false, the value found at the start.
    EXPECT_FALSE(switched.back());
    EXPECT_FALSE(surface.permission);
}

TEST_F(LayoutTest, AFailedJobPrintsNothing)
{
    // An empty answer from choosePrinter means no printer was chosen. The job then opens no page,
    // draws nothing, shows no message and leaves the record pointer at the top.
    surface.chosen = "";
    print("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nWORKAREA staff\nSELECT\nPREVIEW\n");
    EXPECT_TRUE(surface.named("startPagePreview").empty());
    EXPECT_TRUE(surface.named("drawText").empty());
    EXPECT_TRUE(surface.named("messageBox").empty());
    EXPECT_FALSE(ws.EOF_());
}

TEST_F(LayoutTest, BadDefinitionsAreRunTimeFailuresAndPrintNoMore)
{
    // Each definition differs from a working one in one clause and is paired with the generic code
    // its failure must carry. No WORKAREA or an unknown alias gives NOALIAS. A lower-case headers
    // keyword, or a WIDTHS, TOTALS or NFORMATS array shorter than FIELDS, gives BOUND. A total on
    // a character field or grouping by a logical field gives ARG, and an unknown field gives
    // NOVAR.
    const std::pair<const char*, int> cases[] = {
        {"REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\n", runtime::gen::NOALIAS},
        {"REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nWORKAREA cadre\n", runtime::gen::NOALIAS},
        {"REPORT \nheaders {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nWORKAREA staff\n", runtime::gen::BOUND},
        {"REPORT \nHEADERS {'N', 'O'}\nFIELDS {'NUME', 'TOTALORE'}\nWIDTHS {4}\nWORKAREA staff\n", runtime::gen::BOUND},
        {"REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nTOTALS {.T.}\nWORKAREA staff\n", runtime::gen::ARG},
        {"REPORT \nHEADERS {'N', 'O'}\nFIELDS {'NUME', 'TOTALORE'}\nWIDTHS {4, 4}\nTOTALS {.F.}\nWORKAREA staff\n",
         runtime::gen::BOUND},
        {"REPORT \nHEADERS {'N', 'O'}\nFIELDS {'NUME', 'TOTALORE'}\nWIDTHS {4, 4}\nNFORMATS {NIL}\nWORKAREA staff\n",
         runtime::gen::BOUND},
        {"REPORT \nHEADERS {'N'}\nFIELDS {'NUMEX'}\nWIDTHS {4}\nWORKAREA staff\n", runtime::gen::NOVAR},
        {"REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nGROUPED BY CASAT\nWORKAREA staff\n", runtime::gen::ARG},
    };
    // Rewinding and clearing the failures for each case keeps one case's failure from satisfying
    // the next.
    for (const auto& [text, genCode] : cases) {
        SCOPED_TRACE(text);
        failures.clear();
        ws.DBGOTOP();
        print(text);
        // At least one failure must reach the handler, and the last one must carry the expected
        // code.
        ASSERT_FALSE(failures.empty());
        EXPECT_EQ(failures.back().genCode, genCode);
    }
}

TEST_F(LayoutTest, DivisionByZeroInAColumnPrintsZeroAndGoesOn)
{
    // Every record divides by zero.
    print("REPORT \nHEADERS {'N'}\nFIELDS {'TOTALORE / 0'}\nWIDTHS {3}\nWORKAREA staff\n");
    const auto page = surface.pages().at(0);
    // One page holds eight header texts and five details.
    ASSERT_EQ(page.size(), 13u);
    // The failed expression prints as 0, right-aligned in 3 columns and followed by the cell's
    // space.
    EXPECT_EQ(page[8].text, "  0 ");
    EXPECT_EQ(failures.size(), 5u) << "once per record, though the pages are counted before they are drawn";
}

// Over several pages, with the first record's group named by the first page
// header: the handler still hears of each record's failure once per expression.
TEST_F(LayoutTest, AFailureReachesTheHandlerOncePerRecordOverManyPages)
{
    // The group expression divides by zero too, so each record fails twice. LPP 11 spreads the
    // five records over at least three pages.
    print("REPORT \nHEADERS {'N'}\nFIELDS {'TOTALORE / 0'}\nWIDTHS {3}\nLPP 11\n"
          "GROUPED BY STR(TOTALORE / 0, 3)\nWORKAREA staff\n");
    EXPECT_GE(surface.pages().size(), 3u);
    ASSERT_EQ(failures.size(), 10u) << "five records, two expressions each";
    for (const runtime::Error& e : failures)
        EXPECT_EQ(e.genCode, runtime::gen::ZERODIV);
    const auto pages = surface.pages();
    // The last page names itself as the last of the total, so the count made before drawing agrees
    // with the pages drawn.
    EXPECT_EQ(pages.back().front().text, "Pag. " + std::to_string(pages.size()) + " din " + std::to_string(pages.size()));
}

// RELATION key INTO alias: each record's key is sought in the other area's
// controlling order, and alias->field reads the matching record, blank when
// none matches; as a column it prints like any field.
TEST_F(LayoutTest, ARelationFindsEachRecordsMatchInAnotherTable)
{
    // The units table holds the two codes that the staff rows carry in DENS.
    table("units", {{"COD", 'C', 10}, {"NUMEU", 'C', 24}},
          {{{"\xC5" "COALA B", "SCOALA GIMNAZIALA B"}}, {{"LICEUL A", "LICEUL TEORETIC A"}}});
    // The relation needs a controlling order in units; the next test gets NOORDER from a units
    // table without this index.
    ws.in("units", [&] { ws.DBCREATEINDEX("units_cod", "COD"); });
    // staff is selected explicitly again before the report names it as its work area.
    ws.DBSELECTAREA("staff");
    ws.DBGOTOP();
    print("REPORT \nHEADERS {'N', 'U'}\nFIELDS {'NUME', 'UNITS->NUMEU'}\nWIDTHS {12, 20}\nLPP 60\n"
          "RELATION DENS INTO units\nGROUPED BY TRIM(DENS) + ' ' + UNITS->NUMEU\nHEADRGRP 'U'\nWORKAREA staff\n");
    ASSERT_TRUE(failures.empty());
    std::vector<std::string> texts;
    const auto firstPages = surface.pages();
    // Texts from row 9 down form the body under the header.
    for (const PrintedText& t : firstPages.at(0))
        if (t.row >= 9)
            texts.push_back(t.text);
    // Each group line joins the trimmed DENS, a space and the related NUMEU. The line of 34 spaces
    // is the subtotal line without totals, 12 + 1 + 20 + 1 wide.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "** U ** LICEUL A LICEUL TEORETIC A       ",
                         "POPESCU ION  LICEUL TEORETIC A    ",
                         "IONESCU ANA  LICEUL TEORETIC A    ",
                         std::string(34, ' '),
                         "** U ** \xC5" "COALA B SCOALA GIMNAZIALA B     ",
                         "\xC3LAN MIHAI   SCOALA GIMNAZIALA B  ",
                         "POP DAN      SCOALA GIMNAZIALA B  ",
                         "ENE RODICA   SCOALA GIMNAZIALA B  ",
                     }));

    // A key that matches nothing leaves the fields blank.
    ws.in("units", [&] {
        // Renaming the first units record leaves one school's staff rows unmatched. rows[0] then
        // prints blank in its second column, while rows[2] still finds its school.
        ws.DBGOTOP();
        ws.FIELDPUT("COD", std::string("LICEUL X"));
    });
    ws.DBSELECTAREA("staff");
    ws.DBGOTOP();
    print("REPORT \nHEADERS {'N', 'U'}\nFIELDS {'NUME', 'UNITS->NUMEU'}\nWIDTHS {12, 20}\n"
          "RELATION DENS INTO units\nWORKAREA staff\n");
    ASSERT_TRUE(failures.empty());
    const auto page = surface.pages().back();
    std::vector<std::string> rows;
    for (const PrintedText& t : page)
        if (t.row >= 9)
            rows.push_back(t.text);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "POPESCU ION                       ");
    EXPECT_EQ(rows[2], "\xC3LAN MIHAI   SCOALA GIMNAZIALA B  ");
}

TEST_F(LayoutTest, ARelationToNoOpenAreaOrOneWithoutAnOrderIsARunTimeFailure)
{
    // units is open but has no index, which the second case relies on.
    table("units", {{"COD", 'C', 10}, {"NUMEU", 'C', 24}}, {{{"LICEUL A", "LICEUL TEORETIC A"}}});
    // The first two cases fail at run time; the last two, which lack INTO or the key, fail as
    // syntax.
    const std::pair<const char*, int> cases[] = {
        {"RELATION DENS INTO nowhere\n", runtime::gen::NOALIAS},
        {"RELATION DENS INTO units\n", runtime::gen::NOORDER},
        {"RELATION DENS\n", runtime::gen::SYNTAX},
        {"RELATION INTO units\n", runtime::gen::SYNTAX},
    };
    for (const auto& [relation, genCode] : cases) {
        SCOPED_TRACE(relation);
        failures.clear();
        surface.calls.clear();
        ws.DBSELECTAREA("staff");
        ws.DBGOTOP();
        print(std::string("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nWORKAREA staff\n") + relation);
        // Exactly one failure per case, and nothing is drawn afterwards.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].genCode, genCode);
        EXPECT_TRUE(surface.named("drawText").empty());
    }
}

// What a reader of a page needs whatever the page length: nothing past the
// lines per page on a page that holds more than one detail line, no group line
// at the foot of a page without a line of its group under it, and no page that
// starts with the leftover subtotal of a group printed on the page before.
TEST_F(LayoutTest, GroupsAndSubtotalsStayWithinThePageLimit)
{
    struct Case {
        const char* totals;
        int lpp;
    };
    std::vector<Case> cases;
    // Sweeping LPP from 12 to 20, with and without a subtotal column, moves the group changes to
    // many different places on the page.
    for (int lpp = 12; lpp <= 20; ++lpp) {
        cases.push_back({"TOTALS {.F., .T.}\n", lpp});
        cases.push_back({"TOTALS {.F., .F.}\n", lpp});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.totals) + "LPP " + std::to_string(c.lpp));
        surface.calls.clear();
        ws.DBGOTOP();
        print(std::string("DEFINE REPORT\nHEADERS {'Nume', 'Ore'}\nFIELDS {'NUME', 'TOTALORE'}\nWIDTHS {6, 6}\n") +
              c.totals + "NFORMATS {NIL, '99.99'}\nGROUPED BY DENS\nHEADRGRP 'Scoala'\nLPP " + std::to_string(c.lpp) +
              "\nWORKAREA staff\n");
        const auto pages = surface.pages();
        std::string details;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto& page = pages[p];
            // Every page must hold more than its eight header texts.
            ASSERT_GT(page.size(), 8u);
            // No text may sit below the page length.
            for (const PrintedText& t : page)
                EXPECT_LE(t.row, c.lpp) << "page " << p + 1 << ": " << line(t);
            const std::vector<PrintedText> body(page.begin() + 8, page.end());
            ASSERT_FALSE(body.empty());
            // The last text of a page is no group line, and the first under the
            // header is no subtotal.
            EXPECT_NE(body.back().text.rfind("** Scoala **", 0), 0u) << "page " << p + 1;
            if (body.size() > 1) {
                // body[1] is checked: the text right after the one that opens the body.
                EXPECT_NE(body[1].text, "** Subtotal **") << "page " << p + 1;
            }
            // Texts that are not bold and not a single space are detail lines. Joined, their first
            // three characters must spell each record once, in order.
            for (const PrintedText& t : body)
                if (!t.bold && t.text != " ")
                    details += t.text.substr(0, 3);
        }
        EXPECT_EQ(details, "POPION\xC3LAPOPENE") << "every line once, in order";
        EXPECT_TRUE(failures.empty());
    }
}

// Title and subtitle never share a stretch of their row with the page word,
// the date or the time: a long one gets rows of its own under the time, and
// the column headers move down with it.
TEST_F(LayoutTest, LongTitlesMoveClearOfTheDateAndTime)
{
    struct Case {
        std::string title;
        bool ownRows;
    };
    const std::vector<Case> cases = {
        {"Lista|2026", false},
        {"Lista cadrelor didactice si a numarului|2026", true},
        {"Lista|Disciplinele predate de CONSTANTINESCU-DUMITRESCU ALEXANDRA", true},
        {"Disciplinele predate de CONSTANTINESCU-DUMITRESCU ALEXANDRA", true},
    };
    const auto extent = [](const PrintedText& t) {
        // A character cell is taken as 0.6 of the point size, at 25.4 / 72 millimetres a point;
        // size 10 gives about 2.117.
        const double cell = t.size * 0.6 * 25.4 / 72;
        const std::size_t lead = t.text.find_first_not_of(' ');
        // The text starts at the column scaled by 10 / 4.75. Leading spaces are skipped so that a
        // centred title's padding takes no room.
        const double x = t.column * 10 / 4.75;
        const double start = x + static_cast<double>(lead == std::string::npos ? t.text.size() : lead) * cell;
        return std::pair(start, x + static_cast<double>(t.text.size()) * cell);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        surface.calls.clear();
        ws.DBGOTOP();
        print("DEFINE REPORT\nTITLE '" + c.title + "'\nHEADERS {'Nume', 'Ore'}, {'', ''}\nFIELDS {'NUME', 'TOTALORE'}\n"
              "WIDTHS {40, 6}\nCPL 96\nWORKAREA staff\n");
        const auto page = surface.pages().at(0);
        for (std::size_t a = 0; a < page.size(); ++a)
            for (std::size_t b = a + 1; b < page.size(); ++b) {
                // Texts on different rows, or made only of spaces, cannot collide and are skipped.
                if (page[a].row != page[b].row || page[a].text.find_first_not_of(' ') == std::string::npos ||
                    page[b].text.find_first_not_of(' ') == std::string::npos)
                    continue;
                const auto [a1, a2] = extent(page[a]);
                const auto [b1, b2] = extent(page[b]);
                EXPECT_TRUE(a2 <= b1 || b2 <= a1) << line(page[a]) << " over " << line(page[b]);
            }
        const std::string title = c.title.substr(0, c.title.find('|'));
        const auto titleText =
            std::find_if(page.begin(), page.end(), [&](const PrintedText& t) { return t.text.find(title) != std::string::npos; });
        ASSERT_NE(titleText, page.end());
        // A title kept beside the date stays on row 1; one moved clear goes to row 3, under the
        // time on row 2.
        EXPECT_EQ(titleText->row, c.ownRows ? 3 : 1);
        const auto first = std::find_if(page.begin(), page.end(),
                                        [](const PrintedText& t) { return t.text.rfind("POPESCU", 0) == 0; });
        ASSERT_NE(first, page.end());
        const bool subtitle = c.title.find('|') != std::string::npos;
        // The first detail moves down one row for a moved title and one more for a subtitle: row
        // 9, 10 or 11.
        EXPECT_EQ(first->row, 9 + (c.ownRows ? (subtitle ? 2 : 1) : 0));
    }
}

// A definition may say what an empty printout shows, and let long texts go on
// over the next lines instead of being cut, a word never split across lines
// unless it is longer than the column.
TEST_F(LayoutTest, NoRecordsTextAndWrappedTexts)
{
    ws.DBGOBOTTOM();
    ws.DBSKIP(1);
    // Here the title is an expression rather than a literal.
    print("DEFINE REPORT\nTITLE 'Disciplinele predate de ' + TRIM(NUME)\nHEADERS {'D'}\nFIELDS {'NUME'}\nWIDTHS {8}\n"
          "TOTALS {.T.}\nNORECORDS 'Nu are discipline.'\nWORKAREA staff\n");
    auto all = lines(surface.pages().at(0));
    EXPECT_EQ(all.back(), "10 0 12 |Nu are discipline.|");  // under the title, moved to its own row

    // Four notes: one text that needs three lines, one that fits, one with a word longer than its
    // column, and one empty text.
    table("notes", {{"NR", 'N', 2}, {"F2", 'C', 40}},
          {{{" 1", "UNU DOI TREI PATRU"}}, {{" 2", "SCURT"}}, {{" 3", "CUVANTFOARTELUNG DOI"}}, {{" 4", ""}}});
    ws.DBGOTOP();
    surface.calls.clear();
    print("DEFINE REPORT\nHEADERS {'N', 'T', 'X'}\nFIELDS {'NR', 'F2', 'NR'}\nWIDTHS {2, 9, 2}\nWRAPTEXT\nLPP 12\n"
          "WORKAREA notes\n");
    const auto pages = surface.pages();
    // With LPP 12 the body has rows 9 to 12. Record 1 takes three rows and record 2 one, filling
    // page one; records 3 and 4 fill page two.
    ASSERT_EQ(pages.size(), 2u);
    all = lines(pages[0]);
    // Only a record's first row shows the NR columns; continuation rows leave them blank.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 8, all.end()),
              (std::vector<std::string>{"9 0 12 | 1 UNU DOI    1 |", "10 0 12 |   TREI      |", "11 0 12 |   PATRU     |",
                                        "12 0 12 | 2 SCURT      2 |"}));
    all = lines(pages[1]);
    // A word longer than the 9 columns is split after 9 characters, CUVANTFOA then RTELUNG.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 8, all.end()),
              (std::vector<std::string>{"9 0 12 | 3 CUVANTFOA  3 |", "10 0 12 |   RTELUNG   |", "11 0 12 |   DOI       |",
                                        "12 0 12 | 4            4 |"}));
}

// A preview page whose file cannot be written whole stops the job: the user is
// told, nothing is shown, and no more pages are recorded.
TEST_F(LayoutTest, APageThatCannotBeRecordedStopsTheJob)
{
    // The surface reports the first preview page as written and the second as failed.
    surface.pagesRecorded = 1;
    print("REPORT \nHEADERS {'N'}\nFIELDS {'NUME'}\nWIDTHS {4}\nLPP 9\nWORKAREA staff\nPREVIEW\n");
    EXPECT_EQ(surface.named("startPagePreview").size(), 2u) << "the second page failed, no third was begun";
    EXPECT_TRUE(surface.named("showPreview").empty());
    const auto boxes = surface.named("messageBox");
    ASSERT_EQ(boxes.size(), 1u);
    // The message names the second page's file, the one with index 0001.
    EXPECT_EQ(boxes[0].text, "Fisierul " + (std::filesystem::path("/tmp/previews") /
                                            (surface.state.jobStamp + "_xkt_print_preview_0001.Emf")).string() +
                                 " nu poate fi scris.");
    EXPECT_EQ(surface.state.pageCount, 0);
    EXPECT_TRUE(failures.empty());
}

// Number pictures: the template alone, @E for the Romanian form (a point
// between thousands, a comma before the decimals), @Z for a blank zero.
TEST(NumberPictures, RomanianFormBlankZeroAndOverflow)
{
    struct Case {
        double value;
        const char* picture;
        const char* text;
    };
    // @E swaps the separators. A value wider than the template, 123456.5 against four integer
    // digits, fills it with stars but keeps the separators. A negative value takes its sign just
    // before its first digit.
    const Case cases[] = {
        {2504, "9,999.99", "2,504.00"},
        {2504, "@E 9,999.99", "2.504,00"},
        {1852583.75, "@E 99,999,999.99", " 1.852.583,75"},
        {250000 * 20.5, "@E 99,999,999.99", " 5.125.000,00"},
        {12.5, "@E 99,999,999.99", "        12,50"},
        {-3.25, "@E 9,999.99", "   -3,25"},
        {0, "@EZ 9,999.99", "        "},
        {123456.5, "@E 9,999.99", "*.***,**"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::formatPicture(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

}  // namespace
}  // namespace reporttest
