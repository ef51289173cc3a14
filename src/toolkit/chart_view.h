// The chart control's widget (internal): paints its chart at the control's
// size, and scrolls down when the chart needs more height to show every
// label whole (a bar chart of many rows).
#pragma once

#include <QAbstractScrollArea>

#include "toolkit/chart.h"
#include "toolkit/chart_layout.h"

namespace toolkit::detail {

class ChartView : public QAbstractScrollArea {
public:
    explicit ChartView(QWidget* parent = nullptr);

    void setChart(const ChartData& data);
    const ChartData& chart() const { return data_; }
    // The chart as laid out for the present size.
    const ChartScene& scene() const { return scene_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void layOut();

    ChartData data_;
    ChartScene scene_;
};

}  // namespace toolkit::detail
