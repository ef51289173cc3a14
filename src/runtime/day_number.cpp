/*
 * Converts between Gregorian dates and day counts with integer arithmetic. It works on 400-year
 * eras of 146097 days and on years that start in March, so a leap day falls at the end of its
 * year.
 */
#include "runtime/day_number.h"

namespace runtime {

long dayNumber(Date d)
{
    const long y = d.month <= 2 ? d.year - 1 : d.year;
    // Subtracting 399 first makes the division round down for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (d.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970: y is 1969, era 4, yoe 369, doy 306 and doe 135080. 4 × 146097 + 135080
    // is 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

Date fromDayNumber(long days)
{
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return Date{year, month, day};
}

}  // namespace runtime
