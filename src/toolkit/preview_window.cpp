/*
 * Shows a job's recorded page files one at a time and sends all of them to a printer or a PDF
 * file. Navigation and zoom set current_, fit_ and percent_. loadPage reads the current page's
 * paper, render draws that page into a pixmap at the zoom in force, and updateControls copies the
 * state back into the toolbar with its signals blocked. printTo plays every page file onto a
 * QPrinter that is already set up; PRINT and SAVEPDF prepare that printer, or a file beside the
 * target, and then call printTo. A filter on the viewport re-renders on resize while a fit mode is
 * active.
 */
#include "toolkit/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProgressDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

#include "store/file.h"
#include "toolkit/dialogs.h"
#include "toolkit/pdf_whole.h"
#include "toolkit/preview_pages.h"
#include "toolkit/printer_device.h"
#include "toolkit/printers.h"
#include "toolkit/qtext.h"

namespace toolkit {
namespace {

using detail::kPrintUnitsPerMm;
using detail::toQt;

// The zoom box lists the two fit entries first and then these steps, so box index i stands for
// kZoomSteps[i - 2]. zoomIn and zoomOut move along these steps, and setZoomPercent clamps to the
// first and last of them (25..600).
constexpr std::array<int, 10> kZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400, 600};
// The margin lies on all four sides, so render takes 2 * kSheetMargin from the room and adds it to
// the pixmap.
constexpr int kSheetMargin = 16;  // pixels of grey around the paper

// These captions are zoom box items 0 and 1. The activated handler and updateControls both depend
// on that order.
const char* const kFitPage = "Toata pagina";
const char* const kFitWidth = "Latimea paginii";

// The paper as QPrinter wants it: a size and an orientation.
void setPaper(QPrinter& printer, const QSizeF& paperMm)
{
    // Given 297 x 210 mm, landscape is true, QPageSize gets 210 x 297, and the orientation turns
    // it. FuzzyMatch lets a size close to a standard paper be taken as that paper. With full page
    // on, coordinates start at the paper's corner, not at the printable area.
    const bool landscape = paperMm.width() > paperMm.height();
    const QSizeF portrait(std::min(paperMm.width(), paperMm.height()), std::max(paperMm.width(), paperMm.height()));
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
}

}  // namespace

// The order of steps matters. buildToolbar adds to layout(), so the layout must exist first.
// loadPage renders through scroll_, so scroll_ must exist first. updateControls uses the actions,
// so buildToolbar must run before it.
PreviewWindow::PreviewWindow(PreviewJob job, QWidget* parent)
    : QWidget(parent, Qt::Window), job_(std::move(job))
{
    setObjectName(kPreviewWindowName);
    // Kept above its owner by the window manager, as a dialog would be, with
    // the buttons of a window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(toQt("Previzualizare listare"));
    // Closing only hides the window; closeEvent emits closed, and whoever holds the window deletes
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("PreviewPages");
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setStyleSheet("QScrollArea { background: #808080; }");
    sheet_ = new QLabel;
    sheet_->setObjectName("PreviewSheet");
    sheet_->setAlignment(Qt::AlignCenter);
    sheet_->setStyleSheet("background: #808080;");
    scroll_->setWidget(sheet_);
    // The label keeps the pixmap's own size, so scroll bars appear once the page is larger than
    // the viewport.
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_, 1);

    // The fit modes follow the room the pages have.
    scroll_->viewport()->installEventFilter(this);

    // Most of the screen, centred.
    QRect area(0, 0, 1024, 768);
    // When there is no primary screen, the 1024 x 768 area above is used.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    // The window takes 90% of the available area, but at least 640 x 480; for example, 1920 x 1040
    // gives 1728 x 936.
    resize(std::max(640, area.width() * 9 / 10), std::max(480, area.height() * 9 / 10));
    // area.center() minus the window's own centre gives the top-left corner that centres the
    // window on the area.
    move(area.center() - rect().center());

    // This first render uses the default Fit::Width with current_ at 0.
    loadPage();
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolbar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName("PreviewToolbar");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // layout() is the QVBoxLayout made in the constructor; the toolbar is added before the scroll
    // area, so it sits above it.
    layout()->addWidget(bar);

    // Each command's button shows its Alt letter and answers it.
    const auto command = [bar](const char* caption, auto&&... slot) {
        QAction* action = bar->addAction(toQt(caption), std::forward<decltype(slot)>(slot)...);
        action->setIconText(toQt(caption));
        return action;
    };
    firstAction_ = command("|< &Prima", this, &PreviewWindow::firstPage);
    previousAction_ = command("< &Inapoi", this, &PreviewWindow::previousPage);
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName("PreviewPage");
    // The lower bound of 1 keeps the range valid for a job with no pages.
    pageBox_->setRange(1, std::max(1, pageCount()));
    pageBox_->setPrefix(toQt("Pagina "));
    bar->addWidget(pageBox_);
    // The total is written once, because the page list does not change after construction.
    pageTotal_ = new QLabel(toQt(" din ") + QString::number(pageCount()) + " ", bar);
    bar->addWidget(pageTotal_);
    // The spin box counts from 1 and current_ from 0, so value 3 means current_ 2.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != current_) goToPage(value - 1);
    });
    nextAction_ = command("I&nainte >", this, &PreviewWindow::nextPage);
    lastAction_ = command("&Ultima >|", this, &PreviewWindow::lastPage);
    bar->addSeparator();

    command("&Micsorare", this, &PreviewWindow::zoomOut);
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName("PreviewZoom");
    zoomBox_->addItem(toQt(kFitPage));
    zoomBox_->addItem(toQt(kFitWidth));
    for (int step : kZoomSteps) zoomBox_->addItem(QString::number(step) + "%");
    // Index 1 is fit width, which matches the starting fit_.
    zoomBox_->setCurrentIndex(1);
    bar->addWidget(zoomBox_);
    // activated fires only on a choice made by the user, not on setCurrentIndex, so updateControls
    // cannot set off this handler. For example, index 2 gives kZoomSteps[0], which is 25%.
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        if (index == 0) fitPage();
        else if (index == 1) fitWidth();
        else setZoomPercent(kZoomSteps[static_cast<std::size_t>(index - 2)]);
    });
    command("Ma&rire", this, &PreviewWindow::zoomIn);
    bar->addSeparator();

    // The lambdas drop the bool that PRINT and SAVEPDF return.
    command("&Tiparire...", this, [this] { PRINT(); });
    command("&Salvare PDF...", this, [this] { SAVEPDF(); });
    bar->addSeparator();
    // close leads to closeEvent, which emits closed.
    command("In&chidere", this, &QWidget::close);
}

