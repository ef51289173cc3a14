/*
 * Puts the runtime's print surface on Qt. Two kinds of context take numbers from the same counter.
 * A printer context comes from setPrinterProperties and draws straight onto a QPrinter between
 * startDoc and endDoc. A page recorder comes from startPagePreview and writes a page file until
 * endPagePreview. Each drawing call goes to the context's painter when a document is active there,
 * otherwise to its recorder, and otherwise does nothing. showPreview builds a PreviewJob from the
 * print state, waits in a local event loop while the window is open, and then deletes the page
 * files.
 */
#include "toolkit/print_surface_qt.h"

#include "runtime/abrupt_end.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <algorithm>
#include <map>

#include "toolkit/dialogs.h"
#include "toolkit/entries.h"
#include "toolkit/job_progress.h"
#include "toolkit/preview_pages.h"
#include "toolkit/preview_window.h"
#include "toolkit/print_drawing.h"
#include "toolkit/printer_device.h"
#include "toolkit/printers.h"
#include "toolkit/qtext.h"
#include "toolkit/settings.h"
#include "toolkit/window_widget.h"

namespace toolkit {
namespace {

namespace fs = std::filesystem;
using runtime::keepPrinterSetting;
using runtime::PrintContext;

// Conversion through UTF-16 keeps non-ASCII characters in file names intact.
QString qtPath(const fs::path& file) { return QString::fromStdU16String(file.u16string()); }
fs::path pathFromQt(const QString& file) { return fs::path(file.toStdU16String()); }

// A printer with the document drawn on it (direct mode), or only its page
// set-up (the printer a preview is recorded for).
struct PrinterContext {
    std::string name;
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    bool pdf = false;
    // True only when this printer was the one picked in the latest choosePrinter dialog; it
    // decides whether a PDF file name is asked for.
    bool chosenInDialog = false;
    bool pdfNamedByUs = false;  // the file was named without asking
    // The number of startPage calls so far; new pages begin only from the second call on.
    int pages = 0;
};


// A new file in the working folder for a document on the PDF printer.
fs::path newPdfFile()
{
    // The name carries the current date and time to the second; a clash adds _2, _3 and so on.
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
    const fs::path folder = fs::current_path();
    fs::path file = folder / ("Listare_" + stamp.toStdString() + ".pdf");
    std::error_code error;
    // An error while checking counts as the file not existing, which ends the loop.
    for (int n = 2; fs::exists(file, error); ++n)
        file = folder / ("Listare_" + stamp.toStdString() + "_" + std::to_string(n) + ".pdf");
    return file;
}

void applyProperties(QPrinter& printer, const runtime::PrinterProperties& p)
{
    // Codes other than those handled below keep the printer's own setting; for example,
    // orientation 0 changes nothing.
    if (p.orientation == 1) printer.setPageOrientation(QPageLayout::Portrait);
    if (p.orientation == 2) printer.setPageOrientation(QPageLayout::Landscape);
    // For example, width 2100 and length 2970 give 210 x 297 mm, with the length taken as the
    // height.
    if (p.paperLength > 0 && p.paperWidth > 0) {
        // Tenths of a millimetre, as Windows gives a user-defined paper.
        printer.setPageSize(QPageSize(QSizeF(p.paperWidth / 10.0, p.paperLength / 10.0), QPageSize::Millimeter));
    } else if (p.paperCode != keepPrinterSetting && p.paperCode > 0) {
        // QPageSize::id maps a Windows paper code; an unknown code gives Custom and the size is
        // left as it was.
        const QPageSize::PageSizeId id = QPageSize::id(p.paperCode);
        if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
    }
    if (p.copies > 0) printer.setCopyCount(p.copies);
    // Only 0 and 1 change collation; any other value keeps the printer's setting.
    if (p.collate == 0 || p.collate == 1) printer.setCollateCopies(p.collate == 1);
    if (p.color == 1) printer.setColorMode(QPrinter::GrayScale);
    if (p.color == 2) printer.setColorMode(QPrinter::Color);
    if (p.duplex == 1) printer.setDuplex(QPrinter::DuplexNone);
    if (p.duplex == 2) printer.setDuplex(QPrinter::DuplexLongSide);
    if (p.duplex == 3) printer.setDuplex(QPrinter::DuplexShortSide);
    // Full page puts the origin at the paper's corner, matching the millimetre positions of the
    // drawing calls.
    printer.setFullPage(true);
}

}  // namespace

struct QtPrintSurface::Impl {
    runtime::PrintState state;
    std::map<PrintContext, std::unique_ptr<PrinterContext>> printers;
    std::map<PrintContext, std::unique_ptr<detail::PageRecorder>> pages;
    // Numbering starts at 1, so 0 can be returned for a context that could not be made.
    PrintContext nextContext = 1;
    // Cleared by setPrinterProperties, so only the first setup after the dialog counts as chosen
    // there.
    std::string lastChosen;  // the printer picked in the last printer dialog
    // QPointer becomes null once the window is destroyed, which is what isPreviewOpen reports.
    QPointer<PreviewWindow> preview;
    std::function<void(PreviewWindow&)> previewShown;
    fs::path lastPdf;
    JobProgress progress;

