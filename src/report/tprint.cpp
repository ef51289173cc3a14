/*
 * Runs one print job over the print surface. init refuses to start while a preview is open and
 * lists the printers. selprinter sets the printer, orientation and paper and stamps the job.
 * begindoc, beginpage/endpage pairs and enddoc then either drive the spooler or record each page
 * to a preview file in the temporary folder. The surface's PrintState carries the drawing context,
 * page count, preview mode and job stamp between these calls, so selprinter must run before
 * begindoc. Drawing calls turn row and column positions into surface coordinates through the
 * factors set by setGridFactors. The free functions build job stamps and remove preview pages left
 * by copies that no longer run.
 */
#include "report/tprint.h"

#include "runtime/clock.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/file.h"

#include <atomic>
#include <cstdio>
#include <system_error>

namespace report {

TPRINT::TPRINT(runtime::PrintSurface& surface, std::string dateFormat)
    : surface_(surface), dateFormat_(std::move(dateFormat))
{
}

std::string jobStamp(int hour, int minute, int second, int hundredths)
{
    // 13:05:07.42 gives ((13·60+5)·60+7)·100+42 = 4710742, printed "04710742". The whole day stays
    // below 8639999, so the modulo only matters for out-of-range input.
    const long value = ((hour * 60L + minute) * 60L + second) * 100L + hundredths;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08ld", value % 100000000L);
    return buf;
}

std::string jobStamp(const std::string& timePart, unsigned long process, unsigned long job)
{
    // Stamp 04710742, process 1234 and job 3 give "04710742_1234_3".
    return timePart + "_" + std::to_string(process) + "_" + std::to_string(job);
}

namespace {

constexpr std::string_view kPageWord = "_xkt_print_preview_";

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Jobs started by this process, for the job part of the stamp.
std::atomic<unsigned long> jobsStarted{0};

}  // namespace

std::optional<unsigned long> previewPageProcess(const std::string& fileName)
{
    // <8 digits>_<process>_<job>_xkt_print_preview_<4 or more digits>.Emf
    const std::string_view name(fileName);
    const auto word = name.find(kPageWord);
    // The ".Emf" ending is compared case-sensitively.
    if (word == std::string_view::npos || name.size() < 4 || name.substr(name.size() - 4) != ".Emf")
        return std::nullopt;
    // The page number is the text between the marker word and ".Emf".
    const std::string_view page = name.substr(word + kPageWord.size(), name.size() - 4 - word - kPageWord.size());
    const std::string_view stamp = name.substr(0, word);
    const auto first = stamp.find('_');
    const auto second = first == std::string_view::npos ? first : stamp.find('_', first + 1);
    // The time part must be exactly 8 characters, so the first "_" must sit at index 8.
    if (page.size() < 4 || !allDigits(page) || second == std::string_view::npos || first != 8)
        return std::nullopt;
    const std::string_view process = stamp.substr(first + 1, second - first - 1);
    // The job part after the second "_" must be non-empty digits. Capping the process at 9 digits
    // keeps stoul within unsigned long. "04710742_1234_3_xkt_print_preview_0001.Emf" yields 1234.
    if (!allDigits(stamp.substr(0, 8)) || !allDigits(process) || !allDigits(stamp.substr(second + 1)) ||
        process.size() > 9)
        return std::nullopt;
    return std::stoul(std::string(process));
}

int removeEndedCopiesPreviewPages(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    // The error_code overloads stop the walk on the first failure instead of throwing.
    for (; !error && it != end; it.increment(error)) {
        const std::optional<unsigned long> process = previewPageProcess(it->path().filename().string());
        // Names that do not parse, and pages of processes still running, are kept.
        if (!process || store::fs::processRunning(*process))
            continue;
        std::error_code ignored;
        // A file that cannot be removed is skipped and not counted.
        if (fs::remove(it->path(), ignored))
            ++removed;
    }
    return removed;
}

void TPRINT::init(const std::string&)
{
    // Setting exit here makes the following selprinter set lprerror, so the caller stops.
    if (surface_.isPreviewOpen()) {
        surface_.messageBox(runtime::MessageKind::Stop, runtime::kPreviewPending, "");
        exit = true;
        return;
    }
    aprinters = surface_.printers();
}

void TPRINT::selprinter(bool select, bool preview, std::optional<bool> landscape, std::optional<int> paperCode)
{
    if (exit) {
        lprerror = true;
        return;
    }
    runtime::PrinterProperties properties;
    // Orientation code 2 for landscape, 1 otherwise. Without a paper code the printer keeps its
    // own setting.
    properties.orientation = landscape.value_or(false) ? 2 : 1;
    properties.paperCode = paperCode.value_or(runtime::keepPrinterSetting);
    std::string printer;
    if (select) {
        printer = surface_.choosePrinter();
        // An empty name from choosePrinter means no printer was chosen, so nothing in the print
        // state is changed. cprinter is only set by a choice.
        if (printer.empty()) {
            lprerror = true;
            return;
        }
        cprinter = printer;
    } else {
        printer = surface_.defaultPrinter();
    }
    const runtime::PrinterSetup setup = surface_.setPrinterProperties(printer, properties);
    runtime::PrintState& state = surface_.printState();
    state.drawingContext = setup.context;
    state.copies = setup.copies;
    state.collate = setup.collate;
    // If the setup reports no name, the requested printer's name is kept.
    state.printerName = setup.printerName.empty() ? printer : setup.printerName;
    state.previewMode = preview;
    const runtime::TimeOfDay now = runtime::Clock::now().time;
    // The job counter is pre-incremented, so a process's first job is number 1. Hundredths default
    // to 0, so the time part always ends in "00".
    state.jobStamp = jobStamp(jobStamp(now.hour, now.minute, now.second), store::fs::currentProcessId(), ++jobsStarted);
    surface_.initUserMessages();
    // The print state is still filled even when the setup gave no drawing context; lprerror tells
    // the caller to stop.
    if (setup.context == 0)
        lprerror = true;
}

std::string TPRINT::getdefprinter()
{
    return surface_.defaultPrinter();
}

void TPRINT::begindoc(const std::optional<std::string>& jobName)
{
    runtime::PrintState& state = surface_.printState();
    surface_.setJobName(jobName);
    state.jobName = jobName;
    // beginpage replaces drawingContext with each page's recording context, so the printer's
    // context is saved here and the page count restarts at 0.
    if (state.previewMode) {
        state.pageCount = 0;
        state.previewPrinterContext = state.drawingContext;
    } else {
        surface_.startDoc(state.drawingContext, jobName.value_or(std::string{}));
    }
}

void TPRINT::pageNotRecorded(int page)
{
    // The user is told only once per job, at the first page that fails.
    if (pageFailed_)
        return;
    pageFailed_ = true;
    const runtime::PrintState& state = surface_.printState();
    const auto file = runtime::previewPageFile(surface_.tempFolder(), state.jobStamp, page);
    surface_.messageBox(runtime::MessageKind::Stop, "Fisierul " + file.string() + " nu poate fi scris.", "Atentie !");
}

void TPRINT::beginpage()
{
    runtime::PrintState& state = surface_.printState();
    if (state.previewMode) {
        if (pageFailed_)
            return;
        // The file is named by the count before the increment, so pages are numbered 0 to n-1.
        const auto file = runtime::previewPageFile(surface_.tempFolder(), state.jobStamp, state.pageCount);
        ++state.pageCount;
        state.drawingContext = surface_.startPagePreview(state.previewPrinterContext, file);
        // A failed page is still counted, so enddoc's removal loop also covers its file name.
        if (state.drawingContext == 0)
            pageNotRecorded(state.pageCount - 1);
    } else {
        surface_.startPage(state.drawingContext);
    }
}

void TPRINT::endpage()
{
    runtime::PrintState& state = surface_.printState();
    if (state.previewMode) {
        // After a failure pages are no longer ended, since beginpage stops recording them.
        if (!pageFailed_ && !surface_.endPagePreview(state.drawingContext))
            pageNotRecorded(state.pageCount - 1);
    } else {
        surface_.endPage(state.drawingContext);
    }
}

void TPRINT::enddoc()
{
    runtime::PrintState& state = surface_.printState();
    // A cancelled preview job also takes this branch, because failed() includes cancellation.
    if (state.previewMode && failed()) {
        // Nothing is shown of a job with a page missing; its pages go.
        const std::filesystem::path folder = surface_.tempFolder();
        for (int page = 0; page < state.pageCount; ++page) {
            std::error_code ignored;
            std::filesystem::remove(runtime::previewPageFile(folder, state.jobStamp, page), ignored);
        }
        state.pageCount = 0;
    } else if (state.previewMode)
        surface_.showPreview();
    else if (cancelled_)
        surface_.abortDoc(state.drawingContext);
    else
        surface_.endDoc(state.drawingContext);
}

void TPRINT::setGridFactors()
{
    // In millimetres a position maps one to one with no offset. Otherwise the factors follow the
    // font size: at 10 points nmhor is 10/4.75 ≈ 2.105 and nmver is 10/2.45 ≈ 4.082, the members'
    // starting values.
    if (cunits == "MM") {
        nmhor = nmver = 1;
        nvfij = nhfij = 0;
    } else {
        nmhor = nfontsize / 4.75;
        nmver = nfontsize / 2.45;
        nvfij = 7.2727273;
        nhfij = 3.2432432;
    }
}

void TPRINT::printdata(std::optional<double> row, std::optional<double> col, const Item& value,
                       const std::optional<std::string>& fontName, std::optional<double> fontSize,
                       std::optional<bool> bold, std::optional<runtime::Rgb> color)
{
    std::string text;
    // Nil and arrays leave the text empty, so nothing visible is drawn.
    if (value.isText())
        text = value.text();
    else if (value.isNumber())
        text = std::string(runtime::trimmed(standardText(value.num())));
    else if (value.isDate())
        text = runtime::formatDate(value.date(), dateFormat_);
    else if (value.isLogical())
        text.assign(1, value.logical() ? 'T' : 'F');

    runtime::TextLook look;
    look.fontName = fontName ? *fontName : cfontname;
    look.pointSize = fontSize.value_or(nfontsize);
    look.bold = bold.value_or(false);
    look.color = color.value_or(acolor);
    setGridFactors();
    // Row 1, column 1 at 10 points in ROWCOL units: y = 4.082 + 7.273 ≈ 11.35 and x = 2.105 +
    // 2·3.243 ≈ 8.59.
    surface_.drawText(surface_.printState().drawingContext, y(row.value_or(1)), x(col.value_or(1)), text, look);
}

void TPRINT::printimage(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                        std::optional<double> col2, const std::optional<std::string>& file)
{
    const double r1 = row1.value_or(1), c1 = col1.value_or(1), r2 = row2.value_or(4), c2 = col2.value_or(4);
    setGridFactors();
    // The image covers rows r1 to r2 plus half a row, and columns c1 to c2 minus one. With the
    // default corners in MM units this gives height 3.5 and width 2.
    const double height = (r2 + 0.5 - r1) * nmver + nvfij;
    const double width = (c2 - c1 - 1) * nmhor + nhfij;
    surface_.drawImage(surface_.printState().drawingContext, file.value_or(std::string{}), y(r1), x(c1), height,
                       width, false);
}

void TPRINT::drawFrame(Frame kind, std::optional<double> row1, std::optional<double> col1,
                       std::optional<double> row2, std::optional<double> col2,
                       std::optional<runtime::Rgb> color, std::optional<double> penWidth)
{
    const double r1 = row1.value_or(1), c1 = col1.value_or(1), r2 = row2.value_or(4), c2 = col2.value_or(4);
    const runtime::Rgb rgb = color.value_or(acolor);
    const double pen = penWidth.value_or(nwpen);
    setGridFactors();
    const runtime::PrintContext dc = surface_.printState().drawingContext;
    switch (kind) {
    case Frame::Line:
        // Lines sit 0.2 row below their row positions, while rectangles extend half a row below
        // r2.
        surface_.drawLine(dc, y(r1 + 0.2), x(c1), y(r2 + 0.2), x(c2), pen, rgb);
        break;
    case Frame::Rectangle:
        surface_.drawRectangle(dc, y(r1), x(c1), y(r2 + 0.5), x(c2), pen, rgb);
        break;
    case Frame::RoundRectangle:
        surface_.drawRoundRectangle(dc, y(r1), x(c1), y(r2 + 0.5), x(c2), pen, rgb);
        break;
    }
}

void TPRINT::printline(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                       std::optional<double> col2, std::optional<runtime::Rgb> color, std::optional<double> penWidth)
{
    drawFrame(Frame::Line, row1, col1, row2, col2, color, penWidth);
}

void TPRINT::printrectangle(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                            std::optional<double> col2, std::optional<runtime::Rgb> color,
                            std::optional<double> penWidth)
{
    drawFrame(Frame::Rectangle, row1, col1, row2, col2, color, penWidth);
}

void TPRINT::printroundrectangle(std::optional<double> row1, std::optional<double> col1,
                                 std::optional<double> row2, std::optional<double> col2,
                                 std::optional<runtime::Rgb> color, std::optional<double> penWidth)
{
    drawFrame(Frame::RoundRectangle, row1, col1, row2, col2, color, penWidth);
}

}  // namespace report
