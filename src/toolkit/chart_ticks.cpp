#include "toolkit/chart_ticks.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// A round step: `mantissa` (1, 2, 2.5 or 5) times ten to `exponent`.
struct Step {
    double mantissa = 1;
    int exponent = 0;
    double value() const { return mantissa * std::pow(10.0, exponent); }
    // The i-th multiple computed from whole numbers where it can be, so that 0.1 * 3 is 0.3.
    double times(long long i) const
    {
        if (exponent >= 0) return static_cast<double>(i) * value();
        const double scale = std::pow(10.0, -exponent);
        return static_cast<double>(i) * mantissa / scale;
    }
    int decimals() const
    {
        const int forMantissa = mantissa == 2.5 ? 1 : 0;
        return std::max(0, forMantissa - exponent);
    }
};

constexpr double kMantissas[] = {1, 2, 2.5, 5};
// Tolerance of a division that should come out whole (0.3 / 0.1).
constexpr double kSlack = 1e-9;

}  // namespace

AxisTicks roundTicks(double low, double high, int maxIntervals, bool whole)
{
    if (!std::isfinite(low)) low = 0;
    if (!std::isfinite(high) || high <= low) high = low + 1;
    maxIntervals = std::max(1, maxIntervals);

    // The first exponent whose largest step could be too small.
    const double smallest = (high - low) / maxIntervals;
    int exponent = static_cast<int>(std::floor(std::log10(smallest))) - 1;
    if (whole) exponent = std::max(exponent, 0);
    for (;; ++exponent) {
        for (const double mantissa : kMantissas) {
            const Step step {mantissa, exponent};
            if (whole && step.decimals() > 0) continue;  // 2.5
            const double size = step.value();
            const auto first = static_cast<long long>(std::floor(low / size + kSlack));
            const auto last = static_cast<long long>(std::ceil(high / size - kSlack));
            if (last - first > maxIntervals) continue;
            AxisTicks ticks;
            ticks.step = size;
            ticks.decimals = step.decimals();
            for (long long i = first; i <= last; ++i) ticks.values.push_back(step.times(i));
            if (ticks.values.size() < 2) ticks.values.push_back(step.times(last + 1));
            return ticks;
        }
    }
}

}  // namespace toolkit
