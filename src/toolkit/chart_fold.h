// The bars a bar chart draws: all its categories, or its largest ones and one
// bar for the rest (ChartData::largest). Qt-free.
#pragma once

#include <cstddef>
#include <optional>

#include "toolkit/chart.h"

namespace toolkit {

struct ShownBars {
    ChartData data;                   // the categories drawn, in their order
    std::optional<std::size_t> rest;  // the category that sums the others, when there is one
};

// `data` as its bars are drawn: when `largest` is set, the categories sorted
// by the first series, highest first (equal ones in their order), and beyond
// `largest` + 1 of them the first `largest` kept and every other one summed in
// each series into a last category named `restLabel`. Every series is as long
// as the categories (a missing value is 0).
ShownBars shownBars(const ChartData& data);

}  // namespace toolkit
