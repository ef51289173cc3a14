/*
 * Keeps a chart's data and its laid-out scene, and lays the scene out again whenever the data or
 * the viewport's size changes. Painting shifts the scene up by the scroll bar's value, so only
 * vertical scrolling is needed.
 */
#include "toolkit/chart_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "toolkit/chart_paint.h"

namespace toolkit::detail {

ChartView::ChartView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    layOut();
}

void ChartView::setChart(const ChartData& data)
{
    data_ = data;
    verticalScrollBar()->setValue(0);
    layOut();
}

void ChartView::layOut()
{
    const QSize room = viewport()->size();
    scene_ = layOutChart(data_, QSizeF(room.width(), room.height()));
    // The scroll range is the part of the scene that lies below the viewport. For example, a scene
    // 612.3 high in a viewport 400 high rounds up to 613, which gives a range of 0 to 213. It is 0
    // when the scene fits.
    const int beyond = std::max(0, static_cast<int>(std::ceil(scene_.size.height())) - room.height());
    verticalScrollBar()->setRange(0, beyond);
    verticalScrollBar()->setPageStep(std::max(1, room.height()));
    viewport()->update();
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.translate(0, -verticalScrollBar()->value());
    paintChart(painter, scene_);
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut();
}

// The scene is always painted whole from the scroll bar's value, so a scroll only has to repaint.
void ChartView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace toolkit::detail
