#include "report/tprint.h"

#include "runtime/clock.h"
#include "runtime/text.h"
#include "runtime/value.h"

#include <cstdio>

namespace report {

TPRINT::TPRINT(runtime::PrintSurface& surface, std::string dateFormat)
    : surface_(surface), dateFormat_(std::move(dateFormat))
{
}

std::string jobStamp(int hour, int minute, int second, int hundredths)
{
    const long value = ((hour * 60L + minute) * 60L + second) * 100L + hundredths;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08ld", value % 100000000L);
    return buf;
}

void TPRINT::init(const std::string&)
{
    if (surface_.isPreviewOpen()) {
        surface_.messageBox(runtime::MessageKind::Stop, "Print preview pending, close first", "");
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
    properties.orientation = landscape.value_or(false) ? 2 : 1;
    properties.paperCode = paperCode.value_or(runtime::keepPrinterSetting);
    std::string printer;
    if (select) {
        printer = surface_.choosePrinter();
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
    state.printerName = setup.printerName.empty() ? printer : setup.printerName;
    state.previewMode = preview;
    const runtime::TimeOfDay now = runtime::Clock::now().time;
    state.jobStamp = jobStamp(now.hour, now.minute, now.second);
    surface_.initUserMessages();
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
    if (state.previewMode) {
        state.pageCount = 0;
        state.previewPrinterContext = state.drawingContext;
    } else {
        surface_.startDoc(state.drawingContext, jobName.value_or(std::string{}));
    }
}

void TPRINT::beginpage()
{
    runtime::PrintState& state = surface_.printState();
    if (state.previewMode) {
        const auto file = runtime::previewPageFile(surface_.tempFolder(), state.jobStamp, state.pageCount);
        ++state.pageCount;
        state.drawingContext = surface_.startPagePreview(state.previewPrinterContext, file);
    } else {
        surface_.startPage(state.drawingContext);
    }
}

void TPRINT::endpage()
{
    runtime::PrintState& state = surface_.printState();
    if (state.previewMode)
        surface_.endPagePreview(state.drawingContext);
    else
        surface_.endPage(state.drawingContext);
}

void TPRINT::enddoc()
{
    runtime::PrintState& state = surface_.printState();
    if (state.previewMode)
        surface_.showPreview();
    else
        surface_.endDoc(state.drawingContext);
}

void TPRINT::setGridFactors()
{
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
    surface_.drawText(surface_.printState().drawingContext, y(row.value_or(1)), x(col.value_or(1)), text, look);
}

void TPRINT::printimage(std::optional<double> row1, std::optional<double> col1, std::optional<double> row2,
                        std::optional<double> col2, const std::optional<std::string>& file)
{
    const double r1 = row1.value_or(1), c1 = col1.value_or(1), r2 = row2.value_or(4), c2 = col2.value_or(4);
    setGridFactors();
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
