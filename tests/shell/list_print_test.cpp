// The printouts end to end on the demo register: the two list commands and
// the four supplied definitions read by the report engine, drawn by the Qt
// print surface, shown in the preview, saved as PDF and read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "file_bytes.h"
#include "pdf_reader.h"
#include "report/extreport.h"
#include "shell/list_commands.h"
#include "shell/report_gate.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/job_progress.h"
#include "toolkit/preview_window.h"
#include "toolkit/printers.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/scripted_prompter.h"
#include "tools/workdir.h"
#include "demo_folder_test.h"

namespace {

namespace fs = std::filesystem;
using namespace printtest;

// The demo register's working folder, with the preview's page files and
// the pictures of what was printed.
class ListPrintTest : public windowtest::DemoFolderTest {
protected:
    std::vector<fs::path> pageFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder / "tmp"))
            if (entry.path().filename().string().find("_xkt_print_preview_") != std::string::npos)
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    // When the preview opens: its page files are checked, it is saved as
    // `pdf` and pictured, then closed.
    void saveThePreview(const fs::path& pdf, const std::string& picture)
    {
        prompter->answerSaveFile(pdf);
        surface.onPreviewShown([this, pdf, picture](toolkit::PreviewWindow& preview) {
            previewPages_ = pageFiles();
            EXPECT_EQ(static_cast<int>(previewPages_.size()), preview.pageCount());
            EXPECT_TRUE(preview.SAVEPDF());
            QApplication::processEvents();
            const fs::path png = folder / (picture + ".png");
            preview.grab().toImage().save(QString::fromStdString(png.string()));
            keepForLooking(png);
            preview.close();
        });
    }

    void lookAt(const fs::path& pdf)
    {
        keepForLooking(pdf);
        keepForLooking(pdfFirstPagePng(pdf, 110));
    }

    std::vector<fs::path> previewPages_;
};

TEST_F(ListPrintTest, RaportRecomputesTheHoursAboveTheNormAndListsTheTeachersBySchool)
{
    // Record 1: 16 hours on a norm of 18; record 2: 21.5 on 18; record 3 is
    // marked deleted and keeps what it holds.
    ASSERT_TRUE(ws.DBUSEAREA(false, "cadre"));
    const std::pair<double, double> hours[] = {{16, 18}, {21.5, 18}, {30, 18}};
    for (long r = 1; r <= 3; ++r) {
        ws.DBGOTO(r);
        ws.FIELDPUT("TOTALORE", hours[r - 1].first);
        ws.FIELDPUT("NROREN", hours[r - 1].second);
        ws.FIELDPUT("NROREPN", 9.0);
    }
    ws.DBGOTO(3);
    ws.DBDELETE();
    ws.DBCLOSEAREA();

    const fs::path pdf = folder / "repc.pdf";
    saveThePreview(pdf, "repc-preview");
    shell::RAPORT(ws, printer());

    EXPECT_EQ(ws.areaOf("CADRE"), 0) << "the command closes its table";
    EXPECT_TRUE(fs::exists(folder / "idbug.ntx"));
    ASSERT_FALSE(previewPages_.empty());
    EXPECT_NE(previewPages_.front().filename().string().find("_xkt_print_preview_0000.Emf"), std::string::npos);
    EXPECT_TRUE(pageFiles().empty()) << "closing the preview deletes its pages";

    ASSERT_TRUE(ws.DBUSEAREA(false, "cadre"));
    const double expected[] = {0, 3.5, 9};
    for (long r = 1; r <= 3; ++r) {
        ws.DBGOTO(r);
        EXPECT_DOUBLE_EQ(runtime::numberOf(ws.FIELDGET("NROREPN")), expected[r - 1]) << "record " << r;
    }
    ws.DBCLOSEAREA();

    lookAt(pdf);
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_NEAR(info.widthPt, 842, 1);  // A4 landscape
    EXPECT_NEAR(info.heightPt, 595, 1);
    const std::string text = pdfText(pdf);
    for (const char* expectedText :
         {"INSPECTORATUL SCOLAR AL JUDETULUI VALDORA", "Lista cadrelor didactice si a numarului de ore", "Pag.",
          "** Unitatea ** COLEGIUL NATIONAL MIHAI EMINESCU VALDORA", "POPESCU I. MARIA", "Numele si",
          "** Subtotal **", "*** Total ***"})
        EXPECT_NE(text.find(expectedText), std::string::npos) << expectedText << "\n" << text;
    // Schools by code: the college (2304) before the Lunca Vladului school (2753).
    EXPECT_LT(text.find("COLEGIUL NATIONAL MIHAI EMINESCU"), text.find("SCOALA GIMNAZIALA LUNCA VLADULUI"));
}

