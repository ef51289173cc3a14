// The paper code of a PAPERSIZE value: the Windows paper-size names in code order.
#pragma once

#include <string_view>

namespace report {

// The code of the first name, in code order, that begins with `value`
// (case-sensitive); 1 (Letter) when none does. Not for an empty value.
int paperCode(std::string_view value);

}  // namespace report
