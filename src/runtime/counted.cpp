/*
 * Picks the Romanian noun form that follows a count and joins it to the count's digits.
 */
#include "runtime/counted.h"

namespace runtime {

std::string nounAfter(long long count, const Noun& noun)
{
    const long long n = count < 0 ? -count : count;
    if (n == 1)
        return noun.one;
    const long long lastTwo = n % 100;
    // 120 keeps 20 and takes "de"; 0 and 101 do not. A negative count is judged by its size.
    if (n != 0 && (lastTwo == 0 || lastTwo >= 20))
        return std::string("de ") + noun.many;
    return noun.many;
}

std::string counted(long long count, const Noun& noun)
{
    return std::to_string(count) + " " + nounAfter(count, noun);
}

}  // namespace runtime
