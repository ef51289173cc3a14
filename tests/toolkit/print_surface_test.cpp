// The Qt print surface: the printer list, the PDF printer in direct mode,
// printer properties, texts placed in millimetres, recorded preview pages and
// the preview window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <fstream>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

#include "fixture.h"
#include "letter_check.h"
#include "pdf_reader.h"
#include "temp_variable.h"
#include "toolkit/pdf_whole.h"
#include "toolkit/preview_window.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/printers.h"
#include "toolkit/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace printtest;
using runtime::keepPrinterSetting;
using runtime::PrinterProperties;
using runtime::TextLook;

const TextLook kCourier{.fontName = "courier new", .pointSize = 10, .color = {1, 1, 1}};

class PrintSurfaceTest : public toolkittest::ToolkitTest {
protected:
    // The base SetUp must run first, since `folder` is only ready after it and is handed to the
    // temporary-folder override here.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Preview pages go into the test's own folder.
        tempFolder_.emplace(folder);
    }
    // Undoes the work in the reverse of SetUp's order: the folder override goes before the base
    // fixture tears down.
    void TearDown() override
    {
        tempFolder_.reset();
        ToolkitTest::TearDown();
    }

    // One document on the PDF printer chosen in the printer dialog, into `pdf`.
    runtime::PrintContext startPdfDocument(const fs::path& pdf, PrinterProperties properties = {})
    {
        prompter->answerPrinter(toolkit::kPdfPrinter);
        prompter->answerSaveFile(pdf);
        const std::string chosen = surface.choosePrinter();
        EXPECT_EQ(chosen, toolkit::kPdfPrinter);
        // A zero context means the printer was refused (see the unknown-printer test). EXPECT_NE
        // lets the test carry on and report that failure.
        const runtime::PrinterSetup setup = surface.setPrinterProperties(chosen, properties);
        EXPECT_NE(setup.context, 0u);
        surface.startDoc(setup.context, "Proba");
        // The caller pairs each startPage with endPage and finishes with endDoc on this context.
        return setup.context;
    }

    toolkit::QtPrintSurface surface;

private:
    // Optional so it can be built in SetUp once `folder` exists and destroyed in TearDown before
    // the base fixture's own teardown runs.
    std::optional<TemporaryFolderVariable> tempFolder_;
};

TEST_F(PrintSurfaceTest, PrinterListAlwaysHoldsThePdfPrinter)
{
    const std::vector<std::string> printers = surface.printers();
    EXPECT_NE(std::find(printers.begin(), printers.end(), toolkit::kPdfPrinter), printers.end());
    EXPECT_FALSE(surface.defaultPrinter().empty());
}

TEST_F(PrintSurfaceTest, PdfPrinterWritesTheChosenFileWithTextsAtTheirPlaces)
{
    const fs::path pdf = folder / "proba.pdf";
    // Orientation 1 with paper code 9 gives the portrait page checked below as 595 by 842 points.
    const auto dc = startPdfDocument(pdf, {.orientation = 1, .paperCode = 9});
    surface.startPage(dc);
    // "Ştefan Ţara" as stored in Windows-1250 (S and T with cedilla).
    surface.drawText(dc, 20, 30, "\xAA" "tefan \xDE" "ara", kCourier);
    surface.drawText(dc, 40, 100, "Inspectoratul", {.fontName = "Arial", .pointSize = 12, .bold = true});
    // These shapes are not checked by any assertion. They only appear in the picture kept for
    // looking.
    surface.drawLine(dc, 50, 10, 50, 200, 0.5, {0, 0, 0});
    surface.drawRectangle(dc, 60, 10, 80, 100, 0.3, {255, 0, 0});
    surface.drawRoundRectangle(dc, 60, 110, 80, 200, 0.3, {0, 0, 255});
    surface.endPage(dc);
    surface.startPage(dc);
    surface.drawText(dc, 20, 30, "Pagina a doua", kCourier);
    surface.endPage(dc);
    surface.endDoc(dc);

    // This is ASSERT because every check after it reads the file.
    ASSERT_TRUE(fs::exists(pdf));
    // lastPdfFile reports the name given in the save dialog.
    EXPECT_EQ(surface.lastPdfFile(), pdf);
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.widthPt, 595, 1);   // A4
    EXPECT_NEAR(info.heightPt, 842, 1);
    const std::string text = pdfText(pdf);
    // Checks that the 8-bit text was converted when written into the PDF. Streaming `text` shows
    // what was extracted if the check fails.
    EXPECT_NE(text.find("\xC5\x9E" "tefan \xC5\xA2" "ara"), std::string::npos) << text;  // UTF-8 Ş, Ţ
    EXPECT_NE(text.find("Inspectoratul"), std::string::npos);
    EXPECT_NE(text.find("Pagina a doua"), std::string::npos);

    // The text's top-left corner is where it was asked for.
    const std::vector<PdfWord> words = pdfWords(pdf);
    // The words come in extraction order, so the front one is the first word of the first text.
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words.front().xMinMm, 30, 0.5);
    EXPECT_NEAR(words.front().yMinMm, 20, 1.0);
    // 10 points of Courier: 6 points a letter, 7 letters in "Ştefan " before "Ţara".
    EXPECT_NEAR(words.at(1).xMinMm - words.front().xMinMm, 7 * 6 * 25.4 / 72, 0.3);
    // Saves a picture of page one for a person to inspect. No check depends on it.
    keepForLooking(pdfFirstPagePng(pdf));
}

