// The printout of the teachers' list ("repc") over synthetic `cadre` tables,
// rendered to PDF through the report engine and the Qt print surface, beside
// the floor: the same texts at the same places drawn straight onto a
// QPdfWriter; and "Salvare PDF" of the same list's preview (the recorded
// pages played onto a PDF), timed alone, beside the same floor. With --preview-memory N it instead shows the preview of N
// teachers and reports the pages on disk and the process's memory.
#include "cadre_data.h"
#include "ratio_report.h"
#include "smoke.h"

#include "report/extreport.h"
#include "runtime/failure.h"
#include "runtime/program_state.h"
#include "store/workspace.h"
#include "toolkit/application.h"
#include "toolkit/preview_window.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/scripted_prompter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;
using namespace bench;

namespace {

const long kSizes[] = {10000, 100000};

std::string slurp(const stdfs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const stdfs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string tableName(long records) { return "cadre_" + std::to_string(records); }

// The supplied "repc", with or without its preview.
void writeDefinition(bool preview)
{
    std::string text = slurp(stdfs::path(REPORTS_DIR) / "repc.rpt");
    const std::string line = "   PREVIEW ;\r\n";
    if (!preview) {
        const auto at = text.find(line);
        if (at == std::string::npos) std::abort();
        text.erase(at, line.size());
    }
    writeBytes("repc.rpt", text);
}

// A teachers' table of `records` rows; each school code has its one school name.
void writeTable(long records)
{
    const stdfs::path file = tableName(records) + ".dbf";
    if (stdfs::exists(file)) return;
    CadreData data = makeCadre(readStructure(CADRE_TABLE), records);
    const std::size_t dens = static_cast<std::size_t>(data.column("DENS"));
    const std::size_t codsc = static_cast<std::size_t>(data.column("CODSC"));
    for (long r = 0; r < records; ++r) {
        const std::size_t at = static_cast<std::size_t>(r) * data.columns.size();
        const std::string name =
            "SCOALA GIMNAZIALA NR. " + std::to_string(static_cast<long>(runtime::numberOf(data.values[at + codsc])));
        data.values[at + dens] = name;
        data.texts[at + dens] = name;
    }
    writeBytes(file, tableFile(data, true));
}

// The program's set-up for one table: opened under the alias `cadre`, in school order.
struct Run {
    store::Workspace ws;
    runtime::ProgramState state;
    toolkit::QtPrintSurface surface;

    explicit Run(long records)
    {
        ws.SET(store::setting::DELETED, true);
        ws.SET(store::setting::DATEFORMAT, std::string("dd/mm/yyyy"));
        if (!ws.DBUSEAREA(false, tableName(records), std::string("cadre"))) std::abort();
        ws.DBCREATEINDEX("idbug", "Codsc");
    }
    void print(runtime::PrintSurface& on)
    {
        ws.DBGOTOP();
        report::ReportServices services{ws, state, on};
        report::EXTREPORT("repc", services);
    }
};

// Every text the report draws, as it asks for it, page by page.
struct DrawnText {
    int page;
    double y, x;
    QString text;
    runtime::TextLook look;
};

// A surface that passes everything on and keeps the texts drawn.
class KeepingTexts : public runtime::PrintSurface {
public:
    explicit KeepingTexts(runtime::PrintSurface& inner) : inner_(inner) {}
    std::vector<DrawnText> texts;
    int pages = 0;

    runtime::PrintState& printState() override { return inner_.printState(); }
    bool isPreviewOpen() override { return inner_.isPreviewOpen(); }
    void messageBox(runtime::MessageKind k, const std::string& t, const std::string& ti) override
    {
        inner_.messageBox(k, t, ti);
    }
    void processMessages() override { inner_.processMessages(); }
    bool closePermission() override { return inner_.closePermission(); }
    void setClosePermission(bool a) override { inner_.setClosePermission(a); }
    std::vector<std::string> printers() override { return inner_.printers(); }
    std::string choosePrinter() override { return inner_.choosePrinter(); }
    std::string defaultPrinter() override { return inner_.defaultPrinter(); }
    runtime::PrinterSetup setPrinterProperties(const std::string& p, const runtime::PrinterProperties& pp) override
    {
        return inner_.setPrinterProperties(p, pp);
    }
    void initUserMessages() override { inner_.initUserMessages(); }
    void setJobName(const std::optional<std::string>& n) override { inner_.setJobName(n); }
    void startDoc(runtime::PrintContext p, const std::string& n) override { inner_.startDoc(p, n); }
    void startPage(runtime::PrintContext p) override
    {
        ++pages;
        inner_.startPage(p);
    }
    void endPage(runtime::PrintContext p) override { inner_.endPage(p); }
    void endDoc(runtime::PrintContext p) override { inner_.endDoc(p); }
    std::filesystem::path tempFolder() override { return inner_.tempFolder(); }
    runtime::PrintContext startPagePreview(runtime::PrintContext p, const std::filesystem::path& f) override
    {
        return inner_.startPagePreview(p, f);
    }
    bool endPagePreview(runtime::PrintContext p) override { return inner_.endPagePreview(p); }
    void showPreview() override { inner_.showPreview(); }
    void drawText(runtime::PrintContext dc, double y, double x, const std::string& t,
                  const runtime::TextLook& look) override
    {
        QString text;
        text.reserve(static_cast<qsizetype>(t.size()));
        for (char c : t) text += QChar(static_cast<unsigned char>(c));  // the texts here are ASCII
        texts.push_back({pages, y, x, text, look});
        inner_.drawText(dc, y, x, t, look);
    }
    void drawImage(runtime::PrintContext dc, const std::string& f, double y, double x, double h, double w,
                   bool s) override
    {
        inner_.drawImage(dc, f, y, x, h, w, s);
    }
    void drawLine(runtime::PrintContext dc, double a, double b, double c, double d, double w, runtime::Rgb r) override
    {
        inner_.drawLine(dc, a, b, c, d, w, r);
    }
    void drawRectangle(runtime::PrintContext dc, double a, double b, double c, double d, double w,
                       runtime::Rgb r) override
    {
        inner_.drawRectangle(dc, a, b, c, d, w, r);
    }
    void drawRoundRectangle(runtime::PrintContext dc, double a, double b, double c, double d, double w,
                            runtime::Rgb r) override
    {
        inner_.drawRoundRectangle(dc, a, b, c, d, w, r);
    }

private:
    runtime::PrintSurface& inner_;
};

// The texts of one run over a table, captured once.
const std::vector<DrawnText>& textsOf(long records)
{
    static std::map<long, std::vector<DrawnText>> captured;
    auto& texts = captured[records];
    if (texts.empty()) {
        Run run(records);
        KeepingTexts keeping(run.surface);
        run.print(keeping);
        texts = std::move(keeping.texts);
        stdfs::remove(run.surface.lastPdfFile());
    }
    return texts;
}

void repcOurs(benchmark::State& state)
{
    Run run(state.range(0));
    for (auto _ : state) {
        run.print(run.surface);
        state.PauseTiming();
        stdfs::remove(run.surface.lastPdfFile());
        state.ResumeTiming();
    }
}

// The preview's "Salvare PDF": the list is laid out and recorded into the
// preview's pages (not timed), then the pages are saved as one PDF (timed by
// the processor time it takes).
void previewSaveOurs(benchmark::State& state)
{
    writeDefinition(true);
    Run run(state.range(0));
    auto prompter = std::make_shared<toolkit::ScriptedPrompter>();
    toolkit::installPrompter(prompter);
    double seconds = 0;
    bool saved = false;
    run.surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        prompter->answerSaveFile(stdfs::absolute("preview.pdf"));
        // The processor time of the save, as the floor is compared by its
        // processor time: a busy machine does not move the ratio.
        const std::clock_t start = std::clock();
        saved = preview.SAVEPDF();
        seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        preview.close();
    });
    for (auto _ : state) {
        saved = false;
        run.print(run.surface);
        if (!saved) {
            state.SkipWithError("the preview was not saved");
            break;
        }
        state.SetIterationTime(seconds);
        stdfs::remove("preview.pdf");
    }
    writeDefinition(false);
}

