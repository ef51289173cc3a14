// A file's time shown to the user is the local time of the machine, summer
// time included, not the UTC the file system keeps.
#include "runtime/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#ifndef _WIN32
TEST(LocalMoment, AFileStampIsShownInTheLocalTimeOfItsDay)
{
    setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
    tzset();
    struct Case {
        std::int64_t stamp;
        runtime::Date date;
        int hour, minute;
    };
    const Case cases[] = {
        {0, {1970, 1, 1}, 2, 0},                // winter: UTC+2
        {1782864000, {2026, 7, 1}, 3, 0},       // summer: UTC+3
        {1797550200, {2026, 12, 18}, 1, 30},    // past midnight locally, the day after in UTC
    };
    for (const Case& c : cases) {
        const runtime::Moment m = runtime::localMoment(c.stamp);
        EXPECT_EQ(m.date, c.date) << c.stamp;
        EXPECT_EQ(m.time.hour, c.hour) << c.stamp;
        EXPECT_EQ(m.time.minute, c.minute) << c.stamp;
    }
    unsetenv("TZ");
    tzset();
}
#endif