TEST_F(PrintSurfaceTest, PrinterPropertiesSetOrientationAndPaperOrKeepThem)
{
    // Each case pairs the properties sent to the printer with the page size expected in the PDF,
    // in points.
    struct Case {
        PrinterProperties properties;
        double widthPt, heightPt;
    };
    const Case cases[] = {
        {{.orientation = 2, .paperCode = 9}, 842, 595},                    // A4 landscape
        {{.orientation = 1, .paperCode = 1}, 612, 792},                    // Letter
        {{.orientation = 2, .paperCode = keepPrinterSetting}, 842, 595},   // the printer's own paper (A4)
        {{.orientation = keepPrinterSetting, .paperCode = 11}, 420, 595},  // A5, the printer's orientation
    };
    // Numbers the cases from 1, both for the file names and for the failure messages.
    int n = 0;
    for (const Case& c : cases) {
        // A separate file per case keeps an earlier case's file from satisfying a later case's
        // checks.
        const fs::path pdf = folder / ("paper" + std::to_string(++n) + ".pdf");
        const auto dc = startPdfDocument(pdf, c.properties);
        surface.startPage(dc);
        surface.drawText(dc, 20, 20, "x", kCourier);
        surface.endPage(dc);
        surface.endDoc(dc);
        const PdfInfo info = pdfInfo(pdf);
        EXPECT_NEAR(info.widthPt, c.widthPt, 1) << "case " << n;
        EXPECT_NEAR(info.heightPt, c.heightPt, 1) << "case " << n;
    }
}

TEST_F(PrintSurfaceTest, PdfPrinterWithoutDialogWritesIntoTheWorkingFolderAndSaysWhere)
{
    // Neither choosePrinter nor a save answer is used here. The printer is set straight by name,
    // and startDoc gets an empty document name.
    const runtime::PrinterSetup setup = surface.setPrinterProperties(toolkit::kPdfPrinter, {});
    surface.startDoc(setup.context, "");
    surface.startPage(setup.context);
    surface.drawText(setup.context, 20, 20, "Fara dialog", kCourier);
    surface.endPage(setup.context);
    surface.endDoc(setup.context);

    const fs::path pdf = surface.lastPdfFile();
    EXPECT_EQ(pdf.parent_path(), fs::current_path());
    // rfind with position 0 returning 0 is a starts-with test for the "Listare_" prefix.
    EXPECT_EQ(pdf.filename().string().rfind("Listare_", 0), 0u);
    EXPECT_NE(pdfText(pdf).find("Fara dialog"), std::string::npos);
    // The only prompt is the information message, so no file dialog was shown. Its text must name
    // the written file.
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgInfo");
    EXPECT_NE(prompter->shown()[0].text.find(pdf.filename().string()), std::string::npos);
}

