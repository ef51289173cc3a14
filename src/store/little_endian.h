// Integers as the table and journal files hold them: little-endian, in a
// given number of bytes.
#pragma once

#include <cstdint>

namespace store {

inline std::uint64_t getLittleEndian(const char* at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(at[i]);
    return v;
}

inline void putLittleEndian(char* at, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace store
