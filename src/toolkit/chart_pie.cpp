// The layout of a pie: the slices of the first series, each labelled beside
// the pie with a leader line from its middle, the labels of each side stacked
// without touching; the pie turned so that the labels stand nearest their
// slices. When they cannot all stand beside it, in a legend to its right.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "toolkit/chart_numbers.h"
#include "toolkit/chart_parts.h"
#include "toolkit/qtext.h"

namespace toolkit::chartparts {

namespace {

using Role = ChartScene::Role;
using detail::toQt;

constexpr double kLabelGap = 3;      // between two labels of a side
constexpr double kElbow = 10;        // the leader's first piece, out of the pie
constexpr double kLabelDistance = 26;  // from the pie's edge to its labels
constexpr double kOverflow = 1e6;    // the cost of a label that finds no room

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

struct Label {
    std::size_t slice = 0;  // in the slices drawn
    QString text;
    QSizeF size;
    double mid = 0;  // the slice's middle, degrees clockwise from 12 o'clock
    bool right = true;
    double wanted = 0;  // the centre's height it would have beside its slice
    double top = 0;
};

struct Geometry {
    QPointF centre;
    double radius = 0;
    double labelsTop = 0, labelsBottom = 0;
    double rightX = 0;  // the right side's labels start here
    double leftX = 0;   // the left side's labels end here
};

QPointF onCircle(const Geometry& g, double radius, double degrees)
{
    return {g.centre.x() + radius * std::sin(radians(degrees)), g.centre.y() - radius * std::cos(radians(degrees))};
}

QPointF anchorOf(const Geometry& g, const Label& l)
{
    const double y = l.top + l.size.height() / 2;
    return l.right ? QPointF(g.rightX - 3, y) : QPointF(g.leftX + 3, y);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Stacks one side's labels as near their wanted heights as the room allows;
// returns how far they stand from them, kOverflow and more when they do not fit.
double stack(std::vector<Label*>& side, const Geometry& g)
{
    std::stable_sort(side.begin(), side.end(), [](const Label* a, const Label* b) { return a->wanted < b->wanted; });
    double next = g.labelsTop;
    for (Label* l : side) {
        l->top = std::max(l->wanted - l->size.height() / 2, next);
        next = l->top + l->size.height() + kLabelGap;
    }
    double limit = g.labelsBottom;
    for (auto it = side.rbegin(); it != side.rend(); ++it) {
        Label* l = *it;
        l->top = std::min(l->top, limit - l->size.height());
        limit = l->top - kLabelGap;
    }
    double cost = 0;
    if (!side.empty() && side.front()->top < g.labelsTop) cost += kOverflow * (1 + g.labelsTop - side.front()->top);
    for (const Label* l : side) {
        cost += std::fabs(l->top + l->size.height() / 2 - l->wanted);
        // A leader line through the pie.
        if (distanceToSegment(g.centre, onCircle(g, g.radius + kElbow, l->mid), anchorOf(g, *l)) < g.radius + 2)
            cost += 1e4;
    }
    return cost;
}

// Places the labels with the pie's first slice starting at `start`; returns the cost.
double place(std::vector<Label>& labels, const std::vector<double>& spans, double start, const Geometry& g)
{
    double at = start;
    std::vector<Label*> right, left;
    for (Label& l : labels) {
        l.mid = std::fmod(at + spans[l.slice] / 2, 360.0);
        at += spans[l.slice];
        l.right = l.mid < 180;
        l.wanted = onCircle(g, g.radius + kElbow, l.mid).y();
        (l.right ? right : left).push_back(&l);
    }
    return stack(right, g) + stack(left, g);
}

void addSlices(ChartScene& scene, const std::vector<double>& values, const std::vector<std::size_t>& categories,
               const std::vector<double>& spans, double start, const Geometry& g)
{
    const QRectF circle(g.centre.x() - g.radius, g.centre.y() - g.radius, 2 * g.radius, 2 * g.radius);
    double at = start;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        scene.slices.push_back({circle, std::fmod(at, 360.0), spans[i], sliceColour(i, spans.size()),
                                static_cast<int>(categories[i]), values[i]});
        at += spans[i];
    }
}

// The labels in columns beside the pie, each after its slice's colour: as many
// columns as the height needs while each stays wide enough to read.
void legend(ChartScene& scene, std::vector<Label>& labels, const std::vector<double>& values,
            const std::vector<std::size_t>& categories, const std::vector<double>& spans, double top)
{
    const QFont font = textFont();
    const double width = scene.size.width(), height = scene.size.height() - top - kMargin;
    const double lh = lineHeight(font);
    constexpr double kSwatch = 10, kEntryGap = 4, kColumnGap = 14, kMinColumn = 150;
    Geometry g;
    g.radius = std::max(24.0, std::min(height / 2 - 6, (width - 2 * kMargin) * 0.2));
    g.centre = QPointF(kMargin + 10 + g.radius, top + std::max(g.radius + 6, height / 2));
    const double left = g.centre.x() + g.radius + 30;
    const double room = std::max(kMinColumn, width - kMargin - left);

    // The fewest columns that hold every entry in the height.
    std::size_t columns = 1;
    std::vector<std::size_t> columnOf(labels.size());
    double columnWidth = room, tallest = 0;
    for (;; ++columns) {
        columnWidth = (room - kColumnGap * static_cast<double>(columns - 1)) / static_cast<double>(columns);
        const bool last = columns > 1 && (room - kColumnGap * static_cast<double>(columns)) /
                                                 static_cast<double>(columns + 1) < kMinColumn;
        std::size_t column = 0;
        double y = 0;
        tallest = 0;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i].size = wrappedSize(font, labels[i].text, columnWidth - kSwatch - 6 - kTextSlack);
            const double entry = labels[i].size.height() + kEntryGap;
            if (y > 0 && y + entry > height && column + 1 < columns) {
                ++column;
                y = 0;
            }
            columnOf[i] = column;
            y += entry;
            tallest = std::max(tallest, y);
        }
        if (tallest <= height || last || columnWidth < kMinColumn) break;
    }

