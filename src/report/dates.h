// Day arithmetic on dates (the proleptic Gregorian calendar).
#pragma once

#include "runtime/clock.h"

namespace report {

// Days since 1 January 1970; 0 for the empty date is never used by callers.
long dayNumber(runtime::Date d);
runtime::Date fromDayNumber(long days);
// The date `days` later (whole days, fractions dropped); the empty date stays empty.
runtime::Date addDays(runtime::Date d, double days);
// 1 Sunday ... 7 Saturday; 0 for the empty date.
int dayOfWeek(runtime::Date d);

}  // namespace report