TEST_F(PrintSurfaceTest, CancelledPdfFileDialogPrintsNothing)
{
    // Only the printer answer is queued. The save-file dialog at startDoc therefore has no answer.
    prompter->answerPrinter(toolkit::kPdfPrinter);
    const auto setup = surface.setPrinterProperties(surface.choosePrinter(), {});
    surface.startDoc(setup.context, "Proba");  // the file dialog is cancelled
    // Page and drawing calls after the cancelled start must still be accepted without producing a
    // file.
    surface.startPage(setup.context);
    surface.drawText(setup.context, 20, 20, "nimic", kCourier);
    surface.endPage(setup.context);
    surface.endDoc(setup.context);
    EXPECT_TRUE(surface.lastPdfFile().empty());
    // The two prompts are the printer dialog and the save dialog. No error message follows the
    // cancel.
    ASSERT_EQ(prompter->shown().size(), 2u);
    EXPECT_EQ(prompter->shown()[0].what, "GetPrinter");
    EXPECT_EQ(prompter->shown()[1].what, "PutFile");
}

TEST_F(PrintSurfaceTest, UnknownPrinterIsRefusedWithAWarning)
{
    const runtime::PrinterSetup setup = surface.setPrinterProperties("Nu exista", {});
    // A name not among the printers yields context 0 together with a stop message. Drawing calls
    // need a non-zero context.
    EXPECT_EQ(setup.context, 0u);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgStop");
}

