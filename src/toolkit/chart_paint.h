// Paints a laid-out chart (chart_layout.h) with a QPainter: the chart
// control, a picture file and a PDF page all go through here.
#pragma once

#include <QPainter>

#include "toolkit/chart_layout.h"

namespace toolkit {

// Paints `scene` with its top-left corner at the painter's origin, in the
// painter's units (scale the painter to draw it larger), on a white ground.
void paintChart(QPainter& painter, const ChartScene& scene);

}  // namespace toolkit
