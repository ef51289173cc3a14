// Day arithmetic on dates (the proleptic Gregorian calendar).
#pragma once

#include "runtime/day_number.h"

namespace report {

using runtime::dayNumber;
using runtime::fromDayNumber;

// The date `days` later (whole days, fractions dropped); the empty date stays empty.
runtime::Date addDays(runtime::Date d, double days);
// 1 Sunday ... 7 Saturday; 0 for the empty date.
int dayOfWeek(runtime::Date d);

}  // namespace report