TEST_F(PrintSurfaceTest, ClosePermissionAndMessagesGoThroughTheToolkit)
{
    // The flag set here is read back both through the toolkit's CloseAllowed and through the
    // surface.
    surface.setClosePermission(false);
    EXPECT_FALSE(toolkit::CloseAllowed());
    EXPECT_FALSE(surface.closePermission());
    surface.setClosePermission(true);
    surface.messageBox(runtime::MessageKind::Stop, runtime::kPreviewPending, "");
    // The message kind chooses the prompt: Stop shows MsgStop and Info shows MsgInfo. The title is
    // passed through unchanged.
    surface.messageBox(runtime::MessageKind::Info, "(repc.rpt)  File not found", "Information");
    ASSERT_EQ(prompter->shown().size(), 2u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgStop");
    EXPECT_EQ(prompter->shown()[1].what, "MsgInfo");
    EXPECT_EQ(prompter->shown()[1].title, "Information");
}

// A job recorded for the preview the way the print job records it.
class PreviewTest : public PrintSurfaceTest {
protected:
    // Sets up the surface's shared print state as a preview-mode job, then records `pages` pages
    // as files instead of printing them.
    void record(int pages, PrinterProperties properties = {.orientation = 1, .paperCode = 9})
    {
        const auto printer = surface.setPrinterProperties(toolkit::kPdfPrinter, properties);
        runtime::PrintState& state = surface.printState();
        // Both contexts point at the PDF printer. Printing from the preview preselects this
        // printer, as the landscape print test checks.
        state.drawingContext = printer.context;
        state.previewPrinterContext = printer.context;
        state.printerName = printer.printerName;
        state.previewMode = true;
        // A fixed stamp lets pageFile rebuild the same file names later.
        state.jobStamp = "12345678";
        // pageCount is the next page number. The post-increment below numbers the files from 0.
        state.pageCount = 0;
        surface.setJobName(std::nullopt);
        for (int page = 0; page < pages; ++page) {
            // The folder comes from tempFolder, which the fixture pointed at `folder`. pageFile
            // uses `folder` directly, so the two must agree.
            const fs::path file = runtime::previewPageFile(surface.tempFolder(), state.jobStamp, state.pageCount++);
            const auto dc = surface.startPagePreview(printer.context, file);
            // A zero context means the page could not be started, so recording stops.
            ASSERT_NE(dc, 0u);
            // The page number lands in the header, so the third page carries "Pag.     3" in the
            // saved PDF.
            surface.drawText(dc, 11.35, 6.49, "Pag.     " + std::to_string(page + 1), kCourier);
            // Top 30 and left 20 here are checked later as xMin 20 and yMin 30 in the saved PDF.
            surface.drawText(dc, 30, 20, "Lista cadrelor didactice", {.fontName = "courier new", .pointSize = 13,
                                                                      .bold = true});
            surface.drawRectangle(dc, 50, 20, 70, 120, 0.3, {0, 0, 0});
            // Every startPagePreview is closed with endPagePreview before the next page starts.
            surface.endPagePreview(dc);
        }
    }
    // Gives the recorded file for `page`, counted from 0, under the fixed stamp.
    fs::path pageFile(int page) { return runtime::previewPageFile(folder, "12345678", page); }
};

TEST_F(PreviewTest, PagesAreRecordedAsFilesNamedByStampAndNumber)
{
    record(3);
    for (int page = 0; page < 3; ++page) EXPECT_TRUE(fs::exists(pageFile(page))) << page;
    // The page number is zero-padded to four digits.
    EXPECT_EQ(pageFile(2).filename().string(), "12345678_xkt_print_preview_0002.Emf");
    EXPECT_FALSE(fs::exists(pageFile(3)));
}

TEST_F(PreviewTest, PreviewShowsThePagesNavigatesZoomsSavesAndDeletesThemOnClose)
{
    record(3);
    const fs::path pdf = folder / "din_previzualizare.pdf";
    prompter->answerSaveFile(pdf);
    bool looked = false;
    // The callback runs while the preview is open. showPreview returns only after the window has
    // closed, so the checks after it see the final state.
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        looked = true;
        EXPECT_TRUE(surface.isPreviewOpen());
        EXPECT_EQ(preview.objectName().toStdString(), toolkit::kPreviewWindowName);
        EXPECT_EQ(preview.pageCount(), 3);
        EXPECT_EQ(preview.currentPage(), 0);
        // Three steps from page 0 end on page 2, the last page: going past the end stays on the
        // last page.
        preview.nextPage();
        preview.nextPage();
        preview.nextPage();
        EXPECT_EQ(preview.currentPage(), 2);
        preview.firstPage();
        EXPECT_EQ(preview.currentPage(), 0);
        // Starting from 100%: zoomIn gives 1.25, then two zoomOut steps give 1.0 and 0.75, so each
        // step moves the factor by 0.25.
        preview.setZoomPercent(100);
        EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.0);
        preview.zoomIn();
        EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.25);
        preview.zoomOut();
        preview.zoomOut();
        EXPECT_DOUBLE_EQ(preview.zoomFactor(), 0.75);
        preview.fitWidth();
        // Lets the new layout settle before the window is grabbed.
        QApplication::processEvents();
        const QImage picture = preview.grab().toImage();
        picture.save(QString::fromStdString((folder / "preview.png").string()));
        keepForLooking(folder / "preview.png");
        // Only checks that something was drawn at a usable size.
        EXPECT_GT(picture.width(), 300);
        // SAVEPDF writes to the file queued in the save-file answer and reports success.
        EXPECT_TRUE(preview.SAVEPDF());
        // Closing from inside the callback is what lets showPreview return.
        preview.close();
    });
    surface.showPreview();

    EXPECT_TRUE(looked);
    EXPECT_FALSE(surface.isPreviewOpen());
    // Closing the preview removes the recorded page files.
    for (int page = 0; page < 3; ++page) EXPECT_FALSE(fs::exists(pageFile(page))) << page;
    keepForLooking(pdfFirstPagePng(pdf));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    EXPECT_NEAR(info.widthPt, 595, 1);
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Lista cadrelor didactice"), std::string::npos) << text;
    EXPECT_NE(text.find("Pag.     3"), std::string::npos);
    // Positions survive the recording: the header text's corner at 20 mm, 30 mm.
    bool found = false;
    for (const PdfWord& word : pdfWords(pdf))
        if (word.text == "Lista") {
            found = true;
            EXPECT_NEAR(word.xMinMm, 20, 0.5);
            EXPECT_NEAR(word.yMinMm, 30, 1.0);
        }
    EXPECT_TRUE(found);
}

