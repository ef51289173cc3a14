/*
 * Rewrites runtime::formatDecimal's output (an optional minus sign, digits and a decimal point)
 * into grouped form. A point goes every three digits of the whole part and a comma before the
 * decimals. The trimmed and percent forms build on it.
 */
#include "toolkit/chart_numbers.h"

#include "runtime/value.h"

namespace toolkit {

std::string groupedNumber(double value, int decimals)
{
    std::string plain = runtime::formatDecimal(value, decimals);
    if (plain.empty()) return plain;  // not a finite number
    const bool negative = plain.front() == '-';
    if (negative) plain.erase(0, 1);
    const auto point = plain.find('.');
    std::string whole = plain.substr(0, point);
    // Inserts from the right: "1234567" becomes "1.234.567".
    for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, 1, '.');
    std::string text = point == std::string::npos ? whole : whole + ',' + plain.substr(point + 1);
    // "-0" and "-0,0" are written as the zero they are.
    if (negative && text.find_first_not_of("0.,") != std::string::npos) text.insert(0, 1, '-');
    return text;
}

std::string groupedNumberTrimmed(double value, int decimals)
{
    std::string text = groupedNumber(value, decimals);
    const auto comma = text.find(',');
    if (comma == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == ',') text.pop_back();
    return text;
}

std::string percentText(double value, double total)
{
    // A zero or negative total gives "0,0%".
    return groupedNumber(total > 0 ? value * 100 / total : 0.0, 1) + "%";
}

}  // namespace toolkit
