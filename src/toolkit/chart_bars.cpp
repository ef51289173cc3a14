// The layout of bar charts: every series in a panel with its own value axis,
// horizontal bars with their labels beside them, vertical bars with their
// labels below; the largest categories and one bar for the rest (chart_fold.h).
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "toolkit/chart_fold.h"
#include "toolkit/chart_numbers.h"
#include "toolkit/chart_parts.h"
#include "toolkit/chart_ticks.h"
#include "toolkit/qtext.h"

namespace toolkit::chartparts {

namespace {

using Role = ChartScene::Role;
using detail::toQt;

// A panel's value axis: its ticks, the value at its end and where the rest's bar breaks.
struct Axis {
    // Chosen by roundTicks from 0 up to the top value, with the count picked in axisOf.
    AxisTicks ticks;
    // The divisor of every pixel scale (plot length / end), so a value equal to it reaches the
    // plot's far edge.
    double end = 1;            // the last tick
    // Set only when there is a rest bar, some other bar is above 0, and the rest is more than
    // kBreakRatio times the largest other bar.
    bool restBroken = false;   // the rest's bar is longer than the axis
};

// The rest's bar breaks when it is more than this many times the largest other bar.
constexpr double kBreakRatio = 1.5;

// Bar values drop trailing zero decimals: 18.50 with 2 decimals reads "18,5".
QString valueText(double value, int decimals) { return toQt(groupedNumberTrimmed(value, decimals)); }

// The axis of one series over `length` units, whose tick labels need `room(ticks)` units each.
Axis axisOf(const ChartData::Series& series, const std::optional<std::size_t>& rest, double length,
            double spacing, const std::function<double(const AxisTicks&)>& room)
{
    // The axis spans 0 to the largest non-negative value, or to the largest non-rest value when
    // the rest's bar breaks. The tick count is the largest that leaves each tick label room in its
    // interval.
    Axis axis;
    double top = 0, others = 0;
    for (std::size_t i = 0; i < series.values.size(); ++i) {
        // Negative values count as 0, matching the bars, which are never drawn below the axis.
        const double v = std::max(0.0, series.values[i]);
        top = std::max(top, v);
        if (!rest || i != *rest) others = std::max(others, v);
    }
    // Example: values {40, 30, 100} with the rest at index 2 give top 100 and others 40. Since 100
    // > 60, the axis is scaled to 40 and the rest's bar is drawn to the end with a break mark.
    if (rest && others > 0 && series.values[*rest] > kBreakRatio * others) {
        axis.restBroken = true;
        top = others;
    }
    const bool whole = series.decimals == 0;
    // Starts at one interval per `spacing` units, e.g. 450 / 45 = 10, and lowers the count until
    // `room` fits an interval. At n = 1 the loop ends anyway, keeping those ticks.
    for (int n = std::max(1, static_cast<int>(length / spacing)); n >= 1; --n) {
        axis.ticks = roundTicks(0, top, n, whole);
        const double interval = length / static_cast<double>(axis.ticks.values.size() - 1);
        if (room(axis.ticks) <= interval) break;
    }
    axis.end = axis.ticks.values.back();
    return axis;
}

// Tick labels keep the ticks' own decimals untrimmed, so every label on an axis shows the same
// number of decimals.
QString tickText(const AxisTicks& ticks, double value) { return toQt(groupedNumber(value, ticks.decimals)); }

// The widest tick label. Horizontal bars use it for the room a tick needs between grid lines;
// vertical bars use it as the width of the tick column.
double widestTick(const AxisTicks& ticks, const QFont& font)
{
    double widest = 0;
    for (const double v : ticks.values) widest = std::max(widest, lineWidth(font, tickText(ticks, v)));
    return widest;
}

// Two white strokes across a bar: it goes on beyond what is drawn.
void breakMark(ChartScene& scene, QPointF centre, bool acrossHorizontalBar, double thickness)
{
    // Strokes overhang the bar by 2 px on each side. The two strokes sit 6 px apart and each
    // slants 6 px.
    const double half = thickness / 2 + 2;
    for (const double shift : {-3.0, 3.0}) {
        const QLineF line = acrossHorizontalBar
                                ? QLineF(centre.x() + shift - 3, centre.y() + half, centre.x() + shift + 3, centre.y() - half)
                                : QLineF(centre.x() - half, centre.y() + shift + 3, centre.x() + half, centre.y() + shift - 3);
        // Drawn as lines, which are painted after the bars, so the white strokes cut across the
        // bar.
        scene.lines.push_back({line, Qt::white, 2.5});
    }
}

// The rest's bar is the same grey in every series; the others take their series' palette colour.
QColor barColour(std::size_t series, bool rest) { return rest ? restColour() : seriesColour(series); }

// Lays out one row per category with a right-aligned label column, then k panels side by side,
// each with its own tick labels above the rows, grid, axis line and bars. The scene grows taller
// when the rows need it.
void horizontalBars(ChartScene& scene, const ShownBars& shown, double top)
{
    const ChartData& d = shown.data;
    // The rest's label is set in italics to set it apart from real categories.
    const QFont font = textFont(), restFont = [&] {
        QFont f = textFont();
        f.setItalic(true);
        return f;
    }();
    const QFont caption = captionFont();
    const double lh = lineHeight(font);
    const double width = scene.size.width();
    const std::size_t n = d.categories.size(), k = d.series.size();
    const double gap = 18;

    // The labels' column: at most a little less than half the width, the rest for the panels.
    const double panelsMin = static_cast<double>(k) * 110 + gap * static_cast<double>(k - 1);
    // The label column never exceeds 45% of the inner width and leaves the panels their minimum
    // plus 10 px, but is never narrower than 60.
    const double labelCap = std::max(60.0, std::min((width - 2 * kMargin) * 0.45, width - 2 * kMargin - 10 - panelsMin));
    std::vector<QString> labels(n);
    double labelWidth = 0;
    for (std::size_t i = 0; i < n; ++i) {
        labels[i] = toQt(d.categories[i]);
        labelWidth = std::max(labelWidth, lineWidth(font, labels[i]));
    }
    // As wide as the longest one-line label, capped. Longer labels wrap inside it.
    labelWidth = std::min(labelWidth, labelCap);
    std::vector<double> labelHeights(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QSizeF size = wrappedSize(shown.rest == i ? restFont : font, labels[i], labelWidth - kTextSlack);
        // Only an unbreakable word can widen the column past the cap, so no label is ever cut.
        labelWidth = std::max(labelWidth, size.width());  // a word longer than the column
        labelHeights[i] = size.height();
    }

    const double panelsLeft = kMargin + labelWidth + 10;
    // The panels share the remaining width equally, at least 60 each, so they may overrun the
    // right margin when the width is small.
    const double panelWidth =
        std::max(60.0, (width - kMargin - panelsLeft - gap * static_cast<double>(k - 1)) / static_cast<double>(k));
    double captionHeight = 0;
    for (const ChartData::Series& s : d.series)
        if (!s.name.empty()) captionHeight = std::max(captionHeight, wrappedSize(caption, toQt(s.name), panelWidth).height());

    // The value axes' labels above the rows, where they are seen when the chart
    // scrolls; the rows: each as high as its label, at least a line and a little.
    const double ticksTop = top + captionHeight + (captionHeight > 0 ? 4 : 0);
    const double rowsTop = ticksTop + lh + 4;
    std::vector<double> rows(n);
    // Each row is at least one line plus 5, or its wrapped label plus 4.
    for (std::size_t i = 0; i < n; ++i) rows[i] = std::max(lh + 5, labelHeights[i] + 4);
    double rowsHeight = std::accumulate(rows.begin(), rows.end(), 0.0);
    const double needed = rowsTop + rowsHeight + kMargin;
    if (needed < scene.size.height()) {
        // Room to spare: higher rows, up to more than two lines each.
        const double extra = std::min((scene.size.height() - needed) / static_cast<double>(n), lh * 1.4);
        for (double& r : rows) r += extra;
        rowsHeight = std::accumulate(rows.begin(), rows.end(), 0.0);
    } else {
        // Otherwise the scene grows to fit every row whole.
        scene.size.setHeight(needed);
    }
    const double rowsBottom = rowsTop + rowsHeight;

    // Row stripes and the labels.
    std::vector<double> centres(n);
    double y = rowsTop;
    for (std::size_t i = 0; i < n; ++i) {
        // Every second row gets a stripe across the whole inner width, under the grid and bars.
        if (i % 2 == 1) scene.boxes.push_back({QRectF(kMargin, y, width - 2 * kMargin, rows[i]), stripeColour()});
        centres[i] = y + rows[i] / 2;
        // Labels are centred vertically on their row's centre, in the italic font for the rest.
        scene.texts.push_back({Role::Category, labels[i],
                               QRectF(kMargin, centres[i] - labelHeights[i] / 2, labelWidth, labelHeights[i]),
                               shown.rest == i ? restFont : font, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap});
        y += rows[i];
    }

    for (std::size_t j = 0; j < k; ++j) {
        const ChartData::Series& s = d.series[j];
        const double left = panelsLeft + static_cast<double>(j) * (panelWidth + gap);
        double valueWidth = 0;
        for (const double v : s.values) valueWidth = std::max(valueWidth, lineWidth(font, valueText(v, s.decimals)));
        // The plot leaves room after the longest bar for the widest value text plus 4 px, with at
        // least 30 px of plot.
        const double plotWidth = std::max(30.0, panelWidth - valueWidth - 4);
        // At most one tick every 45 px, each tick label needing its width plus 8 px between grid
        // lines.
        const Axis axis = axisOf(s, shown.rest, plotWidth, 45, [&](const AxisTicks& t) { return widestTick(t, font) + 8; });
        const double scale = plotWidth / axis.end;

        if (!s.name.empty())
            scene.texts.push_back({Role::Caption, toQt(s.name), QRectF(left, top, panelWidth, captionHeight), caption,
                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});
        for (const double t : axis.ticks.values) {
            const double x = left + t * scale;
            // No grid line at 0, where the axis line is drawn. Grid lines start 3 px above the
            // rows to meet the tick labels.
            if (t > 0) scene.grid.push_back({QLineF(x, rowsTop - 3, x, rowsBottom), gridColour(), 1});
            const QString text = tickText(axis.ticks, t);
            const double w = lineWidth(font, text);
            // Each tick label is centred on its grid line.
            scene.texts.push_back({Role::Tick, text, QRectF(x - w / 2, ticksTop, w, lh), font, Qt::AlignCenter});
        }
        scene.lines.push_back({QLineF(left, rowsTop - 3, left, rowsBottom), axisColour(), 1});

        for (std::size_t i = 0; i < n; ++i) {
            const double v = std::max(0.0, s.values[i]);
            const bool rest = shown.rest == i;
            const bool broken = rest && axis.restBroken;
            // Bars take 62% of their row, never thinner than 6 or thicker than 22 px.
            const double thickness = std::clamp(rows[i] * 0.62, 6.0, 22.0);
            // A broken rest bar spans exactly the plot width; its break mark sits at 70% of it.
            const double length = broken ? plotWidth : v * scale;
            const QRectF bar(left, centres[i] - thickness / 2, length, thickness);
            // The bar keeps its true value, negative or beyond the axis, while its drawn length
            // uses the clamped one.
            scene.bars.push_back({bar, barColour(j, rest), static_cast<int>(i), static_cast<int>(j), s.values[i], rest, broken});
            if (broken) breakMark(scene, QPointF(left + plotWidth * 0.7, centres[i]), true, thickness);
            const QString text = valueText(s.values[i], s.decimals);
            // The value is written 3 px past the bar's end, inside the room kept after the plot.
            scene.texts.push_back({Role::Value, text, QRectF(bar.right() + 3, centres[i] - lh / 2, lineWidth(font, text), lh),
                                   font, Qt::AlignLeft | Qt::AlignVCenter});
        }
    }
}

// False, having drawn nothing, when a label has a word wider than its bar's slot.
bool verticalBars(ChartScene& scene, const ShownBars& shown, double top)
{
    const ChartData& d = shown.data;
    const QFont font = textFont(), caption = captionFont();
    const double lh = lineHeight(font);
    const double width = scene.size.width();
    const std::size_t n = d.categories.size(), k = d.series.size();
    const double gap = 14;

    std::vector<QString> labels(n);
    for (std::size_t i = 0; i < n; ++i) labels[i] = toQt(d.categories[i]);
    double captionHeight = 0;
    for (const ChartData::Series& s : d.series)
        if (!s.name.empty())
            captionHeight = std::max(captionHeight, wrappedSize(caption, toQt(s.name), width - 2 * kMargin).height());
    const double captionRoom = captionHeight > 0 ? captionHeight + 4 : 0;

    // The tick labels' width decides where the plots start, which decides the
    // bars' slots, the labels' wrapping and so the plots' height: twice round.
    double tickWidth = lineWidth(font, QStringLiteral("000"));
    // The first pass guesses the tick column as wide as "000". The second uses the widest tick
    // label of all axes from the first pass to set the final slots, label heights and plot height.
    double plotLeft = 0, slot = 0, labelsHeight = 0, plotHeight = 0;
    std::vector<Axis> axes(k);
    for (int pass = 0; pass < 2; ++pass) {
        plotLeft = kMargin + tickWidth + 6;
        // Each category gets an equal slot of the width right of the tick column.
        slot = (width - kMargin - plotLeft) / static_cast<double>(n);
        labelsHeight = 0;
        for (std::size_t i = 0; i < n; ++i)
            labelsHeight = std::max(labelsHeight, wrappedSize(font, labels[i], slot - 6 - kTextSlack).height());
        // The height left after the title, bottom margin, label block and each panel's caption and
        // tick line, shared by the k plots, each at least 50 px high.
        const double available = scene.size.height() - top - kMargin - labelsHeight - 6 -
                                 static_cast<double>(k) * (captionRoom + lh + 4) - gap * static_cast<double>(k - 1);
        plotHeight = std::max(50.0, available / static_cast<double>(k));
        tickWidth = 0;
        for (std::size_t j = 0; j < k; ++j) {
            // At most one tick every 28 px, each needing a line plus 2 px of room.
            axes[j] = axisOf(d.series[j], shown.rest, plotHeight, 28, [&](const AxisTicks&) { return lh + 2; });
            // One tick column width for all panels, so their plots line up.
            tickWidth = std::max(tickWidth, widestTick(axes[j].ticks, font));
        }
    }
    std::vector<QSizeF> labelSizes(n);
    for (std::size_t i = 0; i < n; ++i) {
        labelSizes[i] = wrappedSize(font, labels[i], slot - 6 - kTextSlack);
        // A label still wider than its slot has an unbreakable word. Returning before anything is
        // added to the scene lets the caller lay the chart out as horizontal bars instead.
        if (labelSizes[i].width() > slot - 2) return false;
    }

    const double panelHeight = captionRoom + lh + 4 + plotHeight;
    const double needed = top + static_cast<double>(k) * panelHeight + gap * static_cast<double>(k - 1) + 6 +
                          labelsHeight + kMargin;
    // The scene only grows, so the chart control scrolls rather than squeezing the plots below 50
    // px.
    scene.size.setHeight(std::max(scene.size.height(), needed));
    // Bars fill 60% of their slot, at most 80 px wide.
    const double barWidth = std::min(slot * 0.6, 80.0);

    double plotBottom = top;
    for (std::size_t j = 0; j < k; ++j) {
        const ChartData::Series& s = d.series[j];
        const Axis& axis = axes[j];
        const double panelTop = top + static_cast<double>(j) * (panelHeight + gap);
        const double plotTop = panelTop + captionRoom + lh + 4;
        plotBottom = plotTop + plotHeight;
        const double scale = plotHeight / axis.end;
        if (!s.name.empty())
            scene.texts.push_back({Role::Caption, toQt(s.name), QRectF(kMargin, panelTop, width - 2 * kMargin, captionHeight),
                                   caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});
        for (const double t : axis.ticks.values) {
            // Values rise from the plot's bottom edge.
            const double yTick = plotBottom - t * scale;
            if (t > 0) scene.grid.push_back({QLineF(plotLeft, yTick, width - kMargin, yTick), gridColour(), 1});
            scene.texts.push_back({Role::Tick, tickText(axis.ticks, t), QRectF(kMargin, yTick - lh / 2, tickWidth, lh), font,
                                   Qt::AlignRight | Qt::AlignVCenter});
        }
        scene.lines.push_back({QLineF(plotLeft, plotBottom, width - kMargin, plotBottom), axisColour(), 1});

        // The values above the bars, unless one of them is wider than a slot.
        double widestValue = 0;
        for (const double v : s.values) widestValue = std::max(widestValue, lineWidth(font, valueText(v, s.decimals)));
        // A series shows either all its values or none.
        const bool values = widestValue <= slot - 2;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = std::max(0.0, s.values[i]);
            const bool rest = shown.rest == i;
            const bool broken = rest && axis.restBroken;
            // A broken rest bar fills the whole plot height; its break mark sits 30% down from the
            // top.
            const double height = broken ? plotHeight : v * scale;
            const double centre = plotLeft + slot * (static_cast<double>(i) + 0.5);
            const QRectF bar(centre - barWidth / 2, plotBottom - height, barWidth, height);
            scene.bars.push_back({bar, barColour(j, rest), static_cast<int>(i), static_cast<int>(j), s.values[i], rest, broken});
            if (broken) breakMark(scene, QPointF(centre, plotTop + plotHeight * 0.3), false, barWidth);
            if (values) {
                const QString text = valueText(s.values[i], s.decimals);
                const double w = lineWidth(font, text);
                // The value sits one pixel above the bar's top.
                scene.texts.push_back({Role::Value, text, QRectF(centre - w / 2, bar.top() - lh - 1, w, lh), font, Qt::AlignCenter});
            }
        }
    }
    // `plotBottom` is now the last panel's bottom, so the labels stand once below all the panels.
    for (std::size_t i = 0; i < n; ++i) {
        const double centre = plotLeft + slot * (static_cast<double>(i) + 0.5);
        const double w = labelSizes[i].width();
        QFont labelFont = font;
        labelFont.setItalic(shown.rest == i);
        scene.texts.push_back({Role::Category, labels[i], QRectF(centre - w / 2, plotBottom + 4, w, labelSizes[i].height()),
                               labelFont, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap});
    }
    return true;
}

}  // namespace

// Folds the data first (shownBars), so every series is as long as the categories, and the rest
// index refers to the folded order.
void layOutBars(ChartScene& scene, const ChartData& data, double top)
{
    const ShownBars shown = shownBars(data);
    if (shown.data.categories.empty() || shown.data.series.empty()) {
        // With no categories or no series, only the note is drawn below the title.
        layOutNothing(scene, top);
        return;
    }
    // Vertical bars whose labels cannot stand below them are laid down.
    if (data.style == ChartData::Style::HorizontalBars || !verticalBars(scene, shown, top))
        horizontalBars(scene, shown, top);
}

}  // namespace toolkit::chartparts
