// The print job over a recording surface: the row-column grid, the printer
// and mode choices, preview page files, and a job refused while a preview is open.
#include "report/tprint.h"
#include "report_fixture.h"
#include "store/file.h"

#include <filesystem>
#include <fstream>

namespace reporttest {
namespace {

using report::Item;
using report::TPRINT;

class TprintTest : public ReportTest {
protected:
    // A job through selprinter and begindoc/beginpage, ready to draw.
    TPRINT& started(bool preview = false)
    {
        // Runs the set-up path in the order the job needs: init, then selprinter with the default
        // printer, then begindoc and beginpage. It then clears the record so a test sees only the
        // calls its drawing makes.
        job.init("ignored");
        job.selprinter(false, preview);
        job.begindoc();
        job.beginpage();
        surface.calls.clear();
        return job;
    }
    TPRINT job{surface};

    // The prefix of every job stamp this process makes under the fixed clock: 10:05:07.00 as
    // hundredths since midnight, (10·3600 + 5·60 + 7)·100 = 3630700, padded to eight digits. The
    // process id follows it.
    static std::string ownStamp() { return "03630700_" + std::to_string(store::fs::currentProcessId()) + "_"; }
};

TEST_F(TprintTest, TextLandsOnTheTenPointGridWhateverItsSize)
{
    // Row 1, column 0 gives y = 1 × 4.0816327 + 7.2727273 = 11.3544 mm and x = 0 × 2.1052632 +
    // 6.4865 mm. With no look given, the text is courier new at 10 points, not bold, in colour {1,
    // 1, 1}, on set-up context 77.
    started().printdata(1, 0, Item("Pag."));
    job.printdata(2, 3, Item("x"), std::nullopt, 8.0, true, runtime::Rgb{255, 0, 0});
    const auto texts = surface.named("drawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].y, 11.3544, 1e-4);  // row 1: 11.35 mm
    EXPECT_NEAR(texts[0].x, 6.4865, 1e-4);
    EXPECT_EQ(texts[0].look.fontName, "courier new");
    EXPECT_EQ(texts[0].look.pointSize, 10);
    EXPECT_FALSE(texts[0].look.bold);
    EXPECT_EQ(texts[0].look.color, (runtime::Rgb{1, 1, 1}));
    EXPECT_EQ(texts[0].dc, 77u);
    // An 8-point text keeps the 10-point rows and columns: row 2, column 3 lands 8.1633 + 7.2727 =
    // 15.4360 mm down and 6.3158 + 6.4865 = 12.8023 mm across.
    EXPECT_NEAR(texts[1].y, 2 * 4.0816327 + 7.2727273, 1e-6);  // rows stay 4.0816 mm at 8 points
    EXPECT_NEAR(texts[1].x, 3 * 2.1052632 + 6.4864864, 1e-6);
    EXPECT_EQ(texts[1].look.pointSize, 8);
    EXPECT_TRUE(texts[1].look.bold);
    EXPECT_EQ(texts[1].look.color, (runtime::Rgb{255, 0, 0}));
    EXPECT_EQ(job.version(), "V1.2");
}

TEST_F(TprintTest, ValuesBecomeTheirTexts)
{
    started();
    // A number keeps its own decimals (18.5 with 2 gives 18.50), a date follows the fixture's
    // dd/mm/yyyy, and NIL and arrays become empty text.
    const std::pair<Item, const char*> cases[] = {
        {Item("  kept  "), "  kept  "},   {Item(report::Number{18.5, 6, 2}), "18.50"},
        {Item::number(-3), "-3"},          {Item(runtime::Date{1980, 2, 15}), "15/02/1980"},
        {Item(true), "T"},                 {Item(false), "F"},
        {Item(), ""},                      {Item(report::Array{Item("a")}), ""},
    };
    // Each value draws one text, even an empty one, so the texts line up with the cases by index.
    for (const auto& [value, text] : cases)
        job.printdata(1, 1, value);
    const auto texts = surface.named("drawText");
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].text, cases[i].second);
}

TEST_F(TprintTest, PicturesLinesAndFramesOnTheGridAndInMillimetres)
{
    // The picture's corner is placed like text: row 2 gives 2 × 4.0816 + 7.2727 ≈ 15.44 mm and
    // column 3 gives 3 × 2.1053 + 6.4865 ≈ 12.80 mm. Stretch stays off unless asked for.
    started().printimage(2, 3, 6, 13, std::string("crest.bmp"));
    // A line's rows are lowered by 0.2, so row 1 draws at 1.2 rows; with no pen given it uses 0.1
    // mm.
    job.printline(1, 1, 1, 10);
    // A frame's second row is lowered by half a row, so row 3 draws at 3.5 rows; the pen and
    // colour given here replace the defaults.
    job.printrectangle(1, 1, 3, 10, runtime::Rgb{0, 0, 255}, 0.5);
    // Corners left out take 1, 1, 4, 4: the top stays on row 1 and the bottom goes to 4.5 rows.
    job.printroundrectangle(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    const auto image = surface.named("drawImage");
    ASSERT_EQ(image.size(), 1u);
    EXPECT_NEAR(image[0].x, 12.80, 0.005);
    EXPECT_NEAR(image[0].y, 15.44, 0.005);
    EXPECT_NEAR(image[0].height, 25.64, 0.005);
    EXPECT_NEAR(image[0].width, 22.19, 0.005);
    EXPECT_FALSE(image[0].flag);
    const auto line = surface.named("drawLine").at(0);
    EXPECT_NEAR(line.y, 1.2 * 4.0816327 + 7.2727273, 1e-6);
    EXPECT_NEAR(line.x2, 10 * 2.1052632 + 6.4864864, 1e-6);
    EXPECT_EQ(line.pen, 0.1);
    const auto frame = surface.named("drawRectangle").at(0);
    EXPECT_NEAR(frame.y2, 3.5 * 4.0816327 + 7.2727273, 1e-6);
    EXPECT_EQ(frame.pen, 0.5);
    EXPECT_EQ(frame.color, (runtime::Rgb{0, 0, 255}));
    const auto round = surface.named("drawRoundRectangle").at(0);  // defaults 1, 1, 4, 4
    EXPECT_NEAR(round.y, 4.0816327 + 7.2727273, 1e-6);
    EXPECT_NEAR(round.y2, 4.5 * 4.0816327 + 7.2727273, 1e-6);

    surface.calls.clear();
    // The unit name is matched case by case: "mm" leaves the grid in force, and only "MM" switches
    // to millimetres.
    job.setunits("mm");
    EXPECT_EQ(job.units(), "ROWCOL");
    job.setunits("MM");
    EXPECT_EQ(job.units(), "MM");
    job.setcolor({9, 8, 7});
    // In millimetres the coordinates pass through untouched, and the colour from setcolor replaces
    // the default text colour.
    job.printdata(20, 30, Item("mm"));
    job.printimage(10, 10, 20, 40, std::string("a.bmp"));
    const auto text = surface.named("drawText").at(0);
    EXPECT_EQ(text.y, 20);
    EXPECT_EQ(text.x, 30);
    EXPECT_EQ(text.look.color, (runtime::Rgb{9, 8, 7}));
    const auto mmImage = surface.named("drawImage").at(0);
    EXPECT_EQ(mmImage.height, 10.5);
    EXPECT_EQ(mmImage.width, 29);
}

struct ChoiceCase {
    bool select, preview;
    std::optional<bool> landscape;
    std::optional<int> paper;
    const char* printer;
    int orientation, paperCode;
};

TEST_F(TprintTest, PrinterModeOrientationAndPaper)
{
    // The expected printer is the dialog's Laser when select is set and the default PDF otherwise.
    // Orientation is 2 for landscape and 1 otherwise, and the paper code is -999 when none is
    // given.
    const ChoiceCase cases[] = {
        {true, true, true, 9, "Laser", 2, 9},
        {false, true, false, std::nullopt, "PDF", 1, -999},
        {false, false, true, std::nullopt, "PDF", 2, -999},
        {true, false, std::nullopt, 1, "Laser", 1, 1},
    };
    for (const ChoiceCase& c : cases) {
        surface.calls.clear();
        TPRINT t(surface);
        t.init();
        t.selprinter(c.select, c.preview, c.landscape, c.paper);
        EXPECT_FALSE(t.lprerror);
        const auto setup = surface.named("setPrinterProperties");
        ASSERT_EQ(setup.size(), 1u);
        EXPECT_EQ(setup[0].text, c.printer);
        runtime::PrinterProperties expected;
        expected.orientation = c.orientation;
        expected.paperCode = c.paperCode;
        EXPECT_EQ(setup[0].properties, expected);
        EXPECT_EQ(surface.named("choosePrinter").size(), c.select ? 1u : 0u);
        EXPECT_EQ(surface.state.previewMode, c.preview);
        EXPECT_EQ(surface.state.printerName, c.printer);
        EXPECT_EQ(surface.state.drawingContext, 77u);
        EXPECT_EQ(surface.state.copies, 2);
        EXPECT_TRUE(surface.state.collate);
        // 10:05:07.00, this process, the job's number
        EXPECT_EQ(surface.state.jobStamp.rfind(ownStamp(), 0), 0u) << surface.state.jobStamp;
        // selprinter sets up the user messages last, after every printer setting.
        EXPECT_EQ(surface.ops().back(), "initUserMessages");
    }
    // A stamp counts hundredths since midnight in eight digits: (23·3600 + 59·60 + 59)·100 + 99 =
    // 8639999, which pads to 08639999.
    EXPECT_EQ(report::jobStamp(23, 59, 59, 99), "08639999");
    EXPECT_EQ(job.getdefprinter(), "PDF");
}

TEST_F(TprintTest, AFailedChoiceStopsTheJob)
{
    // An empty choice is the dialog's Cancel: the job fails quietly, with no printer set up and no
    // box shown.
    surface.chosen = "";
    TPRINT cancelled(surface);
    cancelled.init();
    cancelled.selprinter(true, true);
    EXPECT_TRUE(cancelled.lprerror);
    EXPECT_TRUE(surface.named("setPrinterProperties").empty());
    EXPECT_TRUE(surface.named("messageBox").empty());

    // Even with the default printer and no dialog, a zero context from the set-up sets lprerror.
    surface.setupContext = 0;
    TPRINT unusable(surface);
    unusable.init();
    unusable.selprinter(false, false);
    EXPECT_TRUE(unusable.lprerror);

    surface.calls.clear();
    // With a preview still open, a preview job is refused before anything else is asked. The only
    // calls are the check and one Stop box with no title, and the job then lists no printers.
    surface.previewOpen = true;
    TPRINT refused(surface);
    refused.init();
    refused.selprinter(false, true);
    EXPECT_TRUE(refused.lprerror);
    EXPECT_EQ(surface.ops(), (std::vector<std::string>{"isPreviewOpen", "messageBox"}));
    const auto box = surface.named("messageBox").at(0);
    EXPECT_EQ(box.text, runtime::kPreviewPending);
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.kind, runtime::MessageKind::Stop);
    EXPECT_TRUE(refused.printers().empty());
}

TEST_F(TprintTest, PreviewRecordsNumberedPageFilesAndShowsThem)
{
    // After init, the job lists the surface's installed printers in their order.
    job.init();
    EXPECT_EQ(job.printers(), (std::vector<std::string>{"PDF", "Laser"}));
    job.selprinter(false, true);
    job.begindoc();
    for (int page = 0; page < 3; ++page) {
        job.beginpage();
        job.printdata(1, 1, Item("p"));
        job.endpage();
    }
    job.enddoc();
    const auto files = surface.named("startPagePreview");
    ASSERT_EQ(files.size(), 3u);
    const std::string stamp = surface.state.jobStamp;
    // Page files go to the temp folder, named after the job stamp and numbered from 0000.
    EXPECT_EQ(files[0].text, "/tmp/previews/" + stamp + "_xkt_print_preview_0000.Emf");
    EXPECT_EQ(files[1].text, "/tmp/previews/" + stamp + "_xkt_print_preview_0001.Emf");
    EXPECT_EQ(files[2].text, "/tmp/previews/" + stamp + "_xkt_print_preview_0002.Emf");
    for (const auto& f : files)
        EXPECT_EQ(f.dc, 77u) << "recorded against the preview printer context";
    EXPECT_EQ(surface.state.pageCount, 3);
    EXPECT_EQ(surface.state.previewPrinterContext, 77u);
    const auto texts = surface.named("drawText");
    // Each preview page gets its own context from the surface, counting up from 1001. The page's
    // texts and its end go to that context, not to 77.
    EXPECT_EQ(texts[0].dc, 1001u);
    EXPECT_EQ(texts[2].dc, 1003u);
    EXPECT_EQ(surface.named("endPagePreview").at(2).dc, 1003u);
    EXPECT_EQ(surface.ops().back(), "showPreview");
    // Preview never starts a printer document and ends by showing the preview; setJobName is still
    // called, with no name.
    EXPECT_TRUE(surface.named("startDoc").empty());
    EXPECT_FALSE(surface.named("setJobName").at(0).flag) << "no job name: the surface's default";
}

TEST_F(TprintTest, DirectModeDrivesThePrinterDocument)
{
    job.init();
    job.selprinter(false, false);
    job.begindoc(std::string("Lista"));
    job.beginpage();
    job.endpage();
    job.beginpage();
    job.endpage();
    job.enddoc();
    job.release();
    const std::vector<std::string> ops = surface.ops();
    // release makes no surface call, so the last seven calls are the document's own.
    const std::vector<std::string> tail(ops.end() - 7, ops.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"setJobName", "startDoc", "startPage", "endPage", "startPage",
                                              "endPage", "endDoc"}));
    EXPECT_EQ(surface.named("startDoc").at(0).text, "Lista");
    EXPECT_EQ(surface.named("endDoc").at(0).dc, 77u);
    EXPECT_EQ(surface.state.jobName, "Lista");
}

