// A chart laid out at a size: every text with its rectangle, every bar,
// slice and line, ready to paint (chart_paint.h). The units are the pixels of
// a 96-dpi screen: the chart control draws them as they are, a picture or a
// PDF page scales them. The tests read the texts' rectangles from here.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "toolkit/chart.h"

namespace toolkit {

struct ChartScene {
    enum class Role {
        Title,       // the chart's title
        Caption,     // a value axis' caption: its series' name
        Tick,        // a value axis' label
        Category,    // a bar's label
        Value,       // the value written at a bar's end
        SliceLabel,  // a slice's label, beside the pie or in its legend
        Note,        // "nothing to show"
    };
    struct Text {
        Role role = Role::Note;
        QString text;
        QRectF rect;  // the text stands whole inside it (wrapped where it has more than one line)
        QFont font;
        int flags = 0;  // Qt::Alignment and Qt::TextWordWrap
    };
    struct Bar {
        QRectF rect;
        QColor fill;
        int category = 0;  // in the categories drawn (chart_fold.h)
        int series = 0;
        double value = 0;
        bool rest = false;    // the bar that sums the categories not drawn
        bool broken = false;  // longer than its axis: drawn to the axis' end with a break mark
    };
    struct Slice {
        QRectF circle;
        double start = 0;  // degrees clockwise from 12 o'clock
        double span = 0;
        QColor fill;
        int category = 0;
        double value = 0;
    };
    struct Line {
        QLineF line;
        QColor colour;
        double width = 1;
    };
    struct Box {  // a row's stripe, a legend's colour
        QRectF rect;
        QColor fill;
    };

    // As large as asked, or taller when the chart needs more height to show
    // every label whole (a chart control then scrolls).
    QSizeF size;
    std::vector<Box> boxes;   // painted first
    std::vector<Line> grid;   // then the grid
    std::vector<Slice> slices;
    std::vector<Bar> bars;
    std::vector<Line> lines;  // axes, leader lines, break marks
    std::vector<Text> texts;  // painted last
    bool legend = false;      // a pie's labels stand in a legend

    std::vector<const Text*> textsOf(Role role) const;
};

// Lays `data` out on `width` x `height`.
ChartScene layOutChart(const ChartData& data, QSizeF size);

// What a chart control (Container::chart) shows now, as laid out at its size;
// null for a control of another kind.
const ChartScene* shownChart(const Control& chart);

}  // namespace toolkit
