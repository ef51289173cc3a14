// Dates as day counts (the proleptic Gregorian calendar), for day arithmetic
// and for the formats that store a date as a number of days.
#pragma once

#include "runtime/clock.h"

namespace runtime {

// Days since 1 January 1970 (negative before it).
long dayNumber(Date d);
Date fromDayNumber(long days);

}  // namespace runtime
