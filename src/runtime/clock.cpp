/*
 * Gives the local date and time, either from the system clock or from a moment fixed by Clock::set
 * and held in one static shared by every caller.
 */
#include "runtime/clock.h"

#include <chrono>
#include <ctime>

namespace runtime {

namespace {
std::optional<Moment>& fixedMoment()
{
    static std::optional<Moment> fixed;
    return fixed;
}
}  // namespace

Moment localMoment(std::int64_t secondsSinceEpoch)
{
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    // std::tm counts years from 1900 and months from 0, hence the added 1900 and 1.
    return Moment{Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                  TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec}};
}

Moment Clock::now()
{
    if (fixedMoment())
        return *fixedMoment();
    return localMoment(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

void Clock::set(std::optional<Moment> fixed)
{
    fixedMoment() = fixed;
}

}  // namespace runtime
