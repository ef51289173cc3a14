/*
 * Moves dates by whole days and finds weekdays by way of day numbers.
 */
#include "report/dates.h"

#include "runtime/value.h"

#include <cmath>

namespace report {

runtime::Date addDays(runtime::Date d, double days)
{
    if (d.empty() || !std::isfinite(days) || std::fabs(days) > 4000000)
        return runtime::Date{};
    // trunc goes toward zero, so -1.7 days moves one day back.
    const runtime::Date result = fromDayNumber(dayNumber(d) + static_cast<long>(std::trunc(days)));
    return runtime::isValidDate(result) ? result : runtime::Date{};
}

int dayOfWeek(runtime::Date d)
{
    if (d.empty())
        return 0;
    // 1 January 1970 was a Thursday (5).
    const long n = dayNumber(d);
    // The +7 lifts C++'s negative remainder: day -1 gives (-1+7+4)%7 = 3, so 4, a Wednesday.
    return static_cast<int>(((n % 7) + 7 + 4) % 7) + 1;
}

}  // namespace report