TEST_F(ListPrintTest, RapcdListsEverySubjectBySchoolCode)
{
    // A school that left the network: its teachers' subjects still print, under its code.
    ASSERT_TRUE(ws.DBUSEAREA(false, "retea"));
    ws.DBGOTOP();
    while (!ws.EOF_() && runtime::numberOf(ws.FIELDGET("CODSC")) != 2753)
        ws.DBSKIP(1);
    ASSERT_FALSE(ws.EOF_());
    ws.FIELDPUT("CODSC", 9999.0);
    ws.DBCLOSEAREA();

    const fs::path pdf = folder / "raportore.pdf";
    saveThePreview(pdf, "raportore-preview");
    shell::RAPCD(ws, printer());

    EXPECT_EQ(ws.areaOf("DISCIPLINE"), 0);
    EXPECT_EQ(ws.areaOf("RETEA"), 0);
    EXPECT_TRUE(fs::exists(folder / "idNUME.ntx"));
    EXPECT_TRUE(fs::exists(folder / "IDCODSC.ntx"));
    EXPECT_TRUE(fs::exists(folder / "IDRETEA.ntx"));
    EXPECT_TRUE(pageFiles().empty());
    lookAt(pdf);
    const std::string text = pdfText(pdf);
    for (const char* expectedText :
         {"Lista cadrelor didactice si a disciplinelor predate",
          "** Unitatea, cadrul didactic ** COD", "CNP 1751102351077", "IONESCU V. ANDREI", "MATEMATICA",
          "*** Total ***"})
        EXPECT_NE(text.find(expectedText), std::string::npos) << expectedText << "\n" << text;
    EXPECT_LT(text.find("2304"), text.find("2753"));
    // Each teacher's group line names the school by its code and its name
    // (blanks read back from the page counted as one).
    const std::map<std::string, std::string> schools = {
        {"2304", "COLEGIUL NATIONAL MIHAI EMINESCU VALDORA"}, {"2414", "SCOALA GIMNAZIALA NR. 1 VALDORA"},
        {"2524", "GRADINITA CU PROGRAM PRELUNGIT NR. 1 VALDORA"}, {"2643", "LICEUL TEHNOLOGIC DORNESTI"},
        {"2753", ""}};
    std::istringstream lines(text);
    int groupLines = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string single;
        for (std::string word; words >> word;)
            single += (single.empty() ? "" : " ") + word;
        const std::size_t at = single.find("** Unitatea, cadrul didactic ** COD ");
        if (at == std::string::npos)
            continue;
        ++groupLines;
        const std::string code = single.substr(at + 36, 4);
        ASSERT_TRUE(schools.count(code)) << single;
        const std::string& name = schools.at(code);
        EXPECT_NE(single.find("COD " + code + " " + name + (name.empty() ? "" : " ") + "CNP "), std::string::npos)
            << single;
    }
    EXPECT_GT(groupLines, 5);
    // One group per teacher: each teacher's name line stands once.
    const std::string teacher = "IONESCU V. ANDREI";
    EXPECT_EQ(text.find(teacher, text.find(teacher) + 1), std::string::npos) << text;
    // Within a teacher, classes by their number: 9A before 10A.
    const std::size_t biology = text.find("BARBU N. MIHAELA");
    EXPECT_LT(text.find(" 9A ", biology), text.find(" 10A ", biology)) << text;
}

