// Reads PDF files back with poppler's tools (pdftotext, pdfinfo), for tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace printtest {

// The text of the PDF, its lines laid out as on the page (pdftotext -layout);
// pages are separated by a form feed.
std::string pdfText(const std::filesystem::path& pdf);

// Page count and the first page's size in points (pdfinfo).
struct PdfInfo {
    int pages = 0;
    double widthPt = 0;
    double heightPt = 0;
};
PdfInfo pdfInfo(const std::filesystem::path& pdf);

// Every word of the first page with its box in millimetres (pdftotext -bbox).
struct PdfWord {
    std::string text;
    double xMinMm = 0, yMinMm = 0, xMaxMm = 0, yMaxMm = 0;
};
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf);

// The first page rendered to PNG beside the PDF (pdftoppm), for looking at.
std::filesystem::path pdfFirstPagePng(const std::filesystem::path& pdf, int dpi = 100);

}  // namespace printtest

namespace printtest {
// Copies a picture or PDF a test made into $TARVELIS_LOOK_DIR, when set, so
// that it can be looked at after the run.
void keepForLooking(const std::filesystem::path& file);
}  // namespace printtest