    detail::PageRecorder* recorderFor(PrintContext dc)
    {
        auto page = pages.find(dc);
        return page == pages.end() ? nullptr : page->second.get();
    }

    // A printer context only gets its painter between a successful startDoc and endDoc or
    // abortDoc; outside that the call falls through to the recorder lookup.
    QPainter* painterFor(PrintContext dc)
    {
        if (auto printer = printers.find(dc); printer != printers.end())
            return printer->second->painter.isActive() ? &printer->second->painter : nullptr;
        return nullptr;
    }

    PrinterContext* printer(PrintContext dc)
    {
        auto found = printers.find(dc);
        return found == printers.end() ? nullptr : found->second.get();
    }

    // Printers of earlier jobs go, except one whose document is still open.
    void dropIdlePrinters()
    {
        // erase returns the next iterator, so the loop can remove entries while it walks the map.
        for (auto it = printers.begin(); it != printers.end();)
            it = it->second->painter.isActive() ? std::next(it) : printers.erase(it);
    }
};

QtPrintSurface::QtPrintSurface() : d_(std::make_unique<Impl>()) {}

QtPrintSurface::~QtPrintSurface()
{
    // The preview is closed first, recorders still open are finished, and any document still
    // active is ended.
    if (d_->preview) d_->preview->close();
    for (auto& [dc, page] : d_->pages) page->finish();
    for (auto& [dc, printer] : d_->printers)
        if (printer->painter.isActive()) printer->painter.end();
}

runtime::PrintState& QtPrintSurface::printState() { return d_->state; }

bool QtPrintSurface::isPreviewOpen() { return !d_->preview.isNull(); }

void QtPrintSurface::messageBox(runtime::MessageKind kind, const std::string& text, const std::string& title)
{
    if (kind == runtime::MessageKind::Stop) MsgStop(text, title);
    else MsgInfo(text, title);
}

void QtPrintSurface::processMessages() { PROCESSMESSAGES(); }
bool QtPrintSurface::closePermission() { return CloseAllowed(); }
void QtPrintSurface::setClosePermission(bool allowed) { SetCloseAllowed(allowed); }

std::vector<std::string> QtPrintSurface::printers() { return installedPrinters(); }

std::string QtPrintSurface::choosePrinter()
{
    std::vector<std::string> names = installedPrinters();
    std::sort(names.begin(), names.end());
    // Remembered so that the next setPrinterProperties for the same name knows the printer came
    // from the dialog.
    d_->lastChosen = GetPrinter(names, defaultPrinterName());
    return d_->lastChosen;
}

std::string QtPrintSurface::defaultPrinter() { return defaultPrinterName(); }

runtime::PrinterSetup QtPrintSurface::setPrinterProperties(const std::string& name,
                                                           const runtime::PrinterProperties& properties)
{
    // Earlier contexts with no open document are removed first, so the map does not grow with each
    // job.
    d_->dropIdlePrinters();
    auto context = std::make_unique<PrinterContext>();
    context->name = name;
    context->printer = detail::openPrinter(name);
    if (!context->printer || !context->printer->isValid()) {
        MsgStop("Imprimanta " + name + " nu este instalata sau nu poate fi folosita.", "Atentie !");
        // Context 0 marks the failure to the caller.
        return {0, name, 1, false};
    }
    context->pdf = detail::isPdfPrinter(name);
    context->chosenInDialog = !d_->lastChosen.empty() && d_->lastChosen == name;
    d_->lastChosen.clear();
    applyProperties(*context->printer, properties);
    // The setup reports the copy count and collation the printer actually accepted.
    runtime::PrinterSetup setup{d_->nextContext++, name, context->printer->copyCount(),
                                context->printer->collateCopies()};
    d_->printers.emplace(setup.context, std::move(context));
    return setup;
}

void QtPrintSurface::initUserMessages() {}  // the preview's texts are built in, in Romanian

void QtPrintSurface::setJobName(const std::optional<std::string>& jobName)
{
    // An absent or empty name falls back to kDefaultJobName.
    d_->state.jobName = jobName && !jobName->empty() ? *jobName : std::string(kDefaultJobName);
}

void QtPrintSurface::startDoc(PrintContext dc, const std::string& jobName)
{
    PrinterContext* context = d_->printer(dc);
    // An unknown context, or one whose document has already started, is ignored.
    if (!context || context->painter.isActive()) return;
    QPrinter& printer = *context->printer;
    printer.setDocName(detail::toQt(jobName.empty() ? std::string(kDefaultJobName) : jobName));
    if (context->pdf) {
        fs::path file;
        // A PDF printer picked in the dialog asks for the file; otherwise a new file is named and
        // reported after endDoc.
        if (context->chosenInDialog) {
            file = prompter().saveFile({{"Fisiere PDF", "*.pdf"}}, "Salvare listare PDF",
                                       fs::current_path() / "Listare.pdf");
            // When the user cancels, the painter stays inactive, so the later startPage, drawing
            // and endDoc calls do nothing.
            if (file.empty()) return;  // cancelled: nothing is printed
        } else {
            file = newPdfFile();
            context->pdfNamedByUs = true;
        }
        printer.setOutputFileName(qtPath(file));
        d_->lastPdf = file;
    }
    // On failure the painter stays inactive, so the rest of the document is skipped silently after
    // this single message.
    if (!detail::beginPrintUnits(context->painter, printer)) {
        const std::string where = context->pdf ? "fisierul " + detail::fromQt(printer.outputFileName())
                                                : "imprimanta " + context->name;
        MsgStop("Listarea nu poate fi trimisa catre " + where + ".", "Atentie !");
    }
}

void QtPrintSurface::startPage(PrintContext dc)
{
    PrinterContext* context = d_->printer(dc);
    if (!context || !context->painter.isActive()) return;
    // The test uses the count before it is raised: the first call adds no page, and the third call
    // (count 2) starts a new one.
    if (context->pages++ > 0) context->printer->newPage();
}

void QtPrintSurface::endPage(PrintContext) {}  // a page ends when the next begins or the document ends

void QtPrintSurface::endDoc(PrintContext dc)
{
    PrinterContext* context = d_->printer(dc);
    if (!context || !context->painter.isActive()) return;
    context->painter.end();
    // The message appears only when the file was named without asking, so the user learns where it
    // went.
    if (context->pdfNamedByUs)
        MsgInfo("Listarea a fost salvata in fisierul " + detail::fromQt(context->printer->outputFileName()),
                "Informatii");
}

void QtPrintSurface::abortDoc(PrintContext dc)
{
    PrinterContext* context = d_->printer(dc);
    if (!context || !context->painter.isActive()) return;
    // Aborting also removes a PDF output file, so no partial document is left under its name.
    context->printer->abort();
    context->painter.end();
    if (context->pdf) {
        std::error_code ignored;
        fs::remove(pathFromQt(context->printer->outputFileName()), ignored);
    }
}

void QtPrintSurface::beginProgress() { d_->progress.begin(); }
bool QtPrintSurface::progress(int pages, bool counting) { return d_->progress.update(pages, counting); }
void QtPrintSurface::endProgress() { d_->progress.end(); }
JobProgress& QtPrintSurface::jobProgress() { return d_->progress; }

fs::path QtPrintSurface::tempFolder() { return pathFromQt(QDir::tempPath()); }

PrintContext QtPrintSurface::startPagePreview(PrintContext printerDc, const fs::path& pageFile)
{
    QSizeF paper(210, 297);
    if (PrinterContext* printer = d_->printer(printerDc))
        paper = printer->printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
    auto recorder = std::make_unique<detail::PageRecorder>(pageFile, paper);
    // Returns 0 when the page file cannot be created.
    if (!recorder->ok()) return 0;
    // The number comes from the same counter as printer contexts, so a number names only one kind
    // of context.
    const PrintContext dc = d_->nextContext++;
    d_->pages.emplace(dc, std::move(recorder));
    return dc;
}

bool QtPrintSurface::endPagePreview(PrintContext dc)
{
    auto found = d_->pages.find(dc);
    if (found == d_->pages.end()) return false;
    // The recorder is finished before it is erased; the result tells whether the page file was
    // written whole.
    const bool whole = found->second->finish();
    d_->pages.erase(found);
    return whole;
}

void QtPrintSurface::showPreview()
{
    // Only one preview at a time; a second call returns at once.
    if (d_->preview) return;
    const runtime::PrintState& state = d_->state;
    PreviewJob job;
    // The page files are found again from the temp folder, the job stamp and the page index.
    for (int page = 0; page < state.pageCount; ++page)
        job.pageFiles.push_back(runtime::previewPageFile(tempFolder(), state.jobStamp, page));
    job.printerName = state.printerName;
    job.copies = state.copies;
    job.collate = state.collate;
    job.jobName = state.jobName.value_or(kDefaultJobName);
    // A copy is kept because the job is moved into the window, while the files still have to be
    // removed afterwards.
    const std::vector<fs::path> files = job.pageFiles;

    // The preview belongs to the window it was asked from: the modal window
    // open (staff window, viewer), above which it is modal itself, or else the
    // main window, which stays usable. It stays above its owner and goes with it.
    QWidget* owner = QApplication::activeModalWidget();
    const bool aboveModal = owner != nullptr;
    // With no modal window open, the last main window still held in the window list becomes the
    // owner.
    if (!owner)
        for (const auto& entry : detail::windows())
            if (entry->def.main && entry->widget && !entry->released) owner = entry->widget.data();
    QPointer<PreviewWindow> window = new PreviewWindow(std::move(job), owner);
    d_->preview = window;
    // Above a modal window the preview must itself be modal, or it could not be used.
    if (aboveModal) window->setWindowModality(Qt::ApplicationModal);

    QEventLoop loop;
    bool closed = false;
    // Both closing and destruction end the wait. The flag covers a close that happens before exec,
    // for example inside the previewShown hook.
    QObject::connect(window, &PreviewWindow::closed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    QObject::connect(window, &QObject::destroyed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    // An end by the system inside the preview's loop ends the process there,
    // past this function: its page files go then too.
    const int pagesGoAtEnd = runtime::onAbruptEnd([files] {
        std::error_code ignored;
        for (const fs::path& file : files) fs::remove(file, ignored);
    });
    window->show();
    window->activateWindow();
    if (d_->previewShown) d_->previewShown(*window);
    // exec runs only when the window is still open.
    if (!closed) loop.exec();
    runtime::dropAbruptEnd(pagesGoAtEnd);

    d_->preview = nullptr;
    if (window) {
        window->hide();
        // Deleted here because the window does not delete itself on close.
        delete window.data();
    }
    std::error_code ignored;
    // The page files are removed after every preview, whether or not it printed.
    for (const fs::path& file : files) fs::remove(file, ignored);
}

void QtPrintSurface::drawText(PrintContext dc, double yMm, double xMm, const std::string& text,
                              const runtime::TextLook& look)
{
    if (text.empty()) return;
    // A context is either a printer or a recorder, so at most one branch applies.
    if (QPainter* painter = d_->painterFor(dc)) detail::drawPrintText(*painter, yMm, xMm, detail::toQt(text), look);
    else if (auto* page = d_->recorderFor(dc)) page->text(yMm, xMm, detail::toQt(text), look);
}

void QtPrintSurface::drawImage(PrintContext dc, const std::string& file, double yMm, double xMm, double heightMm,
                               double widthMm, bool stretch)
{
    if (QPainter* painter = d_->painterFor(dc))
        detail::drawPrintImage(*painter, file, yMm, xMm, heightMm, widthMm, stretch);
    else if (auto* page = d_->recorderFor(dc))
        page->image(file, yMm, xMm, heightMm, widthMm, stretch);
}

void QtPrintSurface::drawLine(PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                              double penWidthMm, runtime::Rgb color)
{
    // The kind goes to outline as an int and is cast back to Outline there.
    outline(dc, static_cast<int>(detail::Outline::Line), y1Mm, x1Mm, y2Mm, x2Mm, penWidthMm, color);
}

void QtPrintSurface::drawRectangle(PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                                   double penWidthMm, runtime::Rgb color)
{
    outline(dc, static_cast<int>(detail::Outline::Rectangle), y1Mm, x1Mm, y2Mm, x2Mm, penWidthMm, color);
}

void QtPrintSurface::drawRoundRectangle(PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                                        double penWidthMm, runtime::Rgb color)
{
    outline(dc, static_cast<int>(detail::Outline::RoundRectangle), y1Mm, x1Mm, y2Mm, x2Mm, penWidthMm, color);
}

void QtPrintSurface::outline(PrintContext dc, int kind, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                             double penWidthMm, runtime::Rgb color)
{
    const auto shape = static_cast<detail::Outline>(kind);
    if (QPainter* painter = d_->painterFor(dc))
        detail::drawPrintOutline(*painter, shape, y1Mm, x1Mm, y2Mm, x2Mm, penWidthMm, color);
    else if (auto* page = d_->recorderFor(dc))
        page->outline(shape, y1Mm, x1Mm, y2Mm, x2Mm, penWidthMm, color);
}

PreviewWindow* QtPrintSurface::previewWindow() const { return d_->preview; }

void QtPrintSurface::onPreviewShown(std::function<void(PreviewWindow&)> hook) { d_->previewShown = std::move(hook); }

// This is the file named by the latest startDoc on a PDF printer; it is kept even when that
// document then failed, or was aborted and its file removed.
fs::path QtPrintSurface::lastPdfFile() const { return d_->lastPdf; }

}  // namespace toolkit