TEST_F(ListPrintTest, MissingDefinitionIsToldAndTheTableStillCloses)
{
    fs::remove(folder / "repc.rpt");
    shell::RAPORT(ws, printer());
    EXPECT_EQ(ws.areaOf("CADRE"), 0);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "MsgInfo");
    EXPECT_EQ(prompter->shown()[0].text, "(repc.rpt)  File not found");
    EXPECT_EQ(prompter->shown()[0].title, "Information");
}

TEST_F(ListPrintTest, CommandsChosenWhileAListIsPreviewedAreRefusedAndTheListEndsNormally)
{
    auto gate = std::make_shared<shell::ReportGate>(surface);
    const toolkit::Action raport = gate->report([this] { shell::RAPORT(ws, printer()); });
    const toolkit::Action rapcd = gate->report([this] { shell::RAPCD(ws, printer()); });
    bool windowOpened = false;
    const toolkit::Action window = gate->command([&] { windowOpened = true; });

    surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        EXPECT_TRUE(gate->busy());
        rapcd();
        raport();
        window();
        preview.close();
    });
    raport();

    EXPECT_FALSE(windowOpened);
    EXPECT_FALSE(gate->busy());
    EXPECT_EQ(ws.areaOf("CADRE"), 0);
    EXPECT_EQ(ws.areaOf("DISCIPLINE"), 0);
    ASSERT_EQ(prompter->shown().size(), 3u);
    for (const auto& shown : prompter->shown()) {
        EXPECT_EQ(shown.what, "MsgStop");
        EXPECT_EQ(shown.text, shell::kPreviewPending);
    }
    // Once the list has ended, the next one runs.
    prompter->clear();
    surface.onPreviewShown([](toolkit::PreviewWindow& preview) { preview.close(); });
    rapcd();
    EXPECT_TRUE(prompter->shown().empty());
    EXPECT_TRUE(fs::exists(folder / "IDCODSC.ntx"));
}

// The definitions printed by the windows' print buttons, over the work areas
// as those windows set them up.
TEST_F(ListPrintTest, TheWindowsDefinitionsPrintOneTeacher)
{
    const std::string cnp = "1751102351077";
    const double school = 2304;
    const auto oneTeacher = [&] {
        return runtime::textOf(ws.FIELDGET("CNP")).substr(0, 13) == cnp &&
               runtime::numberOf(ws.FIELDGET("CODSC")) == school;
    };

    // The subjects window: `discipline` filtered on the teacher, VNUME set.
    state.VNUME = "IONESCU V. ANDREI";
    ASSERT_TRUE(ws.DBUSEAREA(true, "discipline"));
    ws.DBSETFILTER(oneTeacher, "teacher");
    ws.DBGOTOP();
    const fs::path repore = folder / "repore.pdf";
    saveThePreview(repore, "repore-preview");
    printer()("repore");
    lookAt(repore);
    std::string text = pdfText(repore);
    for (const char* expectedText : {"Disciplinele predate de IONESCU V. ANDREI", "MATEMATICA", "12C", "*** Total ***"})
        EXPECT_NE(text.find(expectedText), std::string::npos) << expectedText << "\n" << text;
    EXPECT_EQ(text.find("POPESCU"), std::string::npos);

    // The viewer: the same filter, with `cadre` open too on the teacher; and
    // then a teacher without subjects.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    for (ws.DBGOTOP(); !ws.EOF_() && !oneTeacher(); ws.DBSKIP(1)) {}
    ws.DBSELECTAREA("discipline");
    ws.DBGOTOP();
    const fs::path raportore = folder / "repcd-viewer.pdf";
    saveThePreview(raportore, "repcd-viewer-preview");
    printer()("repcd");
    lookAt(raportore);
    text = pdfText(raportore);
    EXPECT_NE(text.find("Disciplinele predate de IONESCU V. ANDREI"), std::string::npos) << text;
    EXPECT_EQ(text.find("CONSTANTINESCU"), std::string::npos);
    EXPECT_EQ(text.find("Subtotal"), std::string::npos) << "one teacher: his total only";
    ws.DBSETFILTER([] { return false; }, "none");
    ws.DBGOTOP();
    const fs::path none = folder / "repcd-none.pdf";
    saveThePreview(none, "repcd-none-preview");
    printer()("repcd");
    text = pdfText(none);
    EXPECT_NE(text.find("Disciplinele predate de IONESCU V. ANDREI"), std::string::npos) << text;
    EXPECT_NE(text.find("Cadrul didactic nu are discipline inregistrate."), std::string::npos) << text;
    EXPECT_EQ(text.find("** "), std::string::npos) << text;
    ws.DBCLOSEALL();

    // The record sheet: the 26 lines in `tempca`, the school in VSCOALA.
    state.VSCOALA = "COLEGIUL NATIONAL MIHAI EMINESCU VALDORA";
    ASSERT_TRUE(ws.DBUSEAREA(true, "tempca"));
    for (long line = 1; line <= 26; ++line) {
        ws.DBGOTO(line);
        ws.FIELDPUT("F2", line == 4 ? std::string("IONESCU V. ANDREI") : "valoarea " + std::to_string(line));
    }
    ws.DBGOTOP();
    const fs::path reptmpca = folder / "reptmpca.pdf";
    saveThePreview(reptmpca, "reptmpca-preview");
    printer()("reptmpca");
    lookAt(reptmpca);
    text = pdfText(reptmpca);
    for (const char* expectedText : {"Fisa cadrului didactic - COLEGIUL NATIONAL MIHAI EMINESCU VALDORA",
                                     "Numele si prenumele", "IONESCU V. ANDREI", "Observatii", "valoarea 26"})
        EXPECT_NE(text.find(expectedText), std::string::npos) << expectedText << "\n" << text;
    EXPECT_EQ(pdfInfo(reptmpca).pages, 1);
}

