// The printers the program can print to: the system's printers and, always,
// the PDF printer, which writes the document into a PDF file.
#pragma once

#include <string>
#include <vector>

namespace toolkit {

// The PDF printer's name in the printer list (Windows-1250 like every name).
inline constexpr const char* kPdfPrinter = "Fisier PDF";

// The system's printers in the order the system gives them, then the PDF
// printer (unless a system printer already carries its name).
std::vector<std::string> installedPrinters();

// The system's default printer; the PDF printer when the system has none.
std::string defaultPrinterName();

}  // namespace toolkit
