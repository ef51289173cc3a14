/*
 * Reads PDFs back through poppler's command-line tools, started via hosttools, which find the
 * program and translate file names under Wine. Each reader parses the tool's standard output:
 * plain text as is, pdfinfo's page count and size by regular expressions, and the first page's
 * word boxes from the bbox HTML, converted to millimetres. A tool that cannot run gives empty
 * output, so the results fall back to empty text, zero pages or no words.
 */
#include "pdf_reader.h"

#include "host_tools.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdlib>

namespace printtest {
namespace {

QString qtPath(const std::filesystem::path& file) { return hosttools::path(file); }

QByteArray run(const QString& program, const QStringList& arguments) { return hosttools::run(program, arguments); }

// A point is 1/72 inch and an inch is 25.4 mm, so 72 pt become 25.4 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace

std::string pdfText(const std::filesystem::path& pdf)
{
    return run("pdftotext", {"-layout", "-enc", "UTF-8", qtPath(pdf), "-"}).toStdString();
}

PdfInfo pdfInfo(const std::filesystem::path& pdf)
{
    const QString text = QString::fromUtf8(run("pdfinfo", {qtPath(pdf)}));
    PdfInfo info;
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    // Only a size given in pts matches: "Page size: 595.276 x 841.89 pts" gives 595.276 and
    // 841.89; otherwise both stay 0.
    const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(text);
    if (size.hasMatch()) {
        info.widthPt = size.captured(1).toDouble();
        info.heightPt = size.captured(2).toDouble();
    }
    return info;
}

std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf)
{
    const QString html = QString::fromUtf8(run("pdftotext", {"-bbox", "-f", "1", "-l", "1", qtPath(pdf), "-"}));
    // The word's text is taken verbatim up to the next '<', so HTML entities in it stay undecoded.
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5).toStdString(), m.captured(1).toDouble() * kMmPerPoint,
                         m.captured(2).toDouble() * kMmPerPoint, m.captured(3).toDouble() * kMmPerPoint,
                         m.captured(4).toDouble() * kMmPerPoint});
    }
    return words;
}

std::filesystem::path pdfFirstPagePng(const std::filesystem::path& pdf, int dpi)
{
    std::filesystem::path stem = pdf;
    // With -singlefile, pdftoppm writes the root name plus ".png" without a page number, so the
    // extensionless stem serves both as the root passed and as the name returned.
    stem.replace_extension();
    run("pdftoppm", {"-png", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", qtPath(pdf),
                     qtPath(stem)});
    // The path is returned whether or not pdftoppm produced the file.
    return stem.string() + ".png";
}

}  // namespace printtest

namespace printtest {
void keepForLooking(const std::filesystem::path& file)
{
    const char* dir = std::getenv("TARVELIS_LOOK_DIR");
    // An unset or empty variable means nothing is kept; folder and copy errors go to an ignored
    // error code, so this never throws.
    if (!dir || !*dir) return;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}
}  // namespace printtest