void PreviewWindow::goToPage(int page)
{
    // With no pages the upper bound is 0, so every request gives page 0.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    // The early return needs a valid paper, so asking again for a page whose file could not be
    // read makes another attempt to read it.
    if (page == current_ && paperMm_.isValid()) return;
    current_ = page;
    loadPage();
    updateControls();
    // A newly shown page starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoomPercent(int percent)
{
    fit_ = Fit::None;
    // Once clamped, a value that is not a step (say 110) is still used, but updateControls finds
    // no box item for it and leaves the box as it was.
    percent_ = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    render();
    updateControls();
}

void PreviewWindow::fitPage()
{
    fit_ = Fit::Page;
    render();
    updateControls();
}

void PreviewWindow::fitWidth()
{
    fit_ = Fit::Width;
    render();
    updateControls();
}

void PreviewWindow::zoomIn()
{
    // The zoom is rounded to whole percent: a fit zoom of 0.873 gives 87, so zoomIn goes to 100
    // and zoomOut to 75.
    const int now = static_cast<int>(shownZoom_ * 100 + 0.5);
    for (int step : kZoomSteps)
        if (step > now) return setZoomPercent(step);
    // This is reached only when now is 600 or more.
    setZoomPercent(kZoomSteps.back());
}

void PreviewWindow::zoomOut()
{
    const int now = static_cast<int>(shownZoom_ * 100 + 0.5);
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < now) return setZoomPercent(*it);
    setZoomPercent(kZoomSteps.front());
}

void PreviewWindow::loadPage()
{
    // The paper is cleared first, so a missing file or one that is not a page leaves it invalid
    // and render shows a blank sheet.
    paperMm_ = QSizeF();
    if (pageCount() > 0)
        paperMm_ = detail::previewPagePaper(job_.pageFiles[static_cast<std::size_t>(current_)]).value_or(QSizeF());
    render();
}

