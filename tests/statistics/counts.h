// A list of counts as a map of its non-zero values, which tests compare whole.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "statistics/figures.h"

namespace statstest {

inline std::map<std::string, double> nonZero(const std::vector<statistics::Count>& counts)
{
    std::map<std::string, double> m;
    for (const auto& c : counts)
        if (c.value != 0) m[c.label] = c.value;
    return m;
}

}  // namespace statstest