// The floor: a PDF writer with the page of the report, each text in its font
// at its place, fonts made once.
void repcFloor(benchmark::State& state)
{
    const std::vector<DrawnText>& texts = textsOf(state.range(0));
    constexpr double unitsPerMm = 720 / 25.4;
    for (auto _ : state) {
        QPdfWriter writer(QStringLiteral("floor.pdf"));
        writer.setResolution(720);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&writer);
        std::map<std::pair<int, bool>, std::pair<QFont, double>> fonts;
        int page = texts.empty() ? 0 : texts.front().page;
        for (const DrawnText& t : texts) {
            if (t.page != page) {
                writer.newPage();
                page = t.page;
            }
            const std::pair<int, bool> key{static_cast<int>(t.look.pointSize * 10), t.look.bold};
            auto found = fonts.find(key);
            if (found == fonts.end()) {
                QFont font(QString::fromStdString(t.look.fontName));
                font.setPixelSize(key.first);
                font.setBold(key.second);
                found = fonts.emplace(key, std::make_pair(font, QFontMetricsF(font).ascent())).first;
            }
            painter.setFont(found->second.first);
            painter.setPen(QColor(t.look.color.red, t.look.color.green, t.look.color.blue));
            painter.drawText(QPointF(t.x * unitsPerMm, t.y * unitsPerMm + found->second.second), t.text);
        }
        painter.end();
    }
    stdfs::remove("floor.pdf");
}

long kilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// Shows the preview of `records` teachers and reports what it holds where.
int previewMemory(long records)
{
    writeDefinition(true);
    Run run(records);
    const long before = kilobytes("VmRSS:");
    long pages = 0;
    std::uintmax_t bytes = 0;
    long atPreview = 0, peak = 0;
    run.surface.onPreviewShown([&](toolkit::PreviewWindow& preview) {
        pages = preview.pageCount();
        for (const auto& entry : stdfs::directory_iterator(run.surface.tempFolder()))
            if (entry.path().filename().string().find("_xkt_print_preview_") != std::string::npos)
                bytes += entry.file_size();
        preview.lastPage();
        atPreview = kilobytes("VmRSS:");
        peak = kilobytes("VmHWM:");
        preview.close();
    });
    run.print(run.surface);
    std::printf("preview of %6ld teachers: %5ld pages on disk (%6.1f MB); memory %6.1f MB with the table open, "
                "%6.1f MB with the preview shown, peak %6.1f MB\n",
                records, pages, bytes / 1048576.0, before / 1024.0, atPreview / 1024.0, peak / 1024.0);
    return pages > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    takeSmokeFlag(argc, argv);
    const stdfs::path folder = workFolder("tarvelis-print-bench");
    stdfs::create_directories(folder / "tmp");
    stdfs::current_path(folder);
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    unsetenv("CUPS_SERVER");  // the PDF printer is the default: no spooler in the figures

    toolkit::Application application(argc, argv);
    toolkit::installPrompter(std::make_shared<toolkit::ScriptedPrompter>());
    runtime::installFailureHandler([](const runtime::Error& e) -> runtime::Reply {
        std::fprintf(stderr, "failure %d %s %s\n", e.genCode, e.description.value_or("").c_str(),
                     e.operation.c_str());
        std::abort();
    });

    if (argc == 3 && std::string(argv[1]) == "--preview-memory") {
        const long records = std::atol(argv[2]);
        writeTable(records);
        const int status = previewMemory(records);
        if (smoke()) stdfs::remove_all(folder);
        return status;
    }

    const std::vector<long> tableSizes = sizes({std::begin(kSizes), std::end(kSizes)});
    for (long size : tableSizes) writeTable(size);
    writeDefinition(false);
    benchmark::Initialize(&argc, argv);
    for (long size : tableSizes) {
        timed(benchmark::RegisterBenchmark("repc-pdf/ours", repcOurs)->Arg(size)->Unit(benchmark::kMillisecond), 0.5);
        timed(benchmark::RegisterBenchmark("repc-pdf/qpdfwriter", repcFloor)->Arg(size)->Unit(benchmark::kMillisecond),
              0.5);
        timed(benchmark::RegisterBenchmark("preview-pdf/ours", previewSaveOurs)
                  ->Arg(size)
                  ->UseManualTime()
                  ->Unit(benchmark::kMillisecond),
              0.5);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The preview's save alone is timed, beside the floor of the list, which
    // draws the same texts.
    const bool met = reporter.printTable(
        {{"repc-pdf", "qpdfwriter", 1.5}, {"preview-pdf", "qpdfwriter", 1.5, false, "repc-pdf", true}});
    benchmark::Shutdown();
    if (smoke()) stdfs::remove_all(folder);
    return exitStatus(met);
}