void PreviewWindow::render()
{
    // The A4 fallback only sizes the blank sheet shown when the page cannot be read.
    const QSizeF paperMm = paperMm_.isValid() ? paperMm_ : QSizeF(210, 297);
    // A logical DPI of 0 falls back to 96, which gives about 3.78 pixels per mm at 100%.
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double realPixelsPerMm = screenDpi / 25.4;
    // The room is what the viewport leaves once the margins on both sides are taken off.
    const QSize room = scroll_->viewport()->size() - QSize(2 * kSheetMargin, 2 * kSheetMargin);
    switch (fit_) {
    case Fit::None: shownZoom_ = percent_ / 100.0; break;
    // For example, room width 800 and 210 mm paper at 3.78 px/mm (793.7 px) give a zoom of about
    // 1.008.
    case Fit::Width: shownZoom_ = room.width() / (paperMm.width() * realPixelsPerMm); break;
    case Fit::Page:
        // Fit page takes the smaller of the two ratios, so both the width and the height of the
        // page fit.
        shownZoom_ = std::min(room.width() / (paperMm.width() * realPixelsPerMm),
                              room.height() / (paperMm.height() * realPixelsPerMm));
        break;
    }
    // The lower bound keeps a viewport narrower than the margins from giving a zero or negative
    // size; 6.0 matches the 600% step.
    shownZoom_ = std::clamp(shownZoom_, 0.1, 6.0);
    const double pixelsPerMm = realPixelsPerMm * shownZoom_;
    const QSize paperPixels(static_cast<int>(paperMm.width() * pixelsPerMm + 0.5),
                            static_cast<int>(paperMm.height() * pixelsPerMm + 0.5));

    QPixmap sheet(paperPixels + QSize(2 * kSheetMargin, 2 * kSheetMargin));
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    // The shadow is drawn first at 4 px down and right, and the white paper then covers all of it
    // except that offset.
    painter.fillRect(QRect(QPoint(kSheetMargin + 4, kSheetMargin + 4), paperPixels), QColor(0x40, 0x40, 0x40));
    painter.fillRect(QRect(QPoint(kSheetMargin, kSheetMargin), paperPixels), Qt::white);
    if (paperMm_.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // After the translation the origin is the paper's corner. The clip keeps drawing on the
        // paper, and the scale turns print units into pixels, so the page plays back in the units
        // it was recorded in.
        painter.translate(kSheetMargin, kSheetMargin);
        painter.setClipRect(QRect(QPoint(0, 0), paperPixels));
        const double scale = pixelsPerMm / kPrintUnitsPerMm;
        painter.scale(scale, scale);
        // The result is ignored: whatever part of a damaged file could be read is still shown.
        detail::playPreviewPage(painter, job_.pageFiles[static_cast<std::size_t>(current_)]);
    }
    painter.end();
    sheet_->setPixmap(sheet);
    // The label has to be resized by hand, because the scroll area does not resize its widget.
    sheet_->resize(sheet.size());
}

void PreviewWindow::updateControls()
{
    // Without pages all four navigation actions are disabled.
    const bool some = pageCount() > 0;
    firstAction_->setEnabled(some && current_ > 0);
    previousAction_->setEnabled(some && current_ > 0);
    nextAction_->setEnabled(some && current_ < pageCount() - 1);
    lastAction_->setEnabled(some && current_ < pageCount() - 1);
    // Blocking signals keeps setValue from reaching valueChanged and calling goToPage again.
    const QSignalBlocker blockPage(pageBox_);
    pageBox_->setValue(current_ + 1);
    const QSignalBlocker blockZoom(zoomBox_);
    if (fit_ == Fit::Page) zoomBox_->setCurrentIndex(0);
    else if (fit_ == Fit::Width) zoomBox_->setCurrentIndex(1);
    else {
        const auto step = std::find(kZoomSteps.begin(), kZoomSteps.end(), percent_);
        // A percent that is not a step leaves the box showing its earlier choice.
        if (step != kZoomSteps.end()) zoomBox_->setCurrentIndex(2 + static_cast<int>(step - kZoomSteps.begin()));
    }
}

