// Recorded preview pages (internal). A page file holds the paper size and the
// print operations drawn on the page, in order, as they were asked for; the
// preview plays them back on the screen, a printer or a PDF file through the
// same drawing code as direct printing, so every device shows the same page.
//
// (Qt's QPicture was the first choice; it garbles texts whose font is sized
// for a device of another resolution than its own, which every print font is.)
#pragma once

#include <QDataStream>
#include <QFile>
#include <QSizeF>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/print_surface.h"
#include "toolkit/print_drawing.h"

class QPainter;

namespace toolkit::detail {

// Writes one page file as the page is drawn; nothing of the page stays in memory.
class PageRecorder {
public:
    // False from ok() when the file cannot be created.
    PageRecorder(const std::filesystem::path& file, QSizeF paperMm);
    bool ok() const { return ok_; }

    void text(double yMm, double xMm, const QString& text, const runtime::TextLook& look);
    void image(const std::string& file, double yMm, double xMm, double heightMm, double widthMm, bool stretch);
    void outline(Outline kind, double y1Mm, double x1Mm, double y2Mm, double x2Mm, double penWidthMm,
                 runtime::Rgb color);
    // Completes the file; false when it could not be written whole.
    bool finish();

private:
    QFile file_;
    QDataStream stream_;
    bool ok_ = false;
};

// The paper of a page file; none when the file is missing or is no page.
std::optional<QSizeF> previewPagePaper(const std::filesystem::path& file);

// Draws the page on a painter whose coordinates are print units; false when
// the file is missing or damaged (what could be read is drawn).
bool playPreviewPage(QPainter& painter, const std::filesystem::path& file);

}  // namespace toolkit::detail
