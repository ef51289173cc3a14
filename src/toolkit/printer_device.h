// Printers as drawing devices (internal to the print surface and the preview).
#pragma once

#include <QString>
#include <memory>
#include <string>

class QPrinter;
class QPainter;

namespace toolkit::detail {

// Every print device is drawn on in these units: 720 per inch (a tenth of a
// point), from the paper's top-left corner.
inline constexpr double kPrintUnitsPerInch = 720.0;
inline constexpr double kPrintUnitsPerMm = kPrintUnitsPerInch / 25.4;

// A printer set up for drawing from the paper's corner: a system printer by
// name, or the PDF printer writing into `pdfFile` (set later when empty).
// Null when no installed printer has that name.
std::unique_ptr<QPrinter> openPrinter(const std::string& name);

bool isPdfPrinter(const std::string& name);

// Starts drawing on the printer in print units; false when the document
// cannot be started (the spooler refuses it, the PDF file cannot be written).
bool beginPrintUnits(QPainter& painter, QPrinter& printer);

}  // namespace toolkit::detail