// Two jobs started in the same second, by one copy or by two, never share a
// page file; a copy's start removes only the pages of copies that have ended.
TEST_F(TprintTest, JobStampsAreTheProcessesAndTheJobsOwn)
{
    TPRINT second(surface);
    job.init();
    job.selprinter(false, true);
    const std::string first = surface.state.jobStamp;
    second.init();
    second.selprinter(false, true);
    // The job number at the end keeps two jobs of one process apart, and the process id keeps two
    // processes apart.
    EXPECT_NE(surface.state.jobStamp, first) << "two jobs of one process in the same second";
    EXPECT_EQ(first.rfind(ownStamp(), 0), 0u);
    EXPECT_NE(report::jobStamp("03630700", 4242, 1), report::jobStamp("03630700", 4243, 1))
        << "two processes in the same second";
    EXPECT_EQ(report::previewPageProcess(first + "_xkt_print_preview_0000.Emf"), store::fs::currentProcessId());

    struct NameCase {
        std::string name;
        std::optional<unsigned long> process;
    };
    // A process is read only from the form stamp_process_job_xkt_print_preview_page.Emf: eight
    // time digits, digits for the process, a job number, at least four page digits and ".Emf" in
    // that case. The eleven-digit process is refused too.
    const std::vector<NameCase> names = {
        {"03630700_4242_7_xkt_print_preview_0012.Emf", 4242},
        {"03630700_4242_7_xkt_print_preview_12345.Emf", 4242},
        {"03630700_xkt_print_preview_0000.Emf", std::nullopt},  // no process in the name: not judged
        {"03630700_4242_7_xkt_print_preview_0012.emf", std::nullopt},
        {"03630700_4242_xkt_print_preview_0012.Emf", std::nullopt},
        {"0363070_4242_7_xkt_print_preview_0012.Emf", std::nullopt},
        {"03630700_42a2_7_xkt_print_preview_0012.Emf", std::nullopt},
        {"03630700_4242_7_xkt_print_preview_12.Emf", std::nullopt},
        {"03630700_99999999999_7_xkt_print_preview_0000.Emf", std::nullopt},
        {"Listare.pdf", std::nullopt},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(report::previewPageProcess(c.name), c.process) << c.name;

    namespace fs = std::filesystem;
    const fs::path temp = folder / "temp";
    fs::create_directories(temp);
    // Process 999999999 is taken as ended, so its three pages are the only files removed; own
    // pages, a name with no process and an unrelated file stay.
    const std::string ended = "03630700_999999999_1_xkt_print_preview_000";  // its process has ended
    const std::string own = first + "_xkt_print_preview_000";
    const std::vector<std::string> kept = {own + "0.Emf", own + "1.Emf", "03630700_xkt_print_preview_0000.Emf",
                                           "other.Emf"};
    for (const std::string& name : kept)
        std::ofstream(temp / name) << "p";
    for (int page = 0; page < 3; ++page)
        std::ofstream(temp / (ended + std::to_string(page) + ".Emf")) << "p";
    // The result counts the files removed, and a folder that does not exist gives 0.
    EXPECT_EQ(report::removeEndedCopiesPreviewPages(temp), 3);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(report::removeEndedCopiesPreviewPages(folder / "no such folder"), 0);
}

}  // namespace
}  // namespace reporttest
