// Checks of a laid-out chart (toolkit/chart_layout.h) for what makes a chart
// unreadable, shared by the toolkit's and the statistics window's tests.
#pragma once

#include <string>

#include "toolkit/chart_layout.h"

namespace charttest {

// Every text inside the chart, whole in its rectangle (as wrapped when
// painted, nothing elided), on no other text, on no bar and off the pie.
void expectReadable(const toolkit::ChartScene& scene, const std::string& what);

// Every grid line stands where a tick label says: a label centred on it.
void expectGridAtTicks(const toolkit::ChartScene& scene);

}  // namespace charttest
