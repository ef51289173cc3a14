/*
 * Lays a chart out by clamping the size to at least 120 x 80, placing the title and then handing
 * the area below it to the pie or bar layout. Also holds the measuring helpers the layouts share:
 * fixed Arial fonts sized in pixels, text widths and wrapped sizes rounded up with kTextSlack
 * added, and the palette. The empty-data note is here too.
 */
#include "toolkit/chart_layout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "toolkit/chart_parts.h"
#include "toolkit/qtext.h"

namespace toolkit {

// Pointers into `texts`, valid only while that vector is unchanged.
std::vector<const ChartScene::Text*> ChartScene::textsOf(Role role) const
{
    std::vector<const Text*> found;
    for (const Text& t : texts)
        if (t.role == role) found.push_back(&t);
    return found;
}

ChartScene layOutChart(const ChartData& data, QSizeF size)
{
    ChartScene scene;
    scene.size = QSizeF(std::max(size.width(), 120.0), std::max(size.height(), 80.0));
    // The title returns the y at which the chart body starts.
    const double top = chartparts::layOutTitle(scene, detail::toQt(data.title));
    if (data.style == ChartData::Style::Pie) chartparts::layOutPie(scene, data, top);
    else chartparts::layOutBars(scene, data, top);
    return scene;
}

namespace chartparts {

namespace {

QFont arialPixels(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

// 8 and 10 points at 96 dpi.
QFont textFont() { return arialPixels(11, false); }
QFont captionFont() { return arialPixels(11, true); }
QFont titleFont() { return arialPixels(13, true); }

// Rounded up so stacked lines and rows fall on whole pixels.
double lineHeight(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

QSizeF wrappedSize(const QFont& font, const QString& text, double maxWidth)
{
    const QFontMetricsF metrics(font);
    // A pixel more than asked: a text exactly as wide as the room must not wrap by a rounding.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, std::max(1.0, maxWidth) + 1, 1e6),
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return {std::ceil(bounds.width()) + kTextSlack, std::ceil(bounds.height())};
}

double lineWidth(const QFont& font, const QString& text)
{
    // Rounded up plus the slack, so a rectangle of this width never wraps or clips its one-line
    // text.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + kTextSlack;
}

namespace {

// Tableau's ten colours: told apart on the screen and on paper.
const QColor kPalette[] = {QColor(0x4E, 0x79, 0xA7), QColor(0xF2, 0x8E, 0x2B), QColor(0xE1, 0x57, 0x59),
                           QColor(0x76, 0xB7, 0xB2), QColor(0x59, 0xA1, 0x4F), QColor(0xED, 0xC9, 0x48),
                           QColor(0xB0, 0x7A, 0xA1), QColor(0xFF, 0x9D, 0xA7), QColor(0x9C, 0x75, 0x5F),
                           QColor(0xBA, 0xB0, 0xAC)};
constexpr std::size_t kColours = std::size(kPalette);

}  // namespace

QColor seriesColour(std::size_t series) { return kPalette[series % kColours]; }

QColor sliceColour(std::size_t slice, std::size_t slices)
{
    // The last slice touches the first: never the same hue.
    const std::size_t index = slices > 1 && slice == slices - 1 && slice % kColours == 0 ? slice + 2 : slice;
    // Past ten slices the colours come again darker, then paler, so that a legend tells them apart.
    const QColor colour = kPalette[index % kColours];
    const auto mixed = [&](int toward, double share) {
        // Moves each channel `share` of the way toward `toward`: 200 toward 0 by 0.35 gives 130.
        const auto part = [&](int c) { return static_cast<int>(std::lround(c + (toward - c) * share)); };
        return QColor(part(colour.red()), part(colour.green()), part(colour.blue()));
    };
    // Indexes 10 to 19 take the darker set, 20 to 29 the paler set, and from 30 the cycle starts
    // over.
    switch ((index / kColours) % 3) {
    case 1: return mixed(0, 0.35);
    case 2: return mixed(255, 0.4);
    default: return colour;
    }
}

QColor restColour() { return QColor(0x9A, 0xA1, 0xA9); }
QColor gridColour() { return QColor(0xD5, 0xD9, 0xDE); }
QColor axisColour() { return QColor(0x6B, 0x72, 0x7A); }
QColor stripeColour() { return QColor(0xF2, 0xF4, 0xF6); }

double layOutTitle(ChartScene& scene, const QString& title)
{
    // Without a title the body starts at the margin.
    if (title.isEmpty()) return kMargin;
    const QFont font = titleFont();
    const double width = scene.size.width() - 2 * kMargin;
    const QSizeF size = wrappedSize(font, title, width);
    const double w = std::min(width, size.width());
    // The title's box is its wrapped width, centred in the inner width.
    scene.texts.push_back({ChartScene::Role::Title, title,
                           QRectF(kMargin + (width - w) / 2, kMargin, w, size.height()), font,
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap});
    return kMargin + size.height() + 8;
}

void layOutNothing(ChartScene& scene, double top)
{
    const QString text = QStringLiteral("Nu sunt date de aratat");
    const QFont font = textFont();
    const double w = lineWidth(font, text), h = lineHeight(font);
    // The note is centred in the area under the title, never above `top`.
    const double areaHeight = scene.size.height() - top;
    scene.texts.push_back({ChartScene::Role::Note, text,
                           QRectF((scene.size.width() - w) / 2, top + std::max(0.0, (areaHeight - h) / 2), w, h), font,
                           Qt::AlignCenter});
}

}  // namespace chartparts

}  // namespace toolkit
