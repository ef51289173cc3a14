// The question SAVE asks, after its checks, about a personal numeric code
// that is not valid: a register may hold codes it cannot correct today, so
// the user may keep one.
#pragma once

#include <string>

namespace staff {

// True when `code` is valid, or when the user answers Yes to keeping it
// (a yes/no box titled "Atentie" with No the default).
bool keepPersonalCode(const std::string& code);

}  // namespace staff