bool PreviewWindow::printTo(QPrinter& printer)
{
    if (pageCount() == 0) return false;
    // The paper of the first page is used for the whole document.
    const std::optional<QSizeF> paper = detail::previewPagePaper(job_.pageFiles.front());
    if (!paper) return false;
    setPaper(printer, *paper);
    // This asks for one printer dot per print unit, the unit the page files are drawn in.
    printer.setResolution(static_cast<int>(detail::kPrintUnitsPerInch));
    printer.setDocName(toQt(job_.jobName));
    QPainter painter;
    // Returns false before any page when painting cannot begin on the printer.
    if (!detail::beginPrintUnits(painter, printer)) return false;
    // A page file gone or damaged stops the job: no document with a blank page
    // in it is handed on as if it were whole. A long job shows its pages going
    // out, and "Renunta" stops it the same way.
    QProgressDialog progress(QStringLiteral("Se trimit paginile..."), QStringLiteral("Renunta"), 0, pageCount(), this);
    progress.setWindowTitle(QStringLiteral("Listare"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the job runs longer than one second.
    progress.setMinimumDuration(1000);
    // Without these, reaching the maximum would hide and reset the dialog.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    printCancelled_ = false;
    for (int index = 0; index < pageCount(); ++index) {
        // For a modal dialog, setValue processes events, which is how a click on Renunta gets
        // noticed during the loop.
        progress.setValue(index);
        progress.setLabelText(QStringLiteral("Pagina %1 din %2").arg(index + 1).arg(pageCount()));
        // A page is started between pages only, never before the first one.
        if (index > 0) printer.newPage();
        // Cancellation is checked before each page is drawn.
        printCancelled_ = progress.wasCanceled();
        if (printCancelled_ ||
            !detail::playPreviewPage(painter, job_.pageFiles[static_cast<std::size_t>(index)])) {
            // Abort and then end, so the output is not completed as though it were a whole
            // document. printCancelled_ lets callers tell a cancel from a failure.
            printer.abort();
            painter.end();
            return false;
        }
    }
    progress.setValue(pageCount());
    // The result is false when the painter cannot end cleanly.
    return painter.end();
}

bool PreviewWindow::PRINT()
{
    std::vector<std::string> names = installedPrinters();
    // The dialog gets the names sorted, and the job's printer is preselected, or the default
    // printer when the job names none.
    std::sort(names.begin(), names.end());
    const std::string chosen = GetPrinter(names, job_.printerName.empty() ? defaultPrinterName() : job_.printerName);
    // An empty name means the dialog was cancelled.
    if (chosen.empty()) return false;
    std::unique_ptr<QPrinter> printer = detail::openPrinter(chosen);
    if (!printer) {
        MsgStop("Imprimanta " + chosen + " nu poate fi folosita.", "Atentie !");
        return false;
    }
    // The PDF printer asks for its output file. Copies and collation are set only for other
    // printers, with at least one copy.
    if (detail::isPdfPrinter(chosen)) {
        const std::filesystem::path file = prompter().saveFile(
            {{"Fisiere PDF", "*.pdf"}}, "Salvare listare PDF", std::filesystem::current_path() / "Listare.pdf");
        if (file.empty()) return false;
        printer->setOutputFileName(QString::fromStdU16String(file.u16string()));
    } else {
        printer->setCopyCount(std::max(1, job_.copies));
        printer->setCollateCopies(job_.collate);
    }
    if (printTo(*printer)) return true;
    // There is no message when the user cancelled.
    if (!printCancelled_) MsgStop("Listarea nu a putut fi tiparita pe " + chosen + ".", "Atentie !");
    return false;
}

bool PreviewWindow::SAVEPDF()
{
    const std::filesystem::path file = prompter().saveFile(
        {{"Fisiere PDF", "*.pdf"}}, "Salvare ca PDF", std::filesystem::current_path() / "Listare.pdf");
    if (file.empty()) return false;
    // Reset here, so a cancel left from an earlier run does not hide this run's error message.
    printCancelled_ = false;
    // Written beside its name and put there only once it is whole and on the
    // disk: a disk without room leaves no file a reader cannot open, and a
    // PDF saved before under the name stays as it was.
    int osCode = 0;
    std::filesystem::path partial;
    // The handle is closed straight away, because only the name is needed. partial stays empty
    // when no file could be created beside the target.
    store::fs::File::createBeside(file, partial, osCode).close();
    bool saved = false;
    if (!partial.empty()) {
        {
            // The printer is scoped so it is destroyed, and its file closed, before the file is
            // checked.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdU16String(partial.u16string()));
            saved = printTo(printer);
        }  // the printer closes its file here
        // Only a file that detail::wholePdf accepts goes on to the sync and the replace.
        saved = saved && detail::wholePdf(partial);
        if (saved) {
            // Reopened exclusively and synced, so its contents are on the disk before it takes the
            // target's name.
            store::fs::File written =
                store::fs::File::open(partial, store::fs::Access::ReadWrite, store::fs::Share::Exclusive, osCode);
            saved = written.isOpen() && written.sync(osCode);
        }
        // replaceFile puts the partial file in place under the chosen name.
        saved = saved && store::fs::replaceFile(partial, file, osCode);
        std::error_code ignored;
        // On any failure the partial file is removed and the target is left untouched.
        if (!saved) std::filesystem::remove(partial, ignored);
    }
    if (saved) return true;
    if (!printCancelled_) MsgStop("Fisierul " + detail::fromQt(QString::fromStdU16String(file.u16string())) + " nu poate fi scris.",
            "Atentie !");
    return false;
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // The window is not deleted on close (WA_DeleteOnClose is off); closed() is what ends the loop
    // that waits for it.
    event->accept();
    emit closed();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: previousPage(); return;
    // Home and End act only with Ctrl; without it they fall through to the base handler.
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) { firstPage(); return; } break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) { lastPage(); return; } break;
    case Qt::Key_Plus: zoomIn(); return;
    case Qt::Key_Minus: zoomOut(); return;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    // Keys not handled above go to QWidget's default handling.
    QWidget::keyPressEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the viewport in a fit mode re-render; in fixed zoom the page keeps its size.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fit_ != Fit::None) render();
    return QWidget::eventFilter(watched, event);
}

}  // namespace toolkit
