// Numbers shown through a picture such as "9,999.99": each 9 or # is a digit
// position, "." the decimal point, "," a thousands separator; leading zeros
// print as blanks.
#pragma once

#include <string>
#include <string_view>

namespace report {

// The value formatted by the picture, rounded half away from zero to the
// picture's decimals. A value with more whole digits than the picture holds
// fills every digit position with "*".
std::string formatPicture(double value, std::string_view picture);

}  // namespace report
