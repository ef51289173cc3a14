/*
 * Builds the printer list and opens printers as Qt devices. A system printer always takes
 * precedence over the PDF printer when both carry the same name. Every device is opened full-page
 * at 720 dots per inch, so drawing starts at the paper's top-left corner. When the driver keeps
 * another resolution, beginPrintUnits scales the painter so callers can still draw in print units.
 */
#include "toolkit/printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "toolkit/printer_device.h"
#include "toolkit/qtext.h"

namespace toolkit {

using detail::fromQt;
using detail::toQt;

std::vector<std::string> installedPrinters()
{
    std::vector<std::string> names;
    // Set when a system printer already carries the PDF printer's name, so that name is not listed
    // a second time.
    bool pdfListed = false;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        names.push_back(fromQt(name));
        pdfListed = pdfListed || names.back() == kPdfPrinter;
    }
    if (!pdfListed) names.push_back(kPdfPrinter);
    return names;
}

std::string defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // An empty name means the system has no default printer.
    return name.isEmpty() ? std::string(kPdfPrinter) : fromQt(name);
}

namespace detail {

bool isPdfPrinter(const std::string& name)
{
    // The name alone is not enough: if a system printer is installed under this name, that printer
    // is used instead of the PDF writer.
    return name == kPdfPrinter && QPrinterInfo::printerInfo(toQt(name)).isNull();
}

std::unique_ptr<QPrinter> openPrinter(const std::string& name)
{
    std::unique_ptr<QPrinter> printer;
    if (isPdfPrinter(name)) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(toQt(name));
        if (info.isNull()) return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // Full page puts the origin at the paper's corner instead of the printable area's corner.
    printer->setFullPage(true);
    printer->setResolution(static_cast<int>(kPrintUnitsPerInch));
    return printer;
}

bool beginPrintUnits(QPainter& painter, QPrinter& printer)
{
    if (!painter.begin(&printer)) return false;
    // A device that kept its own resolution is scaled to print units.
    const double scale = printer.resolution() / kPrintUnitsPerInch;
    // For example, a driver that stays at 600 dpi gives a scale of 600/720, about 0.833, so 720
    // units still come out as one inch.
    if (scale != 1.0) painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    return true;
}

}  // namespace detail
}  // namespace toolkit
