// The ticks of a chart's value axis: round values, steps of 1, 2, 2.5 or 5
// times a power of ten, the grid lines drawn where the labels stand. Qt-free.
#pragma once

#include <vector>

namespace toolkit {

struct AxisTicks {
    double step = 1;
    int decimals = 0;            // what the step needs written: 1 for 2.5, 2 for 0.25
    std::vector<double> values;  // from the first tick at or below the low end to the first at or above the high end
};

// The ticks of an axis over [low, high], with at most `maxIntervals` steps
// between the first and the last tick, on the smallest round step that allows
// it. `whole`: the values are counts, so the step is a whole number (1, 2, 5,
// 10, 20, 25, 50, ...). An empty range (high <= low, or not finite) is taken as
// [low, low + 1] (0 to 1 for nothing at all); the axis always holds 0 when low is 0.
AxisTicks roundTicks(double low, double high, int maxIntervals, bool whole);

}  // namespace toolkit
