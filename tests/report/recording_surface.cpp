/*
 * Stands in for the print and preview surface that the report engine drives. Every call appends a
 * SurfaceCall to calls, tagged with the operation's name and device context and holding the
 * arguments that call carries, then returns an answer kept in a member the tests set beforehand.
 * Tests read the log back through named, ops and pages, where pages splits it at each startPage or
 * startPagePreview and turns drawText positions back into rows and columns. Some answers depend on
 * earlier calls: setClosePermission changes what closePermission reports, and endPagePreview
 * counts ended pages against pagesRecorded.
 */
#include "recording_surface.h"

#include <cmath>

namespace reporttest {

// Returns a reference to the new entry so callers fill in their own fields at once. It stays valid
// only until the next record, because push_back may move the vector's storage.
SurfaceCall& RecordingSurface::record(std::string op, runtime::PrintContext dc)
{
    SurfaceCall call;
    call.op = std::move(op);
    call.dc = dc;
    calls.push_back(std::move(call));
    return calls.back();
}

// Copies the matching calls in the order they were made.
std::vector<SurfaceCall> RecordingSurface::named(const std::string& op) const
{
    std::vector<SurfaceCall> out;
    for (const SurfaceCall& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<std::string> RecordingSurface::ops() const
{
    std::vector<std::string> out;
    for (const SurfaceCall& c : calls)
        out.push_back(c.op);
    return out;
}

// Texts drawn before the first page start belong to no page and are dropped.
std::vector<std::vector<PrintedText>> RecordingSurface::pages() const
{
    std::vector<std::vector<PrintedText>> out;
    for (const SurfaceCall& c : calls) {
        if (c.op == "startPage" || c.op == "startPagePreview")
            out.emplace_back();
        if (c.op != "drawText" || out.empty())
            continue;
        PrintedText t;
        // Subtracts a fixed offset, divides by a fixed step and rounds to three decimals, so
        // floating error cannot leave a row like 8.9999999. For example, a y of 7.2727273 + 9 × 10
        // / 2.45 ≈ 44.007 comes back as row 9.
        t.row = std::round((c.y - 7.2727273) / (10 / 2.45) * 1000) / 1000;
        t.column = std::round((c.x - 2 * 3.2432432) / (10 / 4.75) * 1000) / 1000;
        t.text = c.text;
        t.size = c.look.pointSize;
        t.bold = c.look.bold;
        out.back().push_back(t);
    }
    return out;
}

bool RecordingSurface::isPreviewOpen()
{
    record("isPreviewOpen");
    return previewOpen;
}

void RecordingSurface::messageBox(runtime::MessageKind kind, const std::string& text, const std::string& title)
{
    SurfaceCall& c = record("messageBox");
    c.kind = kind;
    c.text = text;
    c.title = title;
}

void RecordingSurface::processMessages()
{
    record("processMessages");
}

bool RecordingSurface::closePermission()
{
    // The call is logged with the value it reports.
    record("closePermission").flag = permission;
    return permission;
}

void RecordingSurface::setClosePermission(bool allowed)
{
    record("setClosePermission").flag = allowed;
    permission = allowed;
}

std::vector<std::string> RecordingSurface::printers()
{
    record("printers");
    return installed;
}

std::string RecordingSurface::choosePrinter()
{
    record("choosePrinter").text = chosen;
    return chosen;
}

std::string RecordingSurface::defaultPrinter()
{
    record("defaultPrinter").text = defaultName;
    return defaultName;
}

runtime::PrinterSetup RecordingSurface::setPrinterProperties(const std::string& printer,
                                                             const runtime::PrinterProperties& properties)
{
    SurfaceCall& c = record("setPrinterProperties");
    c.text = printer;
    c.properties = properties;
    // The returned setup carries setupContext and the printer name exactly as passed in.
    return runtime::PrinterSetup{setupContext, printer, 2, true};
}

void RecordingSurface::initUserMessages()
{
    record("initUserMessages");
}

void RecordingSurface::setJobName(const std::optional<std::string>& jobName)
{
    SurfaceCall& c = record("setJobName");
    // flag tells whether a job name was passed, and text is empty when none was.
    c.flag = jobName.has_value();
    c.text = jobName.value_or("");
}

void RecordingSurface::startDoc(runtime::PrintContext printer, const std::string& jobName)
{
    record("startDoc", printer).text = jobName;
}

void RecordingSurface::startPage(runtime::PrintContext printer)
{
    record("startPage", printer);
}

void RecordingSurface::endPage(runtime::PrintContext printer)
{
    record("endPage", printer);
}

void RecordingSurface::endDoc(runtime::PrintContext printer)
{
    record("endDoc", printer);
}

std::filesystem::path RecordingSurface::tempFolder()
{
    record("tempFolder");
    return temp;
}

runtime::PrintContext RecordingSurface::startPagePreview(runtime::PrintContext printer,
                                                         const std::filesystem::path& pageFile)
{
    record("startPagePreview", printer).text = pageFile.generic_string();
    // Each preview page gets a fresh context, one above the last handed out.
    return ++nextPage_;
}

bool RecordingSurface::endPagePreview(runtime::PrintContext page)
{
    record("endPagePreview", page);
    // A negative pagesRecorded lets every page succeed without counting. Otherwise the count rises
    // first, so with 1 the first page succeeds and the second fails.
    return pagesRecorded < 0 || static_cast<long>(++endedPages_) <= pagesRecorded;
}

void RecordingSurface::showPreview()
{
    record("showPreview");
}

void RecordingSurface::drawText(runtime::PrintContext dc, double yMm, double xMm, const std::string& text,
                                const runtime::TextLook& look)
{
    SurfaceCall& c = record("drawText", dc);
    c.y = yMm;
    c.x = xMm;
    c.text = text;
    c.look = look;
}

void RecordingSurface::drawImage(runtime::PrintContext dc, const std::string& file, double yMm, double xMm,
                                 double heightMm, double widthMm, bool stretch)
{
    SurfaceCall& c = record("drawImage", dc);
    c.text = file;
    c.y = yMm;
    c.x = xMm;
    c.height = heightMm;
    c.width = widthMm;
    c.flag = stretch;
}

namespace {
// Shared by the three shape calls, which record the same corners, pen and colour.
void corners(SurfaceCall& c, double y1, double x1, double y2, double x2, double pen, runtime::Rgb color)
{
    c.y = y1;
    c.x = x1;
    c.y2 = y2;
    c.x2 = x2;
    c.pen = pen;
    c.color = color;
}
}  // namespace

void RecordingSurface::drawLine(runtime::PrintContext dc, double y1, double x1, double y2, double x2, double pen,
                                runtime::Rgb color)
{
    corners(record("drawLine", dc), y1, x1, y2, x2, pen, color);
}

void RecordingSurface::drawRectangle(runtime::PrintContext dc, double y1, double x1, double y2, double x2,
                                     double pen, runtime::Rgb color)
{
    corners(record("drawRectangle", dc), y1, x1, y2, x2, pen, color);
}

void RecordingSurface::drawRoundRectangle(runtime::PrintContext dc, double y1, double x1, double y2, double x2,
                                          double pen, runtime::Rgb color)
{
    corners(record("drawRoundRectangle", dc), y1, x1, y2, x2, pen, color);
}

}  // namespace reporttest
