// What the chart layouts share (internal): fonts, colours, text measuring and
// the title; the layouts of bars (chart_bars.cpp) and pies (chart_pie.cpp).
#pragma once

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <cstddef>

#include "toolkit/chart_layout.h"

namespace toolkit::chartparts {

inline constexpr double kMargin = 8;
// A measured text's rectangle is this much wider than its widest line, so that
// a device whose glyphs come out a little wider (a PDF) wraps it the same.
inline constexpr double kTextSlack = 3;

// Arial as the rest of the toolkit: the texts as 8 point, the title as 10 point bold, at 96 dpi.
QFont textFont();
QFont captionFont();
QFont titleFont();
double lineHeight(const QFont& font);

// The size of `text` wrapped at word breaks into `maxWidth` (wider when a
// single word is), its width with kTextSlack.
QSizeF wrappedSize(const QFont& font, const QString& text, double maxWidth);
// The width of `text` on one line, with kTextSlack.
double lineWidth(const QFont& font, const QString& text);

QColor seriesColour(std::size_t series);
QColor sliceColour(std::size_t slice, std::size_t slices);
QColor restColour();
QColor gridColour();
QColor axisColour();
QColor stripeColour();

// Adds the title, wrapped and centred, at the top; returns the height below which the chart goes.
double layOutTitle(ChartScene& scene, const QString& title);
// Says in the middle of the chart that it has nothing to show.
void layOutNothing(ChartScene& scene, double top);

void layOutBars(ChartScene& scene, const ChartData& data, double top);
void layOutPie(ChartScene& scene, const ChartData& data, double top);

}  // namespace toolkit::chartparts
