#include "toolkit/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>

#include "toolkit/entries.h"
#include "toolkit/qtext.h"

namespace toolkit {

using detail::toQt;

namespace {

// A new chart of `data`, owned by the caller.
QChart* makeChart(const ChartData& data)
{
    auto* chart = new QChart;
    chart->setTitle(toQt(data.title));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    chart->setTitleFont(titleFont);
    chart->setAnimationOptions(QChart::NoAnimation);
    if (data.style == ChartData::Style::Pie) {
        auto* pie = new QPieSeries;
        const std::vector<double> values = data.series.empty() ? std::vector<double>() : data.series.front().values;
        double total = 0;
        for (const double v : values) total += v;
        for (std::size_t i = 0; i < data.categories.size() && i < values.size(); ++i) {
            if (values[i] <= 0) continue;  // an empty slice would only crowd the labels
            // Each slice with its count and its share of the whole.
            const QString label = toQt(data.categories[i]) +
                                  QString::asprintf(": %.0f (%.1f%%)", values[i], values[i] * 100 / total);
            QPieSlice* slice = pie->append(label, values[i]);
            slice->setLabelVisible(true);
        }
        pie->setPieSize(0.6);
        chart->addSeries(pie);
        chart->legend()->setVisible(false);
        return chart;
    }
    auto* bars = new QBarSeries;
    double top = 0;
    for (const ChartData::Series& s : data.series) {
        auto* set = new QBarSet(toQt(s.name));
        for (const double v : s.values) {
            *set << v;
            top = std::max(top, v);
        }
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(bars);
    auto* axisX = new QBarCategoryAxis;
    for (const std::string& c : data.categories) axisX->append(toQt(c));
    chart->addAxis(axisX, Qt::AlignBottom);
    bars->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    axisY->setRange(0, top > 0 ? top * 1.15 : 1);
    axisY->setLabelFormat("%.0f");
    chart->addAxis(axisY, Qt::AlignLeft);
    bars->attachAxis(axisY);
    chart->legend()->setVisible(data.series.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// A view of the chart, not shown, for drawing it elsewhere.
std::unique_ptr<QChartView> offscreenView(const ChartData& data, int width, int height)
{
    auto view = std::make_unique<QChartView>(makeChart(data));
    view->setRenderHint(QPainter::Antialiasing);
    view->resize(width, height);
    view->chart()->resize(width, height);
    return view;
}

}  // namespace

void SetChart(const Control& chart, const ChartData& data)
{
    auto* view = qobject_cast<QChartView*>(chart.entry()->widget.data());
    if (!view) return;
    QChart* old = view->chart();
    view->setChart(makeChart(data));
    delete old;
}

bool SaveChartPicture(const ChartData& data, const std::filesystem::path& file, int width, int height)
{
    const auto view = offscreenView(data, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter, QRectF(0, 0, width, height), QRect(0, 0, width, height));
    painter.end();
    return image.save(QString::fromStdU16String(file.u16string()));
}

bool SaveChartPdf(const ChartData& data, const std::filesystem::path& file, const std::string& heading,
                  const std::string& dateLine)
{
    QPdfWriter writer(QString::fromStdU16String(file.u16string()));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(150);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QRect page = painter.viewport();
    QFont font("Arial", 14);
    font.setBold(true);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    painter.drawText(QRect(0, 0, page.width(), line), Qt::AlignLeft, toQt(heading));
    font.setBold(false);
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QRect(0, line, page.width(), line), Qt::AlignLeft, toQt(dateLine));
    const QRect box(0, line * 3, page.width(), page.height() - line * 3);
    const auto view = offscreenView(data, 1200, 1200 * box.height() / std::max(1, box.width()));
    view->render(&painter, box, view->rect());
    return painter.end();
}

}  // namespace toolkit
