// Today's date and the time of day, from one clock that tests can set.
#pragma once

#include <cstdint>
#include <optional>

namespace runtime {

struct Date {
    int year = 0, month = 0, day = 0;  // all 0: the empty date
    bool empty() const { return year == 0 && month == 0 && day == 0; }
    friend bool operator==(const Date&, const Date&) = default;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

struct Moment {
    Date date;
    TimeOfDay time;
};

// The local date and time of a moment given as seconds since 1970 UTC (a file's
// time, for instance).
Moment localMoment(std::int64_t secondsSinceEpoch);

class Clock {
public:
    static Moment now();
    static Date today() { return now().date; }
    // Fixes the clock at a moment; std::nullopt returns to the system's local time.
    static void set(std::optional<Moment> fixed);
};

}  // namespace runtime
