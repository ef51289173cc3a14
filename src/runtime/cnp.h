// The Romanian personal numeric code (CNP): 13 digits S YYMMDD JJ NNN C.
// S gives the sex and the century of birth, YYMMDD the birth date, JJ the
// county, NNN the serial number and C the control digit: the digits weighted
// by 2 7 9 1 4 6 3 5 8 2 7 9, summed, taken modulo 11, with 10 counting as 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/clock.h"

namespace runtime {

enum class Sex { Male, Female, Unknown };

struct CnpCheck {
    bool valid = false;
    // Why the code is not valid, in Romanian (empty when valid).
    std::string why;
    // For a valid code: the birth date and the sex it states.
    Date birth;
    Sex sex = Sex::Unknown;
};

// Checks `code` as stored or typed: leading and trailing blanks do not count,
// anything else must be the 13 digits. A birth date after `today` is refused.
CnpCheck checkCnp(std::string_view code, Date today);

// The control digit of the first 12 digits of `code` (which must be digits).
int cnpControlDigit(std::string_view code);

// Full years from `birth` to `on`.
int ageOn(Date birth, Date on);

}  // namespace runtime
