/*
 * Draws print operations (texts, pictures, lines and frames) on a painter whose coordinates are
 * print units, turning millimetres into units through kPrintUnitsPerMm. Fonts are built once for
 * each look and cached, and the last picture loaded is kept for reuse, both in function statics.
 * The same functions serve a painter on a printer and the playback of a recorded page, so a page
 * comes out the same on either.
 */
#include "toolkit/print_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <map>
#include <tuple>

#include "toolkit/picture_file.h"
#include "toolkit/printer_device.h"
#include "toolkit/qtext.h"

namespace toolkit::detail {
namespace {

// For example, mm × kPrintUnitsPerMm turns a position in millimetres into painter coordinates.
double units(double mm) { return mm * kPrintUnitsPerMm; }

struct ResolvedFont {
    QFont font;
    // drawText places a text by its baseline, so the ascent is added to put the text's top at y.
    double ascent = 0;  // print units from the top of the text to its baseline
};

// Fonts are sized in print units (a tenth of a point each), so a text has the
// same size on every device and in every recorded page. Each look is resolved once.
const ResolvedFont& resolvedFont(const runtime::TextLook& look)
{
    using Key = std::tuple<std::string, int, bool, bool, bool, bool>;
    // The cache is never cleared. Its key uses the name folded by foldName, so looks that fold to
    // the same name share one font.
    static std::map<Key, ResolvedFont> cache;
    // Tenths of a point, rounded and at least 1: 10.5 pt gives 105, and 0.04 pt gives 1.
    const int size = std::max(1, static_cast<int>(std::lround(look.pointSize * 10)));
    const Key key{foldName(look.fontName), size, look.bold, look.italic, look.underline, look.strikeout};
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    QFont font(toQt(look.fontName));
    font.setPixelSize(size);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    font.setStrikeOut(look.strikeout);
    font.setKerning(false);
    ResolvedFont resolved{font, QFontMetricsF(font).ascent()};
    return cache.emplace(key, std::move(resolved)).first->second;
}

QColor colour(runtime::Rgb rgb)
{
    // Each channel is clamped to 0..255, so 300 becomes 255 and -5 becomes 0.
    const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(clamp(rgb.red), clamp(rgb.green), clamp(rgb.blue));
}

}  // namespace

void drawPrintText(QPainter& painter, double yMm, double xMm, const QString& text, const runtime::TextLook& look)
{
    if (text.isEmpty()) return;
    const ResolvedFont& resolved = resolvedFont(look);
    painter.setFont(resolved.font);
    painter.setPen(colour(look.color));
    painter.drawText(QPointF(units(xMm), units(yMm) + resolved.ascent), text);
}

void drawPrintImage(QPainter& painter, const std::string& file, double yMm, double xMm, double heightMm,
                    double widthMm, bool stretch)
{
    // A report draws the same picture on every page: the last one is kept.
    static QString lastFile;
    static QImage lastImage;
    const QString path = pictureFile(file);
    if (path != lastFile) {
        lastImage = QImage(path);
        lastFile = path;
    }
    if (lastImage.isNull() || heightMm <= 0 || widthMm <= 0) return;
    const QRectF box(units(xMm), units(yMm), units(widthMm), units(heightMm));
    QRectF target = box;
    // Without stretch, the image is scaled into the box keeping its proportions at the box's
    // top-left: a 400 x 200 image in a 50 x 50 mm box fills 50 x 25 mm.
    if (!stretch) {
        QSizeF size = lastImage.size();
        size.scale(box.size(), Qt::KeepAspectRatio);
        target.setSize(size);
    }
    // save and restore keep the clip and render hint from reaching later drawing. The clip is
    // intersected with any clip already set, such as the preview's paper clip.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, lastImage);
    painter.restore();
}

void drawPrintOutline(QPainter& painter, Outline kind, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                      double penWidthMm, runtime::Rgb color)
{
    QPen pen(colour(color));
    // A negative width becomes 0, which Qt draws as a cosmetic one-pixel pen.
    pen.setWidthF(std::max(0.0, units(penWidthMm)));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF from(units(x1Mm), units(y1Mm));
    const QPointF to(units(x2Mm), units(y2Mm));
    switch (kind) {
    case Outline::Line:
        painter.drawLine(from, to);
        break;
    case Outline::Rectangle:
        // normalized lets the two corners be given in any order.
        painter.drawRect(QRectF(from, to).normalized());
        break;
    case Outline::RoundRectangle: {
        const QRectF frame = QRectF(from, to).normalized();
        // Corners of 2.5 mm, smaller on a frame too small for them.
        const double radius = std::min({units(2.5), frame.width() / 4, frame.height() / 4});
        painter.drawRoundedRect(frame, radius, radius);
        break;
    }
    }
}

}  // namespace toolkit::detail
