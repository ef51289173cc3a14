// Numbers as the charts and the statistics' figures write them: the Romanian
// form of the program's printed lists (their '@E' pictures): a point between
// thousands and a comma before the decimals, "12.345,50". Qt-free.
#pragma once

#include <string>

namespace toolkit {

// `value` rounded to `decimals`: "1.234.567", "2,5", "-1.234,50".
std::string groupedNumber(double value, int decimals);

// The same with the decimals that are zero left out: "1.234" for 1234.00,
// "18,5" for 18.50 with 2 decimals.
std::string groupedNumberTrimmed(double value, int decimals);

// The share of `value` in `total` to one decimal, "35,2%" ("0,0%" when the total is 0).
std::string percentText(double value, double total);

}  // namespace toolkit
