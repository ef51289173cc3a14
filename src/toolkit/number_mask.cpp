/*
 * Reads a number box's mask into digit counts, and converts between a box's text and its number at
 * a given count of decimals.
 */
#include "toolkit/number_mask.h"

#include "runtime/value.h"

namespace toolkit::detail {

NumberMask NumberMask::parse(const std::string& mask)
{
    NumberMask result;
    bool afterPoint = false;
    for (char c : mask) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == '9') {
            (afterPoint ? result.decimals : result.whole) += 1;
        }
    }
    // A mask with no 9s, an empty one included, counts as ten whole digits. '999.99' gives 3 whole
    // and 2 decimals.
    if (result.whole == 0 && result.decimals == 0) result.whole = 10;
    return result;
}

double numberFromText(const std::string& text, int decimals)
{
    // Parsing, formatting to `decimals` and parsing again rounds the number as the box would show
    // it.
    return runtime::parseNumber(runtime::formatDecimal(runtime::parseNumber(text), decimals));
}

std::string textFromNumber(double value, int decimals)
{
    return runtime::formatDecimal(value, decimals);
}

}  // namespace toolkit::detail