// Direct printing through the system spooler: runs under scripts/with-cups-pdf,
// which starts a CUPS daemon of its own with a CUPS-PDF queue as the default
// printer. Under Wine the program finds that queue in the Windows printer list
// and prints through the Windows spooler, which Wine hands to CUPS.
TEST_F(ListPrintTest, SpoolerPrintsTheTeachersListInDirectMode)
{
    const char* server = std::getenv("CUPS_SERVER");
    const char* out = std::getenv("TARVELIS_CUPS_PDF_OUT");
    if (!server || !out) GTEST_SKIP() << "no CUPS daemon of the tests (scripts/with-cups-pdf)";
    ASSERT_NE(surface.defaultPrinter(), toolkit::kPdfPrinter);

    // "repc" without PREVIEW: the pages go straight to the default printer.
    std::string definition = testsupport::readFile(folder / "repc.rpt");
    const auto preview = definition.find("   PREVIEW ;\r\n");
    ASSERT_NE(preview, std::string::npos);
    definition.erase(preview, std::string("   PREVIEW ;\r\n").size());
    std::ofstream(folder / "repc.rpt", std::ios::binary | std::ios::trunc) << definition;

    std::set<fs::path> before;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(out, ignored)) before.insert(entry.path());
    shell::RAPORT(ws, printer());
    EXPECT_TRUE(prompter->shown().empty());

    // The spooler works on its own time: its PDF is awaited.
    fs::path printed;
    for (int attempt = 0; attempt < 600 && printed.empty(); ++attempt) {
        for (const auto& entry : fs::directory_iterator(out, ignored))
            if (!before.count(entry.path()) && entry.path().extension() == ".pdf") printed = entry.path();
        if (printed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(printed.empty()) << "no PDF from the CUPS-PDF queue in " << out;
    // The queue writes the file while it converts: it is read once it is whole.
    for (int attempt = 0; attempt < 600 && pdfInfo(printed).pages == 0; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const fs::path kept = folder / "spooled.pdf";
    fs::copy_file(printed, kept);
    fs::remove(printed, ignored);
    lookAt(kept);
    EXPECT_EQ(pdfInfo(kept).pages, 2);
#ifdef _WIN32
    // Wine's PostScript driver sends the text to the queue as pictures: its
    // PDF has no text to read back, so the first page is looked at for ink
    // where the heading and the first rows stand.
    const QImage page(QString::fromStdWString(pdfFirstPagePng(kept, 50).wstring()));
    ASSERT_FALSE(page.isNull());
    int inked = 0;
    for (int y = 0; y < page.height() / 3; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ++inked;
    EXPECT_GT(inked, page.width() * page.height() / 300) << "the spooled page is blank";
#else
    const std::string text = pdfText(kept);
    EXPECT_NE(text.find("Lista cadrelor didactice si a numarului de ore"), std::string::npos) << text;
    EXPECT_NE(text.find("POPESCU I. MARIA"), std::string::npos);
#endif
}

// A long list shows its progress, and "Renunta" stops it cleanly whether the
// pages are still being counted or already being recorded: no preview, no
// page file left, the table closed as usual.
TEST_F(ListPrintTest, RenuntaInTheProgressWindowStopsTheListCleanly)
{
    for (const bool whileCounting : {true, false}) {
        SCOPED_TRACE(whileCounting ? "while counting" : "while recording");
        surface.jobProgress().setDelayMs(0);
        bool previewShown = false;
        surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
            previewShown = true;
            preview.close();
        });
        QString seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QProgressDialog* dialog = surface.jobProgress().dialog();
            if (!dialog) return;
            seen = dialog->labelText();
            if (seen.startsWith(whileCounting ? "Se pregateste" : "Pagini trimise")) dialog->cancel();
        });
        watch.start(0);
        shell::RAPORT(ws, printer());
        watch.stop();
        EXPECT_FALSE(previewShown);
        EXPECT_TRUE(pageFiles().empty());
        EXPECT_FALSE(seen.isEmpty()) << "the progress window showed";
        EXPECT_EQ(surface.jobProgress().dialog(), nullptr) << "and is gone";
        EXPECT_EQ(ws.areaOf("CADRE"), 0);
        EXPECT_TRUE(prompter->shown().empty());
    }
}