TEST_F(PreviewTest, EveryCommandOfThePreviewHasALetterOfItsOwnAndEscapeCloses)
{
    record(3);
    bool looked = false;
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        looked = true;
        // Alt shortcuts reach only an active window, so the test waits until the preview has been
        // activated.
        QApplication::setActiveWindow(&preview);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        // An empty result means no two commands share an Alt letter.
        EXPECT_TRUE(windowtest::sharedLetters(&preview).empty());
        for (const QToolButton* button : preview.findChildren<QToolButton*>()) {
            // Buttons without text have no letter to check.
            if (button->text().isEmpty()) continue;
            EXPECT_NE(windowtest::altLetter(button->text().toStdString()), 0) << button->text().toStdString();
        }

        struct Key {
            Qt::Key letter;
            int page;         // from 0
            double zoom = 0;  // 0: not looked at
        };
        preview.setZoomPercent(100);
        const Key keys[] = {{Qt::Key_U, 2}, {Qt::Key_I, 1}, {Qt::Key_P, 0}, {Qt::Key_N, 1},
                            {Qt::Key_R, 1, 1.25}, {Qt::Key_M, 1, 1.0}};
        for (const Key& key : keys) {
            QTest::keyClick(&preview, key.letter, Qt::AltModifier);
            QTest::qWait(250);  // a button's letter clicks it after a short delay
            EXPECT_EQ(preview.currentPage(), key.page) << char(key.letter);
            if (key.zoom != 0) {
                EXPECT_DOUBLE_EQ(preview.zoomFactor(), key.zoom) << char(key.letter);
            }
        }
        // Escape closes the preview, which ends showPreview.
        QTest::keyClick(&preview, Qt::Key_Escape);
    });
    surface.showPreview();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(surface.isPreviewOpen());
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PDF cut short anywhere (a disk that ran out of room) is told from a whole one.
TEST_F(PreviewTest, APdfCutShortIsNotWhole)
{
    record(2);
    const fs::path pdf = folder / "intreg.pdf";
    prompter->answerSaveFile(pdf);
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        EXPECT_TRUE(preview.SAVEPDF());
        preview.close();
    });
    surface.showPreview();
    const std::string whole = bytesOf(pdf);
    // More than 2000 bytes keeps every cut point below well inside the file.
    ASSERT_GT(whole.size(), 2000u);
    EXPECT_TRUE(toolkit::detail::wholePdf(pdf));
    // For a 3000-byte file these cuts keep 0, 100, 1500, 2800 and 2993 bytes.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{100}, whole.size() / 2, whole.size() - 200,
                                   whole.size() - 7}) {
        // The temporary stream is flushed and closed at the end of this statement, before wholePdf
        // reads the file.
        std::ofstream(folder / "cut.pdf", std::ios::binary) << whole.substr(0, kept);
        EXPECT_FALSE(toolkit::detail::wholePdf(folder / "cut.pdf")) << kept << " bytes";
    }
    // A file that does not exist is not whole either.
    EXPECT_FALSE(toolkit::detail::wholePdf(folder / "absent.pdf"));
}

// Salvare PDF onto a disk without room for the file: a message, and under the
// name what was there before (nothing, or the PDF saved earlier), nothing beside.
TEST_F(PreviewTest, SavingAPdfOntoADiskWithoutRoomSaysSoAndLeavesNoFile)
{
#ifdef __linux__
    const fs::path small = folder / "stick";
    fs::create_directories(small);
    // The root check comes first, so the mount is only attempted as root. Without root the test is
    // skipped, not failed.
    if (::geteuid() != 0 || ::mount("tarvelis-test", small.c_str(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "a small file system needs root";
    // The destructor detaches the mount on every exit from the block, failed assertions included.
    // MNT_DETACH unmounts even while the mount is busy.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    // Runs twice: once with nothing at the name, and once with an earlier file that must survive.
    for (const bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "a PDF saved before" : "no file before");
        const fs::path pdf = small / "Listare.pdf";
        if (previous) std::ofstream(pdf, std::ios::binary) << "the PDF saved before";
        // The recorded pages go into `folder`, not onto the small mount.
        record(3);
        // Clears the prompter so shown() counts only this round's prompts: the save dialog, then
        // the stop message.
        prompter->clear();
        prompter->answerSaveFile(pdf);
        surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
            EXPECT_FALSE(preview.SAVEPDF());
            preview.close();
        });
        surface.showPreview();
        ASSERT_EQ(prompter->shown().size(), 2u);
        EXPECT_EQ(prompter->shown()[1].what, "MsgStop");
        EXPECT_EQ(prompter->shown()[1].text, "Fisierul " + pdf.string() + " nu poate fi scris.");
        std::vector<std::string> left;
        // The listing must hold only the earlier file, or nothing at all. No partial or extra file
        // may be left beside it.
        for (const auto& entry : fs::directory_iterator(small)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, previous ? std::vector<std::string>{"Listare.pdf"} : std::vector<std::string>{});
        if (previous) EXPECT_EQ(bytesOf(pdf), "the PDF saved before");
    }
#else
    GTEST_SKIP() << "a small file system is made on Linux";
#endif
}

