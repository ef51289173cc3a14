/*
 * Hands chart data to a chart control's view and renders the same data into an image file or onto
 * a landscape A4 PDF page. Both files go through paintInto, which lays the chart out at the box
 * size divided by a scale and paints the scene scaled back up. A large picture or page therefore
 * gets a layout no wider than kLaidOutWidth, with its texts enlarged along with it.
 */
#include "toolkit/chart.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "toolkit/chart_layout.h"
#include "toolkit/chart_paint.h"
#include "toolkit/chart_view.h"
#include "toolkit/entries.h"
#include "toolkit/qtext.h"

namespace toolkit {

using detail::toQt;

namespace {

// A picture or a page shows the chart laid out this wide at most, scaled up to
// its size, so that its texts keep their size beside the chart's.
constexpr double kLaidOutWidth = 900;

// Paints `data` laid out in `box` (in the painter's units) at `scale` units a
// pixel; a chart taller than the box is made smaller, centred across.
void paintInto(QPainter& painter, const ChartData& data, const QRectF& box, double scale)
{
    const ChartScene scene = layOutChart(data, QSizeF(box.width() / scale, box.height() / scale));
    // fit drops below scale only when the scene is taller than the box. An 1800x900 image lays out
    // at 900x450 with scale 2; a scene 500 high gives fit 900/500 = 1.8, so it paints 1620 wide,
    // centred with 90 pixels each side.
    const double fit = std::min(scale, box.height() / scene.size.height());
    painter.save();
    painter.translate(box.left() + (box.width() - scene.size.width() * fit) / 2, box.top());
    painter.scale(fit, fit);
    paintChart(painter, scene);
    painter.restore();
}

}  // namespace

void SetChart(const Control& chart, const ChartData& data)
{
    // A control whose widget is not a chart view is left as it is.
    if (auto* view = dynamic_cast<detail::ChartView*>(chart.entry()->widget.data())) view->setChart(data);
}

const ChartScene* shownChart(const Control& chart)
{
    const auto* view = dynamic_cast<const detail::ChartView*>(chart.entry()->widget.data());
    // Null when the control shows no chart view; otherwise it points at the view's own scene.
    return view ? &view->scene() : nullptr;
}

bool SaveChartPicture(const ChartData& data, const std::filesystem::path& file, int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A width of 1800 gives scale 2, so the chart is laid out 900 wide and drawn twice the size;
    // widths up to 900 are laid out at their own size.
    paintInto(painter, data, QRectF(0, 0, width, height), std::max(1.0, width / kLaidOutWidth));
    painter.end();
    // QImage picks the format from the file name's suffix; false when the save fails.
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
    writer.setTitle(toQt(data.title));
    writer.setCreator(QStringLiteral("Tarvelis"));
    QPainter painter;
    // False when the PDF file cannot be opened for painting.
    if (!painter.begin(&writer)) return false;
    const QRect page = painter.viewport();
    QFont font(QStringLiteral("Arial"), 14);
    font.setBold(true);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    // The heading is measured wrapped to the page width, so the date line and the chart start
    // below however many lines it takes.
    const QRect headingBox = painter.boundingRect(QRect(0, 0, page.width(), page.height()),
                                                  Qt::AlignLeft | Qt::TextWordWrap, toQt(heading));
    painter.drawText(QRect(0, 0, page.width(), headingBox.height()), Qt::AlignLeft | Qt::TextWordWrap, toQt(heading));
    font.setBold(false);
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QRect(0, headingBox.height(), page.width(), line), Qt::AlignLeft, toQt(dateLine));
    // The chart starts two date-line heights below the heading: one for the date line, one as a
    // gap.
    const int chartTop = headingBox.height() + line * 2;
    const QRectF box(0, chartTop, page.width(), page.height() - chartTop);
    // Unlike a picture, the scale has no floor of 1, so the chart is always laid out 900 units
    // wide and scaled to the page width.
    paintInto(painter, data, box, box.width() / kLaidOutWidth);
    // The result of end tells whether the page was written.
    return painter.end();
}

}  // namespace toolkit
