/*
 * Copies the chart data, then sets every series to exactly as many values as there are categories:
 * missing ones become 0 and extra ones are dropped. When `largest` is set, it rebuilds the
 * categories in descending order of the first series. Only the top `largest` are kept, and the
 * remainder are summed per series into a trailing rest category whose index is recorded.
 */
#include "toolkit/chart_fold.h"

#include <algorithm>
#include <numeric>

namespace toolkit {

ShownBars shownBars(const ChartData& data)
{
    ShownBars shown;
    shown.data = data;
    ChartData& d = shown.data;
    const std::size_t n = d.categories.size();
    for (ChartData::Series& s : d.series) s.values.resize(n, 0.0);
    if (d.largest == 0 || d.series.empty()) return shown;

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t {0});
    const std::vector<double>& first = d.series.front().values;
    // A stable sort, so categories with equal first-series values keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return first[a] > first[b]; });
    // Example: with largest = 5, six categories are all kept, because a rest bar of one category
    // would add nothing. Seven categories give five kept plus a rest bar summing two.
    const std::size_t kept = n > d.largest + 1 ? d.largest : n;

    ChartData folded = d;
    folded.categories.clear();
    for (ChartData::Series& s : folded.series) s.values.clear();
    for (std::size_t k = 0; k < kept; ++k) {
        folded.categories.push_back(d.categories[order[k]]);
        for (std::size_t j = 0; j < d.series.size(); ++j) folded.series[j].values.push_back(d.series[j].values[order[k]]);
    }
    if (kept < n) {
        folded.categories.push_back(d.restLabel);
        for (std::size_t j = 0; j < d.series.size(); ++j) {
            double sum = 0;
            for (std::size_t k = kept; k < n; ++k) sum += d.series[j].values[order[k]];
            folded.series[j].values.push_back(sum);
        }
        // The rest bar always comes last, at index `kept`.
        shown.rest = kept;
    }
    d = std::move(folded);
    return shown;
}

}  // namespace toolkit