    const double firstTop = top + std::max(0.0, (height - tallest) / 2);
    double y = firstTop;
    std::size_t column = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        if (columnOf[i] != column) {
            column = columnOf[i];
            y = firstTop;
        }
        const double x = left + static_cast<double>(column) * (columnWidth + kColumnGap);
        scene.boxes.push_back({QRectF(x, y + (lh - kSwatch) / 2, kSwatch, kSwatch), sliceColour(l.slice, labels.size())});
        scene.texts.push_back({Role::SliceLabel, l.text, QRectF(x + kSwatch + 6, y, l.size.width(), l.size.height()), font,
                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});
        y += l.size.height() + kEntryGap;
    }
    scene.size.setHeight(std::max({scene.size.height(), firstTop + tallest + kMargin, g.centre.y() + g.radius + 6 + kMargin}));
    addSlices(scene, values, categories, spans, 0, g);
    scene.legend = true;
}

}  // namespace

void layOutPie(ChartScene& scene, const ChartData& data, double top)
{
    // The slices: the values above 0 of the first series.
    std::vector<double> values;
    std::vector<std::size_t> categories;
    double total = 0;
    const ChartData::Series* series = data.series.empty() ? nullptr : &data.series.front();
    for (std::size_t i = 0; series && i < data.categories.size() && i < series->values.size(); ++i) {
        if (!(series->values[i] > 0)) continue;  // an empty slice would only crowd the labels
        values.push_back(series->values[i]);
        categories.push_back(i);
        total += series->values[i];
    }
    if (values.empty()) {
        layOutNothing(scene, top);
        return;
    }
    std::vector<double> spans;
    std::vector<Label> labels;
    for (std::size_t i = 0; i < values.size(); ++i) {
        spans.push_back(values[i] * 360 / total);
        Label l;
        l.slice = i;
        l.text = toQt(data.categories[categories[i]] + ": " + groupedNumberTrimmed(values[i], series->decimals) + " (" +
                      percentText(values[i], total) + ")");
        labels.push_back(l);
    }

    const QFont font = textFont();
    const double width = scene.size.width() - 2 * kMargin;
    const double height = scene.size.height() - top - kMargin;
    double labelWidth = 0;
    for (const Label& l : labels) labelWidth = std::max(labelWidth, lineWidth(font, l.text));
    labelWidth = std::min(labelWidth, width * 0.3);
    for (Label& l : labels) {
        l.size = wrappedSize(font, l.text, labelWidth - kTextSlack);
        labelWidth = std::max(labelWidth, l.size.width());
    }

    Geometry g;
    g.radius = std::max(24.0, std::min(height / 2 - 4, (width - 2 * (labelWidth + kLabelDistance + 4)) / 2));
    g.centre = QPointF(kMargin + width / 2, top + height / 2);
    g.labelsTop = top;
    g.labelsBottom = top + height;
    g.rightX = g.centre.x() + g.radius + kLabelDistance;
    g.leftX = g.centre.x() - g.radius - kLabelDistance;

    // The turn of the pie whose labels stand nearest their slices.
    double best = std::numeric_limits<double>::max(), bestStart = 0;
    for (int step = 0; step < 24; ++step) {
        const double start = step * 15.0;
        const double cost = place(labels, spans, start, g);
        if (cost < best - 1e-6) {
            best = cost;
            bestStart = start;
        }
    }
    if (best >= kOverflow) {
        legend(scene, labels, values, categories, spans, top);
        return;
    }
    place(labels, spans, bestStart, g);
    addSlices(scene, values, categories, spans, bestStart, g);
    for (const Label& l : labels) {
        const QRectF rect(l.right ? g.rightX : g.leftX - l.size.width(), l.top, l.size.width(), l.size.height());
        const int side = l.right ? Qt::AlignLeft : Qt::AlignRight;
        scene.texts.push_back({Role::SliceLabel, l.text, rect, font, side | Qt::AlignVCenter | Qt::TextWordWrap});
        const QPointF edge = onCircle(g, g.radius, l.mid), elbow = onCircle(g, g.radius + kElbow, l.mid);
        scene.lines.push_back({QLineF(edge, elbow), axisColour(), 1});
        scene.lines.push_back({QLineF(elbow, anchorOf(g, l)), axisColour(), 1});
    }
}

}  // namespace toolkit::chartparts
