// A number box's mask of 9s and a point (internal).
#pragma once

#include <string>

namespace toolkit::detail {

struct NumberMask {
    int whole = 0;     // digits before the point
    int decimals = 0;  // digits after it

    static NumberMask parse(const std::string& mask);
};

// The number a box's text stands for, rounded to `decimals`; 0 when empty.
double numberFromText(const std::string& text, int decimals);
std::string textFromNumber(double value, int decimals);

}  // namespace toolkit::detail