// Every supplied definition printed over a register whose every text field
// is full to its width: each field prints whole (a field's text is one word of
// its own letter, the remarks words of nine letters that go on over lines),
// and no word of the first page overlaps another or comes within 5 mm of the
// paper's edge, where printers cannot print.
TEST_F(ListPrintTest, EveryDefinitionPrintsFullFieldsWholeWithinThePrintableArea)
{
    std::map<std::string, char> letters;  // field name -> its letter
    std::map<char, int> widths;
    const auto fill = [&](const std::string& table) {
        ASSERT_TRUE(ws.DBUSEAREA(false, table));
        for (ws.DBGOTOP(); !ws.EOF_(); ws.DBSKIP(1)) {
            for (const store::Field& f : ws.fields()) {
                if (f.type != 'C' || f.name == "DENS") continue;
                if (!letters.count(f.name)) {
                    const char letter = static_cast<char>('A' + letters.size());
                    letters[f.name] = letter;
                    widths[letter] = f.width;
                }
                std::string value(static_cast<std::size_t>(f.width), letters[f.name]);
                if (f.name == "OBS")
                    for (std::size_t k = 9; k < value.size(); k += 10) value[k] = ' ';
                ws.FIELDPUT(f.name, value);
            }
        }
        ws.DBCLOSEAREA();
    };
    fill("cadre");
    fill("discipline");
    fill("retea");
    ASSERT_LT(letters.size(), 26u);
    const char obs = letters.at("OBS");

    const auto check = [&](const fs::path& pdf) {
        SCOPED_TRACE(pdf.filename().string());
        lookAt(pdf);
        std::istringstream words(pdfText(pdf));
        for (std::string word; words >> word;) {
            if (word.size() < 3 || word.find_first_not_of(word[0]) != std::string::npos || !widths.count(word[0]))
                continue;
            if (word[0] == obs) EXPECT_EQ(word.size(), 9u) << "a word of the remarks cut";
            else EXPECT_EQ(static_cast<int>(word.size()), widths[word[0]]) << "a field cut: " << word;
        }
        const PdfInfo info = pdfInfo(pdf);
        const double widthMm = info.widthPt * 25.4 / 72, heightMm = info.heightPt * 25.4 / 72;
        const std::vector<PdfWord> page = pdfWords(pdf);
        ASSERT_FALSE(page.empty());
        for (std::size_t a = 0; a < page.size(); ++a) {
            const PdfWord& w = page[a];
            EXPECT_TRUE(w.xMinMm >= 5 && w.yMinMm >= 5 && w.xMaxMm <= widthMm - 5 && w.yMaxMm <= heightMm - 5)
                << w.text << " at " << w.xMinMm << "," << w.yMinMm << " - " << w.xMaxMm << "," << w.yMaxMm;
            for (std::size_t b = a + 1; b < page.size(); ++b) {
                const PdfWord& v = page[b];
                const bool apart = w.xMaxMm <= v.xMinMm + 0.1 || v.xMaxMm <= w.xMinMm + 0.1 ||
                                   w.yMaxMm <= v.yMinMm + 0.1 || v.yMaxMm <= w.yMinMm + 0.1;
                EXPECT_TRUE(apart) << w.text << " over " << v.text;
            }
        }
    };

    const fs::path repc = folder / "full-repc.pdf";
    saveThePreview(repc, "full-repc-preview");
    shell::RAPORT(ws, printer());
    check(repc);

    const fs::path raportore = folder / "full-raportore.pdf";
    saveThePreview(raportore, "full-raportore-preview");
    shell::RAPCD(ws, printer());
    check(raportore);

    // One teacher's subjects, from the subjects window and from the viewer.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    ws.DBGOTOP();
    const std::string cnp = runtime::textOf(ws.FIELDGET("CNP"));
    state.VNUME = std::string(runtime::trimmedRight(runtime::textOf(ws.FIELDGET("NUME"))));
    ASSERT_TRUE(ws.DBUSEAREA(true, "discipline"));
    ws.DBSETFILTER([&] { return runtime::textOf(ws.FIELDGET("CNP")) == cnp; }, "teacher");
    for (const char* name : {"repore", "repcd"}) {
        ws.DBGOTOP();
        const fs::path pdf = folder / ("full-" + std::string(name) + ".pdf");
        saveThePreview(pdf, "full-" + std::string(name) + "-preview");
        printer()(name);
        check(pdf);
    }
    ws.DBCLOSEALL();

    // The record sheet: the first teacher's texts, a school name of 60 characters.
    ASSERT_TRUE(ws.DBUSEAREA(true, "cadre"));
    std::vector<std::string> lines;
    for (const char* field : {"POSTUL", "ALTERNATIV", "CULTE", "NUME", "CNP", "NATIONALIT", "LOCULNAST", "NIVELSTUD",
                              "MODINCAD", "NRINCADR", "", "GRADDID", "", "SPECCURS", "", "CALIFICATI", "LIMBISTR",
                              "ADRESA", "TELEFON", "LOCSOT", "", "", "", "", "", "OBS"})
        lines.push_back(*field ? runtime::textOf(ws.FIELDGET(field)) : std::string("12,50"));
    ws.DBCLOSEALL();
    state.VSCOALA = std::string(60, 'z');
    ASSERT_TRUE(ws.DBUSEAREA(true, "tempca"));
    for (long line = 1; line <= 26; ++line) {
        ws.DBGOTO(line);
        ws.FIELDPUT("F2", lines[static_cast<std::size_t>(line - 1)]);
    }
    ws.DBGOTOP();
    const fs::path sheet = folder / "full-reptmpca.pdf";
    saveThePreview(sheet, "full-reptmpca-preview");
    printer()("reptmpca");
    check(sheet);
    EXPECT_NE(pdfText(sheet).find(std::string(60, 'z')), std::string::npos) << "the school's name whole";
    ws.DBCLOSEALL();
}

}  // namespace