TEST_F(PreviewTest, PreviewPrintsThroughThePrinterDialogAndKeepsTheLandscapePaper)
{
    // Orientation 2 with paper code 9 records landscape pages. The print from the preview must
    // keep that size: 842 by 595 points.
    record(2, {.orientation = 2, .paperCode = 9});
    const fs::path pdf = folder / "tiparit.pdf";
    prompter->answerPrinter(toolkit::kPdfPrinter);
    prompter->answerSaveFile(pdf);
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        // PRINT passes through the printer dialog, answered with the PDF printer, and then the
        // save dialog, which writes `pdf`.
        EXPECT_TRUE(preview.PRINT());
        preview.close();
    });
    surface.showPreview();
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.widthPt, 842, 1);
    EXPECT_NEAR(info.heightPt, 595, 1);
    ASSERT_GE(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "GetPrinter");
    EXPECT_EQ(prompter->shown()[0].text, toolkit::kPdfPrinter);  // the job's printer preselected
}

TEST_F(PreviewTest, PreviewCancelledPrinterDialogPrintsNothing)
{
    // No printer answer is queued here, so PRINT reports failure.
    record(1);
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        EXPECT_FALSE(preview.PRINT());
        preview.close();
    });
    surface.showPreview();
    // The page files are removed on close even though nothing was printed.
    EXPECT_FALSE(fs::exists(pageFile(0)));
}

}  // namespace

namespace {

TEST_F(PreviewTest, PreviewFromTheMainWindowLeavesItUsableAndGoesWithIt)
{
    toolkit::Window main = toolkit::Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.Show();
    record(2);
    bool looked = false;
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        looked = true;
        // From the main window the preview is its child and non-modal, and the main window stays
        // enabled.
        EXPECT_EQ(preview.parentWidget(), widget(main));
        EXPECT_EQ(preview.windowModality(), Qt::NonModal);
        EXPECT_TRUE(widget(main)->isEnabled());
        main.Release();  // leaving the program closes the preview; its loop ends
    });
    surface.showPreview();
    EXPECT_TRUE(looked);
    EXPECT_FALSE(surface.isPreviewOpen());
    // The page files are removed even when the preview is closed by the program ending.
    EXPECT_FALSE(fs::exists(pageFile(0)));
}

TEST_F(PreviewTest, PreviewFromAModalWindowSitsAboveItAndIsUsable)
{
    toolkit::Window main = toolkit::Window::define({.name = "Principal", .title = "Tarvelis.", .main = true});
    main.Show();
    // Showing this second, non-main window leaves the main window disabled, as checked inside the
    // callback.
    toolkit::Window modal = toolkit::Window::define({.name = "frmViz", .title = "Vizualizare"});
    modal.Show();
    // Lets the showing and enabling of both windows settle before the preview is opened.
    QApplication::processEvents();
    record(1);
    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        // The preview is parented to the top window and is application-modal. It stays enabled
        // while the main window is disabled.
        EXPECT_EQ(preview.parentWidget(), widget(modal));
        EXPECT_EQ(preview.windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(preview.isEnabled());
        EXPECT_FALSE(widget(main)->isEnabled());
        preview.close();
    });
    surface.showPreview();
    EXPECT_FALSE(surface.isPreviewOpen());
}

}  // namespace
