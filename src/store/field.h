// One field of an open table.
#pragma once

#include <string>

namespace store {

struct Field {
    std::string name;  // upper case
    char type = 'C';   // 'C', 'N', 'L' or 'D'
    int width = 0;
    int decimals = 0;  // 0 for C, L and D
    int offset = 0;    // in the record, whose byte 0 is the deleted mark
};

}  // namespace store
