/*
 * Checks over a laid-out ChartScene for tests. expectReadable measures every text against the
 * chart's bounds, its own painted size, each later text, every bar and every pie slice.
 * expectGridAtTicks matches each grid line to a tick label centred on it. Both only read the scene
 * and add gtest failures.
 */
#include "chart_check.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "toolkit/qtext.h"

namespace charttest {

using toolkit::ChartScene;
using toolkit::detail::fromQt;

void expectReadable(const ChartScene& scene, const std::string& what)
{
    const QRectF bounds(QPointF(0, 0), scene.size);
    for (std::size_t i = 0; i < scene.texts.size(); ++i) {
        const ChartScene::Text& a = scene.texts[i];
        const std::string name = what + ": \"" + fromQt(a.text) + "\"";
        EXPECT_TRUE(bounds.contains(a.rect)) << name << " leaves the chart";
        // The whole text within its rectangle, wrapped as it is painted.
        const QRectF needed = QFontMetricsF(a.font).boundingRect(a.rect, a.flags, a.text);
        // Half a unit of slack absorbs rounding between the measured and the laid-out rectangle:
        // for example, a text measured 40.3 wide passes in a 40-wide rectangle.
        EXPECT_LE(needed.width(), a.rect.width() + 0.5) << name << " is cut";
        EXPECT_LE(needed.height(), a.rect.height() + 0.5) << name << " is cut";
        // U+2026 is the ellipsis character, so finding it means the layout shortened the text.
        EXPECT_FALSE(a.text.contains(QChar(0x2026))) << name << " is elided";
        // Starting at i + 1 compares each pair of texts once, reporting an overlap under the
        // earlier text's name.
        for (std::size_t j = i + 1; j < scene.texts.size(); ++j)
            EXPECT_FALSE(a.rect.intersects(scene.texts[j].rect))
                << name << " lies on \"" << fromQt(scene.texts[j].text) << "\"";
        for (const ChartScene::Bar& bar : scene.bars)
            EXPECT_FALSE(a.rect.intersects(bar.rect)) << name << " lies on a bar";
        for (const ChartScene::Slice& slice : scene.slices) {
            const QPointF c = slice.circle.center();
            const double r = slice.circle.width() / 2;
            // dx and dy are the distances from the circle's centre to the rectangle's nearest
            // point on each axis, zero where the centre lies within its span. For example, centre
            // (50,50), radius 20 and a rectangle spanning x 75 to 100 and y 40 to 60 give dx 25,
            // dy 0 and distance 25, which is greater than 20, so the text is off the pie.
            const double dx = std::max({a.rect.left() - c.x(), 0.0, c.x() - a.rect.right()});
            const double dy = std::max({a.rect.top() - c.y(), 0.0, c.y() - a.rect.bottom()});
            EXPECT_GT(std::hypot(dx, dy), r) << name << " lies on the pie";
        }
    }
}

void expectGridAtTicks(const ChartScene& scene)
{
    const auto ticks = scene.textsOf(ChartScene::Role::Tick);
    // ASSERT returns at once when there are no tick labels, since every grid line would then fail.
    ASSERT_FALSE(ticks.empty());
    for (const ChartScene::Line& g : scene.grid) {
        // A line whose two ends share x is matched on x; any other is taken as horizontal and
        // matched on its first point's y, within 0.01.
        const bool vertical = g.line.x1() == g.line.x2();
        bool labelled = false;
        for (const ChartScene::Text* t : ticks)
            labelled = labelled || (vertical ? std::fabs(t->rect.center().x() - g.line.x1()) < 0.01
                                             : std::fabs(t->rect.center().y() - g.line.y1()) < 0.01);
        EXPECT_TRUE(labelled) << "a grid line at " << g.line.x1() << "," << g.line.y1() << " without its label";
    }
}

}  // namespace charttest
