/*
 * Paints a laid-out scene in layers: white background, boxes, grid, slices, bars, lines, then
 * texts, each covering the ones before. The painter's state is restored afterwards.
 */
#include "toolkit/chart_paint.h"

#include <QPen>
#include <algorithm>
#include <cmath>

namespace toolkit {

void paintChart(QPainter& painter, const ChartScene& scene)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), scene.size), Qt::white);
    painter.setPen(Qt::NoPen);
    for (const ChartScene::Box& box : scene.boxes) painter.fillRect(box.rect, box.fill);
    for (const ChartScene::Line& line : scene.grid) {
        painter.setPen(QPen(line.colour, line.width));
        painter.drawLine(line.line);
    }
    for (const ChartScene::Slice& slice : scene.slices) {
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(slice.fill);
        // A full circle is drawn as an ellipse, so no white radius edge crosses it.
        if (slice.span >= 359.99) {
            painter.drawEllipse(slice.circle);
        } else {
            // Qt's angles go anticlockwise from 3 o'clock, in sixteenths of a degree.
            const double qtStart = 90 - slice.start - slice.span;
            painter.drawPie(slice.circle, static_cast<int>(std::lround(qtStart * 16)),
                            std::max(1, static_cast<int>(std::lround(slice.span * 16))));
        }
    }
    painter.setPen(Qt::NoPen);
    for (const ChartScene::Bar& bar : scene.bars) painter.fillRect(bar.rect, bar.fill);
    painter.setBrush(Qt::NoBrush);
    for (const ChartScene::Line& line : scene.lines) {
        // Flat caps end axes and break marks exactly at their points.
        painter.setPen(QPen(line.colour, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.line);
    }
    painter.setPen(Qt::black);
    for (const ChartScene::Text& text : scene.texts) {
        painter.setFont(text.font);
        // The layout already sized each rectangle to hold its text whole, so no clipping is
        // applied.
        painter.drawText(text.rect, text.flags | Qt::TextDontClip, text.text);
    }
    painter.restore();
}

}  // namespace toolkit
